// The keyboard: after every screen change the focus stands on a control of the new screen (or
// goes back where the screen was opened from), never on the page's body; and every control
// shows a focus mark of at least a 2 px perimeter that differs by 3:1 or more from what was
// there unfocused, measured in screenshots.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { openSite, settle } from './lib/page.mjs';
import { decodePng } from './lib/png.mjs';

const screenshots = process.env.RVFIT_SCREENSHOTS;
// At 1024 x 768 the stage stands at scale 1: a CSS pixel is a layout pixel.
// No offline copy: its note would lie over the controls being measured.
const ipadLandscape = { viewport: { width: 1024, height: 768 }, serviceWorkers: 'block' };

const focused = (page) => page.evaluate(() => {
  const element = document.activeElement;
  return element === document.body || element === null ? 'body'
    : `${element.id}${element.getClientRects().length > 0 ? '' : ' (hidden)'}`;
});

async function press(page, id, key = 'Enter') {
  await page.focus(`#${id}`);
  await page.keyboard.press(key);
  await settle(page);
  return focused(page);
}

test('the focus follows every screen change', { timeout: 120_000 }, async (t) => {
  const { page, errors } = await openSite(t, { contextOptions: ipadLandscape });
  const layout = await page.evaluate(() => window.rvfit.layout());
  assert.equal(await focused(page), 'Button12', 'the introduction\'s "zum Programm"');
  assert.equal(await press(page, 'Button12'), layout.tabOrder[0], '"zum Programm": the window\'s first control');

  // A planet with its information card: the card's "X" gives the focus back to the planet.
  let cardPlanet = null;
  for (const name of layout.planetRadioButtons.slice(1)) {
    await page.focus(`#${name}`);
    await page.keyboard.press('Space');
    if ((await page.evaluate(() => window.rvfit.state())).panel2Visible) {
      cardPlanet = name;
      break;
    }
  }
  assert.ok(cardPlanet !== null, 'a planet shows its card');
  assert.equal(await press(page, 'Button13'), cardPlanet, 'the card\'s "X"');

  await page.click(`#${layout.planetRadioButtons[1]}`);
  assert.equal(await press(page, 'Button6'), 'StringGrid1', '"Daten ": the table of the data panel');
  assert.equal(await press(page, 'Button8'), 'Button6', 'the data panel\'s "X": back to "Daten "');
  assert.equal(await press(page, 'Button6', 'Space'), 'StringGrid1');
  assert.equal(await press(page, 'Button10'), 'Button6', '"Diagramm" closes the panel as "X" does');
  assert.equal(await press(page, 'Button5'), 'Button12', '"Info": the introduction\'s "zum Programm"');
  assert.equal(await press(page, 'Button12'), 'Button5', '"zum Programm" back to "Info"');
  assert.equal(await press(page, 'Button2'), 'restart', '"Ende": the new start');
  assert.deepEqual(errors, []);
});

// WCAG's relative luminance and contrast ratio.
function luminance(rgba, at) {
  const channel = (value) => {
    const c = value / 255;
    return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  };
  return 0.2126 * channel(rgba[at]) + 0.7152 * channel(rgba[at + 1]) + 0.0722 * channel(rgba[at + 2]);
}
function contrast(a, b, at) {
  const [light, dark] = [luminance(a, at), luminance(b, at)].sort((x, y) => y - x);
  return (light + 0.05) / (dark + 0.05);
}

// The pixels around `id` that change by 3:1 or more when it takes the focus, against the area
// of a 2 px thick perimeter of the control.
async function focusMark(page, id) {
  // In the middle of the window, so that the whole mark is on the screenshot.
  await page.evaluate((name) => document.getElementById(name).scrollIntoView({ block: 'center' }), id);
  const box = await page.locator(`#${id}`).boundingBox();
  const margin = 8;
  const clip = { x: Math.floor(box.x) - margin, y: Math.floor(box.y) - margin,
    width: Math.ceil(box.width) + 2 * margin, height: Math.ceil(box.height) + 2 * margin };
  await page.evaluate(() => document.activeElement?.blur());
  await page.keyboard.press('Shift'); // the last input a key's: the focus is shown
  const before = decodePng(await page.screenshot({ clip }));
  await page.evaluate((name) => document.getElementById(name).focus(), id);
  const visible = await page.evaluate(() => document.activeElement.matches(':focus-visible'));
  const after = decodePng(await page.screenshot({ clip }));
  if (screenshots && id === 'Button14') {
    await page.screenshot({ path: path.join(screenshots, 'focus-mark.png'), clip: { ...clip, x: clip.x - 40, width: clip.width + 80 } });
  }
  let changed = 0;
  for (let at = 0; at < before.rgba.length; at += 4) if (contrast(before.rgba, after.rgba, at) >= 3) ++changed;
  return { visible, changed, needed: 4 * (Math.round(box.width) + Math.round(box.height)) };
}

test('every control shows a focus mark of 2 px with 3:1 contrast', { timeout: 300_000 }, async (t) => {
  const { page, errors } = await openSite(t, { contextOptions: ipadLandscape });
  await page.keyboard.press('Tab'); // a keyboard user: focus marks shown
  const check = async (ids) => {
    for (const id of ids) {
      const mark = await focusMark(page, id);
      assert.ok(mark.visible, `${id} shows it has the focus`);
      assert.ok(mark.changed >= mark.needed, `${id}: ${mark.changed} pixels change by 3:1, ${mark.needed} needed`);
    }
  };
  await check(['Button12']);
  await page.keyboard.press('Enter');
  await page.click('#RadioButton1');
  await page.click('#Button14'); // "!!": the suggestion is offered
  const layout = await page.evaluate(() => window.rvfit.layout());
  // Shown, enabled and not under another control (the information card covers four planets).
  const uncovered = (names) => page.evaluate((list) => list.filter((name) => {
    const element = document.getElementById(name);
    const box = element.getBoundingClientRect();
    return box.width > 0 && !element.disabled
      && element.contains(document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2));
  }), names);
  const first = await uncovered(layout.tabOrder);
  assert.ok(first.includes('Button13') && !first.includes('RadioButton10'), first.join(' '));
  await check(first);
  // The planets under the information card, once it is closed.
  await page.click('#Button13');
  await check(layout.planetRadioButtons.filter((name) => !first.includes(name)));
  await page.click('#Button6');
  await check(['StringGrid1', 'Button8', 'Button10']);
  await page.click('#Button8');
  await page.click('#Button15'); // "Auswertung"
  // Page by page: the tabs, the residuals, the five valleys, "Abspielen" and "Speichern".
  const seen = new Set();
  for (const tab of ['Tab1', 'Tab2', 'Tab3']) {
    await page.click(`#${tab}`);
    const shown = await page.$$eval('#Auswertung button, #Auswertung [tabindex]', (elements) => elements
      .filter((element) => element.getClientRects().length > 0).map((element) => element.id));
    const fresh = shown.filter((id) => !seen.has(id));
    fresh.forEach((id) => seen.add(id));
    await check(fresh);
  }
  assert.ok(seen.size >= 11, [...seen].join(' '));
  assert.deepEqual(errors, []);
});
