// The words of the introduction and the star cards as a screen reader gets them from chromium's
// accessibility tree: headings and paragraphs in reading order, formulas as MathML, each once
// and none as the picture's name; and the context menu and Strg+T that show them over the
// picture to select, without a new tab stop and with the introduction's background still inert.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openSite, settle } from './lib/page.mjs';

const MATH = '[Formel]';
const squash = (text) => text.replace(/\s+/g, ' ').trim();

// The page's text as a reader meets it: the names of the static texts in tree order, a
// formula as one token (its inner symbols are MathML's to speak).
async function readingText(cdp) {
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  const byId = new Map(nodes.map((node) => [node.nodeId, node]));
  const parts = [];
  const visit = (node) => {
    if (node === undefined) return;
    const role = node.role?.value;
    if (role === 'MathMLMath' && !node.ignored) {
      parts.push(MATH);
      return;
    }
    if (role === 'StaticText' && !node.ignored) {
      parts.push(node.name?.value ?? '');
      return;
    }
    for (const child of node.childIds ?? []) visit(byId.get(child));
  };
  visit(nodes[0]);
  return { text: squash(parts.join(' ')), nodes };
}

// What the table says a picture reads: its heading, then every paragraph's pieces.
function expectedText(pictureTexts, control, heading) {
  const words = pictureTexts.pictures.find((picture) => picture.control === control);
  return squash([heading, ...words.paragraphs.flatMap((paragraph) =>
    paragraph.pieces.map((piece) => (piece.math === undefined ? piece.text : MATH)))].join(' '));
}

function occurrences(text, part) {
  let count = 0;
  for (let at = text.indexOf(part); at >= 0; at = text.indexOf(part, at + 1)) count += 1;
  return count;
}

async function choose(page, name) {
  await page.click(`#${name}`);
  await settle(page);
}

test('the introduction and two cards read in full, in order, each once', { timeout: 120_000 }, async (t) => {
  const { page, errors } = await openSite(t);
  const layout = await page.evaluate(() => window.rvfit.layout());
  const words = layout.pictureTexts;
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Accessibility.enable');

  const introduction = expectedText(words, 'Image7', 'Einführung: Kurvenanpassung bei der Radialgeschwindigkeitsmethode');
  let { text, nodes } = await readingText(cdp);
  assert.equal(occurrences(text, introduction), 1, `the introduction once, whole:\n${text.slice(0, 600)}`);
  // Written out here, not taken from the table: the words a pupil reads on the picture.
  for (const part of [
    'Ein Stern und sein Planet bewegen sich beide um ihren gemeinsamen Schwerpunkt.',
    `Die große Halbachse ${MATH} der Planetenbahn folgt aus dem dritten Keplerschen Gesetz:`,
    `Bewegungsgleichung ${MATH} Mit diesen Formeln berechnet`,
    `nur die Mindestmasse ${MATH} bestimmen.`,
  ]) assert.equal(occurrences(text, part), 1, part);
  assert.equal(occurrences(text, 'Kurvenanpassung bei der Radialgeschwindigkeitsmethode'), 1, 'the title is read once');
  const heading = nodes.find((node) => node.role?.value === 'heading' && !node.ignored);
  assert.equal(heading?.name?.value, 'Einführung: Kurvenanpassung bei der Radialgeschwindigkeitsmethode');
  const formulas = await page.$$eval('#Image7Text math', (list) => list.map((math) => math.getAttribute('display')));
  assert.equal(formulas.filter((display) => display === 'block').length, 4, 'four displayed formulas');
  assert.equal(formulas.length, 4 + 21, 'and the 21 symbols inside the text');
  assert.equal(await page.getAttribute('#Image7', 'alt'), '', 'the picture itself says nothing more');

  await choose(page, 'Button12');
  const cards = [
    ['RadioButton1', 'Image2', ['Steckbrief des Sterns Kepler 5', 'Stern: Kepler 5', 'Entfernung: 3200 Lichtjahre',
      'Masse: 1,374 Sonnenmassen', 'Radius: 1,792 Sonnenradien',
      'Inklinationswinkel der Planetenbahn: Bahnneigung 86,3 Grad',
      'Daten (Radialgeschwindigkeit): Koch et al. 2010, The Astrophysical Journal Letters 713, L131']],
    ['RadioButton8', 'Image10', ['Steckbrief des Sterns HD 80606', 'Stern: HD-80606', 'Entfernung: 201 Lichtjahre',
      'Masse: 1,05 Sonnenmassen', 'Radius: 0,968 Sonnenradien',
      'Inklinationswinkel der Planetenbahn: Bahnneigung 89,324 Grad',
      'Daten (Radialgeschwindigkeit): Winn et al. 2009, The Astrophysical Journal 703, 2091']],
  ];
  for (const [radio, control, lines] of cards) {
    await choose(page, radio);
    await choose(page, 'Button6');
    ({ text } = await readingText(cdp));
    assert.equal(occurrences(text, lines.join(' ')), 1, `${control} once, whole:\n${text}`);
    assert.equal(occurrences(text, 'Steckbrief des Sterns'), 1, 'only the card on view');
    assert.equal(occurrences(text, 'Ein Stern und sein Planet'), 0, 'the closed introduction is not read');
    await choose(page, 'Button10');
  }
  assert.deepEqual(errors, []);
});

