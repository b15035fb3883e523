// "Auswertung": the analysis view beside (or below) the program's area, as the desktop's second
// window. It shows the core's rasters and texts, forwards clicks, keys and timers to the core,
// and moves the main window's scroll bars through the page's own scroll-bar path.
import { RasterCanvas } from './controls.js';
import { download } from './exports.js';

// Where the desktop window places its parts, in layout pixels.
const MARGIN = 8;
const GAP = 4;
const BUTTON_WIDTH = 100;
const BUTTON_HEIGHT = 24;

function placed(element, left, top, width, height) {
  element.classList.add('part');
  Object.assign(element.style, { left: `${left}px`, top: `${top}px`, width: `${width}px`, height: `${height}px` });
  return element;
}

function text(id, left, top, width, height) {
  const element = placed(document.createElement('p'), left, top, width, height);
  element.id = id;
  return element;
}

function button(id, left, top) {
  const element = placed(document.createElement('button'), left, top, BUTTON_WIDTH, BUTTON_HEIGHT);
  element.type = 'button';
  element.id = id;
  return element;
}

export class AnalysisView {
  // `page` gives run(handler) (handler, then the page shows the state), moveScrollBar(bar,
  // position) (a user's scroll-bar change) and diagramPng() (the "Diagramm" export).
  constructor(core, page) {
    this.core = core;
    this.page = page;
    this.sizes = core.layout.analysis;
    this.section = document.getElementById('Auswertung');
    this.shownRevision = -1;
    this.texts = null;
    this.quietTimer = 0;
    this.sliceTimer = 0;
    this.playTimer = 0;
    this.open = false;
    this.build();
  }

  build() {
    const s = this.sizes;
    const section = this.section;
    section.setAttribute('aria-label', s.title);
    const picture = (id, name, left, top, size) => {
      const canvas = placed(document.createElement('canvas'), left, top, size.width, size.height);
      canvas.id = id;
      canvas.setAttribute('role', 'img');
      canvas.setAttribute('aria-label', name);
      section.append(canvas);
      return canvas;
    };
    const sharesTop = MARGIN + s.residuals.height + GAP;
    const sharesBottom = sharesTop + s.shares.height;
    const right = MARGIN + s.residuals.width + MARGIN;
    const buttonTop = MARGIN + s.orbit.height + GAP;
    const massTop = MARGIN + s.orbit.height + 32;
    const valleyTop = Math.max(sharesBottom + 40, massTop + s.mass.height + 54);
    const valleyStep = s.valley.width + GAP;

    this.residualCanvas = picture('ResidualImage', s.residualName, MARGIN, MARGIN, s.residuals);
    this.residualCanvas.tabIndex = 0;
    this.residualCanvas.setAttribute('aria-keyshortcuts', 'ArrowLeft ArrowRight');
    this.shareCanvas = picture('ShareImage', s.shareName, MARGIN, sharesTop, s.shares);
    this.largest = text('LargestText', MARGIN, sharesBottom + 2, s.shares.width, 32);
    this.orbitCanvas = picture('OrbitImage', s.orbitName, right, MARGIN, s.orbit);
    this.playButton = button('PlayButton', right, buttonTop);
    this.saveButton = button('SaveButton', right + s.orbit.width - BUTTON_WIDTH, buttonTop);
    this.saveButton.textContent = s.saveCaption;
    this.saveButton.setAttribute('aria-description', s.saveDescription);
    this.massCanvas = picture('MassImage', s.massName, right, massTop, s.mass);
    this.massText = text('MassText', right, massTop + s.mass.height + 2, s.mass.width, 48);
    section.append(this.largest, this.playButton, this.saveButton, this.massText);
    this.valleyCanvases = s.valleyNames.map((name, index) => {
      const canvas = picture(`ValleyImage${index + 1}`, name, MARGIN + index * valleyStep, valleyTop, s.valley);
      canvas.tabIndex = 0;
      canvas.setAttribute('aria-keyshortcuts', 'Enter');
      return canvas;
    });
    const width = Math.max(MARGIN + s.valleyNames.length * valleyStep, right + s.orbit.width + MARGIN);
    this.valleyText = text('ValleyText', MARGIN, valleyTop + s.valley.height + GAP, width - 2 * MARGIN, 48);
    section.append(this.valleyText);
    this.width = width;
    this.height = valleyTop + s.valley.height + 56;
    section.style.width = `${this.width}px`;
    section.style.height = `${this.height}px`;

    this.rasters = [
      [new RasterCanvas(this.residualCanvas, s.residuals.width, s.residuals.height), 'residuals', 0],
      [new RasterCanvas(this.shareCanvas, s.shares.width, s.shares.height), 'shares', 0],
      [new RasterCanvas(this.orbitCanvas, s.orbit.width, s.orbit.height), 'orbit', 0],
      [new RasterCanvas(this.massCanvas, s.mass.width, s.mass.height), 'mass', 0],
      ...this.valleyCanvases.map((canvas, index) => [new RasterCanvas(canvas, s.valley.width, s.valley.height), 'valley', index]),
    ];
    this.connect();
  }

