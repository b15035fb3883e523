// The diagram the page paints equals the companion tool's picture, pixel for pixel, for every
// planet's suggested fit: the native build and the WebAssembly build draw the same pixels.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { openSite, loadReferenceCore, corePixels, canvasPixels, settle } from './lib/page.mjs';
import { decodePng, comparePictures } from './lib/png.mjs';
import { curveTool } from './lib/site.mjs';

// rvfit-curve's planet names in the order of TPlanetId.
const planetNames = ['pidNone', 'pidKepler5b', 'pidHD17156b', 'pidXO3b', 'pidCorot10b', 'pidHATP14b', 'pidHATP2b',
  'pidHD80606b', 'pidCorot9b', 'pidProximaCenb', 'pidGliese581c', 'pidHD85512b', 'pidGliese686b'];

// The tool's PNG: the export, diagram columns 40.. of the 740 x 500 diagram.
function toolPicture(planet, dir) {
  const file = path.join(dir, `${planet}.png`);
  execFileSync(curveTool, ['--png', file, '--suggest', planet]);
  return decodePng(fs.readFileSync(file));
}

// Columns `left`.. of a picture.
function cropColumns({ width, height, rgba }, left) {
  const cropped = Buffer.alloc((width - left) * height * 4);
  for (let y = 0; y < height; ++y) rgba.copy(cropped, y * (width - left) * 4, (y * width + left) * 4, (y + 1) * width * 4);
  return { width: width - left, height, rgba: cropped };
}

// The export writes "Rv (m/s) " into its top-left corner (from (4, 10)); on view that text is a
// label of its own, so the canvas is compared everywhere else.
const exportLabel = { left: 0, top: 0, right: 49, bottom: 24 };

test('the page draws every suggested fit as rvfit-curve --png does', { timeout: 300_000 }, async (t) => {
  assert.ok(fs.existsSync(curveTool), `the native rvfit-curve (RVFIT_CURVE_TOOL) at ${curveTool}`);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'rvfit-curve-png-'));
  t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  // The layout's own size: the page stands at scale 1, so the canvas holds the diagram's pixels 1:1.
  const { page, errors } = await openSite(t, { contextOptions: { viewport: { width: 1024, height: 704 } } });
  const layout = await (await loadReferenceCore(page)).layout();

  await page.click('#Button12'); // "zum Programm"
  for (const [planet, name] of planetNames.entries()) {
    // The Earth-like planets become selectable once the information card is closed.
    if (await page.locator('#Button13').isVisible()) await page.click('#Button13');
    await page.click(`#${layout.planetRadioButtons[planet]}`);
    // A new planet locks the suggestion again.
    if (!(await page.isEnabled('#Button7'))) await page.click('#Button14'); // "!!"
    await page.click('#Button7'); // "Vorschlag für Kurvenanpassung"
    await settle(page);
    const expected = toolPicture(name, dir);
    const fromCore = { width: layout.diagramWidth, height: layout.diagramHeight, rgba: Buffer.from(await corePixels(page)) };
    const canvas = await canvasPixels(page);
    const painted = { ...canvas, rgba: Buffer.from(canvas.rgba) };
    assert.deepEqual(comparePictures(painted, fromCore), { count: 0, first: null }, `${name}: the canvas shows the core's picture`);
    const onView = cropColumns(painted, painted.width - expected.width);
    assert.deepEqual(comparePictures(onView, expected, exportLabel), { count: 0, first: null }, `${name}: the canvas`);
    const exported = decodePng(Uint8Array.from(await page.evaluate(() => Array.from(window.rvfit.exportPng()))));
    assert.deepEqual(comparePictures(exported, expected), { count: 0, first: null }, `${name}: the page's export`);
  }
  assert.deepEqual(errors, []);
});
