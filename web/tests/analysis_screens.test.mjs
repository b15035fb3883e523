// "Auswertung" on the school's screens: after the button the five scroll bars with their
// readouts and a picture of the view are in sight at once without scrolling (at 1920 x 1080 the
// diagram too), the button says that the view is open and the focus stays on it, and no canvas is
// shown at less than one device pixel per raster pixel unless it is filtered smoothly.
// Screenshots of each page go to RVFIT_SHOTS when it is set.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { openSite, settle, whenReady } from './lib/page.mjs';
import { decodePng } from './lib/png.mjs';

const shots = process.env.RVFIT_SHOTS;

const screens = [
  { name: 'laptop-1366x768', viewport: { width: 1366, height: 768 }, deviceScaleFactor: 1 },
  { name: 'laptop-1280x800', viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1 },
  { name: 'tablet-1024x768-touch-dpr2', viewport: { width: 1024, height: 768 }, deviceScaleFactor: 2, hasTouch: true },
  { name: 'tablet-1024x768-dpr1', viewport: { width: 1024, height: 768 }, deviceScaleFactor: 1 },
  { name: 'fullhd-1920x1080', viewport: { width: 1920, height: 1080 }, deviceScaleFactor: 1, diagram: true },
];

// Fully inside the viewport and on top at its centre (nothing of the view lies over it).
function inSight(page, id) {
  return page.evaluate((name) => {
    const element = document.getElementById(name);
    const box = element.getBoundingClientRect();
    const inside = box.width > 0 && box.left >= 0 && box.top >= 0 && box.right <= window.innerWidth + 0.5
      && box.bottom <= window.innerHeight + 0.5;
    const top = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
    return { inside, onTop: top !== null && (element === top || element.contains(top)) };
  }, id);
}

// Device pixels per raster pixel of every visible canvas, and whether it is filtered smoothly.
function canvasSharpness(page) {
  return page.evaluate(() => [...document.querySelectorAll('canvas')]
    .filter((canvas) => canvas.getClientRects().length > 0 && canvas.rasterSource !== undefined)
    .map((canvas) => ({
      id: canvas.id,
      ratio: (canvas.getBoundingClientRect().width * window.devicePixelRatio) / canvas.rasterSource.width,
      smooth: getComputedStyle(canvas).imageRendering === 'auto',
    })));
}

for (const screen of screens) {
  test(`Auswertung in sight with the fit on ${screen.name}`, { timeout: 180_000 }, async (t) => {
    const { name, diagram, ...contextOptions } = screen;
    const { page, errors } = await openSite(t, { contextOptions });
    const press = (selector) => (screen.hasTouch ? page.tap(selector) : page.click(selector));
    await press('#Button12'); // "zum Programm"
    await press('#RadioButton12'); // HD 85512 b, the most measurements
    await page.click('#Button7'); // "Vorschlag für Kurvenanpassung"
    await page.focus('#Button15');
    await page.keyboard.press('Enter'); // "Auswertung"
    await settle(page);
    assert.equal(await page.getAttribute('#Button15', 'aria-pressed'), 'true');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'Button15', 'the focus stays');

    const layout = await page.evaluate(() => window.rvfit.layout());
    const wanted = [...layout.scrollBars.map((bar) => bar.name), 'Edit1', 'Edit2', 'Edit3', 'Edit4', 'Edit5',
      'ResidualImage', ...(diagram ? ['Image1'] : [])];
    for (const id of wanted) assert.deepEqual(await inSight(page, id), { inside: true, onTop: true }, id);
    assert.equal(await page.evaluate(() => document.scrollingElement.scrollTop), 0, 'no scrolling');

    // A scroll bar visibly changes the picture beside it.
    const before = await page.evaluate(() => Array.from(window.rvfit.analysisPixels('ResidualImage')));
    await page.focus('#ScrollBar4');
    await page.keyboard.press('PageUp');
    await settle(page);
    const after = await page.evaluate(() => Array.from(window.rvfit.analysisPixels('ResidualImage')));
    assert.ok(before.some((value, at) => value !== after[at]), 'the residuals change with the mass');

    for (const tab of ['Tab1', 'Tab2', 'Tab3']) {
      await page.click(`#${tab}`);
      await settle(page);
      for (const canvas of await canvasSharpness(page)) {
        assert.ok(canvas.ratio >= 0.999, `${canvas.id}: ${canvas.ratio} device pixels per raster pixel`);
      }
      if (shots) await page.screenshot({ path: path.join(shots, `web-${name}-${tab}.png`) });
    }
    await page.click('#Button15');
    assert.equal(await page.getAttribute('#Button15', 'aria-pressed'), 'false', 'a second click closes it');
    assert.ok(!(await page.locator('#Auswertung').isVisible()));
    assert.deepEqual(errors, []);
  });
}