const shownText = (page) => page.evaluate(() => {
  const shown = document.querySelector('.PictureText.shown');
  return shown === null ? null : { id: shown.id, focused: document.activeElement === shown,
    box: shown.getBoundingClientRect().toJSON(), select: getComputedStyle(shown).userSelect };
});

test('the context menu and Strg+T show the text to select, and nothing takes a new tab stop', { timeout: 120_000 }, async (t) => {
  const { page, errors } = await openSite(t, { contextOptions: { viewport: { width: 1024, height: 768 } } });
  const tabStops = () => page.$$eval('[tabindex]', (list) => list.filter((element) => element.tabIndex >= 0).map((element) => element.id));
  const before = await tabStops();
  assert.ok(before.length >= 20);
  const covered = () => page.$$eval('#Form1 > *', (list) => list.filter((element) => element.id !== 'Panel3')
    .every((element) => element.inert));

  await page.click('#Image7', { button: 'right', position: { x: 300, y: 200 } });
  let shown = await shownText(page);
  assert.equal(shown?.id, 'Image7Text');
  assert.ok(shown.focused, 'the text takes the focus to be read and scrolled');
  assert.ok(shown.box.width > 900 && shown.box.height > 600, `over the whole picture: ${JSON.stringify(shown.box)}`);
  assert.equal(shown.select, 'text');
  assert.ok(await covered(), 'behind the introduction all stays inert');
  const selected = await page.evaluate(() => {
    window.getSelection().selectAllChildren(document.getElementById('Image7Text'));
    return window.getSelection().toString();
  });
  assert.match(selected, /Ein Stern und sein Planet bewegen sich/);
  assert.match(selected, /Planetenumlaufs/, 'no break marks in the selected text');

  await page.keyboard.press('Escape');
  assert.equal(await shownText(page), null);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'Button12', 'the focus goes back');
  await page.keyboard.press('Control+t');
  assert.equal((await shownText(page))?.id, 'Image7Text');
  await page.keyboard.press('Control+t');
  assert.equal(await shownText(page), null);
  assert.deepEqual(await tabStops(), before, 'no tab stop added');

  // The data panel's card; the text goes with its screen.
  await page.keyboard.press('Control+t');
  await choose(page, 'Button12');
  assert.equal(await shownText(page), null, 'closing the introduction takes its text along');
  await choose(page, 'RadioButton1');
  await page.keyboard.press('Control+t');
  assert.equal(await shownText(page), null, 'no picture with words on view');
  await choose(page, 'Button6');
  await page.keyboard.press('Control+t');
  shown = await shownText(page);
  assert.equal(shown?.id, 'Image2Text');
  assert.match(await page.textContent('#Image2Text'), /Entfernung: 3200 Lichtjahre/);
  assert.deepEqual(errors, []);
});
