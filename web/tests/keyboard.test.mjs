// The page without a mouse, as on the desktop: the introduction holds the focus, Tab visits the
// controls in the desktop's order, the scroll bars move by their steps, Enter and Space click,
// and the arrow keys choose a planet.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openSite, loadReferenceCore, readouts, isShown, settle } from './lib/page.mjs';

const focused = (page) => page.evaluate(() => document.activeElement?.id ?? '');

// The control ids Tab (or Shift+Tab) visits from `first` until it comes back there; stops
// outside the page (the browser's own bar) are left out.
async function tabRound(page, first, backwards) {
  await page.focus(`#${first}`);
  const stops = [first];
  for (let press = 0; press < 60; ++press) {
    await page.keyboard.press(backwards ? 'Shift+Tab' : 'Tab');
    const id = await focused(page);
    if (id === first) return stops;
    if (id !== '') stops.push(id);
  }
  assert.fail(`Tab never came back to ${first}: ${stops.join(' ')}`);
}

async function expectTabOrder(page, order) {
  assert.deepEqual(await tabRound(page, order[0], false), order, 'Tab');
  assert.deepEqual(await tabRound(page, order[0], true), [order[0], ...order.slice(1).reverse()], 'Shift+Tab');
}

const fittingControls = ['ScrollBar1', 'ScrollBar2', 'ScrollBar3', 'ScrollBar4', 'ScrollBar5', 'Edit1', 'Edit2',
  'Edit3', 'Edit4', 'Button14', 'Button15', 'Edit6', 'Edit7', 'Edit5'];
const commonButtons = ['Button1', 'Button2', 'Button5', 'Button9', 'Button11'];

test('the introduction holds the focus; Tab follows the desktop\'s order', { timeout: 120_000 }, async (t) => {
  const { page, errors } = await openSite(t);
  assert.equal(await focused(page), 'Button12', 'the focus starts on "zum Programm"');
  // Tab may leave the page for the browser's own bar (no keyboard trap), but no covered control
  // of the page takes the focus.
  for (const backwards of [false, true]) {
    assert.deepEqual(await tabRound(page, 'Button12', backwards), ['Button12'], 'the introduction holds the focus');
  }
  await page.keyboard.press('Enter');
  assert.ok(!(await isShown(page, 'Panel3')));
  assert.ok(await page.evaluate(() => document.activeElement.checkVisibility()), 'the focus moves to a control in sight');

  await expectTabOrder(page, [...fittingControls, 'RadioButton5', ...commonButtons, 'Button3', 'Button4']);
  await page.click('#RadioButton1');
  await expectTabOrder(page, [...fittingControls, 'RadioButton1', 'Button6', 'Button13', ...commonButtons,
    'Button3', 'Button4']);
  await page.click('#Button13');
  await page.click('#RadioButton10');
  await page.click('#Button6');
  await expectTabOrder(page, [...fittingControls, 'Button10', 'RadioButton10', 'Button7', ...commonButtons,
    'StringGrid1', 'Button8', 'Button3', 'Button4']);

  await page.focus('#Button5');
  await page.keyboard.press(' ');
  assert.ok(await isShown(page, 'Panel3'));
  assert.equal(await focused(page), 'Button12', '"Info" brings the page back with the focus on it');
  assert.deepEqual(errors, []);
});

test('keys move the scroll bars by their steps and choose planets', { timeout: 180_000 }, async (t) => {
  const { page, errors } = await openSite(t);
  const reference = await loadReferenceCore(page);
  const layout = await reference.layout();
  await page.click('#Button12'); // "zum Programm"
  await reference.call('click', 'Button12');

  for (const [index, range] of layout.scrollBars.entries()) {
    const bar = `ScrollBar${index + 1}`;
    const start = (await reference.state()).positions[index];
    const { smallChange: small, largeChange: large, min, max } = range;
    // The desktop's steps; the directions of a web slider (Up and Page Up increase), which
    // screen-reader users expect there, where a desktop scroll bar moves forward on Down.
    const steps = [['ArrowRight', start + small], ['PageUp', start + small + large], ['ArrowLeft', start + large],
      ['ArrowUp', start + large + small], ['ArrowDown', start + large], ['PageDown', start], ['End', max],
      ['ArrowRight', max], ['Home', min], ['PageDown', min]];
    await page.focus(`#${bar}`);
    for (const [key, expected] of steps) {
      await page.keyboard.press(key);
      await settle(page);
      assert.equal(Number(await page.getAttribute(`#${bar}`, 'aria-valuenow')), expected, `${bar} ${key}`);
      await reference.call('scrollBarChange', index + 1, expected);
      assert.deepEqual(await readouts(page), pickEdits((await reference.state()).edits), `${bar} ${key}: readouts`);
    }
    assert.equal(await focused(page), bar);
  }

  // The planets are one group: from each planet reached so far, every arrow checks where it
  // moves to, until all planets and "keine Daten" are reached.
  const reached = ['RadioButton5'];
  for (let next = 0; next < reached.length; ++next) {
    for (const arrow of ['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown']) {
      // A transit planet's card keeps the Earth-like planets disabled until "X" closes it.
      if (await page.locator('#Button13').isVisible()) await page.click('#Button13');
      await page.click(`#${reached[next]}`);
      await page.keyboard.press(arrow);
      const id = await focused(page);
      assert.match(id, /^RadioButton/, `${arrow} from ${reached[next]}`);
      assert.equal(await page.getAttribute(`#${id}`, 'aria-checked'), 'true', `${id}: the arrow checks it`);
      if (!reached.includes(id)) reached.push(id);
    }
  }
  assert.equal(reached.length, 13, `every planet and "keine Daten": ${reached.join(' ')}`);
  await page.focus('#Button14');
  await page.keyboard.press(' ');
  assert.ok(await page.isEnabled('#Button7'), '"!!" by Space unlocks the suggestion');
  assert.deepEqual(errors, []);
});

const pickEdits = (edits) => Object.fromEntries([1, 2, 3, 4, 5, 6, 7].map((n) => [`Edit${n}`, edits[`Edit${n}`]]));
