// The page as the tests see it: opened on a test's own server and browser, waited for through
// its ready promise, its controls found by the desktop's control names (the element ids), and a
// second, independent instance of the wasm core beside it as the reference.
import { launchContext, collectErrors } from './browser.mjs';
import { startServer } from './server.mjs';
import { siteDir } from './site.mjs';

// Starts a server for the built site and a browser, opens the page and waits until it is ready.
// `t.after` closes both again.
export async function openSite(t, { prefix = '/', contextOptions = {}, url = '' } = {}) {
  const server = await startServer(siteDir, { prefix });
  const browser = await launchContext(contextOptions);
  t.after(async () => {
    await browser.close();
    await server.close();
  });
  const page = await browser.context.newPage();
  const errors = collectErrors(page);
  const response = await page.goto(server.url + url);
  if (!response.ok()) throw new Error(`${server.url + url}: HTTP ${response.status()} (is the site built in ${siteDir}?)`);
  await whenReady(page);
  return { server, browser, page, errors };
}

export async function whenReady(page) {
  await page.waitForFunction(() => window.rvfit?.ready !== undefined);
  await page.evaluate(() => window.rvfit.ready);
}

// A second core in the page, loaded from the same module as the page's own: it gets the same
// handler calls the test expects the page to make, and its state is what the page must show.
export async function loadReferenceCore(page) {
  await page.evaluate(async () => {
    const { default: createRvfitCore } = await import(new URL('rvfit_core.mjs', document.baseURI).href);
    const module = await createRvfitCore();
    window.referenceCore = new module.ProgramCore();
    window.referenceLayout = JSON.parse(module.layoutJson());
  });
  return {
    // Calls `method` on the reference core with `args`; returns its (plain) result.
    call: (method, ...args) => page.evaluate(([name, values]) => {
      const result = window.referenceCore[name](...values);
      return result instanceof Uint8Array ? Array.from(result) : result;
    }, [method, args]),
    state: () => page.evaluate(() => window.referenceCore.state()),
    layout: () => page.evaluate(() => window.referenceLayout),
  };
}

// The seven readouts as the page shows them.
export function readouts(page) {
  return page.evaluate(() => Object.fromEntries(
    [1, 2, 3, 4, 5, 6, 7].map((n) => [`Edit${n}`, document.getElementById(`Edit${n}`).value])));
}

export const isShown = (page, name) => page.locator(`#${name}`).isVisible();

// Waits until the scroll-bar positions of the last input have reached the core and are shown.
export const settle = (page) => page.evaluate(() => window.rvfit.settled());

// The diagram as the core hands it to the page (740 x 500 RGBA).
export function corePixels(page) {
  return page.evaluate(() => Array.from(window.rvfit.diagramPixels()));
}

// What Image1's canvas holds, as RGBA; the canvas's backing store is the diagram's size only
// where the page is shown at scale 1 on a screen with devicePixelRatio 1.
export function canvasPixels(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('Image1');
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    return { width: canvas.width, height: canvas.height, rgba: Array.from(pixels.data) };
  });
}
