// The web edition's speed in Debian's chromium, beside the desktop core's numbers: the worst
// scroll-bar change to the painted canvas, the longest delay from a thumb's pointer move to its
// frame and how long a held arrow key moves the bar after its release (each with "Auswertung"
// closed and open), how soon the valleys are drawn after a change, the frame rate while
// "Abspielen" sweeps the cursor, the time from the first request to a usable page, and the site's
// size; beside it the one-file edition (dist/rvfit.html) opened from a folder. Prints numbers and goals; never fails on time.
// Usage: node web/bench/bench_web.mjs [bench_form executable]
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { startServer } from '../tests/lib/server.mjs';
import { launchContext } from '../tests/lib/browser.mjs';
import { whenReady } from '../tests/lib/page.mjs';
import { holdKey } from '../tests/lib/held_key.mjs';
import { pathToFileURL } from 'node:url';
import { siteDir, repositoryRoot, oneFile } from '../tests/lib/site.mjs';

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const hd85512b = 11; // pidHD85512b

function siteBytes(dir) {
  return fs.readdirSync(dir, { withFileTypes: true }).reduce((sum, entry) => {
    const file = path.join(dir, entry.name);
    return sum + (entry.isDirectory() ? siteBytes(file) : fs.statSync(file).size);
  }, 0);
}

async function openPage(url) {
  const browser = await launchContext({ viewport: { width: 1280, height: 800 } });
  const page = await browser.context.newPage();
  await page.goto(url);
  await whenReady(page);
  return { browser, page };
}

// From the first request to the first frame painted with the built page, in a fresh profile each
// time (nothing cached), and when the wasm file had arrived.
async function startupMs(url, runs) {
  const ready = [];
  const wasm = [];
  for (let run = 0; run < runs; ++run) {
    const browser = await launchContext({ viewport: { width: 1280, height: 800 } });
    const page = await browser.context.newPage();
    await page.goto(url);
    // An observer rather than waitForFunction: its polling would load playwright's large
    // injected script into the page while the page is still starting.
    ready.push(await page.evaluate(() => new Promise((resolve) => {
      new PerformanceObserver((marks) => {
        const usable = marks.getEntriesByName('rvfit-usable')[0];
        if (usable) resolve(usable.startTime);
      }).observe({ type: 'mark', buffered: true });
    })));
    wasm.push(await page.evaluate(() => performance.getEntriesByType('resource')
      .find((entry) => entry.name.endsWith('.wasm'))?.responseEnd ?? NaN));
    await browser.close();
  }
  return { ready: median(ready), wasm: median(wasm) };
}

// HD 85512 b with the period bar alternating between its maximum and one step below. A key
// moves the bar at once: from the key event to the canvas updated (core and drawing), and to the
// next animation frame with the key pressed at a random moment of the frame, as a pupil does.
async function chooseWorstCase(page, layout) {
  await page.click('#Button12');
  await page.click(`#${layout.planetRadioButtons[hd85512b]}`);
  await page.focus('#ScrollBar3');
  await page.keyboard.press('End');
  await page.evaluate(() => window.rvfit.settled());
}

async function worstChangeMs(page, runs) {
  return page.evaluate(async (count) => {
    const bar = document.getElementById('ScrollBar3');
    const handled = [];
    const toFrame = [];
    const press = (run) => bar.dispatchEvent(new KeyboardEvent('keydown',
      { key: run % 2 === 0 ? 'ArrowLeft' : 'ArrowRight', bubbles: true, cancelable: true }));
    const nextFrame = () => new Promise((resolve) => requestAnimationFrame(resolve));
    for (let run = 0; run < count; ++run) {
      await new Promise((resolve) => setTimeout(resolve, Math.random() * 16));
      const start = performance.now();
      press(run);
      handled.push(performance.now() - start);
      await nextFrame();
      toFrame.push(performance.now() - start);
    }
    const sorted = (values) => values.sort((a, b) => a - b);
    return { handled: sorted(handled)[Math.floor(count / 2)], handledMax: sorted(handled)[count - 1],
      toFrame: sorted(toFrame)[Math.floor(count / 2)], toFrameMax: sorted(toFrame)[count - 1] };
  }, runs);
}

