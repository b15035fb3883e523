// A held key as a keyboard sends it: the press, then a repeat every `everyMs` (faster than the
// page's frames) for `holdMs`, then the release. The repeats are not awaited one by one, so that
// they pile up in the browser's input queue whenever the page is busy, as real ones do.
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export async function holdKey(page, key, { holdMs = 1000, everyMs = 8 } = {}) {
  await page.keyboard.down(key);
  const repeats = [];
  const end = Date.now() + holdMs;
  while (Date.now() < end) {
    repeats.push(page.keyboard.down(key)); // a second down of a pressed key is a repeat
    await sleep(everyMs);
  }
  await page.keyboard.up(key);
  await Promise.all(repeats);
}
