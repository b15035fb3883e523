// "Abgabe" in the browser: the pupil saves the fit with a name as one PNG (not without a name, not
// before the valleys are done), by mouse and by keyboard; the teacher opens one file through the
// file chooser (the same fit, the pupil named), several as the class table with a bad file
// skipped, saves the table as CSV, and drops files on the page. The name never reaches the
// address, the history or the page's storage. Screenshots go to RVFIT_SHOTS when it is set.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs/promises';
import path from 'node:path';
import zlib from 'node:zlib';
import { openSite, readouts, settle } from './lib/page.mjs';
import { poll } from './lib/poll.mjs';

const shots = process.env.RVFIT_SHOTS;
const pupil = 'Jörg Müßig-Äbel';
const second = 'Ana Ñúñez';
const pngSignature = Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]);
const waitText = 'Die χ²-Täler werden noch berechnet; danach wird das Ergebnis gespeichert …';
const stamp = String.raw`\d{4}-\d{2}-\d{2}T\d{4}`;

// The PNG's text chunks by keyword: tEXt as Latin-1, iTXt as UTF-8 (inflated where compressed).
function pngTexts(bytes) {
  const texts = {};
  for (let at = pngSignature.length; at < bytes.length;) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const data = bytes.subarray(at + 8, at + 8 + length);
    at += 12 + length;
    const end = data.indexOf(0);
    const keyword = data.toString('latin1', 0, end);
    if (type === 'tEXt') texts[keyword] = data.toString('latin1', end + 1);
    if (type === 'iTXt') {
      const compressed = data[end + 1] === 1;
      const language = data.indexOf(0, end + 3);
      const translated = data.indexOf(0, language + 1);
      const text = data.subarray(translated + 1);
      texts[keyword] = (compressed ? zlib.inflateSync(text) : text).toString('utf8');
    }
  }
  return texts;
}

// Runs `act` and returns the download it starts as { name, bytes }.
async function downloaded(page, act) {
  const [download] = await Promise.all([page.waitForEvent('download'), act()]);
  return { name: download.suggestedFilename(), bytes: await fs.readFile(await download.path()) };
}

// The fit as the main window shows it.
async function shownFit(page) {
  const state = await page.evaluate(() => window.rvfit.state());
  return { readouts: await readouts(page), positions: state.positions, checked: state.checked };
}

// The name in none of the places a page keeps beyond its screen.
async function assertNameKeptNowhere(page, names) {
  const kept = await page.evaluate(() => {
    const storage = (store) => Object.keys(store).map((key) => `${key}=${store.getItem(key)}`).join('\n');
    return [window.location.href, JSON.stringify(window.history.state), storage(window.localStorage),
      storage(window.sessionStorage), document.cookie].join('\n');
  });
  for (const name of names) {
    for (const form of [name, encodeURIComponent(name), name.split(' ')[0]]) {
      assert.ok(!kept.includes(form), `"${form}" kept in the address, history or storage`);
    }
  }
}

const status = (page) => page.textContent('#HandInStatus');

// "Auswertung" on "Abgabe" of a page at its start.
async function openHandInPage(page) {
  await page.click('#Button12'); // "zum Programm"
  await page.click('#Button15'); // "Auswertung"
  await page.click('#Tab4');
}

async function chooseFiles(page, files) {
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('#OpenHandInsButton')]);
  assert.ok(chooser.isMultiple(), 'several files at once');
  await chooser.setFiles(files.map(({ name, bytes }) => ({ name, mimeType: 'image/png', buffer: bytes })));
}

const classRows = (page) => page.$$eval('#ClassList li', (rows) => rows.map((row) => row.textContent));
const allComputed = (page) => poll(page, () => /alle berechnet/.test(document.getElementById('ClassSummary').textContent));

let handIns = null; // the two saved files, for the teacher's tests

