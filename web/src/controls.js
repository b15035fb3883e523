// Builds the page's controls from the core's layout table: one element per control, id = the
// control's name, placed in pixels inside its parent as in the desktop window. Creation order
// is stacking order, as there.
import { createScrollBar } from './slider.js';

const STAR_CARD_FILES = { 9: 'image09.jpg' };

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

// A canvas that shows a raster with square, unsmoothed pixels at any scale: the backing store
// has the canvas' size times devicePixelRatio times the stage's scale.
export class RasterCanvas {
  constructor(canvas, width, height) {
    this.canvas = canvas;
    this.source = makeCanvas(width, height);
    this.image = new ImageData(width, height);
    canvas.rasterSource = this.source; // the unscaled pixels, for the pictures of the area
  }

  // `copyInto` fills the ImageData's bytes from the core.
  show(copyInto) {
    copyInto(this.image.data);
    this.source.getContext('2d').putImageData(this.image, 0, 0);
    this.paint();
  }

  fit(scale) {
    const factor = (window.devicePixelRatio || 1) * scale;
    this.canvas.width = Math.max(1, Math.round(this.source.width * factor));
    this.canvas.height = Math.max(1, Math.round(this.source.height * factor));
    this.paint();
  }

  paint() {
    const context = this.canvas.getContext('2d');
    context.imageSmoothingEnabled = false;
    context.drawImage(this.source, 0, 0, this.canvas.width, this.canvas.height);
  }
}

function place(element, spec) {
  Object.assign(element.style, {
    left: `${spec.left}px`, top: `${spec.top}px`, width: `${spec.width}px`, height: `${spec.height}px`,
    fontSize: `${spec.fontSize}px`, fontWeight: spec.bold ? 'bold' : 'normal',
    color: cssColour(spec.textColour),
  });
  // A label grows to the right rather than cut its text, as on the desktop.
  if (spec.kind === 'Label') {
    element.style.minWidth = element.style.width;
    element.style.width = 'auto';
  }
  if (spec.kind !== 'GroupBox' && spec.kind !== 'Button' && spec.kind !== 'WrapButton')
    element.style.background = cssColour(spec.background);
}

function labelled(element, spec) {
  if (spec.accessibleName) element.setAttribute('aria-label', spec.accessibleName);
  if (spec.description) element.setAttribute('aria-description', spec.description);
  return element;
}

function groupBox(spec) {
  const box = document.createElement('div');
  box.setAttribute('role', 'group');
  labelled(box, spec);
  box.innerHTML = '<div class="etch"></div><span class="caption"></span>';
  box.querySelector('.caption').textContent = spec.caption;
  return box;
}

function panel(spec) {
  const element = document.createElement('div');
  if (spec.accessibleName) {
    element.setAttribute('role', 'region');
    labelled(element, spec);
  }
  return element;
}

function image(spec, starCards) {
  const number = Object.keys(starCards).find((key) => starCards[key] === spec.name);
  if (number !== undefined || spec.name === 'Image7') {
    const picture = document.createElement('img');
    picture.src = spec.name === 'Image7' ? 'pictures/introduction.jpg'
      : `pictures/${STAR_CARD_FILES[number] ?? `image${String(number).padStart(2, '0')}.png`}`;
    picture.alt = spec.accessibleName;
    picture.draggable = false;
    return picture;
  }
  // Image1 and PaintBox2 show the core's rasters; PaintBox1 only names the curve, which the
  // core has drawn into Image1's picture already.
  const element = document.createElement(spec.name === 'PaintBox1' ? 'div' : 'canvas');
  element.setAttribute('role', 'img');
  return labelled(element, spec);
}

function label(spec) {
  const element = document.createElement('span');
  element.textContent = spec.caption;
  return element;
}

function edit(spec) {
  const element = document.createElement('input');
  element.type = 'text';
  element.readOnly = true;
  element.value = spec.caption;
  element.style.borderColor = '#000';
  return labelled(element, spec);
}

function button(spec) {
  const element = document.createElement('button');
  element.type = 'button';
  element.textContent = spec.caption;
  element.disabled = !spec.enabled;
  return labelled(element, spec);
}

function radio(spec) {
  const element = document.createElement('div');
  element.setAttribute('role', 'radio');
  element.setAttribute('aria-checked', 'false');
  element.tabIndex = -1;
  element.innerHTML = '<span class="dot"></span><span class="text"></span>';
  element.querySelector('.text').textContent = spec.caption;
  return labelled(element, spec);
}

function stringGrid(spec, layout) {
  const element = document.createElement('div');
  element.innerHTML = '<table><colgroup></colgroup><thead><tr></tr></thead><tbody></tbody></table>';
  const table = element.querySelector('table');
  table.setAttribute('aria-label', spec.accessibleName);
  for (const width of layout.gridColumnWidths) {
    const column = document.createElement('col');
    column.style.width = `${width}px`;
    table.firstChild.append(column);
  }
  table.style.width = `${layout.gridColumnWidths.reduce((sum, width) => sum + width, 0)}px`;
  element.style.setProperty('--row-height', `${layout.gridRowHeight}px`);
  return element;
}

function makeControl(spec, layout) {
  switch (spec.kind) {
    case 'GroupBox': return groupBox(spec);
    case 'Panel': return panel(spec);
    case 'Image': return image(spec, layout.starCards);
    case 'Label': return label(spec);
    case 'ScrollBar': return createScrollBar(spec, layout.scrollBarRanges[Number(spec.name.slice(9)) - 1]);
    case 'Edit': return edit(spec);
    case 'Button': case 'WrapButton': return button(spec);
    case 'RadioButton': return radio(spec);
    case 'StringGrid': return stringGrid(spec, layout);
    default: return document.createElement('div');
  }
}

// Returns the elements by control name; `form` is the element that stands for Form1.
export function buildControls(layout, form) {
  const elements = new Map([['Form1', form]]);
  for (const spec of layout.controls) {
    if (spec.kind === 'Form') {
      // The window's grey fills the letterbox bars too, so the program seems to fill the window.
      form.style.background = cssColour(spec.background);
      document.body.style.background = form.style.background;
      // The root too: it reaches below the body when the page scrolls (the analysis below).
      document.documentElement.style.background = form.style.background;
      form.setAttribute('aria-label', spec.caption);
      continue;
    }
    const element = makeControl(spec, layout);
    element.id = spec.name;
    element.classList.add('control', spec.kind);
    place(element, spec);
    if (!spec.visible) element.hidden = true;
    elements.get(spec.parent || 'Form1').append(element);
    elements.set(spec.name, element);
  }
  layout.tabOrder.forEach((name, position) => {
    const element = elements.get(name);
    if (element.getAttribute('role') !== 'radio') element.tabIndex = position + 1;
  });
  return elements;
}
