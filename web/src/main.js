// The page: builds the controls from the core's layout table, forwards every event to the
// core's handler of the same name and then shows the core's state, as the desktop window does.
// It decides nothing itself: texts, numbers and pictures all come from the core.
import { loadCore } from './core.js';
import { buildControls, cssColour, RasterCanvas } from './controls.js';
import { AnalysisView } from './analysis.js';
import { serveRequests } from './requests.js';
import { paintArea } from './area_picture.js';
import { coreOptions } from './loading.js';
import { FocusKeeper } from './focus.js';
import { PictureTexts } from './picture_text.js';
import { watchScreenSize } from './screen_size.js';
import { installTestHooks } from './test_hooks.js';

const stage = document.getElementById('stage');
const form = document.getElementById('Form1');

const analysisSection = document.getElementById('Auswertung');

function place(element, left, top, scale) {
  element.style.transform = `translate(${left}px, ${top}px) scale(${scale})`;
}

// The program's area letterboxed into the window; with the analysis open, the core's placement
// puts it beside the area where both fit at full size, else over the diagram's place, scaled
// with the area, so that the scroll bars and their readouts stay in sight.
function fitStage(core, layout, analysisOpen) {
  const width = window.innerWidth;
  const height = window.innerHeight;
  const placement = analysisOpen ? core.analysisPlacement(width, height)
    : { width: layout.width, height: layout.height };
  const scale = Math.min(width / placement.width, height / placement.height);
  const left = (width - placement.width * scale) / 2;
  const top = (height - placement.height * scale) / 2;
  place(stage, left, top, scale);
  if (analysisOpen) place(analysisSection, left + placement.left * scale, top + placement.top * scale, scale);
  return scale;
}

class Page {
  constructor(core) {
    this.core = core;
    this.layout = core.layout;
    this.controls = buildControls(this.layout, form);
    this.pictureTexts = new PictureTexts(this.layout, this.controls);
    this.radios = this.layout.planetRadioButtons.map((name) => this.controls.get(name));
    // The arrows walk the radio buttons in reading order: row by row, left to right.
    this.radioKeyOrder = this.layout.controls.filter((entry) => entry.kind === 'RadioButton')
      .sort((a, b) => a.top - b.top || a.left - b.left).map((entry) => entry.name);
    this.diagram = new RasterCanvas(this.controls.get('Image1'), this.layout.diagramWidth, this.layout.diagramHeight);
    const card = this.controls.get('PaintBox2');
    this.card = new RasterCanvas(card, card.width = Number.parseInt(card.style.width, 10),
      card.height = Number.parseInt(card.style.height, 10));
    this.shown = {};
    this.pending = new Map();
    this.frame = 0;
    this.analysis = new AnalysisView(core, this);
    this.focus = new FocusKeeper(form, this.controls, this.layout.tabOrder);
    this.connect();
    this.resize();
    core.publishAddress();
    core.setPageAddress(window.location.href);
    this.openAddress(window.location.hash);
    this.stepAndRender();
  }

  // An address with a fit's fragment shows that fit, past the introduction; a bad one says what
  // is wrong and the program goes on as it was. The constructor's first render shows it.
  openAddress(fragment) {
    const opened = this.core.openAddress(fragment);
    if (!opened.ok) this.say(opened.message);
  }

  // The address follows the fit once the core says it has settled: replaced, never pushed, so
  // that Back still leaves the page.
  publishFragment() {
    const fragment = this.core.addressToPublish();
    if (fragment === '') return;
    try {
      window.history.replaceState(window.history.state, '', `#${fragment}`);
    } catch {
      // A page the browser lets keep no address of its own (a sandboxed frame) keeps the fit
      // as it is on screen.
    }
  }

  // --- Events -------------------------------------------------------------------------------

  connect() {
    this.layout.scrollBars.forEach(({ name }, index) => {
      const bar = index + 1;
      this.controls.get(name).scrollBar.onChange = (position, dragged) => (dragged
        ? this.queuePosition(bar, position) : this.moveScrollBar(bar, position));
    });
    this.radios.forEach((radio) => {
      radio.addEventListener('click', () => this.checkRadio(radio));
      radio.addEventListener('keydown', (event) => this.radioKey(event, radio));
    });
    for (const entry of this.layout.controls) {
      if (entry.kind !== 'Button' && entry.kind !== 'WrapButton') continue;
      this.controls.get(entry.name).addEventListener('click', () => this.run(() => this.core.click(entry.name)));
    }
    window.addEventListener('resize', () => this.resize());
    // A link pasted into the address bar of the open page (the page's own replaceState fires none).
    window.addEventListener('hashchange', (event) => this.run(() => {
      this.core.setPageAddress(event.newURL);
      this.openAddress(new URL(event.newURL).hash);
    }));
    document.getElementById('restart').addEventListener('click', () => window.location.reload());
  }