test('the pupil saves the fit with a name, by mouse and by keyboard', { timeout: 240_000 }, async (t) => {
  const { page, errors } = await openSite(t);
  await page.click('#Button12'); // "zum Programm"
  await page.click('#RadioButton4'); // CoRoT-10 b
  await page.click('#Button14'); // "!!"
  await page.click('#Button7'); // "Vorschlag für Kurvenanpassung"
  await page.click('#Button15'); // "Auswertung"
  await page.click('#Tab4');
  assert.ok(await page.locator('#PupilNameField').isVisible());
  assert.deepEqual(await page.$eval('#PupilNameField', (field) => [field.autocomplete, field.spellcheck]), ['off', false],
    'no autofill, no spelling marks');

  await page.click('#SaveHandInButton');
  assert.equal(await status(page), 'Bitte zuerst den Namen eintragen.');

  // A bar moved and "Ergebnis speichern" in the same task: the valleys' quiet time has just begun,
  // so the page must wait for them, say so, and save once they are done.
  await page.fill('#PupilNameField', pupil);
  let asked = '';
  const file = await downloaded(page, async () => {
    asked = await page.evaluate(() => {
      document.getElementById('ScrollBar4').dispatchEvent(new KeyboardEvent('keydown', { key: 'PageUp', bubbles: true }));
      document.getElementById('SaveHandInButton').click();
      return document.getElementById('HandInStatus').textContent;
    });
  });
  assert.equal(asked, waitText, 'it waits for the valleys and says so');
  assert.match(file.name, new RegExp(`^rvfit-Abgabe_Joerg-Muessig-Aebel_CoRoT-10b_${stamp}\\.png$`));
  assert.deepEqual(file.bytes.subarray(0, 8), pngSignature);
  const texts = pngTexts(file.bytes);
  assert.match(texts['rvfit-code'] ?? '', /^[0-9A-Z]{3}(-[0-9A-Z]{3}){5}$/, 'the fit\'s code in the file');
  assert.equal(texts.Author, pupil, 'the name in the file, umlauts intact');
  await poll(page, (name) => document.getElementById('HandInStatus').textContent.includes(name), file.name);
  assert.equal(await status(page), `Gespeichert als „${file.name}“. Diese Datei abgeben.`);
  const fit = await shownFit(page);

  // By keyboard: from "Auswertung" Tab to the tab, Enter shows its page, Tab to the field, Enter saves.
  await page.focus('#Tab1');
  await tabTo(page, 'Tab4');
  await page.keyboard.press('Enter');
  await tabTo(page, 'PupilNameField');
  await page.keyboard.press('Control+A');
  await page.keyboard.type(second);
  const byKeyboard = await downloaded(page, () => page.keyboard.press('Enter'));
  assert.match(byKeyboard.name, new RegExp(`^rvfit-Abgabe_Ana-Nunez_CoRoT-10b_${stamp}\\.png$`));
  assert.equal(pngTexts(byKeyboard.bytes).Author, second);

  await assertNameKeptNowhere(page, [pupil, second]);
  assert.deepEqual(errors, []);
  handIns = { fit, files: [file, byKeyboard] };
  if (shots) await page.screenshot({ path: path.join(shots, 'web-hand-in-1280x800.png') });
});

// Presses Tab until `id` has the focus (a bounded walk, so that a missing stop fails).
async function tabTo(page, id) {
  for (let step = 0; step < 12; ++step) {
    if (await page.evaluate(() => document.activeElement?.id) === id) return;
    await page.keyboard.press('Tab');
  }
  assert.equal(await page.evaluate(() => document.activeElement?.id), id, `Tab reaches ${id}`);
}

