// What the core asks of the page (its view requests): one function per kind, each told all it
// needs by the request, so that none knows which button asked. `view` is the analysis view: the
// core, the page's run, its parts by name and its file chooser.
import { download } from './exports.js';

// A browser saves by downloading: the first file as the request's type, those beside it as they
// are; the core hears the first one's name.
function saveFiles(request, view) {
  request.files.forEach((file, index) =>
    download(new Blob([file.bytes], index === 0 ? { type: request.mimeType } : {}), file.name));
  view.core.filesSaved(request.id, request.files[0]?.name ?? '');
}

// Where the clipboard is refused or missing (file://, plain http), the text stands selected in the
// part the request names, to be copied by hand.
async function copyText(request, view) {
  try {
    await navigator.clipboard.writeText(request.text);
  } catch {
    view.page.run(() => view.core.copyRefused(request.id));
    const element = view.parts.get(request.selectPart);
    element.focus();
    element.select();
  }
}

function pickFiles(request, view) {
  view.pickFiles(request);
}

const SERVE = { saveFiles, copyText, pickFiles };

export function serveRequests(requests, view) {
  for (const request of requests) SERVE[request.kind](request, view);
}
