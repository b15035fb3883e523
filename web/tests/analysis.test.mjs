// "Auswertung" in the browser: the view shows the core's pictures, follows the scroll bars,
// computes the valleys once the thumbs rest and sends a valley click back to its scroll bar,
// sweeps the time cursor, and saves the table and the diagram.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openSite, settle } from './lib/page.mjs';
import { poll } from './lib/poll.mjs';

const analysis = (page) => page.evaluate(() => window.rvfit.analysis());

// What a canvas of the view holds; at scale 1 and devicePixelRatio 1 it is the raster's size.
function canvasRgba(page, id) {
  return page.evaluate((name) => {
    const canvas = document.getElementById(name);
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    return { width: canvas.width, height: canvas.height, rgba: Array.from(pixels.data) };
  }, id);
}

test('Auswertung follows the fit, moves scroll bars, plays the cursor and saves', { timeout: 180_000 }, async (t) => {
  // Exactly the size of both views side by side (1024 + 8 + 740 by 704): they stand at scale 1.
  const { page, errors } = await openSite(t, { contextOptions: { viewport: { width: 1772, height: 704 }, acceptDownloads: true } });
  await page.click('#Button12'); // "zum Programm"
  await page.click('#RadioButton1'); // Kepler-5 b
  await page.click('#Button14'); // "!!"
  await page.click('#Button7'); // "Vorschlag für Kurvenanpassung"
  assert.ok(!(await page.locator('#Auswertung').isVisible()), 'closed until asked for');
  await page.click('#Button15'); // "Auswertung"
  assert.ok(await page.locator('#Auswertung').isVisible());

  await t.test('the residual canvas shows the core\'s raster, the cursor its line on the diagram', async () => {
    const canvas = await canvasRgba(page, 'ResidualImage');
    const raster = await page.evaluate(() => Array.from(window.rvfit.analysisPixels('ResidualImage')));
    assert.deepEqual([canvas.width, canvas.height], [740, 220]);
    assert.ok(canvas.rgba.length === raster.length && canvas.rgba.every((value, at) => value === raster[at]),
      'canvas pixels equal the core\'s');
    const state = await page.evaluate(() => window.rvfit.state());
    assert.equal(state.timeCursorColumn, (await analysis(page)).cursorColumn);
    assert.match(await page.getAttribute('#ResidualImage', 'aria-description'), /Abweichungen.*m\/s/);
    // Each tab shows its page's pictures, each named and described.
    const seen = [];
    for (const tab of ['#Tab1', '#Tab2', '#Tab3']) {
      await page.click(tab);
      assert.equal(await page.getAttribute(tab, 'aria-selected'), 'true');
      const pictures = await page.$$eval('#Auswertung canvas:not([hidden])', (canvases) => canvases.map((canvas) =>
        [canvas.id, canvas.getAttribute('role'), Boolean(canvas.getAttribute('aria-label')), Boolean(canvas.getAttribute('aria-description'))]));
      for (const [id, role, named, described] of pictures) assert.deepEqual([role, named, described], ['img', true, true], id);
      seen.push(...pictures.map(([id]) => id));
    }
    assert.equal(seen.length, 9);
    await page.click('#Tab1');
  });

  await t.test('a scroll-bar change is followed at once, and the valleys complete', async () => {
    const before = await page.textContent('#LargestText');
    await page.focus('#ScrollBar4');
    await page.keyboard.press('PageUp');
    await settle(page);
    const after = await analysis(page);
    assert.notEqual(after.largestShares, before);
    assert.equal(await page.textContent('#LargestText'), after.largestShares);
    await poll(page, () => !window.rvfit.analysis().valleysPending);
    assert.match(await page.textContent('#ValleyText'), /Umlaufzeit: T = .* Tage \(fest: .*\); rot .* bis /);
  });

  await t.test('a click on a valley and Enter on it move that scroll bar through the page', async () => {
    await page.click('#Tab2');
    const mass = () => page.evaluate(() => window.rvfit.state().positions[3]);
    const start = await mass();
    const box = await page.locator('#ValleyImage2').boundingBox(); // Masse
    await page.mouse.click(box.x + box.width - 20, box.y + box.height / 2);
    await settle(page);
    const clicked = await mass();
    assert.ok(clicked > start, `the click right of the floor raises the mass (${start} -> ${clicked})`);
    assert.equal(await page.getAttribute('#ScrollBar4', 'aria-valuenow'), String(clicked));
    await poll(page, () => !window.rvfit.analysis().valleysPending);
    await page.focus('#ValleyImage2');
    await page.keyboard.press('Enter');
    await settle(page);
    assert.ok(await mass() < clicked, 'Enter goes back to the lowest point');
  });

  await t.test('the cursor follows the pointer and the arrows; Abspielen sweeps it, Anhalten stops it', async () => {
    await page.click('#Tab1');
    const box = await page.locator('#ResidualImage').boundingBox();
    await page.mouse.move(box.x + 100.5, box.y + 50);
    await page.mouse.down();
    await page.mouse.move(box.x + 300.5, box.y + 60);
    await page.mouse.up();
    assert.equal((await analysis(page)).cursorColumn, 300);
    await page.keyboard.press('ArrowLeft');
    assert.equal((await analysis(page)).cursorColumn, 299);
    assert.equal((await page.evaluate(() => window.rvfit.state())).timeCursorColumn, 299);

    await page.click('#Tab3');
    await page.click('#PlayButton');
    assert.equal(await page.textContent('#PlayButton'), 'Anhalten');
    await poll(page, () => window.rvfit.analysis().cursorColumn > 320);
    await page.click('#PlayButton');
    assert.equal(await page.textContent('#PlayButton'), 'Abspielen');
    const stopped = (await analysis(page)).cursorColumn;
    await page.waitForTimeout(300);
    assert.equal((await analysis(page)).cursorColumn, stopped, 'Anhalten stops the sweep');
  });

  await t.test('Speichern downloads the table as CSV and the diagram with its curve as PNG', async () => {
    const downloads = [];
    page.on('download', (download) => downloads.push(download));
    await page.click('#SaveButton');
    while (downloads.length < 2) await new Promise((resolve) => setTimeout(resolve, 50));
    const names = downloads.map((download) => download.suggestedFilename());
    assert.deepEqual(names, ['rvfit-kepler5b.csv', 'rvfit-kepler5b-diagramm.png']);
    const read = async (download) => {
      const chunks = [];
      for await (const chunk of await download.createReadStream()) chunks.push(chunk);
      return Buffer.concat(chunks);
    };
    const csv = await read(downloads[0]);
    assert.deepEqual([...csv.subarray(0, 3)], [0xef, 0xbb, 0xbf], 'UTF-8 with BOM');
    assert.ok(csv.toString('utf8').includes(';'));
    const png = await read(downloads[1]);
    const exported = await page.evaluate(() => Array.from(window.rvfit.exportPng()));
    assert.deepEqual([...png], exported, 'the same PNG as "Diagramm" while the data panel is closed');
  });

  await t.test('closing the view takes the cursor off the diagram', async () => {
    await page.click('#Button15');
    assert.ok(!(await page.locator('#Auswertung').isVisible()));
    assert.equal((await page.evaluate(() => window.rvfit.state())).timeCursorColumn, -1);
  });

  assert.deepEqual(errors, []);
});
