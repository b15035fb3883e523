// Debian's chromium through playwright-core (which never downloads a browser), headless, with a
// fresh profile per launch so that no service worker or cache leaks from one test to the next.
import { chromium } from 'playwright-core';
import fs from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';

export const chromiumPath = process.env.RVFIT_CHROMIUM ?? '/usr/bin/chromium';

const chromiumArgs = [
  '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
];

// A browser context in a new profile; `close()` ends the browser and removes the profile.
// `extraArgs` go to chromium's command line.
export async function launchContext(contextOptions = {}, extraArgs = []) {
  const profile = await fs.mkdtemp(path.join(os.tmpdir(), 'rvfit-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath,
    headless: true,
    args: [...chromiumArgs, ...extraArgs],
    locale: 'de-DE',
    viewport: { width: 1280, height: 800 },
    ...contextOptions,
  });
  // Two busy cores may take far longer than playwright's 30 s; each test sets its own bound.
  context.setDefaultTimeout(180_000);
  return {
    context,
    close: async () => {
      await context.close();
      await fs.rm(profile, { recursive: true, force: true });
    },
  };
}

// Collects console errors and page errors of `page`; a test ends by asserting the list is empty.
export function collectErrors(page) {
  const errors = [];
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(`console: ${message.text()}`);
  });
  page.on('pageerror', (error) => errors.push(`page: ${error.message}`));
  return errors;
}
