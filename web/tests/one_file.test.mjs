// rvfit.html as a teacher uses it: double-clicked from a folder with every network request
// refused, and uploaded to a learning platform that serves it from a sub-path as plain HTML.
// Walked like the site: the suggested fit's readouts (against the native rvfit-curve), "Diagramm"
// (through the clipboard, and where the browser refuses it through the download fallback, both
// against the tool's PNG), "Oberfäche", "Auswertung" and "Speichern" (the same as the site's).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { launchContext, collectErrors } from './lib/browser.mjs';
import { openSite, whenReady, readouts, settle } from './lib/page.mjs';
import { startServer } from './lib/server.mjs';
import { curveTool, distDir, oneFile } from './lib/site.mjs';
import { decodePng, comparePictures } from './lib/png.mjs';
import { poll } from './lib/poll.mjs';

const kepler5b = 1; // pidKepler5b

// The tool's readouts ("Edit7=36.47") and export PNG of Kepler-5 b's suggested fit.
function toolFit() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'rvfit-one-file-'));
  const png = path.join(dir, 'fit.png');
  const lines = execFileSync(curveTool, ['--png', png, '--suggest', 'pidKepler5b'], { encoding: 'utf8' }).split('\n');
  const edits = Object.fromEntries(lines.filter((line) => /^Edit[1-7]=/.test(line))
    .map((line) => line.split('=')).map(([name, value]) => [name, value.replace('.', ',')]));
  const picture = decodePng(fs.readFileSync(png));
  fs.rmSync(dir, { recursive: true, force: true });
  return { edits, picture };
}

async function downloaded(download) {
  const chunks = [];
  for await (const chunk of await download.createReadStream()) chunks.push(chunk);
  return { name: download.suggestedFilename(), bytes: Buffer.concat(chunks) };
}

// Clicks `selector` and returns the `count` downloads it starts.
async function downloadsOf(page, selector, count) {
  const downloads = [];
  const collect = (download) => downloads.push(download);
  page.on('download', collect);
  await page.click(selector);
  while (downloads.length < count) await new Promise((resolve) => setTimeout(resolve, 50));
  page.off('download', collect);
  return Promise.all(downloads.map(downloaded));
}

// The page's clipboard as PNG, once "Diagramm" has put it there.
async function clipboardPng(page) {
  await poll(page, async () => (await navigator.clipboard.read()).some((item) => item.types.includes('image/png')));
  const bytes = await page.evaluate(async () => {
    const [item] = await navigator.clipboard.read();
    return Array.from(new Uint8Array(await (await item.getType('image/png')).arrayBuffer()));
  });
  return decodePng(Uint8Array.from(bytes));
}

// What "Oberfäche" puts on the clipboard, decoded.
async function screenPicture(page) {
  return decodePng(Uint8Array.from(await page.evaluate(() => Array.from(window.rvfit.screenPng()))));
}

// The suggested fit of Kepler-5 b; returns the readouts.
async function fit(page) {
  const layout = await page.evaluate(() => window.rvfit.layout());
  await page.click('#Button12'); // "zum Programm"
  await page.click(`#${layout.planetRadioButtons[kepler5b]}`);
  await page.click('#Button14'); // "!!"
  await page.click('#Button7'); // "Vorschlag für Kurvenanpassung"
  await settle(page);
  return readouts(page);
}

// "Auswertung" and "Speichern" after the fit; returns what the page showed and saved.
async function analyse(page) {
  await page.click('#Button15'); // "Auswertung"
  assert.ok(await page.locator('#Auswertung').isVisible(), '"Auswertung" opens');
  await page.click('#Tab2'); // the valleys
  await poll(page, () => !window.rvfit.analysis().valleysPending);
  await page.click('#Tab3'); // orbit and mass, with "Speichern"
  const texts = await page.evaluate(() => {
    const { cursorColumn, largestShares } = window.rvfit.analysis();
    return { cursorColumn, largestShares, mass: document.getElementById('MassText').textContent,
      valleys: document.getElementById('ValleyText').textContent };
  });
  const saved = await downloadsOf(page, '#SaveButton', 2);
  return { texts, saved };
}

// A browser that refuses every request that is not the file itself (or a data:/blob: URL of it).
async function refusingEverything(t, contextOptions = {}) {
  const browser = await launchContext({ acceptDownloads: true, ...contextOptions });
  t.after(() => browser.close());
  const refused = [];
  await browser.context.route('**/*', (route) => {
    const url = route.request().url();
    if (/^(file|data|blob):/.test(url)) return route.continue();
    refused.push(url);
    return route.abort();
  });
  const page = await browser.context.newPage();
  return { browser, page, refused, errors: collectErrors(page) };
}

