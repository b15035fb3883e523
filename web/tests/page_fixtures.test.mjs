// The browser edition gives the user the same files and texts as the desktop, byte for byte: the
// hand-in PNG, the class table's CSV, the comparison with research and the fit's code and link,
// against the fixtures that tests/test_page_fixtures.cpp pins (and writes anew). A core of the
// page's own module (src/core.js) is driven as the page drives it: clicks, typed text, requests
// taken, and steps on a fake clock until it rests. The browser's clock is fixed at the time the
// native test saves at, because the page's core reads its local time from Date.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs/promises';
import path from 'node:path';
import { openSite } from './lib/page.mjs';
import { repositoryRoot } from './lib/site.mjs';

const fixtureDir = path.join(repositoryRoot, 'tests/fixtures/pages');
const savedAt = Date.UTC(2026, 11, 17, 15, 30); // 2026-12-17T15:30 in the page's time zone, UTC
const pageAddress = 'https://schule.example/rvfit/index.html';

// The same fits and hand-ins as the native test's tables.
const fits = {
  'kepler5b-start': { radio: 'RadioButton1', unlock: false, suggestion: false },
  'hatp2b-suggestion': { radio: 'RadioButton7', unlock: true, suggestion: true },
  'proximacenb-suggestion': { radio: 'RadioButton10', unlock: false, suggestion: true },
};
const handIns = [
  { file: 'hand-in-anna.png', fit: 'hatp2b-suggestion', pupilName: 'Anna Beispiel' },
  { file: 'hand-in-ben.png', fit: 'kepler5b-start', pupilName: 'Ben Müller' },
  { file: 'hand-in-zoe.png', fit: 'hatp2b-suggestion', pupilName: 'Zoë Groß-Öztürk' },
];

const fixture = (name) => fs.readFile(path.join(fixtureDir, name));

// The page with its module's loadCore and helpers in window.fixtures; `fresh()` there starts a new
// core past the introduction, so that each case begins as a pupil does.
async function openFixturePage(t) {
  const { page, errors } = await openSite(t, { contextOptions: { timezoneId: 'UTC' } });
  await page.clock.setFixedTime(savedAt);
  await page.evaluate(async () => {
    const { loadCore } = await import(new URL('src/core.js', document.baseURI).href);
    let core = null;
    const fresh = async () => {
      core = await loadCore();
      core.click('Button12'); // "zum Programm"
      return core;
    };
    // Steps on a fake clock until the core wants nothing more (valleys, class-table ranges).
    const stepUntilIdle = () => {
      let now = 0;
      for (let steps = 0; steps < 100_000; ++steps) {
        const wish = core.step(now);
        if (wish.at === Infinity) return;
        now = Math.max(now + 1, wish.at);
      }
      throw new Error('the core never came to rest');
    };
    // The one request made since last asked, with its bytes as plain arrays.
    const onlyRequest = () => {
      const requests = core.takeViewRequests();
      if (requests.length !== 1) throw new Error(`${requests.length} requests`);
      const [request] = requests;
      if (request.kind !== 'saveFiles') return request;
      return { ...request, files: request.files.map((file) => ({ ...file, bytes: Array.from(file.bytes) })) };
    };
    const showFit = (fit) => {
      if (!core.click(fit.radio)) throw new Error(`${fit.radio} has no click`);
      if (fit.unlock) core.click('Button14'); // "!!"
      if (fit.suggestion) core.click('Button7');
      core.click('Button15'); // "Auswertung"
      stepUntilIdle();
    };
    window.fixtures = { fresh, stepUntilIdle, onlyRequest, showFit };
  });
  return { page, errors };
}

test('the hand-in PNG is the desktop\'s', { timeout: 300_000 }, async (t) => {
  const { page, errors } = await openFixturePage(t);
  for (const handIn of handIns) {
    const saved = await page.evaluate(async ([fit, pupilName]) => {
      const { fresh, onlyRequest, showFit } = window.fixtures;
      const core = await fresh();
      showFit(fit);
      core.analysisFieldText('PupilNameField', pupilName);
      core.analysisClick('SaveHandInButton');
      return onlyRequest();
    }, [fits[handIn.fit], handIn.pupilName]);
    assert.equal(saved.kind, 'saveFiles', handIn.file);
    assert.equal(saved.files.length, 1);
    const made = Buffer.from(saved.files[0].bytes);
    const pinned = await fixture(handIn.file);
    assert.ok(made.equals(pinned), `${handIn.file}: ${made.length} bytes made, ${pinned.length} pinned`);
  }
  assert.deepEqual(errors, []);
});

test('the class table of the pinned hand-ins is the desktop\'s', { timeout: 180_000 }, async (t) => {
  const { page, errors } = await openFixturePage(t);
  const files = await Promise.all(handIns.map(async ({ file }) => ({ name: file, bytes: Array.from(await fixture(file)) })));
  const saved = await page.evaluate(async (opened) => {
    const { fresh, stepUntilIdle, onlyRequest } = window.fixtures;
    const core = await fresh();
    for (const { name, bytes } of opened) core.addOpenedFile({ name, size: bytes.length, bytes: new Uint8Array(bytes), folder: false });
    core.openAddedFiles();
    stepUntilIdle();
    core.takeViewRequests();
    core.analysisClick('SaveClassTableButton');
    return onlyRequest();
  }, files);
  assert.equal(saved.kind, 'saveFiles');
  assert.equal(saved.files.length, 1);
  assert.equal(Buffer.from(saved.files[0].bytes).toString('utf8'), (await fixture('class-table.csv')).toString('utf8'));
  assert.deepEqual(errors, []);
});

test('the comparison and the fit\'s code and link are the desktop\'s', { timeout: 300_000 }, async (t) => {
  const { page, errors } = await openFixturePage(t);
  for (const [name, fit] of Object.entries(fits)) {
    const made = await page.evaluate(async ([shown, address]) => {
      const { fresh, stepUntilIdle, onlyRequest, showFit } = window.fixtures;
      const core = await fresh();
      showFit(shown);
      core.analysisClick('Tab2');
      core.analysisClick('ResearchButton');
      stepUntilIdle();
      const textKey = core.layout.analysis.parts.find((part) => part.name === 'ResearchText').textKey;
      const research = core.analysisTexts(false)[textKey];
      core.takeViewRequests();
      core.analysisClick('CopyFitButton');
      const code = onlyRequest().text;
      core.setPageAddress(address);
      core.analysisClick('CopyFitButton');
      return { research, code, link: onlyRequest().text };
    }, [fit, pageAddress]);
    assert.equal(made.research, (await fixture(`research-${name}.txt`)).toString('utf8'), name);
    assert.equal(made.code, (await fixture(`fit-${name}.code.txt`)).toString('utf8'), name);
    assert.equal(made.link, (await fixture(`fit-${name}.link.txt`)).toString('utf8'), name);
  }
  assert.deepEqual(errors, []);
});
