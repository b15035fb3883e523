// What a screen reader gets, read from chromium's accessibility tree: the desktop's names and
// descriptions from the shared layout table, the roles, and the scroll bars' values with units.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openSite, loadReferenceCore } from './lib/page.mjs';

const roles = { ScrollBar: 'slider', RadioButton: 'radio', Button: 'button', WrapButton: 'button' };

// The accessibility node of the element with id `id`: role, name, description and value.
async function axNode(cdp, id) {
  const { result } = await cdp.send('Runtime.evaluate', { expression: `document.getElementById(${JSON.stringify(id)})` });
  const { nodes } = await cdp.send('Accessibility.getPartialAXTree', { objectId: result.objectId, fetchRelatives: false });
  const node = nodes[0];
  return {
    ignored: node.ignored,
    role: node.role?.value,
    name: node.name?.value ?? '',
    description: node.description?.value ?? '',
    value: node.value?.value,
  };
}

test('names, roles and values in the accessibility tree equal the desktop\'s', { timeout: 120_000 }, async (t) => {
  const { page, errors } = await openSite(t);
  const reference = await loadReferenceCore(page);
  const layout = await reference.layout();
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Accessibility.enable');

  // Kepler-5 b chosen and the suggestion unlocked: the card, its buttons and every bar on view.
  const steps = [['Button12'], [layout.planetRadioButtons[1]], ['Button14']];
  for (const [name] of steps) {
    await page.click(`#${name}`);
    await reference.call('click', name);
  }
  const state = await reference.state();

  let checked = 0;
  for (const entry of layout.controls.filter((control) => roles[control.kind])) {
    const node = await axNode(cdp, entry.name);
    if (node.ignored) continue; // hidden for now, as on the desktop
    // The behaviour names the mass bar after its caption's unit.
    const name = entry.accessibleName || state.massName;
    assert.deepEqual({ role: node.role, name: node.name, description: node.description },
      { role: roles[entry.kind], name, description: entry.description }, entry.name);
    checked += 1;
  }
  assert.ok(checked >= 20, `${checked} controls checked`);

  // Chromium's protocol reports no aria-valuetext (its valuetext stays empty even on a bare
  // slider), so the text is read from the element; the tree gives the position.
  for (const [index, unit] of ['', 'Grad', 'Tage', 'Jupitermassen', ''].entries()) {
    const bar = `ScrollBar${index + 1}`;
    const { value } = await axNode(cdp, bar);
    assert.equal(value, state.positions[index], `${bar}: the position`);
    const valueText = await page.getAttribute(`#${bar}`, 'aria-valuetext');
    assert.equal(valueText, state.valueTexts[index], `${bar}: the value as the desktop says it`);
    if (unit) assert.ok(valueText.endsWith(` ${unit}`), `${bar}: "${valueText}" ends in its unit ${unit}`);
  }
  assert.deepEqual(errors, []);
});
