// The offline copy on a small site of its own: the first visit caches every file, the site then
// works with the network off, and a rebuilt site replaces the old copy on the next load.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { poll } from './lib/poll.mjs';
import { startServer } from './lib/server.mjs';
import { launchContext, collectErrors } from './lib/browser.mjs';
import { repositoryRoot, stampServiceWorker } from './lib/site.mjs';

async function writeSite(dir, word) {
  await fs.copyFile(path.join(repositoryRoot, 'web/offline.js'), path.join(dir, 'offline.js'));
  await fs.writeFile(path.join(dir, 'index.html'),
    '<!doctype html><meta charset="utf-8"><link rel="icon" href="data:,"><script src="offline.js"></script>' +
    '<script type="module">const r = await fetch("./word.txt"); document.body.dataset.word = await r.text();</script>');
  await fs.writeFile(path.join(dir, 'word.txt'), word);
  stampServiceWorker(dir);
}

async function visit(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => document.body?.dataset.word !== undefined);
  return page.evaluate(() => document.body.dataset.word);
}

const waitForControl = (page) => page.waitForFunction(() => navigator.serviceWorker.controller !== null);
const cacheNames = (page) => page.evaluate(() => caches.keys());

for (const prefix of ['/', '/rvfit/']) {
  test(`offline copy served from ${prefix}: cached, offline, replaced by a new version`, async (t) => {
    const dir = await fs.mkdtemp(path.join(os.tmpdir(), 'rvfit-sw-site-'));
    const server = await startServer(dir, { prefix });
    const browser = await launchContext();
    t.after(async () => {
      await browser.close();
      await server.close();
      await fs.rm(dir, { recursive: true, force: true });
    });
    const page = await browser.context.newPage();
    const errors = collectErrors(page);

    await writeSite(dir, 'eins');
    assert.equal(await visit(page, server.url), 'eins');
    await waitForControl(page);
    const firstCaches = await cacheNames(page);
    assert.equal(firstCaches.length, 1);
    assert.equal(await page.evaluate(() => navigator.serviceWorker.controller.scriptURL), `${server.url}sw.js`);

    await browser.context.setOffline(true);
    assert.equal(await visit(page, server.url), 'eins', 'the page loads with the network off');
    assert.equal(await visit(page, `${server.url}index.html?x=1`), 'eins', 'a query still finds the page');
    await browser.context.setOffline(false);

    await writeSite(dir, 'zwei');
    // The reload checks for a new worker; the one after it is served by the new version.
    await visit(page, server.url);
    await poll(page, async (old) => {
      const names = await caches.keys();
      return names.length === 1 && names[0] !== old && navigator.serviceWorker.controller?.state === 'activated';
    }, firstCaches[0]);
    assert.equal(await visit(page, server.url), 'zwei', 'the next load shows the new version');
    assert.deepEqual(errors, []);
  });
}

test('the offline copy leaves requests to other origins alone', async (t) => {
  const dir = await fs.mkdtemp(path.join(os.tmpdir(), 'rvfit-sw-site-'));
  const server = await startServer(dir);
  const other = await startServer(dir);
  const browser = await launchContext();
  t.after(async () => {
    await browser.close();
    await server.close();
    await other.close();
    await fs.rm(dir, { recursive: true, force: true });
  });
  await writeSite(dir, 'eins');
  const page = await browser.context.newPage();
  await visit(page, server.url);
  await waitForControl(page);
  const seen = other.requests.length;
  // A cross-origin fetch goes past the worker to the network, also when the file is cached here.
  const status = await page.evaluate((url) => fetch(url, { mode: 'no-cors' }).then(() => 'ok', () => 'failed'),
    `${other.url}word.txt`);
  assert.equal(status, 'ok');
  assert.equal(other.requests.length, seen + 1);
  const cachedUrls = await page.evaluate(async () => {
    const names = await caches.keys();
    const cache = await caches.open(names[0]);
    return (await cache.keys()).map((request) => new URL(request.url).origin);
  });
  assert.ok(cachedUrls.every((origin) => origin === new URL(server.url).origin));
});