test('the teacher opens one hand-in, then several with a bad file, and saves the class table', { timeout: 240_000 }, async (t) => {
  assert.ok(handIns, 'the pupil\'s test saved the files');
  const { page, errors } = await openSite(t);
  await openHandInPage(page);
  await chooseFiles(page, [handIns.files[0]]);
  await poll(page, () => document.getElementById('HandInStatus').textContent.startsWith('Geöffnet'));
  assert.match(await status(page), new RegExp(`^Geöffnet: die Abgabe von „${pupil}“ vom \\d{2}\\.\\d{2}\\.\\d{4}, \\d{2}:\\d{2} Uhr`));
  assert.equal(await page.inputValue('#PupilNameField'), pupil);
  assert.deepEqual(await shownFit(page), handIns.fit, 'the fit as it was handed in');

  const bad = { name: 'kaputt.png', bytes: Buffer.from('kein Bild') };
  await chooseFiles(page, [...handIns.files, bad]);
  await poll(page, () => !document.getElementById('ClassList').hidden);
  assert.match(await page.textContent('#ClassSummary'), /^Klassentabelle: 2 Abgaben, .*; 1 Datei übersprungen/);
  const focused = () => page.evaluate(() => document.activeElement.id);
  assert.equal(await focused(), 'ClassList', 'the focus follows into the table, never to the body');
  const rows = await classRows(page);
  assert.equal(rows.length, 3, rows.join('\n'));
  assert.ok(rows.some((row) => row.startsWith(`${pupil} – CoRoT-10 b`)), rows[0]);
  assert.ok(rows.some((row) => row.startsWith(`${second} – CoRoT-10 b`)), rows[1]);
  assert.match(rows[2], /^Übersprungen: .*kaputt\.png/);
  await allComputed(page);
  const fits = await page.$eval('#ClassList', (list) => [list.scrollWidth <= list.clientWidth,
    [...list.children].every((row) => row.scrollWidth <= row.clientWidth)]);
  assert.deepEqual(fits, [true, true], 'the rows wrap inside the list');

  const csv = await downloaded(page, () => page.click('#SaveClassTableButton'));
  assert.match(csv.name, new RegExp(`^rvfit-Klassentabelle_${stamp}\\.csv$`));
  assert.deepEqual([...csv.bytes.subarray(0, 3)], [0xef, 0xbb, 0xbf], 'the UTF-8 byte order mark for spreadsheets');
  // The header, the two hand-ins, and apart below them the skipped file.
  const [table, skipped] = csv.bytes.toString('utf8').slice(1).trim().split(/(?:\r?\n){2}/);
  const lines = table.split(/\r?\n/);
  assert.equal(lines.length, 3, table);
  assert.ok(lines.some((line) => line.includes(pupil)) && lines.some((line) => line.includes(second)), table);
  assert.match(skipped ?? '', /kaputt\.png/);
  if (shots) await page.screenshot({ path: path.join(shots, 'web-class-table-1280x800.png') });

  await page.click('#BackButton5');
  assert.ok(await page.locator('#PupilNameField').isVisible(), 'back on "Abgabe"');
  assert.equal(await focused(), 'PupilNameField');
  await assertNameKeptNowhere(page, [pupil, second]);
  assert.deepEqual(errors, []);
});

// Drops `files` ({ name, bytes }) on the diagram as a file manager does, after `tooLarge` files of
// a byte over the hand-in limit (one Blob shared by all, so that making them costs nothing);
// returns whether the page kept the browser from leaving for them: [dragover, drop].
function drop(page, files, { tooLarge = 0 } = {}) {
  return page.evaluate(async ({ encoded, tooLarge }) => {
    const transfer = new DataTransfer();
    const limit = (await window.rvfit.layout()).openedFileLimit;
    const film = new Blob([new Uint8Array(limit + 1)]);
    for (let n = 1; n <= tooLarge; ++n) transfer.items.add(new File([film], `film-${n}.png`, { type: 'image/png' }));
    for (const { name, base64 } of encoded) {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      transfer.items.add(new File([bytes], name, { type: 'image/png' }));
    }
    const target = document.getElementById('Image1');
    const event = (type) => new DragEvent(type, { dataTransfer: transfer, bubbles: true, cancelable: true });
    const over = event('dragover');
    target.dispatchEvent(over);
    const dropped = event('drop');
    target.dispatchEvent(dropped);
    return [over.defaultPrevented, dropped.defaultPrevented];
  }, { encoded: files.map(({ name, bytes }) => ({ name, base64: bytes.toString('base64') })), tooLarge });
}

test('files dropped anywhere on the page open, and the browser stays on the page', { timeout: 240_000 }, async (t) => {
  assert.ok(handIns, 'the pupil\'s test saved the files');
  const { page, server, errors } = await openSite(t);

  // On the introduction: the fit opens past it, with "Auswertung" on "Abgabe".
  assert.deepEqual(await drop(page, [handIns.files[0]]), [true, true], 'the browser never navigates to the file');
  await poll(page, () => document.getElementById('HandInStatus')?.textContent.startsWith('Geöffnet') === true);
  assert.deepEqual(await shownFit(page), handIns.fit);
  assert.ok(await page.locator('#PupilNameField').isVisible());

  assert.deepEqual(await drop(page, handIns.files), [true, true]);
  await poll(page, () => !document.getElementById('ClassList').hidden);
  assert.equal((await classRows(page)).length, 2);
  assert.ok(page.url().startsWith(server.url), 'still the page');
  await assertNameKeptNowhere(page, [pupil, second]);
  assert.deepEqual(errors, []);
});