test('rvfit.html is at most 4 MB, and SHA256SUMS checks out for the three downloads', () => {
  assert.ok(fs.statSync(oneFile).size <= 4 * 1024 * 1024, `rvfit.html has ${fs.statSync(oneFile).size} bytes`);
  const sums = fs.readFileSync(path.join(distDir, 'SHA256SUMS'), 'utf8').trim().split('\n');
  const names = sums.map((line) => line.split(/\s+\*?/)[1]);
  assert.equal(names.length, 3);
  assert.equal(names[0], 'rvfit.html');
  assert.match(names[1], /^rvfit-web-\d+\.\d+\.\d+\.zip$/);
  assert.match(names[2], /^rvfit_\d+\.\d+\.\d+_[a-z0-9]+\.deb$/);
  execFileSync('sha256sum', ['--check', '--quiet', 'SHA256SUMS'], { cwd: distDir });
});

test('rvfit.html from a folder, every request refused, works as the site does', { timeout: 300_000 }, async (t) => {
  const expected = toolFit();
  const site = await openSite(t, { contextOptions: { acceptDownloads: true } });
  const siteEdits = await fit(site.page);
  const siteScreen = await screenPicture(site.page);
  const onSite = await analyse(site.page);

  const { browser, page, refused, errors } = await refusingEverything(t);
  await browser.context.grantPermissions(['clipboard-read', 'clipboard-write']);
  await page.goto(pathToFileURL(oneFile).href);
  await whenReady(page);
  const edits = await fit(page);
  assert.deepEqual(comparePictures(await screenPicture(page), siteScreen), { count: 0, first: null },
    '"Oberfäche" paints the window as on the site, pictures and fonts from the file');
  const toolEdits = Object.fromEntries(Object.keys(expected.edits).map((name) => [name, edits[name]]));
  assert.deepEqual(toolEdits, expected.edits, 'the readouts of the suggested fit as the native tool has them');
  assert.deepEqual(edits, siteEdits, 'every readout as on the site');

  await page.click('#Button3'); // "Diagramm"
  assert.deepEqual(comparePictures(await clipboardPng(page), expected.picture), { count: 0, first: null },
    '"Diagramm" puts the native tool\'s picture on the clipboard');

  const shown = await analyse(page);
  assert.deepEqual(refused, [], 'the file asked for nothing outside itself');
  assert.deepEqual(shown.texts, onSite.texts, '"Auswertung" reads as on the site');
  assert.deepEqual(shown.saved.map((file) => file.name), onSite.saved.map((file) => file.name));
  for (const [index, file] of shown.saved.entries()) {
    assert.ok(file.bytes.equals(onSite.saved[index].bytes), `"Speichern": ${file.name} as on the site`);
  }
  assert.deepEqual(errors, []);
  assert.deepEqual(site.errors, []);
});

test('rvfit.html uploaded to a learning platform: a sub-path, served as plain HTML', { timeout: 180_000 }, async (t) => {
  const expected = toolFit();
  const platform = await startServer(distDir, { prefix: '/kurs/7/datei/', contentType: 'text/html' });
  t.after(() => platform.close());
  const browser = await launchContext({ acceptDownloads: true });
  t.after(() => browser.close());
  const page = await browser.context.newPage();
  const errors = collectErrors(page);
  // Only the platform's own address may be asked for; the file asks for nothing else.
  const asked = [];
  page.on('request', (request) => asked.push(request.url()));
  // A browser that refuses the clipboard to the page.
  await page.addInitScript(() => {
    navigator.clipboard.write = () => Promise.reject(new DOMException('refused', 'NotAllowedError'));
  });
  await page.goto(`${platform.url}rvfit.html`);
  await whenReady(page);
  const edits = await fit(page);
  assert.deepEqual(Object.fromEntries(Object.keys(expected.edits).map((name) => [name, edits[name]])), expected.edits);

  // "Diagramm" falls back to a download, and says so in German.
  const [diagram] = await downloadsOf(page, '#Button3', 1);
  assert.deepEqual(comparePictures(decodePng(diagram.bytes), expected.picture), { count: 0, first: null });
  const { messages } = await page.evaluate(() => window.rvfit.layout());
  assert.equal(await page.textContent('#status'), `${messages.clipboardRefused}. ${messages.offeredAsDownload}`);
  assert.deepEqual(asked.filter((url) => !url.startsWith('data:') && !url.startsWith('blob:')),
    [`${platform.url}rvfit.html`]);
  assert.deepEqual(platform.requests, ['/kurs/7/datei/rvfit.html']);
  assert.deepEqual(errors, []);
});
