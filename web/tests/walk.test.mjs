// The desktop's end-to-end walk in the browser, under a German browser locale: introduction,
// Kepler-5 b, the suggested fit and its readouts, the diagram through the clipboard, the data
// table and its export, and back to the introduction.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openSite, loadReferenceCore, readouts, isShown, settle } from './lib/page.mjs';
import { decodePng, comparePictures } from './lib/png.mjs';
import { poll } from './lib/poll.mjs';

const kepler5b = 1; // pidKepler5b

async function expectReadouts(page, expected, message) {
  await settle(page);
  const shown = await readouts(page);
  assert.deepEqual(Object.fromEntries(Object.keys(expected).map((name) => [name, shown[name]])), expected, message);
}

// The page writes the clipboard asynchronously: waits until it holds a picture, then reads it.
async function clipboardPng(page) {
  await poll(page, async () => (await navigator.clipboard.read()).some((item) => item.types.includes('image/png')));
  const bytes = await page.evaluate(async () => {
    const items = await navigator.clipboard.read();
    const blob = await items[0].getType('image/png');
    return Array.from(new Uint8Array(await blob.arrayBuffer()));
  });
  return decodePng(Uint8Array.from(bytes));
}

test('a teacher fits Kepler-5 b, looks at the data and copies the diagram', { timeout: 120_000 }, async (t) => {
  const { server, browser, page, errors } = await openSite(t, { contextOptions: { locale: 'de-DE' } });
  await browser.context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: new URL(server.url).origin });
  const reference = await loadReferenceCore(page);
  const layout = await reference.layout();

  assert.ok(await isShown(page, 'Panel3'), 'the program opens on the introduction');
  await page.click('#Button12'); // "zum Programm"
  assert.ok(!(await isShown(page, 'Panel3')));

  await page.click(`#${layout.planetRadioButtons[kepler5b]}`);
  await page.click('#Button14'); // "!!"
  await page.click('#Button7'); // "Vorschlag für Kurvenanpassung"
  await expectReadouts(page, { Edit7: '36,47', Edit6: '0,0507', Edit5: '227,29', Edit4: '2,120', Edit3: '3,546' },
    'the suggested fit of Kepler-5 b');
  for (const [method, ...args] of [['click', 'Button12'], ['checkPlanet', kepler5b], ['click', 'Button14'], ['click', 'Button7']]) {
    await reference.call(method, ...args);
  }
  const { edits } = await reference.state();
  await expectReadouts(page, Object.fromEntries([1, 2, 3, 4, 5, 6, 7].map((n) => [`Edit${n}`, edits[`Edit${n}`]])),
    'every readout as the core has it');

  await page.click('#Button3'); // "Diagramm"
  const copied = await clipboardPng(page);
  // The reference core's copy of "Diagramm": with the data panel closed it needs no pixels of a page.
  const exported = decodePng(Uint8Array.from(await page.evaluate(() => {
    window.referenceCore.click('Button3');
    return Array.from(window.referenceCore.takeViewRequests().find((request) => request.kind === 'copyPicture').bytes);
  })));
  assert.equal(copied.width, 700);
  assert.equal(copied.height, 500);
  assert.deepEqual(comparePictures(copied, exported), { count: 0, first: null }, 'the clipboard holds the export');

  await page.click('#Button6'); // "Daten "
  assert.ok(await isShown(page, 'Panel1'), 'the data panel');
  await reference.call('click', 'Button6');
  const table = await reference.call('table');
  const shownRows = await page.locator('#StringGrid1 tr').evaluateAll((rows) => rows
    .map((row) => Array.from(row.cells, (cell) => cell.textContent)));
  assert.ok(table.rows.length > 1, 'a header and measurements');
  assert.deepEqual(shownRows.slice(0, table.rows.length), table.rows, 'the table shows the core\'s cells');

  // With the data panel open the export shows the panel, as the page drew it.
  await page.evaluate(() => navigator.clipboard.writeText(''));
  await page.click('#Button3');
  const panelCopy = await clipboardPng(page);
  const panelExport = decodePng(Uint8Array.from(await page.evaluate(() => Array.from(window.rvfit.exportPng()))));
  assert.deepEqual(comparePictures(panelCopy, panelExport), { count: 0, first: null }, 'the panel\'s export');
  assert.ok(comparePictures(panelCopy, exported).count > 10_000, 'the panel, not the diagram');

  await page.click('#Button5'); // "Info"
  assert.ok(await isShown(page, 'Panel3'), '"Info" shows the introduction again');
  assert.deepEqual(errors, []);
});
