// The real page's offline copy, at the server's root and in a sub-folder: after the first visit
// the page reloads with the network off and still computes the suggested fit.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openSite, whenReady, readouts, settle } from './lib/page.mjs';
import { poll } from './lib/poll.mjs';

for (const prefix of ['/', '/rvfit/']) {
  test(`the page works offline after one visit, served from ${prefix}`, { timeout: 120_000 }, async (t) => {
    const { server, browser, page, errors } = await openSite(t, { prefix });
    // The manifest parses, and its relative start and scope resolve to the site's folder.
    const cdp = await page.context().newCDPSession(page);
    const manifest = await cdp.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, []);
    assert.equal(manifest.url, `${server.url}manifest.webmanifest`);
    assert.equal(manifest.parsed.scope, server.url);
    const { name, short_name: shortName, start_url: startUrl } = JSON.parse(manifest.data);
    assert.deepEqual({ shortName, startUrl }, { shortName: 'rvfit', startUrl: './' });
    assert.match(name, /Radialgeschwindigkeitsmethode/);

    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    // Every file the page uses is in the copy before the network goes.
    await poll(page, async () => (await caches.keys()).length === 1);

    await browser.context.setOffline(true);
    await page.reload();
    await whenReady(page);
    assert.equal(await page.evaluate(() => navigator.serviceWorker.controller.scriptURL), `${server.url}sw.js`);
    await page.click('#Button12');
    const layout = await page.evaluate(() => window.rvfit.layout());
    await page.click(`#${layout.planetRadioButtons[1]}`);
    await page.click('#Button14');
    await page.click('#Button7');
    await settle(page);
    const { Edit5, Edit6, Edit7 } = await readouts(page);
    assert.deepEqual({ Edit5, Edit6, Edit7 }, { Edit5: '227,29', Edit6: '0,0507', Edit7: '36,47' });
    assert.ok(server.requests.every((url) => url.startsWith(prefix)), 'the page asked for its own files only');
    assert.deepEqual(errors, []);
  });
}
