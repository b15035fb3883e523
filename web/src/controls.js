// Builds the page's controls from the core's layout table: one element per control, id = the
// control's name, placed in pixels inside its parent as in the desktop window. Creation order
// is stacking order, as there.
import { createScrollBar } from './slider.js';
import { assetUrl } from './assets.js';

export function cssColour(colour) {
  const alpha = Math.floor(colour / 0x1000000);
  if (alpha === 0) return 'transparent';
  return '#' + (colour % 0x1000000).toString(16).padStart(6, '0');
}

// An off-screen canvas; a plain one, since OffscreenCanvas came to Safari only with iOS 16.4.
export function makeCanvas(width, height) {
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  return canvas;
}

// A canvas that shows a raster with square, unsmoothed pixels at one device pixel per raster
// pixel or more: the backing store has the canvas' size times devicePixelRatio times the stage's
// scale. Below one, unsmoothed sampling would drop whole columns (error bars, decimal commas),
// so there the raster is filtered smoothly instead.
export class RasterCanvas {
  constructor(canvas, width, height) {
    this.canvas = canvas;
    this.source = makeCanvas(width, height);
    this.image = null; // made at the first picture: a canvas never shown costs no pixels
    canvas.rasterSource = this.source; // the unscaled pixels, for the pictures of the area
  }

  // `copyInto` fills the ImageData's bytes from the core.
  show(copyInto) {
    this.image ??= new ImageData(this.source.width, this.source.height);
    copyInto(this.image.data);
    this.source.getContext('2d').putImageData(this.image, 0, 0);
    this.paint();
  }

  fit(scale) {
    const factor = (window.devicePixelRatio || 1) * scale;
    this.smooth = factor < 1;
    this.canvas.style.imageRendering = this.smooth ? 'auto' : '';
    this.canvas.width = Math.max(1, Math.round(this.source.width * factor));
    this.canvas.height = Math.max(1, Math.round(this.source.height * factor));
    this.paint();
  }

  // Before its first picture a canvas stays without a context: nothing to show, and the first
  // frame has one canvas layer less to prepare.
  paint() {
    if (this.image === null) return;
    const context = this.canvas.getContext('2d');
    context.imageSmoothingEnabled = this.smooth === true;
    context.drawImage(this.source, 0, 0, this.canvas.width, this.canvas.height);
  }
}

function place(element, entry) {
  Object.assign(element.style, {
    left: `${entry.left}px`, top: `${entry.top}px`, width: `${entry.width}px`, height: `${entry.height}px`,
    fontSize: `${entry.fontSize}px`, fontWeight: entry.bold ? 'bold' : 'normal',
    color: cssColour(entry.textColour),
  });
  // A label grows to the right rather than cut its text, as on the desktop.
  if (entry.kind === 'Label') {
    element.style.minWidth = element.style.width;
    element.style.width = 'auto';
  }
  if (entry.kind !== 'GroupBox' && entry.kind !== 'Button' && entry.kind !== 'WrapButton')
    element.style.background = cssColour(entry.background);
}

function labelled(element, entry) {
  if (entry.accessibleName) element.setAttribute('aria-label', entry.accessibleName);
  if (entry.description) element.setAttribute('aria-description', entry.description);
  return element;
}

function groupBox(entry) {
  const box = document.createElement('div');
  box.setAttribute('role', 'group');
  labelled(box, entry);
  box.innerHTML = '<div class="etch"></div><span class="caption"></span>';
  box.querySelector('.caption').textContent = entry.caption;
  // A browser moves a finger's touch to the nearest control that takes clicks: the frame takes
  // them (and does nothing), so that a swipe beside a slider stays the page's, not the slider's.
  box.querySelector('.etch').addEventListener('click', () => {});
  return box;
}

function panel(entry) {
  const element = document.createElement('div');
  if (entry.accessibleName) {
    element.setAttribute('role', 'region');
    labelled(element, entry);
  }
  return element;
}

