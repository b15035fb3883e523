// "Vergleich mit der Forschung" in the browser: nothing published is on view before its button on
// the valleys' page; then the comparison fills its page without being cut, takes the green ranges
// once the valleys are done, and the button in its place returns. On the school's screens;
// screenshots of the comparison go to RVFIT_SHOTS when it is set.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { openSite, settle } from './lib/page.mjs';
import { poll } from './lib/poll.mjs';

const shots = process.env.RVFIT_SHOTS;

const screens = [
  { name: 'laptop-1366x768', viewport: { width: 1366, height: 768 }, deviceScaleFactor: 1 },
  { name: 'tablet-1024x768-touch-dpr2', viewport: { width: 1024, height: 768 }, deviceScaleFactor: 2, hasTouch: true },
  { name: 'fullhd-1920x1080', viewport: { width: 1920, height: 1080 }, deviceScaleFactor: 1 },
];

// The view's text as a reader sees it: hidden parts are left out.
const shownText = (page) => page.evaluate(() => document.getElementById('Auswertung').innerText);

for (const screen of screens) {
  test(`the published values appear only after the button on ${screen.name}`, { timeout: 180_000 }, async (t) => {
    const { name, ...contextOptions } = screen;
    const { page, errors } = await openSite(t, { contextOptions });
    const press = (selector) => (screen.hasTouch ? page.tap(selector) : page.click(selector));
    await press('#Button12'); // "zum Programm"
    await press('#RadioButton7'); // HAT-P-2 b: an eccentric orbit, the published angle without conversion
    await press('#Button14'); // "!!"
    await press('#Button7'); // "Vorschlag für Kurvenanpassung"
    await press('#Button15'); // "Auswertung"
    await settle(page);
    for (const tab of ['#Tab1', '#Tab3', '#Tab2']) {
      await press(tab);
      await settle(page);
      assert.doesNotMatch(await shownText(page), /veröffentlicht|Forschung:/, `nothing published on ${tab}`);
    }
    assert.ok(await page.locator('#ResearchButton').isVisible(), 'the button on the valleys\' page');
    assert.equal(await page.textContent('#ResearchButton'), 'Vergleich mit der Forschung');
    assert.ok(await page.getAttribute('#ResearchButton', 'aria-description'));
    assert.ok(!(await page.locator('#ResearchText').isVisible()));

    await press('#ResearchButton');
    await settle(page);
    assert.ok(await page.locator('#ResearchText').isVisible());
    assert.ok(!(await page.locator('#ValleyImage1').isVisible()), 'the comparison replaces the valleys');
    assert.match(await shownText(page), /Vergleich mit der Forschung: HAT-P-2 b/);
    assert.match(await page.textContent('#ResearchText'), /Periastronwinkel ω: .*; veröffentlicht 185,22 ± 0,95°/);
    await poll(page, () => !window.rvfit.analysis().valleysPending);
    await settle(page);
    const text = await page.textContent('#ResearchText');
    assert.match(text, /Unsicherheiten daneben/);
    assert.match(text, /Differenz .*: durch die Faltung der Daten festgelegt/, 'the period is the fold\'s');
    assert.doesNotMatch(text, /werden noch berechnet/);
    const cut = await page.evaluate(() => {
      const element = document.getElementById('ResearchText');
      return element.scrollHeight > element.clientHeight + 1 || element.scrollWidth > element.clientWidth + 1;
    });
    assert.equal(cut, false, 'the comparison fits its box');
    if (shots) await page.screenshot({ path: path.join(shots, `web-${name}-research.png`) });

    await press('#BackButton3');
    await settle(page);
    assert.ok(await page.locator('#ValleyImage1').isVisible(), 'back on the valleys\' page');
    assert.equal(await page.getAttribute('#Tab2', 'aria-selected'), 'true');
    assert.doesNotMatch(await shownText(page), /veröffentlicht/);
    assert.deepEqual(errors, []);
  });
}
