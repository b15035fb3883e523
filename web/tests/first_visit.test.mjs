// Deployment on a school's server: the first visit downloads each file of the site once (the
// offline copy takes the page's own loads from the browser's cache), and the page says in
// German when it is ready to work offline; over plain http it says once what the teacher can do.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { openSite, whenReady } from './lib/page.mjs';
import { launchContext } from './lib/browser.mjs';
import { startServer } from './lib/server.mjs';
import { siteDir } from './lib/site.mjs';

const readyNote = 'rvfit ist jetzt auf diesem Gerät gespeichert und startet auch ohne Netz.';

function siteFiles(dir, prefix = '') {
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((entry) => (entry.isDirectory()
    ? siteFiles(path.join(dir, entry.name), `${prefix}${entry.name}/`) : [`${prefix}${entry.name}`]))
    .filter((name) => !name.split('/').some((part) => part.startsWith('.')));
}

for (const prefix of ['/', '/schule/rvfit/']) {
  test(`the first visit fetches every file once and tells when it works offline (${prefix})`, { timeout: 120_000 }, async (t) => {
    const { server, page, errors } = await openSite(t, { prefix });
    await page.waitForSelector('#note-offline');
    assert.match(await page.textContent('#note-offline'), new RegExp(`^${readyNote}`));
    const asked = server.requests.map((url) => url.slice(prefix.length));
    const twice = asked.filter((url, index) => asked.indexOf(url) !== index);
    assert.deepEqual(twice, [], 'files asked for more than once');
    // index.html is asked for as the folder.
    const missing = siteFiles(siteDir).filter((file) => file !== 'index.html' && !asked.includes(file));
    assert.deepEqual(missing, [], 'every file of the site is in the copy');
    // The next start is served by the copy, and says nothing new.
    await page.reload();
    await whenReady(page);
    await page.waitForTimeout(1000);
    assert.equal(await page.locator('#note-offline').count(), 0);
    assert.deepEqual(errors, []);
  });
}

test('over plain http the page says once that offline use and the clipboard need https', { timeout: 120_000 }, async (t) => {
  const server = await startServer(siteDir);
  const browser = await launchContext({}, ['--host-resolver-rules=MAP rvfit.schule 127.0.0.1']);
  t.after(async () => {
    await browser.close();
    await server.close();
  });
  const page = await browser.context.newPage();
  const url = server.url.replace('127.0.0.1', 'rvfit.schule');
  await page.goto(url);
  await whenReady(page);
  assert.equal(await page.evaluate(() => window.isSecureContext), false);
  const note = await page.textContent('#note-http');
  assert.match(note, /^Hinweis: Diese Seite kommt über http ohne „s“\./);
  assert.match(note, /über https öffnen oder rvfit\.html herunterladen/);
  await page.click('#note-http button');
  assert.equal(await page.locator('#note-http').count(), 0, 'closed by its button');
  await page.reload();
  await whenReady(page);
  await page.waitForTimeout(500);
  assert.equal(await page.locator('#note-http').count(), 0, 'said once');
});