  connect() {
    const residuals = this.residualCanvas;
    const drag = (event) => this.moveCursor(this.column(event, residuals, this.sizes.residuals.width));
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
      this.moveCursor(this.core.cursorColumn() + step);
    });
    this.valleyCanvases.forEach((canvas, index) => {
      canvas.addEventListener('click', (event) => {
        this.moveScrollBar(this.core.valleyClick(index, this.column(event, canvas, this.sizes.valley.width)));
      });
      canvas.addEventListener('keydown', (event) => {
        if (event.key !== 'Enter') return;
        event.preventDefault();
        this.moveScrollBar(this.core.valleyFloor(index));
      });
    });
    this.playButton.addEventListener('click', () => this.page.run(() => this.core.playButtonClick()));
    this.saveButton.addEventListener('click', () => this.save());
  }

  // The raster column under the pointer, whatever the canvas' scale.
  column(event, canvas, rasterWidth) {
    const box = canvas.getBoundingClientRect();
    return Math.floor(((event.clientX - box.left) / box.width) * rasterWidth);
  }

  moveCursor(column) {
    this.page.run(() => {
      this.core.setCursorColumn(column);
      this.core.setTimeCursor(this.core.cursorColumn());
    });
  }

  moveScrollBar(move) {
    if (move !== null) this.page.moveScrollBar(move.bar, move.position);
  }

  save() {
    this.page.run(() => {});
    const stem = this.core.fileStem();
    download(new Blob([this.core.csv()], { type: 'text/csv' }), `${stem}.csv`);
    download(new Blob([this.page.diagramPng()], { type: 'image/png' }), `${stem}.png`);
  }

  // --- Following the main view ----------------------------------------------------------------

  // Called before the page shows the state: the view follows the form core, and the diagram
  // shows the cursor, as after every handler on the desktop.
  follow(state) {
    const open = state.analysisVisible && !state.ended;
    this.setOpen(open);
    if (!open) return;
    if (this.core.follow()) {
      clearTimeout(this.sliceTimer);
      clearTimeout(this.quietTimer);
      // Restarted by every change: the valleys wait until the thumbs rest.
      if (this.core.valleysPending()) this.quietTimer = setTimeout(() => this.slice(), this.sizes.quietMilliseconds);
    }
    this.core.setTimeCursor(this.core.cursorColumn());
  }

  setOpen(open) {
    if (this.open === open) return;
    this.open = open;
    this.section.hidden = !open;
    if (!open) {
      clearTimeout(this.quietTimer);
      clearTimeout(this.sliceTimer);
    }
    this.page.resize();
  }

  // One slice of valley points, then the events get their turn.
  slice() {
    const start = performance.now();
    let more = true;
    while (more && performance.now() - start < this.sizes.sliceMilliseconds) more = this.core.stepValleys(1);
    if (more) this.sliceTimer = setTimeout(() => this.slice(), 0);
    this.show();
  }

  show() {
    if (!this.open) {
      this.animate(false);
      return;
    }
    const revision = this.core.analysisRevision();
    if (revision === this.shownRevision) return;
    this.shownRevision = revision;
    for (const [raster, picture, index] of this.rasters) {
      raster.show((target) => this.core.copyAnalysisPixels(picture, index, target));
    }
    const texts = this.core.analysisTexts();
    this.largest.textContent = texts.largestShares;
    this.valleyText.textContent = texts.valleySentence;
    this.massText.textContent = texts.massSentence;
    this.playButton.textContent = texts.playCaption;
    this.residualCanvas.setAttribute('aria-description', texts.residualDescription);
    this.shareCanvas.setAttribute('aria-description', texts.shareDescription);
    this.orbitCanvas.setAttribute('aria-description', texts.orbitDescription);
    this.massCanvas.setAttribute('aria-description', texts.massDescription);
    this.valleyCanvases.forEach((canvas, index) => canvas.setAttribute('aria-description', texts.valleyDescriptions[index]));
    this.texts = texts;
    this.animate(texts.playing);
  }

  // The cursor's sweep runs while the core plays and the view is open.
  animate(playing) {
    if (playing === (this.playTimer !== 0)) return;
    clearInterval(this.playTimer);
    this.playTimer = playing ? setInterval(() => this.page.run(() => {
      this.core.tick();
      this.core.setTimeCursor(this.core.cursorColumn());
    }), this.sizes.tickMilliseconds) : 0;
  }

  // Only while open: opening fits the pictures again.
  fit(scale) {
    if (!this.open) return;
    for (const [raster] of this.rasters) raster.fit(scale);
  }
}
