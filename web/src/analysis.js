// "Auswertung": the analysis view beside the program's area or over its diagram (the core's
// placement decides), built from the core's analysis layout: a row of tabs and the page the core
// shows under them. It shows the core's rasters and texts of that page only and forwards clicks
// and keys to the core; when the valleys run and where the cursor stands, the core decides (the
// page's one timer calls its step).
import { RasterCanvas } from './controls.js';
import { download } from './exports.js';

const TAGS = { Picture: 'canvas', Text: 'p', Button: 'button', Tab: 'button' };

function makePart(part) {
  const element = document.createElement(TAGS[part.kind]);
  element.id = part.name;
  element.classList.add('part');
  Object.assign(element.style, {
    left: `${part.left}px`, top: `${part.top}px`, width: `${part.width}px`, height: `${part.height}px`,
    fontSize: `${part.fontSize}px`, fontWeight: part.bold ? 'bold' : 'normal',
  });
  if (part.kind === 'Picture') {
    element.setAttribute('role', 'img');
    element.setAttribute('aria-label', part.accessibleName);
  }
  if (part.kind === 'Button' || part.kind === 'Tab') {
    element.type = 'button';
    element.textContent = part.caption;
  }
  if (part.kind === 'Tab') {
    element.setAttribute('role', 'tab');
    element.setAttribute('aria-controls', 'Auswertung');
  }
  if (part.description) element.setAttribute('aria-description', part.description);
  if (part.keys) {
    element.tabIndex = 0;
    if (part.kind === 'Picture') element.setAttribute('aria-keyshortcuts', part.keys);
  }
  return element;
}

export class AnalysisView {
  // `page` gives run(handler) (handler, then the page shows the state) and diagramPng() (the
  // "Diagramm" export).
  constructor(core, page) {
    this.core = core;
    this.page = page;
    this.layout = core.layout.analysis;
    this.section = document.getElementById('Auswertung');
    this.button = document.getElementById(this.layout.button);
    this.button.setAttribute('aria-pressed', 'false');
    this.shownRevision = -1;
    this.shownPage = -1;
    this.texts = null;
    this.open = false;
    this.build();
  }

  build() {
    const layout = this.layout;
    this.section.setAttribute('aria-label', layout.title);
    this.parts = new Map(layout.parts.map((part) => [part.name, makePart(part)]));
    const tabs = document.createElement('div');
    tabs.setAttribute('role', 'tablist');
    tabs.classList.add('tabs');
    this.tabs = layout.parts.filter((part) => part.kind === 'Tab');
    tabs.append(...this.tabs.map((part) => this.parts.get(part.name)));
    this.section.append(tabs, ...layout.parts.filter((part) => part.kind !== 'Tab').map((part) => this.parts.get(part.name)));
    this.width = layout.width;
    this.height = layout.height;
    this.section.style.width = `${this.width}px`;
    this.section.style.height = `${this.height}px`;
    this.pictures = layout.parts.filter((part) => part.kind === 'Picture').map((part) =>
      [part, new RasterCanvas(this.parts.get(part.name), part.width, part.height)]);
    this.connect();
  }

  connect() {
    const run = (event) => this.page.run(event);
    const residuals = this.parts.get('ResidualImage');
    const drag = (event) => run(() => this.core.moveCursor(this.column(event, residuals)));
    residuals.addEventListener('pointerdown', (event) => {
      residuals.setPointerCapture(event.pointerId);
      residuals.focus();
      drag(event);
    });
    residuals.addEventListener('pointermove', (event) => { if (residuals.hasPointerCapture(event.pointerId)) drag(event); });
    residuals.addEventListener('keydown', (event) => {
      const step = { ArrowLeft: -1, ArrowRight: 1 }[event.key];
      if (step === undefined) return;
      event.preventDefault();
      run(() => this.core.moveCursor(this.core.cursorColumn() + step));
    });
    for (const part of this.layout.parts) {
      if (part.valley < 0) continue;
      const canvas = this.parts.get(part.name);
      canvas.addEventListener('click', (event) => run(() => this.core.valleyClick(part.valley, this.column(event, canvas))));
      canvas.addEventListener('keydown', (event) => {
        if (event.key !== 'Enter') return;
        event.preventDefault();
        run(() => this.core.valleyEnter(part.valley));
      });
    }
    for (const part of this.tabs) {
      this.parts.get(part.name).addEventListener('click', () => run(() => this.core.showAnalysisPage(part.page)));
    }
    this.parts.get('PlayButton').addEventListener('click', () => run(() => this.core.playButtonClick()));
    this.parts.get('SaveButton').addEventListener('click', () => this.save());
  }

  // The raster column under the pointer, whatever the canvas' scale.
  column(event, canvas) {
    const box = canvas.getBoundingClientRect();
    return Math.floor(((event.clientX - box.left) / box.width) * canvas.rasterSource.width);
  }

  save() {
    this.page.run(() => {});
    const stem = this.core.fileStem();
    download(new Blob([this.core.csv()], { type: 'text/csv' }), `${stem}.csv`);
    download(new Blob([this.page.diagramPng()], { type: 'image/png' }), `${stem}.png`);
  }

  // --- Showing the analysis -------------------------------------------------------------------

  // Opening leaves the focus where it was; the button shows that the view is open.
  setOpen(open) {
    if (this.open === open) return;
    this.open = open;
    this.section.hidden = !open;
    this.button.setAttribute('aria-pressed', String(open));
    this.page.resize();
  }

  // The parts of the shown page are visible, the others hidden; the tabs say which is chosen.
  showPage(page) {
    if (page === this.shownPage) return false;
    this.shownPage = page;
    for (const part of this.layout.parts) {
      const element = this.parts.get(part.name);
      if (part.kind === 'Tab') element.setAttribute('aria-selected', String(part.page === page));
      else element.hidden = part.page !== page;
    }
    // The whole view is painted anew: at some fractional scales chromium left a row of the hidden
    // page's text standing on the new one.
    this.section.classList.toggle('repaint');
    return true;
  }

  show(state) {
    this.setOpen(state.analysisVisible && !state.ended);
    if (!this.open) return;
    const pageChanged = this.showPage(this.core.analysisPage());
    const revision = this.core.analysisRevision();
    if (revision === this.shownRevision && !pageChanged) return;
    this.shownRevision = revision;
    // Only the shown page's pictures are drawn and copied: the others wait until their tab.
    for (const [part, raster] of this.pictures) {
      if (part.page === this.shownPage) raster.show((target) => this.core.copyAnalysisPixels(part.name, target));
    }
    const texts = this.core.analysisTexts(true);
    this.parts.get('LargestText').textContent = texts.largestShares;
    this.parts.get('ValleyText').textContent = texts.valleySentence;
    this.parts.get('MassText').textContent = texts.massSentence;
    this.parts.get('PlayButton').textContent = texts.playCaption;
    for (const [name, description] of Object.entries(texts.descriptions)) {
      this.parts.get(name).setAttribute('aria-description', description);
    }
    this.texts = texts;
  }

  // Only while open: opening fits the pictures again.
  fit(scale) {
    if (!this.open) return;
    for (const [, raster] of this.pictures) raster.fit(scale);
  }
}
