// The program's area as pixels, painted from the layout table and what the controls show now:
// what a capture request asks for, the whole 1024 x 704 area or one part of it (the data
// panel). The page paints it itself because iPads have no screen capture and Safari's
// clipboard needs the picture right within the click.
import { cssColour, makeCanvas } from './controls.js';

const FONT = '"Liberation Sans"';
const BEVEL_LIGHT = '#fff';
const BEVEL_SHADOW = '#a0a0a0';

function font(entry, size = entry.fontSize) {
  return `${entry.bold ? 'bold ' : ''}${size}px ${FONT}`;
}

function frame(context, x, y, width, height, colour) {
  context.strokeStyle = colour;
  context.strokeRect(x + 0.5, y + 0.5, width - 1, height - 1);
}

function text(context, words, x, y, colour, baseline = 'top') {
  context.fillStyle = colour;
  context.textBaseline = baseline;
  context.fillText(words, x, y);
}

function paintGroupBox(context, entry, x, y) {
  context.fillStyle = cssColour(entry.background);
  context.fillRect(x, y, entry.width, entry.height);
  frame(context, x + 1, y + 9, entry.width - 1, entry.height - 9, BEVEL_LIGHT);
  frame(context, x, y + 8, entry.width - 1, entry.height - 9, BEVEL_SHADOW);
  context.font = `italic bold 15px "Comfortaa"`;
  context.fillStyle = cssColour(entry.background);
  context.fillRect(x + 8, y, context.measureText(entry.caption).width, 17);
  text(context, entry.caption, x + 8, y, cssColour(entry.textColour));
}

function paintPanel(context, entry, x, y) {
  context.fillStyle = cssColour(entry.background);
  context.fillRect(x, y, entry.width, entry.height);
  if (entry.name === 'Panel2') return;
  context.fillStyle = BEVEL_LIGHT;
  context.fillRect(x, y, entry.width, 1);
  context.fillRect(x, y, 1, entry.height);
  context.fillStyle = BEVEL_SHADOW;
  context.fillRect(x, y + entry.height - 1, entry.width, 1);
  context.fillRect(x + entry.width - 1, y, 1, entry.height);
}

function paintImage(context, entry, element, x, y) {
  const source = element.rasterSource ?? (element.tagName === 'IMG' ? element : null);
  if (source === null) return;
  const width = Math.min(entry.width, source.width);
  const height = Math.min(entry.height, source.height);
  context.drawImage(source, 0, 0, width, height, x, y, width, height);
}

function paintLabel(context, entry, element, x, y) {
  if (element.style.color === 'transparent') return;
  context.font = font(entry);
  if (element.style.background && element.style.background !== 'transparent') {
    context.fillStyle = getComputedStyle(element).backgroundColor;
    context.fillRect(x, y, element.offsetWidth, entry.height);
  }
  text(context, element.textContent, x, y + 1, element.style.color);
}

function paintScrollBar(context, entry, element, x, y) {
  context.fillStyle = '#ddd';
  context.fillRect(x, y, entry.width, entry.height);
  frame(context, x, y, entry.width, entry.height, BEVEL_SHADOW);
  const thumb = element.querySelector('.thumb');
  const thumbX = Number.parseFloat(thumb.style.transform.replace('translateX(', '')) || 0;
  context.fillStyle = '#ececec';
  context.fillRect(x + 12 + thumbX, y + 1, thumb.offsetWidth, entry.height - 2);
  frame(context, x + 12 + thumbX, y, thumb.offsetWidth, entry.height, BEVEL_SHADOW);
  for (const [left, sign] of [[x, -1], [x + entry.width - 12, 1]]) {
    context.fillStyle = '#eee';
    context.fillRect(left + 1, y + 1, 10, entry.height - 2);
    frame(context, left, y, 12, entry.height, BEVEL_SHADOW);
    context.fillStyle = '#000';
    context.beginPath();
    const middle = y + entry.height / 2;
    context.moveTo(left + 6 + 2 * sign, middle);
    context.lineTo(left + 6 - 1.5 * sign, middle - 3);
    context.lineTo(left + 6 - 1.5 * sign, middle + 3);
    context.fill();
  }
}

function paintEdit(context, entry, element, x, y) {
  context.fillStyle = cssColour(entry.background);
  context.fillRect(x, y, entry.width, entry.height);
  frame(context, x, y, entry.width, entry.height, '#000');
  context.font = font(entry);
  text(context, element.value, x + 3, y + entry.height / 2, cssColour(entry.textColour), 'middle');
}

function wrapped(context, caption, width) {
  const lines = [];
  for (const word of caption.split(' ')) {
    const last = lines.length - 1;
    if (last >= 0 && context.measureText(`${lines[last]} ${word}`).width <= width) lines[last] += ` ${word}`;
    else lines.push(word);
  }
  return lines;
}

