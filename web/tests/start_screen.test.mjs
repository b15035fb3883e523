// Never a silent or English screen: the start screen in German from the first frame, with the
// core's download progress, and a German failure that says what to do when a file is refused,
// when the site's folder is opened from a disk, or when the browser is too old.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { launchContext } from './lib/browser.mjs';
import { startServer } from './lib/server.mjs';
import { siteDir } from './lib/site.mjs';
import { whenReady } from './lib/page.mjs';

const title = 'Exoplaneten – Radialgeschwindigkeitsmethode – Kurvenanpassung';
const screenshots = process.env.RVFIT_SCREENSHOTS;

// The whole visible text of the page, as a user reads it.
const visibleText = (page) => page.evaluate(() => document.body.innerText);

async function openBrowser(t, contextOptions = {}) {
  const browser = await launchContext({ serviceWorkers: 'block', ...contextOptions });
  t.after(() => browser.close());
  return browser.context.newPage();
}

async function site(t) {
  const server = await startServer(siteDir);
  t.after(() => server.close());
  return server;
}

async function shot(page, name) {
  if (screenshots) await page.screenshot({ path: path.join(screenshots, `${name}.png`) });
}

test('the start screen speaks German from the first frame and shows the core\'s progress', { timeout: 120_000 }, async (t) => {
  const server = await site(t);
  const page = await openBrowser(t);
  // A slow school line: the core arrives over seconds.
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions',
    { offline: false, latency: 20, downloadThroughput: 400_000, uploadThroughput: 100_000 });
  const seen = [];
  page.on('domcontentloaded', async () => seen.push(await visibleText(page).catch(() => '')));
  await page.goto(server.url, { waitUntil: 'commit' });
  await page.waitForSelector('#start-text');
  assert.equal(await page.textContent('#start h1'), title);
  assert.equal(await page.textContent('#start-text'), 'wird geladen …');
  assert.ok(await page.locator('#start').isVisible());
  // Part of the core has arrived and the page is not yet built.
  await page.waitForFunction(() => {
    const bar = document.getElementById('start-progress');
    return !bar.hidden && bar.value > 0.05 && bar.value < 0.95 && !document.documentElement.classList.contains('ready');
  }, null, { polling: 20 });
  await shot(page, 'start-screen');
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  await whenReady(page);
  assert.ok(!(await page.locator('#start').isVisible()), 'gone once the page is built');
  for (const text of seen) assert.ok(text.trim() === '' || text.includes('wird geladen'), text);
});

// What is refused, where the page comes from, and the German the user reads then.
const failures = [
  { name: 'the core refused', refuse: /rvfit_core\.wasm$/, says: /^Der Rechenkern des Programms \(rvfit_core\.wasm\) konnte nicht geladen werden\. Bitte die Seite neu laden\.$/, reload: true },
  { name: 'a script refused', refuse: /src\/core\.js$/, says: /^Ein Teil des Programms konnte nicht geladen werden\. Bitte die Seite neu laden\.$/, reload: true },
  { name: 'the site\'s folder opened from a disk', fromFolder: true, says: /Bitte über einen Webserver oder als rvfit\.html öffnen\.$/, reload: false },
  { name: 'a browser without WebAssembly', oldBrowser: true, says: /^Dieser Browser ist zu alt für rvfit\./, reload: false },
];

for (const failure of failures) {
  test(`the failure screen: ${failure.name}`, { timeout: 120_000 }, async (t) => {
    const page = await openBrowser(t);
    const pageErrors = [];
    page.on('pageerror', (error) => pageErrors.push(error.message));
    if (failure.refuse) await page.route(failure.refuse, (route) => route.abort());
    if (failure.oldBrowser) await page.addInitScript(() => { delete window.WebAssembly; });
    const url = failure.fromFolder ? pathToFileURL(path.join(siteDir, 'index.html')).href : (await site(t)).url;
    await page.goto(url);
    await page.waitForFunction(() => document.documentElement.classList.contains('failed'));
    const text = await page.textContent('#start-text');
    assert.match(text, failure.says);
    assert.equal(await page.getAttribute('#start-text', 'role'), 'alert');
    assert.equal(await page.textContent('#start h1'), title);
    assert.equal(await page.locator('#start-reload').isVisible(), failure.reload);
    if (failure.reload) {
      assert.equal(await page.evaluate(() => document.activeElement.id), 'start-reload');
      assert.equal(await page.textContent('#start-reload'), 'Seite neu laden');
    }
    // No word of the browser's English reaches the screen.
    const shown = await visibleText(page);
    assert.doesNotMatch(shown, /TypeError|Failed|fetch|error|undefined|module/i);
    await shot(page, `failure-${failure.name.replace(/\W+/g, '-')}`);
  });
}
