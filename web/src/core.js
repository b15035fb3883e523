// The page's only door to the behaviour core (rvfit_core.wasm): plain values in, plain values
// out. Byte views into wasm memory die when the memory grows, so every one is copied at once.
import createRvfitCore from '../rvfit_core.mjs';

// The same bytes as the canvas' pixel type, without a copy: valid until the next call.
function clamped(view) {
  return new Uint8ClampedArray(view.buffer, view.byteOffset, view.byteLength);
}

// A copy that the caller owns.
function ownedPixels(view) {
  return clamped(view).slice();
}

// `options` go to the core's module factory (how its wasm is loaded).
export async function loadCore(options = {}) {
  const module = await createRvfitCore(options);
  const core = new module.FormCore();
  const layout = JSON.parse(module.layoutJson());
  // The words of the introduction and the star cards, beside their pictures.
  layout.pictureTexts = JSON.parse(module.pictureTextsJson());

  return {
    layout,
    scrollBarChange: (bar, position) => core.scrollBarChange(bar, position),
    click: (name) => core.click(name),
    checkPlanet: (planet) => core.checkPlanet(planet),
    state: () => core.state(),
    table: () => core.table(),
    // RGBA bytes of the diagram as on view (diagramWidth x diagramHeight) and of the card.
    diagramPixels: () => ownedPixels(core.diagramRgba()),
    cardPixels: () => ownedPixels(core.cardRgba()),
    // The same, copied straight into `target` (an ImageData's data): no allocation per frame.
    copyDiagramPixels: (target) => target.set(clamped(core.diagramRgba())),
    copyCardPixels: (target) => target.set(clamped(core.cardRgba())),
    // "Diagramm": the export's PNG bytes; `panelRgba` (diagram size) while the data panel is open.
    exportPng(panelRgba = null) {
      if (panelRgba !== null) core.pixelBuffer(layout.diagramWidth, layout.diagramHeight).set(panelRgba);
      return core.button3Click(panelRgba !== null);
    },
    // The program core's time: `now` in milliseconds (performance.now); returns the delay
    // until it wants to run again, or -1 for never.
    step: (now) => core.step(now),
    // "Auswertung": its events, its pictures as RGBA by part name ('ResidualImage',
    // 'ValleyImage1', ...) and its texts, the CSV bytes.
    moveCursor: (column) => core.moveCursor(column),
    cursorColumn: () => core.cursorColumn(),
    playButtonClick: () => core.playButtonClick(),
    analysisRevision: () => core.revision(),
    fileStem: () => core.fileStem(),
    valleyClick: (index, x) => core.valleyClick(index, x),
    valleyEnter: (index) => core.valleyEnter(index),
    analysisTexts: (shownOnly = false) => core.analysisTexts(shownOnly),
    showAnalysisPage: (page) => core.showAnalysisPage(page),
    analysisPage: () => core.analysisPage(),
    // Where "Auswertung" goes in a window of width x height: { beside, left, top, width, height }.
    analysisPlacement: (width, height) => core.analysisPlacement(width, height),
    analysisPixels: (name) => ownedPixels(core.analysisRgba(name)),
    copyAnalysisPixels: (name, target) => target.set(clamped(core.analysisRgba(name))),
    csv: () => core.csv(),
    // "Oberfäche": `rgba` (width x height, the program's area) through the core, as PNG bytes.
    screenPng(rgba, width, height) {
      core.pixelBuffer(width, height).set(rgba);
      return core.button4Click();
    },
  };
}
