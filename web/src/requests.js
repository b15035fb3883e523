// What the core asks of the page (its view requests): one function per kind, each told all it
// needs by the request, so that none knows which button asked. `view` is the analysis view: the
// core, the page's run, its parts by name and its file chooser.
import { paintArea } from './area_picture.js';
import { copyPng, download } from './exports.js';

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

// The part as on view; a page reads no screen, so for the whole screen it paints the part too,
// at the screen's top-left corner. The core then asks for the picture's copy.
export function answerCapture(request, view) {
  const picture = paintArea(view.page.layout, view.page.controls, request.part);
  view.core.pictureCaptured(request.id, picture.data, picture.width, picture.height, 0, 0);
}

function capturePicture(request, view) {
  view.page.run(() => answerCapture(request, view));
}

function copyPicture(request, view) {
  return copyPng(request, (text) => view.page.say(text));
}

const SERVE = { saveFiles, copyText, pickFiles, capturePicture, copyPicture };

export function serveRequests(requests, view) {
  for (const request of requests) SERVE[request.kind](request, view);
}
