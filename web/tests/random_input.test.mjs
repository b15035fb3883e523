// Random mouse, touch and key input on the controls from a fixed seed. After every action the
// page's readouts, bars, planet and panels must equal a second core that was given the same
// handler calls; any console or page error fails the test.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openSite, loadReferenceCore, readouts, settle } from './lib/page.mjs';

const seed = 20261216;
const actionCount = 300;

// mulberry32: small, fast and the same sequence on every machine.
function randomSource(state) {
  return () => {
    state = (state + 0x6d2b79f5) | 0;
    let value = Math.imul(state ^ (state >>> 15), 1 | state);
    value = (value + Math.imul(value ^ (value >>> 7), 61 | value)) ^ value;
    return ((value ^ (value >>> 14)) >>> 0) / 4294967296;
  };
}

const bars = ['ScrollBar1', 'ScrollBar2', 'ScrollBar3', 'ScrollBar4', 'ScrollBar5'];
const barKeys = ['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'PageUp', 'PageDown', 'Home', 'End'];
// Every clickable control but "Ende" (which ends the program) and the two clipboard exports.
const buttons = ['Button1', 'Button5', 'Button6', 'Button7', 'Button8', 'Button9', 'Button10', 'Button11',
  'Button12', 'Button13', 'Button14'];

// What the page shows of the core's state, read from the controls themselves.
function shownState(page) {
  return page.evaluate((names) => ({
    positions: names.map((name) => Number(document.getElementById(name).getAttribute('aria-valuenow'))),
    checked: document.querySelector('[role="radio"][aria-checked="true"]')?.id ?? '',
    panels: ['Panel1', 'Panel2', 'Panel3'].map((name) => document.getElementById(name).checkVisibility()),
  }), bars);
}

// The control a pointer at (x, y) reaches, and whether it would run a handler there.
function hitAt(page, x, y) {
  return page.evaluate(([px, py]) => {
    const control = document.elementFromPoint(px, py)?.closest('.control');
    if (!control) return { id: '', active: false };
    const disabled = control.disabled || control.getAttribute('aria-disabled') === 'true';
    const checked = control.getAttribute('aria-checked') === 'true';
    return { id: control.id, active: !disabled && !checked };
  }, [x, y]);
}

async function centreOf(page, id) {
  const box = await page.locator(`#${id}`).boundingBox();
  return box && { x: box.x + box.width / 2, y: box.y + box.height / 2, box };
}

test(`random input from seed ${seed}: the page always shows what the core computes`, { timeout: 600_000 }, async (t) => {
  const { page, errors } = await openSite(t, { contextOptions: { hasTouch: true } });
  const reference = await loadReferenceCore(page);
  const layout = await reference.layout();
  const radios = layout.planetRadioButtons;
  const cdp = await page.context().newCDPSession(page);
  const random = randomSource(seed);
  const pick = (list) => list[Math.floor(random() * list.length)];

  // A click or tap on a control runs its handler in the reference as well, if the page could.
  async function press(id, how) {
    const at = await centreOf(page, id);
    if (!at) return `${how} ${id}: not laid out`;
    const hit = await hitAt(page, at.x, at.y);
    if (how === 'tap') await page.touchscreen.tap(at.x, at.y);
    else await page.mouse.click(at.x, at.y);
    if (hit.active && (buttons.includes(hit.id) || radios.includes(hit.id))) await reference.call('click', hit.id);
    return `${how} ${id} (hit ${hit.id || 'nothing'})`;
  }

  async function dragThumb(bar, touch) {
    const thumb = await page.locator(`#${bar} .thumb`).boundingBox();
    const track = await page.locator(`#${bar} .track`).boundingBox();
    if (!thumb || !track) return `drag ${bar}: not laid out`;
    const from = { x: thumb.x + thumb.width / 2, y: thumb.y + thumb.height / 2 };
    const to = { x: track.x + random() * track.width, y: from.y };
    if (touch) {
      const point = (p) => [{ x: p.x, y: p.y, id: 1 }];
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from) });
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point({ x: (from.x + to.x) / 2, y: to.y }) });
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(to) });
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    } else {
      await page.mouse.move(from.x, from.y);
      await page.mouse.down();
      await page.mouse.move(to.x, to.y, { steps: 4 });
      await page.mouse.up();
    }
    return `${touch ? 'touch-drag' : 'drag'} ${bar} to ${Math.round(to.x)}`;
  }

  // A click on a track covered by another control (the introduction's "zum Programm") clicks that.
  async function clickTrack(bar) {
    const track = await page.locator(`#${bar} .track`).boundingBox();
    if (!track) return `click ${bar}: not laid out`;
    const [x, y] = [track.x + random() * track.width, track.y + track.height / 2];
    const hit = await hitAt(page, x, y);
    await page.mouse.click(x, y);
    if (hit.active && buttons.includes(hit.id)) await reference.call('click', hit.id);
    return `click ${bar} track (hit ${hit.id || 'nothing'})`;
  }

  async function barKey(bar) {
    const key = pick(barKeys);
    await page.focus(`#${bar}`);
    await page.keyboard.press(key);
    return `${key} on ${bar}`;
  }

  // Keys on a focused planet choose another; Enter or Space on a focused button clicks it. A
  // control that cannot take the focus leaves the key to the one that has it.
  async function controlKey(id) {
    const focused = await page.evaluate((name) => {
      const element = document.getElementById(name);
      element.focus();
      const active = document.activeElement;
      return { id: active?.id ?? '', enabled: !active?.disabled };
    }, id);
    const key = radios.includes(id) ? pick(['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown']) : pick(['Enter', ' ']);
    await page.keyboard.press(key);
    const clicks = (key === 'Enter' || key === ' ') && focused.enabled && buttons.includes(focused.id);
    if (clicks) await reference.call('click', focused.id);
    return `${JSON.stringify(key)} on ${id}${focused.id === id ? '' : ` (focus on ${focused.id || 'nothing'})`}`;
  }

  const actions = [
    () => barKey(pick(bars)),
    () => dragThumb(pick(bars), false),
    () => dragThumb(pick(bars), true),
    () => clickTrack(pick(bars)),
    () => press(pick(buttons), 'click'),
    () => press(pick(buttons), 'tap'),
    () => press(pick(radios), pick(['click', 'tap'])),
    () => controlKey(pick([...radios, ...buttons])),
  ];

  // Moves the reference to what the page's controls show: a planet chosen by a key, and bars.
  async function followControls(shown) {
    const before = await reference.state();
    if (shown.checked !== radios[before.checked] && shown.checked !== '') await reference.call('click', shown.checked);
    const after = await reference.state();
    for (const [index, position] of shown.positions.entries()) {
      if (position !== after.positions[index]) await reference.call('scrollBarChange', index + 1, position);
    }
  }

  await press('Button12', 'click'); // "zum Programm"
  const log = [];
  let changes = 0;
  let previous = '';
  for (let step = 0; step < actionCount; ++step) {
    log.push(await pick(actions)());
    await settle(page);
    const shown = await shownState(page);
    await followControls(shown);
    const expected = await reference.state();
    const context = `after action ${step}: ${log.slice(-3).join(' | ')}`;
    assert.deepEqual(shown, {
      positions: expected.positions,
      checked: radios[expected.checked],
      panels: [expected.panel1Visible, expected.panel2Visible, expected.panel3Visible],
    }, context);
    const edits = await readouts(page);
    assert.deepEqual(edits, Object.fromEntries(Object.keys(edits).map((name) => [name, expected.edits[name]])), context);
    assert.deepEqual(errors, [], context);
    const now = JSON.stringify([shown, edits]);
    if (now !== previous) changes += 1;
    previous = now;
  }
  t.diagnostic(`${changes} of ${actionCount} actions changed what the page shows`);
  // Guards against a run that only hits covered or disabled controls and so checks nothing.
  assert.ok(changes >= actionCount / 4, `${changes} of ${actionCount} actions changed what the page shows`);
});