// `pictures`: the controls that show a picture file (the core's picture texts).
function image(entry, pictures) {
  const pictured = pictures.find(({ control }) => control === entry.name);
  if (pictured !== undefined) {
    const picture = document.createElement('img');
    picture.src = assetUrl(`pictures/${pictured.file}`);
    picture.alt = entry.accessibleName;
    picture.draggable = false;
    return picture;
  }
  // Image1 and PaintBox2 show the core's rasters; PaintBox1 only names the curve, which the
  // core has drawn into Image1's picture already.
  const element = document.createElement(entry.name === 'PaintBox1' ? 'div' : 'canvas');
  element.setAttribute('role', 'img');
  return labelled(element, entry);
}

function label(entry) {
  const element = document.createElement('span');
  element.textContent = entry.caption;
  return element;
}

function edit(entry) {
  const element = document.createElement('input');
  element.type = 'text';
  element.readOnly = true;
  element.value = entry.caption;
  element.style.borderColor = '#000';
  return labelled(element, entry);
}

function button(entry) {
  const element = document.createElement('button');
  element.type = 'button';
  element.textContent = entry.caption;
  element.disabled = !entry.enabled;
  return labelled(element, entry);
}

function radio(entry) {
  const element = document.createElement('div');
  element.setAttribute('role', 'radio');
  element.setAttribute('aria-checked', 'false');
  element.tabIndex = -1;
  element.innerHTML = '<span class="dot"></span><span class="text"></span>';
  element.querySelector('.text').textContent = entry.caption;
  return labelled(element, entry);
}

function stringGrid(entry, layout) {
  const element = document.createElement('div');
  element.innerHTML = '<table><colgroup></colgroup><thead><tr></tr></thead><tbody></tbody></table>';
  const table = element.querySelector('table');
  table.setAttribute('aria-label', entry.accessibleName);
  for (const width of layout.gridColumnWidths) {
    const column = document.createElement('col');
    column.style.width = `${width}px`;
    table.firstChild.append(column);
  }
  table.style.width = `${layout.gridColumnWidths.reduce((sum, width) => sum + width, 0)}px`;
  element.style.setProperty('--row-height', `${layout.gridRowHeight}px`);
  return element;
}

function makeControl(entry, layout) {
  switch (entry.kind) {
    case 'GroupBox': return groupBox(entry);
    case 'Panel': return panel(entry);
    case 'Image': return image(entry, layout.pictureTexts.pictures);
    case 'Label': return label(entry);
    case 'ScrollBar': return createScrollBar(entry, layout.scrollBars.find(({ name }) => name === entry.name));
    case 'Edit': return edit(entry);
    case 'Button': case 'WrapButton': return button(entry);
    case 'RadioButton': return radio(entry);
    case 'StringGrid': return stringGrid(entry, layout);
    default: return document.createElement('div');
  }
}

// Returns the elements by control name; `form` is the element that stands for Form1.
export function buildControls(layout, form) {
  const elements = new Map([['Form1', form]]);
  for (const entry of layout.controls) {
    if (entry.kind === 'Form') {
      // The window's grey fills the letterbox bars too, so the program seems to fill the window.
      form.style.background = cssColour(entry.background);
      document.body.style.background = form.style.background;
      // The root too: it reaches below the body when the page scrolls (the analysis below).
      document.documentElement.style.background = form.style.background;
      form.setAttribute('aria-label', entry.caption);
      continue;
    }
    const element = makeControl(entry, layout);
    element.id = entry.name;
    element.classList.add('control', entry.kind);
    place(element, entry);
    if (!entry.visible) element.hidden = true;
    elements.get(entry.parent || 'Form1').append(element);
    elements.set(entry.name, element);
  }
  layout.tabOrder.forEach((name, position) => {
    const element = elements.get(name);
    if (element.getAttribute('role') !== 'radio') element.tabIndex = position + 1;
  });
  return elements;
}
