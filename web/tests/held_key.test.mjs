// A held arrow key on the period bar of the worst planet (HD 85512 b, the most measurements, with
// the fit suggestion): the keyboard sends repeats faster than the page paints frames, without
// waiting for the page, as a real keyboard does. While held the value moves; from the frame after
// the release on it stands still, with "Auswertung" open and closed alike.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openSite, settle } from './lib/page.mjs';
import { holdKey } from './lib/held_key.mjs';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const valueOf = (page, bar) => page.getAttribute(`#${bar}`, 'aria-valuenow').then(Number);

// Watches `bar` in the page: how often its value changes and when it last did, the key's release
// as the browser received it (the event's time, also when the page handles it later), and the
// value at the frame after the release was handled.
function watch(page, bar) {
  return page.evaluate((name) => {
    const element = document.getElementById(name);
    const watched = { changes: 0, lastChange: 0, released: null, atFrameAfterRelease: null };
    window.heldKey = watched;
    new MutationObserver(() => {
      watched.changes += 1;
      watched.lastChange = performance.now();
    }).observe(element, { attributes: true, attributeFilter: ['aria-valuenow'] });
    element.addEventListener('keyup', (event) => {
      watched.released = event.timeStamp;
      requestAnimationFrame(() => { watched.atFrameAfterRelease = Number(element.getAttribute('aria-valuenow')); });
    }, { once: true });
  }, bar);
}

// Repeats still queued at the release move the value on for as long as the page takes to work
// through them: seconds when each one costs a recompute. The bench reports the exact figure;
// here only a bound far above a loaded machine's jitter.
const QUEUED_REPEATS_MS = 500;

for (const open of [true, false]) {
  test(`a held key stops moving the period bar at its release, Auswertung ${open ? 'open' : 'closed'}`,
    { timeout: 180_000 }, async (t) => {
      const { page, errors } = await openSite(t);
      await page.click('#Button12'); // "zum Programm"
      await page.click('#RadioButton12'); // HD 85512 b
      await page.click('#Button7'); // "Vorschlag für Kurvenanpassung"
      if (open) await page.click('#Button15'); // "Auswertung"
      await settle(page);
      assert.equal(await page.getAttribute('#Button15', 'aria-pressed'), String(open));

      const bar = 'ScrollBar3';
      const start = await valueOf(page, bar);
      // Downwards from the suggestion: far from the bar's minimum, so that the hold never reaches it.
      await page.focus(`#${bar}`);
      await watch(page, bar);
      await holdKey(page, 'ArrowLeft');
      await page.waitForFunction(() => window.heldKey.atFrameAfterRelease !== null);
      const { changes, lastChange, released, atFrameAfterRelease } = await page.evaluate(() => window.heldKey);
      await sleep(300);
      await settle(page);
      const later = await valueOf(page, bar);
      assert.ok(changes >= 10, `the value moved while held (${changes} changes)`);
      assert.ok(atFrameAfterRelease < start, `moved down from ${start} to ${atFrameAfterRelease}`);
      assert.ok(atFrameAfterRelease > Number(await page.getAttribute(`#${bar}`, 'aria-valuemin')),
        'the hold stayed above the minimum');
      assert.equal(later, atFrameAfterRelease, 'the value stands still from the frame after the release');
      assert.ok(lastChange - released < QUEUED_REPEATS_MS,
        `no queued repeats: the value last moved ${(lastChange - released).toFixed(0)} ms after the release`);
      // The core holds the final position, as after single steps (no coalesced one left behind).
      const state = await page.evaluate(() => window.rvfit.state());
      assert.equal(state.positions[2], later, 'the core holds the shown position');
      assert.deepEqual(errors, []);
    });
}
