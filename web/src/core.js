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
    // The program core's time: `now` in milliseconds (performance.now); returns { at, atFrame }:
    // when it wants to run again on that clock (Infinity: never), and whether at the next frame.
    step: (now) => core.step(now),
    // "Auswertung": its inputs by part name (what each does, the core's layout says), its state
    // and texts, its pictures as RGBA by part name, and the files "Speichern" writes.
    analysisKey: (part, key) => core.analysisKey(part, key),
    analysisPointer: (part, x, dragged) => core.analysisPointer(part, x, dragged),
    // True when the click asks the page to save analysisFiles().
    analysisClick: (part) => core.analysisClick(part),
    analysisFiles: () => core.analysisFiles(),
    analysisTexts: (shownOnly = false) => core.analysisTexts(shownOnly),
    // Where "Auswertung" goes in a window of width x height: { beside, left, top, width, height }.
    analysisPlacement: (width, height) => core.analysisPlacement(width, height),
    analysisPixels: (name) => ownedPixels(core.analysisRgba(name)),
    copyAnalysisPixels: (name, target) => target.set(clamped(core.analysisRgba(name))),
    // "Oberfäche": `rgba` (width x height, the program's area) through the core, as PNG bytes.
    screenPng(rgba, width, height) {
      core.pixelBuffer(width, height).set(rgba);
      return core.button4Click();
    },
  };
}
