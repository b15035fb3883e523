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

function analysisRgba(core, picture, index) {
  switch (picture) {
    case 'residuals': return core.residualRgba();
    case 'shares': return core.shareRgba();
    case 'orbit': return core.orbitRgba();
    case 'mass': return core.massRgba();
    case 'valley': return core.valleyRgba(index);
    default: throw new Error(`no analysis picture ${picture}`);
  }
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
    // "Auswertung": follows the form core after every handler (true when its pictures or texts
    // changed), its pictures as RGBA ('residuals', 'shares', 'orbit', 'mass', 'valley' with an
    // index 0..4) and texts, the valleys' slices, the time cursor, the CSV bytes.
    follow: () => core.follow(),
    setTimeCursor: (column) => core.setTimeCursor(column),
    setCursorColumn: (column) => core.setCursorColumn(column),
    cursorColumn: () => core.cursorColumn(),
    playButtonClick: () => core.playButtonClick(),
    tick: () => core.tick(),
    stepValleys: (points) => core.stepValleys(points),
    valleysPending: () => core.valleysPending(),
    analysisRevision: () => core.revision(),
    fileStem: () => core.fileStem(),
    valleyClick: (index, x) => core.valleyClick(index, x),
    valleyFloor: (index) => core.valleyFloor(index),
    analysisTexts: () => core.analysisTexts(),
    analysisPixels: (picture, index = 0) => ownedPixels(analysisRgba(core, picture, index)),
    copyAnalysisPixels: (picture, index, target) => target.set(clamped(analysisRgba(core, picture, index))),
    csv: () => core.csv(),
    // "Oberfäche": `rgba` (width x height, the program's area) through the core, as PNG bytes.
    screenPng(rgba, width, height) {
      core.pixelBuffer(width, height).set(rgba);
      return core.button4Click();
    },
  };
}