function paintButton(context, entry, element, x, y) {
  context.fillStyle = '#eee';
  context.fillRect(x, y, entry.width, entry.height);
  frame(context, x, y, entry.width, entry.height, BEVEL_SHADOW);
  context.font = font(entry);
  context.textAlign = 'center';
  const lines = entry.kind === 'WrapButton' ? wrapped(context, entry.caption, entry.width - 4) : [entry.caption];
  const lineHeight = entry.fontSize + 2;
  const top = y + (entry.height - lineHeight * lines.length) / 2 + lineHeight / 2;
  lines.forEach((line, index) => text(context, line, x + entry.width / 2, top + index * lineHeight,
    element.disabled ? '#a0a0a0' : '#000', 'middle'));
  context.textAlign = 'start';
}

function paintRadio(context, entry, element, x, y) {
  const middle = y + entry.height / 2;
  context.fillStyle = '#fff';
  context.strokeStyle = '#6b6b6b';
  context.beginPath();
  context.arc(x + 6.5, middle, 6, 0, 2 * Math.PI);
  context.fill();
  context.stroke();
  if (element.getAttribute('aria-checked') === 'true') {
    context.fillStyle = '#000';
    context.beginPath();
    context.arc(x + 6.5, middle, 2.5, 0, 2 * Math.PI);
    context.fill();
  }
  context.font = font(entry);
  text(context, entry.caption, x + 19, middle, cssColour(entry.textColour), 'middle');
}

function paintGrid(context, entry, element, layout, x0, y0) {
  const rowHeight = layout.gridRowHeight;
  context.save();
  context.beginPath();
  context.rect(x0, y0, entry.width, entry.height);
  context.clip();
  context.fillStyle = '#fff';
  context.fillRect(x0, y0, entry.width, entry.height);
  context.font = font(entry);
  const rows = [element.querySelector('thead tr'), ...element.querySelectorAll('tbody tr')];
  const firstRow = Math.round(element.scrollTop / rowHeight) + 1;
  [rows[0], ...rows.slice(firstRow)].forEach((row, index) => {
    const y = y0 + 1 + index * rowHeight;
    if (y > y0 + entry.height) return;
    let x = x0 + 1;
    [...row.children].forEach((cell, column) => {
      const width = layout.gridColumnWidths[column];
      context.fillStyle = index === 0 || column === 0 ? '#f0f0f0' : '#fff';
      context.fillRect(x, y, width, rowHeight);
      frame(context, x, y, width, rowHeight, '#d0d0d0');
      text(context, cell.textContent, x + 3, y + rowHeight / 2, '#000', 'middle');
      x += width;
    });
  });
  context.restore();
  frame(context, x0, y0, entry.width, entry.height, BEVEL_SHADOW);
}

function paintControl(context, entry, element, layout, x, y) {
  switch (entry.kind) {
    case 'GroupBox': return paintGroupBox(context, entry, x, y);
    case 'Panel': return paintPanel(context, entry, x, y);
    case 'Image': return paintImage(context, entry, element, x, y);
    case 'Label': return paintLabel(context, entry, element, x, y);
    case 'ScrollBar': return paintScrollBar(context, entry, element, x, y);
    case 'Edit': return element.hidden ? undefined : paintEdit(context, entry, element, x, y);
    case 'Button': case 'WrapButton': return paintButton(context, entry, element, x, y);
    case 'RadioButton': return paintRadio(context, entry, element, x, y);
    case 'StringGrid': return paintGrid(context, entry, element, layout, x, y);
    default: return undefined;
  }
}

// The pixels of control `rootName` and everything on view inside it, at layout size, as an
// ImageData (RGBA data, width, height).
export function paintArea(layout, controls, rootName) {
  const root = layout.controls.find((entry) => entry.name === rootName);
  const isForm = root.kind === 'Form';
  const width = isForm ? layout.width : root.width;
  const height = isForm ? layout.height : root.height;
  const canvas = makeCanvas(width, height);
  const context = canvas.getContext('2d');
  context.lineWidth = 1;
  // Where each painted control's top-left corner lies in the picture.
  const origins = new Map([[rootName, [0, 0]]]);
  if (isForm) {
    context.fillStyle = cssColour(root.background);
    context.fillRect(0, 0, width, height);
  } else {
    paintControl(context, root, controls.get(rootName), layout, 0, 0);
  }
  for (const entry of layout.controls) {
    const parent = origins.get(entry.parent || 'Form1');
    const element = controls.get(entry.name);
    if (parent === undefined || entry.name === rootName || element.hidden) continue;
    const x = parent[0] + entry.left;
    const y = parent[1] + entry.top;
    origins.set(entry.name, [x, y]);
    paintControl(context, entry, element, layout, x, y);
  }
  return context.getImageData(0, 0, width, height);
}
