// A control the core disables looks disabled, as the desktop draws it: its caption greyed
// (#a0a0a0, the desktop palette's disabled button text), no dark caption pixels left; enabled,
// the same control has a black caption.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { openSite } from './lib/page.mjs';
import { decodePng } from './lib/png.mjs';

const screenshots = process.env.RVFIT_SCREENSHOTS;

// The caption's colour and the count of black caption pixels (all channels below 0x38; the
// window's grey in the rounded corners is 0x41) of the control.
async function look(page, id) {
  const picture = decodePng(await page.locator(`#${id}`).screenshot());
  let dark = 0;
  for (let at = 0; at < picture.rgba.length; at += 4) {
    if (picture.rgba[at] < 0x38 && picture.rgba[at + 1] < 0x38 && picture.rgba[at + 2] < 0x38) ++dark;
  }
  const colour = await page.$eval(`#${id}`, (element) => getComputedStyle(element).color);
  const disabled = await page.$eval(`#${id}`, (element) => element.disabled);
  return { disabled, colour, dark };
}

// Each control the core disables: how to reach its disabled and its enabled state.
const cases = [
  { id: 'Button7', name: '"Vorschlag für Kurvenanpassung" before and after "!!"',
    disable: ['#RadioButton1'], enable: ['#Button14'] },
  { id: 'Button6', name: '"Daten " with "keine Daten" and with a planet',
    disable: ['#RadioButton5'], enable: ['#RadioButton1'] },
];

for (const { id, name, disable, enable } of cases) {
  test(`disabled looks disabled: ${name}`, { timeout: 120_000 }, async (t) => {
    const { page, errors } = await openSite(t, { contextOptions: { viewport: { width: 1024, height: 768 }, serviceWorkers: 'block' } });
    await page.click('#Button12');
    for (const selector of disable) await page.click(selector);
    const off = await look(page, id);
    if (screenshots) await page.screenshot({ path: path.join(screenshots, `disabled-${id}.png`), clip: { x: 560, y: 250, width: 464, height: 360 } });
    for (const selector of enable) await page.click(selector);
    const on = await look(page, id);
    assert.deepEqual([off.disabled, on.disabled], [true, false]);
    assert.equal(off.colour, 'rgb(160, 160, 160)', 'the desktop\'s disabled caption');
    assert.equal(on.colour, 'rgb(0, 0, 0)');
    assert.equal(off.dark, 0, 'no black caption pixels while disabled');
    assert.ok(on.dark > 20, `a black caption when enabled (${on.dark} dark pixels)`);
    assert.deepEqual(errors, []);
  });
}
