// The first visit: every file the first screen needs is asked for at once by the page's head
// (no chain of imports, no font found only by the first layout), and each exactly once, so a
// preload that does not match its later use cannot double the wait.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { openSite } from './lib/page.mjs';
import { siteDir } from './lib/site.mjs';

function preloadedFiles() {
  const head = fs.readFileSync(path.join(siteDir, 'index.html'), 'utf8');
  return [...head.matchAll(/<link rel="(?:module)?preload" href="([^"]+)"/g)].map((match) => match[1]);
}

test('the page preloads its modules, core, fonts and first picture, and asks for each once', { timeout: 120_000 }, async (t) => {
  const preloaded = preloadedFiles();
  const modules = fs.readdirSync(path.join(siteDir, 'src')).map((name) => `src/${name}`);
  for (const file of [...modules, 'rvfit_core.mjs', 'rvfit_core.wasm', 'pictures/introduction.jpg']) {
    assert.ok(preloaded.includes(file), `${file} is not preloaded`);
  }
  for (const file of preloaded) assert.ok(fs.existsSync(path.join(siteDir, file)), `${file} is preloaded but not in the site`);

  // Without the offline copy, which fetches every file once more for its cache.
  const { server, page, errors } = await openSite(t, { contextOptions: { serviceWorkers: 'block' } });
  const warnings = [];
  page.on('console', (message) => { if (message.type() === 'warning') warnings.push(message.text()); });
  await page.waitForFunction(() => performance.getEntriesByName('rvfit-usable').length > 0);
  // Chromium warns about a preload left unused a few seconds after the load event.
  await page.waitForTimeout(4000);
  const twice = server.requests.filter((url, index) => server.requests.indexOf(url) !== index);
  assert.deepEqual(twice, [], 'files asked for more than once');
  assert.deepEqual(warnings.filter((text) => /preload/i.test(text)), []);
  assert.deepEqual(errors, []);
});
