// Fingers on a 1024 x 768 iPad (device pixel ratio 2, touch): every control takes a touch
// anywhere in a 24 x 24 CSS px square around its middle; a tap beside an arrow steps as the arrow
// does rather than paging the track; an arrow held repeats for fine-tuning; a swipe that starts
// beside a slider scrolls the page and leaves the slider alone; pinch-zoom is not blocked.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { openSite, settle } from './lib/page.mjs';

// No offline copy: its note would lie over the controls being touched.
const ipad = { viewport: { width: 1024, height: 768 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
  serviceWorkers: 'block' };
const screenshots = process.env.RVFIT_SCREENSHOTS;

// The visible controls a finger uses on the current screen that are not covered by another, and
// for each the points of its 24 x 24 square that do not reach it.
function missedTouches(page) {
  return page.evaluate(() => {
    const control = (element) => element?.closest('.control');
    const result = {};
    for (const element of document.querySelectorAll('.Button, .WrapButton, .RadioButton, .ScrollBar')) {
      const box = element.getBoundingClientRect();
      if (box.width === 0 || element.closest('[inert]')) continue;
      const [x, y] = [box.left + box.width / 2, box.top + box.height / 2];
      if (control(document.elementFromPoint(x, y)) !== element) continue; // covered, as on the desktop
      // The square's edges are left out by one CSS pixel: the stage's scale puts the edges of
      // neighbouring areas 24 px apart between device pixels.
      const missed = [];
      for (const dx of [-11, -6, 0, 6, 11]) {
        for (const dy of [-11, -6, 0, 6, 11]) {
          if (control(document.elementFromPoint(x + dx, y + dy)) !== element) missed.push(`${dx},${dy}`);
        }
      }
      result[element.id] = missed;
    }
    return result;
  });
}

function assertAllTouched(missed, expectedControls) {
  for (const id of expectedControls) assert.ok(id in missed, `${id} is checked`);
  for (const [id, points] of Object.entries(missed)) assert.deepEqual(points, [], `${id}: touches that miss it`);
}

test('every control takes a finger in 24 x 24 CSS px at the iPad\'s size', { timeout: 120_000 }, async (t) => {
  const { page, errors } = await openSite(t, { contextOptions: ipad });
  assert.equal(await page.evaluate(() => window.devicePixelRatio), 2);
  assert.doesNotMatch(await page.getAttribute('meta[name=viewport]', 'content'), /user-scalable|maximum-scale/);
  assertAllTouched(await missedTouches(page), ['Button12']);
  await page.tap('#Button12');
  await page.tap('#RadioButton1');
  assertAllTouched(await missedTouches(page), ['Button14', 'Button13', 'Button1', 'Button9', 'Button11', 'Button3',
    'Button4', 'Button15', 'ScrollBar1', 'ScrollBar5', 'RadioButton1', 'RadioButton5']);
  if (screenshots) await page.screenshot({ path: path.join(screenshots, 'ipad.png') });
  await page.tap('#Button6');
  assertAllTouched(await missedTouches(page), ['Button8', 'Button10']);
  assert.deepEqual(errors, []);
});

const position = async (page, bar) => Number(await page.getAttribute(`#ScrollBar${bar}`, 'aria-valuenow'));

test('a finger beside an arrow steps, held it repeats; a swipe beside a slider scrolls the page', { timeout: 120_000 }, async (t) => {
  const { page, errors } = await openSite(t, { contextOptions: ipad });
  const layout = await page.evaluate(() => window.rvfit.layout());
  await page.tap('#Button12');
  await page.tap('#RadioButton1');
  await page.tap('#Button14');
  await page.tap('#Button7');
  await settle(page);
  const bar = 3;
  const { smallChange } = layout.scrollBars[bar - 1];
  const box = await page.locator(`#ScrollBar${bar}`).boundingBox();
  const middle = box.y + box.height / 2;

  // 8 px beside the drawn arrows (12 px each), in the track: one small step each way.
  for (const [x, sign] of [[box.x + 12 + 8, -1], [box.x + box.width - 12 - 8, 1]]) {
    const before = await position(page, bar);
    await page.touchscreen.tap(x, middle);
    await settle(page);
    assert.equal(await position(page, bar), before + sign * smallChange, `a tap at ${x - box.x} px`);
  }

  // Held on the left arrow for most of a second: the desktop's repeat, several small steps.
  const cdp = await page.context().newCDPSession(page);
  const before = await position(page, bar);
  const point = { x: box.x + 5, y: middle };
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
  await page.waitForTimeout(800);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await settle(page);
  const steps = (before - await position(page, bar)) / smallChange;
  assert.ok(Number.isInteger(steps) && steps >= 4, `held, the arrow repeats (${steps} steps)`);

  // With "Auswertung" open over the diagram, a finger that starts 9 px beside a slider and moves
  // across the sliders leaves every slider alone, and the browser may pan the (zoomed) page there
  // (this headless chromium does not pan for synthetic touches, so the test reads the
  // touch-action that lets it), while on the slider it may not.
  await page.tap('#Button15');
  assert.equal(await page.getAttribute('#Button15', 'aria-pressed'), 'true');
  const values = await Promise.all([1, 2, 3, 4, 5].map((n) => position(page, n)));
  // Above the top slider, where only the group's caption lies (between two sliders a point 9 px
  // from one is 9 px from the other too).
  const beside = await page.locator('#ScrollBar3').boundingBox();
  const start = { x: beside.x + beside.width / 2, y: beside.y - 9, radiusX: 1, radiusY: 1 };
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [start] });
  for (let step = 1; step <= 8; ++step) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ ...start, x: start.x + 3 * step, y: start.y + 25 * step }] });
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await settle(page);
  assert.deepEqual(await Promise.all([1, 2, 3, 4, 5].map((n) => position(page, n))), values, 'no slider moved');
  const pans = (point) => page.evaluate(({ x, y }) => {
    for (let element = document.elementFromPoint(x, y); element; element = element.parentElement) {
      const action = getComputedStyle(element).touchAction;
      if (!/auto|manipulation|pan-y/.test(action)) return false;
    }
    return true;
  }, point);
  assert.ok(await pans(start), 'beside the slider the page pans');
  assert.ok(!(await pans({ x: start.x, y: beside.y + beside.height / 2 })), 'on the slider it does not');
  assert.deepEqual(errors, []);
});
