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

// The methods the bindings declare (web/bindings.cpp), each handed to the page as it is.
function boundMethods(core, prototype) {
  const methods = {};
  for (const name of Object.getOwnPropertyNames(prototype)) {
    if (name !== 'constructor' && typeof prototype[name] === 'function') methods[name] = prototype[name].bind(core);
  }
  return methods;
}

// `options` go to the core's module factory (how its wasm is loaded).
export async function loadCore(options = {}) {
  const module = await createRvfitCore(options);
  const core = new module.ProgramCore();
  const layout = JSON.parse(core.layoutJson());
  // The words of the introduction and the star cards, beside their pictures.
  layout.pictureTexts = JSON.parse(module.pictureTextsJson());

  return {
    layout,
    ...boundMethods(core, module.ProgramCore.prototype),
    // Conveniences over the bound methods: pixels copied out of wasm memory, and a capture's
    // pixels passed in.
    // RGBA bytes of the diagram as on view (diagramWidth x diagramHeight) and of the card.
    diagramPixels: () => ownedPixels(core.diagramRgba()),
    cardPixels: () => ownedPixels(core.cardRgba()),
    // The same, copied straight into `target` (an ImageData's data): no allocation per frame.
    copyDiagramPixels: (target) => target.set(clamped(core.diagramRgba())),
    copyCardPixels: (target) => target.set(clamped(core.cardRgba())),
    // "Auswertung": a picture as RGBA by its part's name.
    analysisPixels: (name) => ownedPixels(core.analysisRgba(name)),
    copyAnalysisPixels: (name, target) => target.set(clamped(core.analysisRgba(name))),
    // The answer to the capture request `id`: `rgba` (width x height), its top-left corner at
    // (atX, atY), passed in through the core's buffer.
    pictureCaptured(id, rgba, width, height, atX, atY) {
      core.pixelBuffer(width, height).set(rgba);
      core.bufferCaptured(id, atX, atY);
    },
  };
}
