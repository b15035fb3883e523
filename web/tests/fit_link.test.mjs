// A fit handed out as a link: the address follows the fit once it has settled, the link opened in
// a fresh profile (from the site and from rvfit.html on disk) shows exactly that fit past the
// introduction, a reload keeps it, and a bad fragment says what is wrong and starts as usual. A
// link pasted into the open page opens the same way, and no older fit puts its address back over
// it. A code typed into the field opens with the dashes and label it may carry from a text.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pathToFileURL } from 'node:url';
import { launchContext, collectErrors } from './lib/browser.mjs';
import { openSite, whenReady, readouts, loadReferenceCore } from './lib/page.mjs';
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

// The fits a teacher hands out, made on a second core in `page`: CoRoT-10 b with the suggestion and
// "Auswertung" open, and Kepler-5 b's suggestion with it closed. Each as { fragment, code }.
async function handOut(page) {
  const reference = await loadReferenceCore(page);
  // "Link kopieren" on the reference core, with the page address `address`: the text it copies.
  const copied = async (address) => {
    await reference.call('setPageAddress', address);
    await reference.call('analysisClick', 'CopyFitButton');
    const [request] = await reference.call('takeViewRequests');
    return request.text;
  };
  const make = async (clicks) => {
    for (const control of clicks) await reference.call('click', control);
    return { fragment: new URL(await copied('http://127.0.0.1/')).hash, code: await copied('') };
  };
  const corot = await make(['Button12', 'RadioButton4', 'Button14', 'Button7', 'Button15']);
  const kepler = await make(['Button15', 'RadioButton1', 'Button7']);
  return { corot, kepler };
}

const badFragment = '#rvfit=9&planet=hd80606b';

// As the address bar does when a link is pasted: the fragment changes, the page stays.
const paste = (page, fragment) => page.evaluate((hash) => { window.location.hash = hash; }, fragment);
const statusText = async (page) => {
  await poll(page, () => !document.getElementById('status').hidden);
  return page.textContent('#status');
};

test('a link pasted into the open page shows its fit as a fresh page does, a bad one says so', { timeout: 180_000 }, async (t) => {
  const { page, server, errors } = await openSite(t);
  const fits = await handOut(page);
  const fresh = {};
  for (const fragment of [fits.corot.fragment, fits.kepler.fragment, badFragment]) {
    const opened = await openFresh(t, server.url + fragment);
    fresh[fragment] = { fit: await shownFit(opened.page), errors: opened.errors };
    if (fragment === badFragment) fresh[fragment].message = await statusText(opened.page);
  }

  // From the introduction, then over a fit with "Auswertung" open.
  for (const fragment of [fits.corot.fragment, fits.kepler.fragment]) {
    await paste(page, fragment);
    await poll(page, (expected) => window.rvfit.state().checked === expected, fresh[fragment].fit.checked);
    assert.deepEqual(await shownFit(page), fresh[fragment].fit, fragment);
  }
  await paste(page, badFragment);
  assert.equal(await statusText(page), fresh[badFragment].message, 'the message a fresh page gives');
  assert.deepEqual(await shownFit(page), fresh[fits.kepler.fragment].fit, 'a bad link changes nothing');
  assert.deepEqual([...errors, ...Object.values(fresh).flatMap((opened) => opened.errors)], []);
});

test('a link pasted within the first second stays in the address, and a bad one too', { timeout: 180_000 }, async (t) => {
  const probe = await openSite(t);
  const fits = await handOut(probe.page);
  const { page, errors } = await openSite(t, { url: fits.corot.fragment });
  await paste(page, fits.kepler.fragment); // at once: CoRoT-10 b has not stood for a second yet
  const afterPublishTime = () => new Promise((resolve) => setTimeout(resolve, 2000));
  await afterPublishTime();
  assert.equal(await page.evaluate(() => window.location.hash), fits.kepler.fragment, 'never put back to CoRoT-10 b');
  assert.equal(await page.evaluate(() => window.rvfit.state().checked),
    await page.evaluate(async () => (await window.rvfit.layout()).planetRadioButtons.indexOf('RadioButton1')),
    'Kepler-5 b on view');

  await paste(page, badFragment);
  await afterPublishTime();
  assert.equal(await page.evaluate(() => window.location.hash), badFragment, 'never put back to Kepler-5 b');
  await page.focus('#ScrollBar1');
  await page.keyboard.press('PageUp');
  await poll(page, (bad) => window.location.hash !== bad, badFragment);
  assert.match(await page.evaluate(() => window.location.hash), /^#rvfit=1&planet=kepler5b&/, 'a change is published again');
  assert.deepEqual([...errors, ...probe.errors], []);
});

// Codes come from texts, mails and worksheets: with en dashes for the hyphens, or after a label.
test('a code typed into the field opens with en dashes or a "Code:" label',
  { timeout: 180_000 }, async (t) => {
  const { page, errors } = await openSite(t);
  const { corot } = await handOut(page);
  await page.click('#Button12'); // "zum Programm"
  await page.click('#Button15'); // "Auswertung"
  const typed = async (text) => {
    await page.fill('#FitField', text);
    await page.click('#OpenFitButton');
    return { status: await page.textContent('#FitStatus'), fit: await shownFit(page) };
  };
  const asCopied = await typed(corot.code);
  assert.equal(asCopied.status, 'Aufgabe geöffnet.');
  const enDashes = corot.code.replaceAll('-', '\u2013');
  for (const text of [enDashes, `Code: ${corot.code}`, `Code: ${enDashes}`]) {
    await page.focus('#ScrollBar1');
    await page.keyboard.press('PageUp');
    assert.notDeepEqual(await shownFit(page), asCopied.fit);
    assert.deepEqual(await typed(text), asCopied, text);
  }
  // Behind the page's address (which the browser percent-encodes) the same code opens the same fit.
  await page.focus('#ScrollBar1');
  await page.keyboard.press('PageUp');
  await paste(page, `#${enDashes}`);
  await poll(page, (expected) => JSON.stringify(window.rvfit.state().positions) === expected,
    JSON.stringify(asCopied.fit.positions));
  assert.deepEqual(await shownFit(page), asCopied.fit);
  assert.deepEqual(errors, []);
});