// Every read of a file's bytes in the page, counted: the bytes asked for, the slices taken of files
// over the hand-in limit, and the most reads running at once. A file named `gone` fails to read,
// as one deleted after it was picked does.
function countFileReads(page, gone) {
  return page.evaluate(async (goneName) => {
    const limit = (await window.rvfit.layout()).openedFileLimit;
    const reads = { bytes: 0, largeSlices: 0, running: 0, mostAtOnce: 0 };
    window.fileReads = reads;
    const { slice } = Blob.prototype;
    const goneParts = new WeakSet();
    Blob.prototype.slice = function (...args) {
      if (this.size > limit) reads.largeSlices += 1;
      const part = slice.apply(this, args);
      if (this.name === goneName) goneParts.add(part);
      return part;
    };
    for (const name of ['arrayBuffer', 'text', 'stream']) {
      const read = Blob.prototype[name];
      Blob.prototype[name] = async function (...args) {
        reads.bytes += this.size;
        reads.mostAtOnce = Math.max(reads.mostAtOnce, ++reads.running);
        try {
          if (goneParts.has(this) || this.name === goneName) throw new DOMException('gone', 'NotFoundError');
          return await read.apply(this, args);
        } finally {
          reads.running -= 1;
        }
      };
    }
  }, gone);
}

const fileReads = (page) => page.evaluate(() => ({ ...window.fileReads }));

test('150 files over the limit dropped at once are named, never read, and the page goes on', { timeout: 240_000 }, async (t) => {
  assert.ok(handIns, 'the pupil\'s test saved the files');
  const { page, errors } = await openSite(t);
  const gone = { name: 'geloescht.png', bytes: Buffer.from('gelöscht, bevor er gelesen wurde') };
  await countFileReads(page, gone.name);
  assert.deepEqual(await drop(page, [], { tooLarge: 150 }), [true, true]);
  await poll(page, () => /weitere/.test(document.getElementById('HandInStatus')?.textContent ?? ''));
  assert.match(await status(page), /^Keine der Dateien ist eine Abgabe aus rvfit:\nDie Datei „film-1\.png“ ist zu groß für eine Abgabe aus rvfit\.\n.*\nund 148 weitere\.$/);
  assert.deepEqual(await fileReads(page), { bytes: 0, largeSlices: 0, running: 0, mostAtOnce: 0 }, 'none of them read');

  const before = await shownFit(page);
  await page.focus('#ScrollBar1');
  await page.keyboard.press('PageUp');
  assert.notDeepEqual(await shownFit(page), before, 'the scroll bar still moves the fit');
  await page.click('#Button15'); // "Auswertung" closed
  await page.click('#Button15'); // and opened again
  assert.ok(await page.locator('#Auswertung').isVisible());

  // Hand-ins among films and a file gone before it was read: one file read at a time.
  await drop(page, [handIns.files[0], gone, handIns.files[1]], { tooLarge: 3 });
  await poll(page, () => !document.getElementById('ClassList').hidden);
  assert.match(await page.textContent('#ClassSummary'), /^Klassentabelle: 2 Abgaben, .*; 4 Dateien übersprungen/);
  const skipped = (await classRows(page)).filter((row) => row.startsWith('Übersprungen'));
  assert.equal(skipped.filter((row) => row.includes('ist zu groß für eine Abgabe aus rvfit.')).length, 3, skipped.join('\n'));
  assert.ok(skipped.some((row) => row.includes('„geloescht.png“ lässt sich nicht lesen.')), skipped.join('\n'));
  const reads = await fileReads(page);
  assert.deepEqual(reads, { bytes: handIns.files[0].bytes.length + gone.bytes.length + handIns.files[1].bytes.length,
    largeSlices: 0, running: 0, mostAtOnce: 1 });

  await drop(page, [handIns.files[0]]);
  await poll(page, () => document.getElementById('HandInStatus')?.textContent.startsWith('Geöffnet') === true);
  assert.deepEqual(await shownFit(page), handIns.fit);
  assert.deepEqual(errors, []);
});

// A file manager's drop of folders: the browser's entries stand in for a folder of two hand-ins
// (with a text file and a subfolder beside them) and an empty one.
function dropFolders(page, files) {
  return page.evaluate(async (encoded) => {
    const asFile = ({ name, base64 }) =>
      new File([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))], name, { type: 'image/png' });
    const fileEntry = (file) => ({ isFile: true, isDirectory: false, name: file.name, file: (resolve) => resolve(file) });
    const folderEntry = (name, entries) => {
      const batches = entries.length === 0 ? [] : [entries.slice(0, 1), entries.slice(1)];
      return { isFile: false, isDirectory: true, name, createReader: () => ({ readEntries: (resolve) => resolve(batches.shift() ?? []) }) };
    };
    const folders = {
      abgaben: folderEntry('abgaben', [fileEntry(asFile(encoded[1])), fileEntry(new File(['Notiz'], 'notiz.txt')),
        folderEntry('alt', [fileEntry(asFile(encoded[0]))]), fileEntry(asFile(encoded[0]))]),
      leer: folderEntry('leer', []),
    };
    const original = DataTransferItem.prototype.webkitGetAsEntry;
    DataTransferItem.prototype.webkitGetAsEntry = function entry() { return folders[this.getAsFile().name]; };
    const transfer = new DataTransfer();
    for (const name of Object.keys(folders)) transfer.items.add(new File([], name));
    document.getElementById('Image1').dispatchEvent(
      new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
    DataTransferItem.prototype.webkitGetAsEntry = original;
  }, files.map(({ name, bytes }) => ({ name, base64: bytes.toString('base64') })));
}

