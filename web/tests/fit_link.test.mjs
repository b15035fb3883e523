// A fit handed out as a link: the address follows the fit once it has settled, the link opened in
// a fresh profile (from the site and from rvfit.html on disk) shows exactly that fit past the
// introduction, a reload keeps it, and a bad fragment says what is wrong and starts as usual.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pathToFileURL } from 'node:url';
import { launchContext, collectErrors } from './lib/browser.mjs';
import { openSite, whenReady, readouts } from './lib/page.mjs';
import { oneFile } from './lib/site.mjs';
import { poll } from './lib/poll.mjs';

// What a pupil sees of the fit: the readouts, the scroll bars, the planet and the analysis page.
async function shownFit(page) {
  const state = await page.evaluate(() => window.rvfit.state());
  return {
    readouts: await readouts(page),
    positions: state.positions,
    checked: state.checked,
    introduction: state.panel3Visible,
    analysis: await page.locator('#Auswertung').isVisible(),
  };
}

// Opens `url` in a new browser with an empty profile and waits until the page is ready.
async function openFresh(t, url) {
  const browser = await launchContext();
  t.after(() => browser.close());
  const page = await browser.context.newPage();
  const errors = collectErrors(page);
  await page.goto(url);
  await whenReady(page);
  return { page, errors };
}

async function reloaded(page) {
  await page.reload();
  await whenReady(page);
  return shownFit(page);
}

// CoRoT-10 b with the suggestion, the mass a page up, and "Auswertung" open on its first page.
async function makeFit(page) {
  await page.click('#Button12'); // "zum Programm"
  await page.click('#RadioButton4');
  await page.click('#Button14'); // "!!"
  await page.click('#Button7'); // "Vorschlag für Kurvenanpassung"
  await page.focus('#ScrollBar4');
  await page.keyboard.press('PageUp');
  await page.click('#Button15'); // "Auswertung"
}

let handedOut = null; // the site's link and what it shows, for the file's test

test('the site: the address follows the fit, and the link opens it in a fresh profile', { timeout: 180_000 }, async (t) => {
  const { page, server, browser, errors } = await openSite(t);
  await browser.context.grantPermissions(['clipboard-read', 'clipboard-write']);
  const entries = await page.evaluate(() => window.history.length);
  await makeFit(page);
  await page.click('#CopyFitButton');
  const link = await page.inputValue('#FitField');
  assert.ok(link.startsWith(`${server.url}#rvfit=1&`), link);
  assert.match(await page.textContent('#FitStatus'), /^Link kopiert/);
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), link);
  await poll(page, (expected) => window.location.href === expected, link);
  assert.equal(await page.evaluate(() => window.history.length), entries, 'replaced, never pushed');
  const fit = await shownFit(page);
  assert.deepEqual([fit.introduction, fit.analysis], [false, true]);

  const opened = await openFresh(t, link);
  assert.deepEqual(await shownFit(opened.page), fit, 'the link shows exactly the fit, past the introduction');
  assert.deepEqual(await reloaded(opened.page), fit, 'a reload keeps it');
  assert.deepEqual(await reloaded(page), fit, 'and on the page that made it');

  const bad = await openFresh(t, `${server.url}#rvfit=9&planet=hd80606b`);
  await poll(bad.page, () => !document.getElementById('status').hidden);
  assert.match(await bad.page.textContent('#status'), /^Der Link /);
  assert.equal((await shownFit(bad.page)).introduction, true, 'a bad link starts as usual');
  assert.deepEqual([...errors, ...opened.errors, ...bad.errors], []);
  handedOut = { fragment: new URL(link).hash, fit };
});

test('rvfit.html on disk: the link opens the fit, a reload keeps it, and it copies the code', { timeout: 180_000 }, async (t) => {
  assert.ok(handedOut, 'the site\'s test made the link');
  const { page, errors } = await openFresh(t, pathToFileURL(oneFile).href + handedOut.fragment);
  assert.deepEqual(await shownFit(page), handedOut.fit, 'the same fit as on the site');
  assert.deepEqual(await reloaded(page), handedOut.fit, 'a reload keeps it');
  await page.focus('#ScrollBar1');
  await page.keyboard.press('PageUp');
  await poll(page, (before) => window.location.hash !== before, handedOut.fragment);
  const changed = await shownFit(page);
  assert.notDeepEqual(changed, handedOut.fit);
  assert.deepEqual(await reloaded(page), changed, 'the file\'s address follows the fit, too');
  await page.click('#CopyFitButton');
  assert.match(await page.inputValue('#FitField'), /^[0-9A-Z]{3}(-[0-9A-Z]{3}){5}$/, 'no web address: the code');
  assert.match(await page.textContent('#FitStatus'), /^(Code kopiert|Der Code steht markiert)/);
  assert.deepEqual(errors, []);
});
