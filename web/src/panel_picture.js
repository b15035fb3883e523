// The data panel as pixels for the "Diagramm" export, as the desktop grabs its panel: the panel's
// colour and bevel, the visible star card, the table's rows as scrolled, and the close button.
// Only the page can paint these; the core composes the export from them.
import { cssColour } from './controls.js';

function paintGrid(context, spec, element, layout) {
  const rowHeight = layout.gridRowHeight;
  context.save();
  context.beginPath();
  context.rect(spec.left, spec.top, spec.width, spec.height);
  context.clip();
  context.fillStyle = '#fff';
  context.fillRect(spec.left, spec.top, spec.width, spec.height);
  context.font = `${spec.fontSize}px "Liberation Sans"`;
  context.textBaseline = 'middle';
  const rows = [element.querySelector('thead tr'), ...element.querySelectorAll('tbody tr')];
  const firstRow = Math.round(element.scrollTop / rowHeight) + 1;
  const shown = [rows[0], ...rows.slice(firstRow)];
  shown.forEach((row, index) => {
    const y = spec.top + 1 + index * rowHeight;
    if (y > spec.top + spec.height) return;
    let x = spec.left + 1;
    [...row.children].forEach((cell, column) => {
      const width = layout.gridColumnWidths[column];
      context.fillStyle = index === 0 || column === 0 ? '#f0f0f0' : '#fff';
      context.fillRect(x, y, width, rowHeight);
      context.strokeStyle = '#d0d0d0';
      context.strokeRect(x + 0.5, y + 0.5, width - 1, rowHeight - 1);
      context.fillStyle = '#000';
      context.fillText(cell.textContent, x + 3, y + rowHeight / 2, width - 4);
      x += width;
    });
  });
  context.restore();
  context.strokeStyle = '#a0a0a0';
  context.strokeRect(spec.left + 0.5, spec.top + 0.5, spec.width - 1, spec.height - 1);
}

function paintButton(context, spec) {
  context.fillStyle = '#eee';
  context.fillRect(spec.left, spec.top, spec.width, spec.height);
  context.strokeStyle = '#a0a0a0';
  context.strokeRect(spec.left + 0.5, spec.top + 0.5, spec.width - 1, spec.height - 1);
  context.fillStyle = '#000';
  context.font = `${spec.bold ? 'bold ' : ''}${spec.fontSize}px "Liberation Sans"`;
  context.textAlign = 'center';
  context.textBaseline = 'middle';
  context.fillText(spec.caption, spec.left + spec.width / 2, spec.top + spec.height / 2);
  context.textAlign = 'start';
}

export function paintDataPanel(layout, controls) {
  const panel = layout.controls.find((spec) => spec.name === 'Panel1');
  const canvas = new OffscreenCanvas(layout.diagramWidth, layout.diagramHeight);
  const context = canvas.getContext('2d');
  context.fillStyle = cssColour(panel.background);
  context.fillRect(0, 0, panel.width, panel.height);
  context.fillStyle = '#fff';
  context.fillRect(0, 0, panel.width, 1);
  context.fillRect(0, 0, 1, panel.height);
  context.fillStyle = '#a0a0a0';
  context.fillRect(0, panel.height - 1, panel.width, 1);
  context.fillRect(panel.width - 1, 0, 1, panel.height);
  for (const spec of layout.controls) {
    const element = controls.get(spec.name);
    if (spec.parent !== 'Panel1' || element.hidden) continue;
    if (spec.kind === 'Image') {
      context.drawImage(element, 0, 0, spec.width, spec.height, spec.left, spec.top, spec.width, spec.height);
    } else if (spec.kind === 'StringGrid') {
      paintGrid(context, spec, element, layout);
    } else if (spec.kind === 'Button') {
      paintButton(context, spec);
    }
  }
  return context.getImageData(0, 0, canvas.width, canvas.height).data;
}
