// "Auswertung": the analysis view beside the program's area or over its diagram (the core's
// placement decides), built from the core's analysis layout: a row of tabs and the page the core
// shows under them. It shows the core's rasters and texts of that page only and forwards clicks
// and keys to the core; when the valleys run and where the cursor stands, the core decides (the
// page's one timer calls its step).
import { RasterCanvas } from './controls.js';
import { droppedFiles } from './dropped_files.js';

// One row per kind of part: its element and what it takes on beside the common attributes; a
// kind missing here stops the page at its start, so every kind the core lays out is made.
const KINDS = {
  Picture: {
    tag: 'canvas',
    dress(element, part) {
      element.setAttribute('role', 'img');
      element.setAttribute('aria-label', part.accessibleName);
    },
  },
  Text: { tag: 'p', dress() {} },
  Button: { tag: 'button', dress(element, part) { element.type = 'button'; element.textContent = part.caption; } },
  Tab: {
    tag: 'button',
    dress(element, part) {
      element.type = 'button';
      element.textContent = part.caption;
      element.setAttribute('role', 'tab');
      element.setAttribute('aria-controls', 'Auswertung');
    },
  },
  // No autofill, spelling marks or corrections: a pupil's name typed here stays in the core alone.
  Field: {
    tag: 'input',
    dress(element, part) {
      element.type = 'text';
      element.setAttribute('aria-label', part.accessibleName);
      element.autocomplete = 'off';
      element.spellcheck = false;
      element.setAttribute('autocapitalize', 'off');
      element.setAttribute('autocorrect', 'off');
      if (part.maxCharacters > 0) element.maxLength = part.maxCharacters;
    },
  },
  // Focusable, so that its rows scroll by keyboard too.
  List: {
    tag: 'ul',
    dress(element, part) {
      element.setAttribute('aria-label', part.accessibleName);
      element.tabIndex = 0;
    },
  },
};

// The text each list shows: its rows are made again only when it changes, so that a list being
// read or scrolled stays as it is while the rest of the view follows the core.
const listTexts = new WeakMap();

// Where a part shows its text: a field's value, a list's rows (one a line), else its content.
function showText(element, kind, text) {
  if (kind === 'Field') {
    if (element.value !== text) element.value = text; // the pupil's caret stays where it is
  }
  else if (kind === 'List') {
    if (listTexts.get(element) === text) return;
    listTexts.set(element, text);
    element.replaceChildren(...text.split('\n').filter((line) => line !== '').map((line) => {
      const row = document.createElement('li');
      row.textContent = line;
      return row;
    }));
  } else element.textContent = text;
}

export function checkKinds(kinds) {
  const missing = kinds.filter((kind) => !(kind in KINDS));
  if (missing.length > 0) throw new Error(`Auswertung: no way to show parts of kind ${missing.join(', ')}`);
}

function makePart(part) {
  const kind = KINDS[part.kind];
  const element = document.createElement(kind.tag);
  element.id = part.name;
  element.classList.add('part');
  Object.assign(element.style, {
    left: `${part.left}px`, top: `${part.top}px`, width: `${part.width}px`, height: `${part.height}px`,
    fontSize: `${part.fontSize}px`, fontWeight: part.bold ? 'bold' : 'normal',
  });
  kind.dress(element, part);
  if (part.description) element.setAttribute('aria-description', part.description);
  if (part.status) element.setAttribute('role', 'status');
  if (part.keys) {
    element.tabIndex = 0;
    if (part.kind === 'Picture') element.setAttribute('aria-keyshortcuts', part.keys);
  }
  return element;
}

// A picked or dropped file's bytes, at most a byte more than the limit, so that a file grown
// since it was picked is still named as too large; null where the browser could not read it.
async function fileBytes(file, limit) {
  try {
    return new Uint8Array(await file.slice(0, limit + 1).arrayBuffer());
  } catch {
    return null;
  }
}

const hasFiles = (event) => event.dataTransfer !== null && Array.from(event.dataTransfer.types).includes('Files');

export class AnalysisView {
  // `page` gives run(handler): the handler, then the page shows the state.
  constructor(core, page) {
    this.core = core;
    this.page = page;
    this.layout = core.layout.analysis;
    checkKinds(this.layout.kinds);
    this.section = document.getElementById('Auswertung');
    this.button = document.getElementById(this.layout.button);
    this.button.setAttribute('aria-pressed', 'false');
    this.shownRevision = -1;
    this.shownPage = -1;
    this.texts = null;
    this.open = false;
    this.opening = Promise.resolve();
    this.build();
    this.acceptFiles();
  }

  // Files picked where the core asks (pickFiles); files dropped anywhere on the page open as the
  // core's layout says a drop opens, with its limit of a file's size (and the browser never leaves
  // the page to show them).
  acceptFiles() {
    this.chooser = document.createElement('input');
    Object.assign(this.chooser, { type: 'file', multiple: true, hidden: true });
    this.pick = { id: 0, sizeLimit: this.core.layout.openedFileLimit };
    this.chooser.addEventListener('change', () => {
      const files = [...this.chooser.files];
      this.chooser.value = ''; // the same file picked again opens again
      this.openFiles(files, this.pick);
    });
    document.body.append(this.chooser);
    window.addEventListener('dragover', (event) => {
      if (!hasFiles(event)) return;
      event.preventDefault();
      event.dataTransfer.dropEffect = 'copy';
    });
    window.addEventListener('drop', (event) => {
      if (!hasFiles(event)) return;
      event.preventDefault();
      const layout = this.core.layout;
      const dropped = droppedFiles(event.dataTransfer, layout.openedFilePatterns ?? []);
      const drop = { id: 0, sizeLimit: layout.openedFileLimit };
      this.opening = this.opening.catch(() => {}).then(async () => this.readFiles(await dropped, drop));
    });
  }

