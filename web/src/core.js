// The page's only door to the behaviour core (rvfit_core.wasm): plain values in, plain values
// out. Byte views into wasm memory die when the memory grows, so every one is copied at once.
import createRvfitCore from '../rvfit_core.mjs';

export async function loadCore() {
  const module = await createRvfitCore();
  const core = new module.FormCore();
  const layout = module.layout();

  return {
    layout,
    scrollBarChange: (bar, position) => core.scrollBarChange(bar, position),
    click: (name) => core.click(name),
    checkPlanet: (planet) => core.checkPlanet(planet),
    state: () => core.state(),
    table: () => core.table(),
    // RGBA bytes of the diagram as on view (diagramWidth x diagramHeight) and of the card.
    diagramPixels: () => new Uint8ClampedArray(core.diagramRgba()),
    cardPixels: () => new Uint8ClampedArray(core.cardRgba()),
    // "Diagramm": the export's PNG bytes.
    exportPng: () => core.button3Click(),
    // "Oberfäche": `rgba` (width x height, the program's area) through the core, as PNG bytes.
    screenPng(rgba, width, height) {
      core.screenBuffer(width, height).set(rgba);
      return core.button4Click(width, height);
    },
  };
}