  run(handler) {
    this.flush();
    handler();
    this.stepAndRender();
  }

  // A key, an arrow or the track moves a scroll bar at once.
  moveScrollBar(bar, position) {
    this.run(() => this.core.scrollBarChange(bar, position));
  }

  // While a thumb is dragged, the core hears the latest position once per animation frame, so
  // that the many pointer moves of one frame never queue up recomputes.
  queuePosition(bar, position) {
    this.pending.delete(bar);
    this.pending.set(bar, position);
    this.stepAtNextFrame();
  }

  // One step at the display's next frame: a dragged thumb's latest position, the playing cursor.
  stepAtNextFrame() {
    if (this.frame === 0) this.frame = requestAnimationFrame(() => this.run(() => {}));
  }

  flush() {
    if (this.frame !== 0) cancelAnimationFrame(this.frame);
    this.frame = 0;
    const positions = [...this.pending];
    this.pending.clear();
    for (const [bar, position] of positions) this.core.scrollBarChange(bar, position);
  }

  checkRadio(radio) {
    if (radio.getAttribute('aria-checked') === 'true') return;
    this.run(() => this.core.click(radio.id));
  }

  // The arrows move through the group and check as they go; Space and Enter check.
  radioKey(event, radio) {
    const steps = { ArrowDown: 1, ArrowRight: 1, ArrowUp: -1, ArrowLeft: -1 };
    if (event.key === ' ' || event.key === 'Enter') {
      this.checkRadio(radio);
    } else if (event.key in steps) {
      const count = this.radioKeyOrder.length;
      const at = this.radioKeyOrder.indexOf(radio.id);
      const next = this.controls.get(this.radioKeyOrder[(at + steps[event.key] + count) % count]);
      this.checkRadio(next);
      next.focus();
    } else {
      return;
    }
    event.preventDefault();
  }

  // RGBA of the program's area as a capture of the whole screen paints it (for the tests).
  areaPixels() {
    return paintArea(this.layout, this.controls, 'Form1').data;
  }

  say(text) {
    const status = document.getElementById('status');
    status.textContent = text;
    status.hidden = false;
    clearTimeout(this.statusTimer);
    this.statusTimer = setTimeout(() => { status.hidden = true; }, 6000);
  }

  resize() {
    this.scale = fitStage(this.core, this.layout, this.analysis?.open === true);
    this.diagram.fit(this.scale);
    this.card.fit(this.scale);
    this.analysis?.fit(this.scale);
  }

  // --- Showing the state ----------------------------------------------------------------------

  changed(key, value) {
    if (this.shown[key] === value) return false;
    this.shown[key] = value;
    return true;
  }

  setVisible(name, visible) {
    if (this.changed(`visible:${name}`, visible)) this.controls.get(name).hidden = !visible;
  }

  // The core's time runs first: what it moved (the playing cursor, a slice of the valleys) is
  // shown at once, what it asks of the page is served, and the one timer waits for its next wish.
  stepAndRender() {
    const wish = this.core.step(performance.now());
    serveRequests(this.core.takeViewRequests(), this.analysis);
    this.publishFragment();
    this.focus.before();
    const state = this.core.state();
    this.showFlags(state);
    this.showScreens(state);
    this.showPositions(state);
    this.showReadouts(state);
    this.showPictures(state);
    this.showTable(state);
    this.moveFocus(state);
    if (this.changed('ended', state.ended)) this.showEnded(state.ended);
    this.analysis.show(state);
    this.focus.after();
    clearTimeout(this.stepTimer);
    // The playing cursor's wish waits for the display's next frame, so that it moves with the
    // display; any other wish is a time on the clock the core was given.
    if (wish.atFrame) this.stepAtNextFrame();
    else if (wish.at !== Infinity) {
      this.stepTimer = setTimeout(() => this.run(() => {}), Math.max(0, wish.at - performance.now()));
    }
  }

  // The panels and buttons that the core shows, hides, enables or disables.
  showFlags(state) {
    for (const { key, control, as } of this.layout.controlFlags) {
      if (as === 'visible') this.setVisible(control, state[key]);
      else if (this.changed(key, state[key])) this.controls.get(control).disabled = !state[key];
    }
  }