test('a dropped folder opens the hand-ins directly in it, and an empty one is named', { timeout: 240_000 }, async (t) => {
  assert.ok(handIns, 'the pupil\'s test saved the files');
  const { page, errors } = await openSite(t);
  await dropFolders(page, [{ ...handIns.files[0], name: 'A.PNG' }, { ...handIns.files[1], name: 'b.png' }]);
  await poll(page, () => !document.getElementById('ClassList').hidden);
  assert.match(await page.textContent('#ClassSummary'), /^Klassentabelle: 2 Abgaben, .*; 1 Datei übersprungen/);
  const skipped = (await classRows(page)).filter((row) => row.startsWith('Übersprungen'));
  assert.deepEqual(skipped, ['Übersprungen: Die Datei „leer“ ist ein Ordner ohne Abgaben darin.']);
  assert.deepEqual(errors, []);
});

// The pages at the school's screens: nothing cut, the class table's rows wrapped and scrolled.
const screens = [
  { name: 'laptop-1366x768', viewport: { width: 1366, height: 768 } },
  { name: 'laptop-1280x800', viewport: { width: 1280, height: 800 } },
  { name: 'tablet-1024x768-touch-dpr2', viewport: { width: 1024, height: 768 }, deviceScaleFactor: 2, hasTouch: true },
  { name: 'fullhd-1920x1080', viewport: { width: 1920, height: 1080 } },
];

// Parts of the shown page whose content is larger than their box.
const cutParts = (page) => page.evaluate(() => [...document.querySelectorAll('#Auswertung .part')]
  .filter((part) => !part.hidden && part.tagName !== 'UL' && part.tagName !== 'CANVAS')
  .filter((part) => part.scrollHeight > part.clientHeight + 1 || part.scrollWidth > part.clientWidth + 1)
  .map((part) => part.id));

for (const screen of screens) {
  test(`"Abgabe" and the class table on ${screen.name}`, { timeout: 240_000 }, async (t) => {
    assert.ok(handIns, 'the pupil\'s test saved the files');
    const { name, ...contextOptions } = screen;
    const { page, errors } = await openSite(t, { contextOptions });
    await openHandInPage(page);
    await page.fill('#PupilNameField', pupil);
    await settle(page);
    assert.deepEqual(await cutParts(page), [], 'nothing cut on "Abgabe"');
    if (shots) await page.screenshot({ path: path.join(shots, `web-hand-in-${name}.png`) });

    // Enough rows that the list must scroll: the same two files many times over.
    const many = Array.from({ length: 12 }, (_, at) => handIns.files[at % 2]);
    await chooseFiles(page, many);
    await poll(page, () => !document.getElementById('ClassList').hidden);
    await allComputed(page);
    assert.deepEqual(await cutParts(page), [], 'nothing cut on the class table');
    const list = await page.$eval('#ClassList', (element) => ({
      scrolls: element.scrollHeight > element.clientHeight, wide: element.scrollWidth > element.clientWidth,
      bottom: element.getBoundingClientRect().bottom,
      buttons: document.getElementById('SaveClassTableButton').getBoundingClientRect().top,
    }));
    assert.deepEqual([list.scrolls, list.wide], [true, false], 'the rows wrap, the list scrolls');
    assert.ok(list.bottom <= list.buttons, 'the list ends above its buttons');
    if (shots) await page.screenshot({ path: path.join(shots, `web-class-table-${name}.png`) });
    // Scrolled to its end, the last row stands whole inside the list.
    const end = await page.$eval('#ClassList', (element) => {
      element.scrollTop = element.scrollHeight;
      const box = element.getBoundingClientRect();
      const last = element.lastElementChild.getBoundingClientRect();
      return last.top >= box.top && last.bottom <= box.bottom + 1;
    });
    assert.ok(end, 'the last row scrolls into sight');
    await settle(page);
    if (shots) await page.screenshot({ path: path.join(shots, `web-class-table-${name}-end.png`) });
    assert.deepEqual(errors, []);
  });
}