  // The browser's file chooser for the pick request `request` (its accepted types, its limit).
  pickFiles(request) {
    this.chooser.accept = request.accept;
    this.pick = request;
    this.chooser.click();
  }

  // One file at a time, each handed to the core as soon as it is read, so that only one file's
  // bytes are ever in memory; a file over the request's limit (a film picked by mistake) is named
  // by its size and never read. Files picked while others are read wait for them.
  openFiles(files, request) {
    if (files.length === 0) return;
    this.opening = this.opening.catch(() => {}).then(() => this.readFiles(files, request));
  }

  // `files`: File objects, or { name, folder: true } for a dropped folder without matching files
  // and { name, unreadable: true } for a file the browser would not hand over.
  async readFiles(files, request) {
    if (files.length === 0) return;
    const limit = request.sizeLimit;
    for (const file of files) {
      const readable = !file.folder && !file.unreadable && file.size <= limit;
      const bytes = readable ? await fileBytes(file, limit) : null;
      this.core.addOpenedFile({
        request: request.id, name: file.name, size: file.size ?? 0, bytes, folder: file.folder === true,
      });
    }
    this.page.run(() => this.core.openAddedFiles());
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
    this.withText = layout.parts.filter((part) => part.textKey);
    for (const part of layout.parts) this.connect(part);
  }

  // Every input goes to the core by the part's name; what it does, the core's layout says.
  connect(part) {
    const element = this.parts.get(part.name);
    const run = (event) => this.page.run(event);
    if (part.pointer) {
      const point = (event, dragged) =>
        run(() => this.core.analysisPointer(part.name, this.column(event, element), dragged));
      element.addEventListener('pointerdown', (event) => {
        element.setPointerCapture(event.pointerId);
        element.focus();
        point(event, false);
      });
      if (part.drags) {
        element.addEventListener('pointermove', (event) => {
          if (element.hasPointerCapture(event.pointerId)) point(event, true);
        });
      }
    }
    if (part.keys) {
      const keys = part.keys.split(' ');
      element.addEventListener('keydown', (event) => {
        if (!keys.includes(event.key)) return;
        event.preventDefault();
        run(() => this.core.analysisKey(part.name, event.key));
      });
    }
    if (part.kind === 'Field') {
      element.addEventListener('input', () => this.core.analysisFieldText(part.name, element.value));
    }
    if (part.clicks) element.addEventListener('click', () => run(() => this.core.analysisClick(part.name)));
  }

  // The raster column under the pointer, whatever the canvas' scale.
  column(event, canvas) {
    const box = canvas.getBoundingClientRect();
    return Math.floor(((event.clientX - box.left) / box.width) * canvas.rasterSource.width);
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

  // The parts of the shown page are visible, the others hidden; the tabs say which is chosen (on a
  // page without a tab, its parent's).
  showPage(page, tab) {
    if (page === this.shownPage) return false;
    this.shownPage = page;
    const focused = this.section.contains(document.activeElement) ? document.activeElement : null;
    for (const part of this.layout.parts) {
      const element = this.parts.get(part.name);
      if (part.kind === 'Tab') element.setAttribute('aria-selected', String(part.page === tab));
      else element.hidden = part.page !== page;
    }
    if (focused?.hidden) this.focusPage(page);
    // The whole view is painted anew: at some fractional scales chromium left a row of the hidden
    // page's text standing on the new one.
    this.section.classList.toggle('repaint');
    return true;
  }

  // A page change hid the part with the focus (a page opened from a button, or left by its back
  // button): the focus goes to the new page's first part that takes it, never to the body.
  focusPage(page) {
    const onPage = this.layout.parts.filter((part) => part.page === page && part.kind !== 'Tab')
      .map((part) => this.parts.get(part.name));
    const tab = this.tabs.find((part) => part.page === page) ?? this.tabs[0];
    const target = onPage.find((element) => !element.hidden && element.tabIndex >= 0 && !element.disabled)
      ?? this.parts.get(tab.name);
    target.focus();
  }

  show(state) {
    this.setOpen(Boolean(state.analysisOpen));
    if (!this.open) return;
    const pageChanged = this.showPage(state.analysisPage, state.analysisTab);
    if (state.analysisRevision === this.shownRevision && !pageChanged) return;
    this.shownRevision = state.analysisRevision;
    // Only the shown page's pictures are drawn and copied: the others wait until their tab.
    for (const [part, raster] of this.pictures) {
      if (part.page === this.shownPage) raster.show((target) => this.core.copyAnalysisPixels(part.name, target));
    }
    const texts = this.core.analysisTexts(true);
    for (const part of this.withText) {
      if (part.textKey in texts) showText(this.parts.get(part.name), part.kind, texts[part.textKey]);
    }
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