// A window smaller than the program at full size (a laptop's browser with its bars): the page
// shrinks as a whole, and every canvas shown below one device pixel per raster pixel is filtered
// smoothly, so that no one-pixel line drops out.
test('below full size every canvas is filtered smoothly', { timeout: 180_000 }, async (t) => {
  const { page, errors } = await openSite(t, { contextOptions: { viewport: { width: 1280, height: 620 } } });
  await page.click('#Button12');
  await page.click('#RadioButton12');
  await page.click('#Button7');
  await page.click('#Button15');
  await settle(page);
  const canvases = await canvasSharpness(page);
  assert.ok(canvases.length >= 3);
  for (const canvas of canvases) {
    assert.ok(canvas.ratio < 1, canvas.id);
    assert.ok(canvas.smooth, `${canvas.id} at ${canvas.ratio} is filtered smoothly`);
  }
  if (shots) await page.screenshot({ path: path.join(shots, 'web-small-1280x620-Tab1.png') });
  assert.deepEqual(errors, []);
});

// A tab chosen at once after opening (the residual page just painted, the valleys still due): the
// empty strip below the orbit's buttons, in the view's left half, shows the view's grey alone.
// At 1366 x 768 (a fractional scale) chromium left a row of the residual page's text standing
// there in about every second fresh page; four fresh pages in a row find that.
test('a new page leaves nothing of the previous one on screen', { timeout: 180_000 }, async (t) => {
  const { page, errors } = await openSite(t, { contextOptions: { viewport: { width: 1366, height: 768 } } });
  const layout = await page.evaluate(() => window.rvfit.layout());
  for (let attempt = 0; attempt < 4; ++attempt) {
    if (attempt > 0) {
      // A fresh page: the address carries the last fit by now, and a reload would reopen it.
      await page.goto(page.url().split('#')[0]);
      await whenReady(page);
    }
    await page.click('#Button12');
    await page.click(`#${layout.planetRadioButtons[6]}`); // HAT-P-2 b: its residual sentence has "χ" and "g"
    await page.click('#Button15');
    await page.click('#Tab3');
    await page.waitForTimeout(600);
    const strip = await page.evaluate(() => {
      const buttons = document.getElementById('PlayButton').getBoundingClientRect();
      const view = document.getElementById('Auswertung').getBoundingClientRect();
      return { x: Math.ceil(view.left) + 2, y: Math.ceil(buttons.bottom) + 2,
        width: Math.floor(view.width / 2), height: Math.floor(view.bottom - buttons.bottom) - 4 };
    });
    const shot = decodePng(await page.screenshot());
    const pixel = (x, y) => shot.rgba.subarray(4 * (y * shot.width + x), 4 * (y * shot.width + x) + 4).join();
    const grey = pixel(strip.x, strip.y);
    for (let y = strip.y; y < strip.y + strip.height; ++y) {
      for (let x = strip.x; x < strip.x + strip.width; ++x) assert.equal(pixel(x, y), grey, `attempt ${attempt}: ${x}, ${y}`);
    }
  }
  assert.deepEqual(errors, []);
});