// Counts, from now until stopFrames, the animation frames (their intervals) and those that show a
// new diagram (a paint of its canvas since the frame before), beside its paints in all.
function startFrames(page) {
  return page.evaluate(() => {
    const drawImage = CanvasRenderingContext2D.prototype.drawImage;
    const record = { intervals: [], shown: 0, paints: 0, start: performance.now(), last: 0, running: true };
    CanvasRenderingContext2D.prototype.drawImage = function paint(...args) {
      if (this.canvas.id === 'Image1') record.paints += 1;
      return drawImage.apply(this, args);
    };
    record.restore = () => { CanvasRenderingContext2D.prototype.drawImage = drawImage; };
    let seen = 0;
    const frame = (now) => {
      if (!record.running) return;
      if (record.last > 0) record.intervals.push(now - record.last);
      if (record.paints !== seen) record.shown += 1;
      seen = record.paints;
      record.last = now;
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
    window.benchFrames = record;
  });
}

function stopFrames(page) {
  return page.evaluate(() => {
    const record = window.benchFrames;
    record.running = false;
    record.restore();
    const seconds = (record.last - record.start) / 1000;
    const intervals = record.intervals.sort((a, b) => a - b);
    return { median: intervals[Math.floor(intervals.length / 2)], worst: intervals[intervals.length - 1],
      shownPerSecond: record.shown / seconds, paintsPerSecond: record.paints / seconds };
  });
}

// A thumb dragged to and fro on the worst planet: the longest time from a pointer move to the
// frame after it, the frames meanwhile and how many showed a new curve, and the longest task
// chromium reports (long tasks are those of 50 ms or more).
async function dragDelays(page) {
  await page.evaluate(() => {
    window.benchDelays = [];
    window.benchLongTasks = [];
    new PerformanceObserver((list) => window.benchLongTasks.push(...list.getEntries().map((e) => e.duration)))
      .observe({ type: 'longtask' });
    document.addEventListener('pointermove', (event) => {
      requestAnimationFrame(() => window.benchDelays.push(performance.now() - event.timeStamp));
    }, { capture: true });
  });
  const thumb = await page.locator('#ScrollBar3 .thumb').boundingBox();
  const track = await page.locator('#ScrollBar3 .track').boundingBox();
  const y = thumb.y + thumb.height / 2;
  await page.mouse.move(thumb.x + thumb.width / 2, y);
  await page.mouse.down();
  await startFrames(page);
  // The moves come as a mouse reports them, every 8 ms in the page's own time, over the track
  // and back twice: the driver's round trips would otherwise set the pace.
  await page.evaluate(({ left, width, y: clientY }) => new Promise((resolve) => {
    const bar = document.getElementById('ScrollBar3');
    const pointerId = 1; // the mouse's, which holds the capture since mouse.down
    let step = 0;
    const timer = setInterval(() => {
      const along = Math.abs(((step / 60 + 1) % 2) - 1); // 0 -> 1 -> 0 over 120 moves
      bar.dispatchEvent(new PointerEvent('pointermove',
        { pointerId, pointerType: 'mouse', clientX: left + along * width, clientY, bubbles: true }));
      step += 1;
      if (step === 4 * 60) {
        clearInterval(timer);
        resolve();
      }
    }, 8);
  }), { left: track.x, width: track.width, y });
  const frames = await stopFrames(page);
  await page.mouse.up();
  await page.evaluate(() => window.rvfit.settled());
  return page.evaluate((during) => ({
    maxDelay: Math.max(...window.benchDelays),
    medianDelay: window.benchDelays.sort((a, b) => a - b)[Math.floor(window.benchDelays.length / 2)],
    longestTask: Math.max(0, ...window.benchLongTasks),
    frames: during,
  }), frames);
}

// A held arrow key on the period bar (repeats every 8 ms for a second): how long after the key's
// release (its event time) the bar's value last changed; 0 when it stood still from the release.
async function heldKeyOvershootMs(page) {
  await page.focus('#ScrollBar3');
  await page.keyboard.press('End');
  await page.evaluate(() => {
    const bar = document.getElementById('ScrollBar3');
    window.benchHeld = { lastChange: 0, released: null };
    window.benchHeldObserver = new MutationObserver(() => { window.benchHeld.lastChange = performance.now(); });
    window.benchHeldObserver.observe(bar, { attributes: true, attributeFilter: ['aria-valuenow'] });
    bar.addEventListener('keyup', (event) => { window.benchHeld.released = event.timeStamp; }, { once: true });
  });
  await holdKey(page, 'ArrowLeft');
  await page.waitForFunction(() => window.benchHeld.released !== null);
  await new Promise((resolve) => setTimeout(resolve, 500));
  await page.evaluate(() => window.rvfit.settled());
  return page.evaluate(() => {
    window.benchHeldObserver.disconnect();
    return Math.max(0, window.benchHeld.lastChange - window.benchHeld.released);
  });
}

// The valleys' page on the worst planet: from a key on the period bar to the last change of the
// view (the valleys' reading and pictures), that is until all five valleys are drawn; median and
// worst of `runs`.
async function valleysDoneMs(page, runs) {
  await page.click('#Tab2');
  await page.focus('#ScrollBar3');
  await page.keyboard.press('End');
  const done = [];
  for (let run = 0; run < runs; ++run) {
    done.push(await page.evaluate(async (key) => {
      const view = document.getElementById('Auswertung');
      let last = 0;
      const observer = new MutationObserver(() => { last = performance.now(); });
      observer.observe(view, { subtree: true, childList: true, characterData: true, attributes: true });
      const start = performance.now();
      document.getElementById('ScrollBar3').dispatchEvent(new KeyboardEvent('keydown',
        { key, bubbles: true, cancelable: true }));
      await new Promise((resolve) => setTimeout(resolve, 2000));
      observer.disconnect();
      return last - start;
    }, run % 2 === 0 ? 'ArrowLeft' : 'ArrowRight'));
  }
  done.sort((a, b) => a - b);
  return { median: done[Math.floor(runs / 2)], worst: done[runs - 1] };
}

// "Abspielen" on the view's orbit page: the animation-frame intervals over `ms` while the cursor
// sweeps (median, worst), and how many frames a second show a new diagram (the cursor's line),
// beside how often the diagram was painted at all.
async function playSweep(page, ms) {
  await page.click('#Tab3');
  await page.click('#PlayButton');
  await startFrames(page);
  await new Promise((resolve) => setTimeout(resolve, ms));
  const sweep = await stopFrames(page);
  await page.click('#PlayButton'); // "Anhalten"
  return sweep;
}

const frameFigures = (frames) => `${frames.median.toFixed(1)} ms, ${frames.worst.toFixed(1)} ms; `
  + `${frames.shownPerSecond.toFixed(1)} of ${(1000 / frames.median).toFixed(0)}`;

function desktopNumbers(benchForm) {
  if (!benchForm || !fs.existsSync(benchForm)) return {};
  const report = JSON.parse(execFileSync(benchForm, ['--benchmark_format=json', '--benchmark_min_time=0.5'],
    { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }));
  return Object.fromEntries(report.benchmarks.map((b) => [b.name, b.real_time]));
}

const benchForm = process.argv[2] ?? path.join(repositoryRoot, 'build/bench/bench_form');
const server = await startServer(siteDir);
try {
  const startup = await startupMs(server.url, 3);
  const oneFileStartup = fs.existsSync(oneFile) ? await startupMs(pathToFileURL(oneFile).href, 3) : null;
  const { browser, page } = await openPage(server.url);
  const layout = await page.evaluate(() => window.rvfit.layout());
  await chooseWorstCase(page, layout);
  const change = await worstChangeMs(page, 41);
  const drag = await dragDelays(page);
  const heldKey = await heldKeyOvershootMs(page);
  // The same with "Auswertung" open on its first page (beside the program or over the diagram).
  await page.click('#Button15');
  await page.evaluate(() => window.rvfit.settled());
  const openChange = await worstChangeMs(page, 41);
  const openDrag = await dragDelays(page);
  const openHeldKey = await heldKeyOvershootMs(page);
  // Every page of the open view, reached as a pupil reaches it: its tab, or its parent's tab and
  // the button that opens it.
  const pageChanges = [];
  for (const [name, clicks] of [['Abweichungen', ['#Tab1']], ['χ²-Täler', ['#Tab2']], ['Bahn und Masse', ['#Tab3']],
    ['Vergleich mit der Forschung', ['#Tab2', '#ResearchButton']], ['Abgabe', ['#Tab4']]]) {
    for (const selector of clicks) await page.click(selector);
    await page.evaluate(() => window.rvfit.settled());
    pageChanges.push([name, await worstChangeMs(page, 41)]);
  }
  await page.click('#Tab1');
  const valleys = await valleysDoneMs(page, 5);
  const play = await playSweep(page, 2000);
  await browser.close();
  const desktop = desktopNumbers(benchForm);
  const rows = [
    ['worst scroll-bar change, key to canvas updated (median, max)',
      `${change.handled.toFixed(1)} ms, ${change.handledMax.toFixed(1)} ms`, '≤ 16 ms',
      desktop.BM_CoreScrollBar3Change_HD85512b_Max !== undefined
        ? `${desktop.BM_CoreScrollBar3Change_HD85512b_Max.toFixed(2)} ms (core only)` : 'bench_form not built'],
    ['worst scroll-bar change, key at a random moment to the next frame (median, max)',
      `${change.toFrame.toFixed(1)} ms, ${change.toFrameMax.toFixed(1)} ms`, '', ''],
    ['thumb drag: longest pointer-move-to-frame delay', `${drag.maxDelay.toFixed(1)} ms (median ${drag.medianDelay.toFixed(1)})`, '≤ 50 ms', ''],
    ['thumb drag: frame interval (median, worst); frames a second with a new curve',
      frameFigures(drag.frames), 'the display\'s frame rate', ''],
    ['with Auswertung open: worst scroll-bar change, key to canvas updated (median, max)',
      `${openChange.handled.toFixed(1)} ms, ${openChange.handledMax.toFixed(1)} ms`,
      `≤ 1.3 × closed (${(openChange.handled / change.handled).toFixed(2)} ×)`, ''],
    ['with Auswertung open: key at a random moment to the next frame (median, max)',
      `${openChange.toFrame.toFixed(1)} ms, ${openChange.toFrameMax.toFixed(1)} ms`,
      `≤ 1.3 × closed (${(openChange.toFrame / change.toFrame).toFixed(2)} ×)`, ''],
    ...pageChanges.map(([name, open]) => [`with Auswertung open on "${name}": worst scroll-bar change, key to canvas updated (median)`,
      `${open.handled.toFixed(1)} ms`, `≤ 1.3 × closed (${(open.handled / change.handled).toFixed(2)} ×)`, '']),
    ['with Auswertung open: thumb drag, longest pointer-move-to-frame delay',
      `${openDrag.maxDelay.toFixed(1)} ms (median ${openDrag.medianDelay.toFixed(1)})`, '≤ 50 ms', ''],
    ['with Auswertung open: thumb drag, frame interval (median, worst); frames a second with a new curve',
      frameFigures(openDrag.frames), 'the display\'s frame rate', ''],
    ['held arrow key: value still moving after the release', `${heldKey.toFixed(1)} ms`, '≤ one frame', ''],
    ['with Auswertung open: held arrow key, value still moving after the release', `${openHeldKey.toFixed(1)} ms`,
      '≤ one frame', ''],
    ['with Auswertung open on the valleys: last change to all five valleys drawn (median, worst of 5)',
      `${valleys.median.toFixed(0)} ms, ${valleys.worst.toFixed(0)} ms`, '≤ 500 ms', ''],
    ['with Auswertung open: "Abspielen" for 2 s, frame interval (median, worst); frames a second with the cursor moved',
      frameFigures(play), 'the display\'s frame rate', ''],
    ['thumb drag: longest long task', drag.longestTask ? `${drag.longestTask.toFixed(0)} ms` : 'none ≥ 50 ms', '≤ 50 ms', ''],
    ['first request to usable page (median of 3, nothing cached)',
      `${startup.ready.toFixed(0)} ms (wasm in at ${startup.wasm.toFixed(0)} ms)`, '≤ 1000 ms', ''],
    ['site size', `${siteBytes(siteDir)} bytes`, '≤ 3 MB', ''],
    ['rvfit.html from a folder: opened to usable page (median of 3)',
      oneFileStartup ? `${oneFileStartup.ready.toFixed(0)} ms` : 'not built (bootstrap.sh dist)', '≤ 1500 ms', ''],
    ['rvfit.html size', fs.existsSync(oneFile) ? `${fs.statSync(oneFile).size} bytes` : '', '≤ 4 MB', ''],
    ['planet selection, HD 85512 b (desktop core)', '', '',
      desktop.BM_CoreSelect_HD85512b !== undefined ? `${desktop.BM_CoreSelect_HD85512b.toFixed(2)} ms` : ''],
  ];
  console.log(['measure', 'chromium', 'goal', 'desktop (bench_form)'].join(' | '));
  for (const row of rows) console.log(row.join(' | '));
  console.log(`(load average ${os.loadavg().map((load) => load.toFixed(1)).join(' ')} on ${os.cpus().length} cores)`);
} finally {
  await server.close();
}