  showScreens(state) {
    for (const { number, control } of this.layout.starCards) this.setVisible(control, state.starCardVisible[number]);
    this.pictureTexts.hideUnseen();
    // The page over the whole window (the core's focus page): what it covers takes no focus, and
    // its control takes the focus whenever it opens.
    const { page, control } = this.layout.focusPage;
    const shown = state[this.layout.controlFlags.find((flag) => flag.control === page && flag.as === 'visible').key];
    if (this.changed('focusPage', shown)) {
      for (const child of form.children) if (child.id !== page) child.inert = shown;
      if (shown) this.controls.get(control).focus();
    }
  }

  showPositions(state) {
    this.layout.scrollBars.forEach(({ name }, index) => {
      const control = this.controls.get(name).scrollBar;
      if (!this.pending.has(index + 1)) control.setValue(state.positions[index]);
      control.setValueText(state.valueTexts[index]);
    });
    if (this.changed('checked', state.checked)) {
      this.radios.forEach((radio, planet) => {
        const checked = planet === state.checked;
        radio.setAttribute('aria-checked', String(checked));
        radio.tabIndex = checked ? this.layout.tabOrder.indexOf(radio.id) + 1 : -1;
      });
    }
  }

  showReadouts(state) {
    for (const [name, text] of Object.entries(state.edits)) {
      if (this.changed(name, text)) this.controls.get(name).value = text;
    }
    const caption = this.controls.get('Label4');
    const coverChanged = this.changed('label4CoversLabel13', state.label4CoversLabel13);
    if (this.changed('label4', state.label4) || coverChanged) {
      caption.textContent = state.label4;
      this.coverUnitLabel(caption, this.controls.get('Label13'), state.label4CoversLabel13);
    }
    if (this.changed('label4Colour', state.label4Colour)) caption.style.color = cssColour(state.label4Colour);
    if (this.changed('massName', state.massName)) {
      this.controls.get('ScrollBar4').scrollBar.setName(state.massName);
      this.controls.get('Edit4').setAttribute('aria-label', state.massName);
    }
    if (this.changed('label9', state.label9)) this.controls.get('Label9').textContent = state.label9;
  }

  // The core says when the caption lies over the unit label: then it reaches the label's end.
  coverUnitLabel(caption, unit, covers) {
    caption.style.width = 'auto';
    if (covers) caption.style.width = `${unit.offsetLeft + unit.offsetWidth - caption.offsetLeft}px`;
  }

  // Under the introduction nothing shows: the pictures wait until it is closed, so that the
  // page's first frame comes sooner.
  showPictures(state) {
    this.setVisible('PaintBox1', state.curveOnView);
    if (state.panel3Visible || !this.changed('pictureRevision', state.pictureRevision)) return;
    this.diagram.show((target) => this.core.copyDiagramPixels(target));
    this.card.show((target) => this.core.copyCardPixels(target));
  }

  // Filled when its panel is open: a hidden table can neither be seen nor scrolled.
  showTable(state) {
    if (!state.panel1Visible || !this.changed('tableRevision', state.tableRevision)) return;
    const table = this.core.table();
    const grid = this.controls.get('StringGrid1');
    const header = grid.querySelector('thead tr');
    header.replaceChildren(...table.rows[0].map((text) => cell('th', text)));
    const body = grid.querySelector('tbody');
    body.replaceChildren(...table.rows.slice(1).map((cells) => {
      const row = document.createElement('tr');
      row.append(cell('th', cells[0]), ...cells.slice(1).map((text) => cell('td', text)));
      return row;
    }));
    grid.scrollTop = (table.topRow - 1) * this.layout.gridRowHeight;
  }

  moveFocus(state) {
    if (!this.changed('focusRequests', state.focusRequests) || state.focusRequests === 0) return;
    this.controls.get(state.focusTarget)?.focus();
  }

  // A page cannot close its tab: it says that the program has ended and offers a new start.
  showEnded(ended) {
    const page = document.getElementById('ended');
    page.hidden = !ended;
    stage.inert = ended;
    if (ended) document.getElementById('restart').focus();
  }
}

function cell(tag, text) {
  const element = document.createElement(tag);
  element.textContent = text;
  return element;
}

const shell = window.rvfitShell;

async function start() {
  const core = await loadCore(coreOptions(shell));
  document.getElementById('ended-text').textContent = core.layout.messages.ended;
  document.getElementById('restart').textContent = core.layout.messages.restart;
  // Visible before the page is built: a hidden stage cannot take the focus the page gives
  // "zum Programm" at start.
  document.documentElement.classList.add('ready');
  const page = new Page(core);
  watchScreenSize(shell);
  // The first frame painted with the built page: where the start-up benchmark stops its clock,
  // and after which the offline copy may fetch its files.
  requestAnimationFrame(() => setTimeout(() => performance.mark('rvfit-usable')));
  return page;
}

const started = start();
installTestHooks(started);
started.catch((error) => shell.fail('start', error));
