// Test hooks (window.rvfit): everything a browser test needs, without reaching into the page's
// internals. The page never reads them; the tests read nothing else of it.
import { answerCapture } from './requests.js';

export function installTestHooks(started) {
  let page = null;
  started.then((built) => { page = built; }, () => {});
  // What the page shows: pending scroll-bar positions reach the core and are shown first.
  const shown = (read) => { page.run(() => {}); return read(); };
  // The PNG bytes a click on `control` copies, made as the click makes them (the page paints what
  // the core asks for) but left off the clipboard.
  const copiedPng = (control) => {
    page.run(() => {});
    page.core.click(control);
    const requests = page.core.takeViewRequests();
    for (const request of requests) if (request.kind === 'capturePicture') answerCapture(request, page.analysis);
    return [...requests, ...page.core.takeViewRequests()].find((request) => request.kind === 'copyPicture').bytes;
  };
  window.rvfit = {
    ready: started.then(() => undefined),
    layout: () => started.then((built) => built.layout),
    state: () => shown(() => page.core.state()),
    table: () => page.core.table(),
    diagramPixels: () => page.core.diagramPixels(),
    cardPixels: () => page.core.cardPixels(),
    // The PNG bytes "Diagramm" copies.
    exportPng: () => copiedPng('Button3'),
    // RGBA of the program's area (1024 x 704) as "Oberfäche" paints it, and its PNG bytes.
    areaPixels: () => page.areaPixels(),
    screenPng: () => copiedPng('Button4'),
    // "Auswertung": its state and texts, and the RGBA of a picture by its part's name as the
    // core holds it.
    analysis: () => shown(() => page.core.analysisTexts(false)),
    analysisPixels: (name) => page.core.analysisPixels(name),
    // Resolves once the coalesced scroll-bar positions have reached the core and been shown.
    settled: () => new Promise((resolve) => requestAnimationFrame(() => { page.run(() => {}); resolve(); })),
  };
}
