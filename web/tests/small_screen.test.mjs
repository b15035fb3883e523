// Small screens: on a phone (short side below 700 CSS px) or a tablet held upright the page says
// in German what to do; a laptop or a tablet held across hears nothing. Pinch-zoom stays allowed.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { openSite } from './lib/page.mjs';

const screenshots = process.env.RVFIT_SCREENSHOTS;
const small = /^Dieser Bildschirm ist für rvfit zu klein\. Bitte einen größeren Bildschirm verwenden/;
const portrait = /^Bitte das Gerät quer drehen: rvfit braucht das Querformat\./;

const devices = [
  { name: 'phone 412 x 915', options: { viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true }, says: small },
  { name: 'phone held across 915 x 412', options: { viewport: { width: 915, height: 412 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true }, says: small },
  { name: 'iPad upright 768 x 1024', options: { viewport: { width: 768, height: 1024 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true }, says: portrait },
  { name: 'iPad across 1024 x 768', options: { viewport: { width: 1024, height: 768 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true }, says: null },
  { name: 'laptop 1366 x 768', options: { viewport: { width: 1366, height: 768 } }, says: null },
  { name: 'narrow window on a laptop 600 x 768', options: { viewport: { width: 600, height: 768 }, screen: { width: 1366, height: 768 } }, says: null },
];

for (const { name, options, says } of devices) {
  test(`small screens: ${name}`, { timeout: 120_000 }, async (t) => {
    const { page, errors } = await openSite(t, { contextOptions: { ...options, serviceWorkers: 'block' } });
    await page.waitForTimeout(200);
    const note = page.locator('#note-screen');
    if (says === null) {
      assert.equal(await note.count(), 0);
    } else {
      assert.match(await note.textContent(), says);
      if (screenshots) await page.screenshot({ path: path.join(screenshots, `small-${name.replace(/\W+/g, '-')}.png`) });
      await page.click('#note-screen button');
      assert.equal(await note.count(), 0, 'closed by its button');
      await page.setViewportSize({ width: options.viewport.width, height: options.viewport.height - 1 });
      await page.waitForTimeout(200);
      assert.equal(await note.count(), 0, 'a closed hint stays closed');
    }
    assert.doesNotMatch(await page.getAttribute('meta[name=viewport]', 'content'), /user-scalable|maximum-scale/);
    assert.deepEqual(errors, []);
  });
}
