// Registers the service worker that keeps the page usable offline. The path is relative, so the
// site works in any folder of a school's server; start-up never waits for it (a browser that
// blocks workers would never settle the promise).
// The worker copies the site's files from the browser's cache where the page has loaded them: a
// page that names the mark of its first usable frame in data-after registers it only then, so
// the copy neither competes with the page's start nor fetches its files a second time.
// It says once, in German, when the copy is ready, and where a plain http connection allows none.
const afterMark = document.currentScript?.dataset.after;
const shell = window.rvfitShell;

const readyNote = 'rvfit ist jetzt auf diesem Gerät gespeichert und startet auch ohne Netz.';
const httpNote = 'Hinweis: Diese Seite kommt über http ohne „s“. So kann der Browser rvfit nicht für die Nutzung '
  + 'ohne Netz speichern und keine Bilder in die Zwischenablage legen (sie werden stattdessen heruntergeladen). '
  + 'Abhilfe: die Seite über https öffnen oder rvfit.html herunterladen und doppelklicken.';
const HTTP_NOTE_SAID = 'rvfit-http-note';

function register() {
  // Only a page that was not yet served by the copy has news to tell once the worker is ready.
  const copied = navigator.serviceWorker.controller !== null;
  navigator.serviceWorker.register('./sw.js')
    .then(() => navigator.serviceWorker.ready)
    .then(() => { if (!copied) shell?.note('offline', readyNote, 12); })
    .catch((error) => console.warn('rvfit: offline copy unavailable:', error));
}

function whenMarked(name, then) {
  if (!PerformanceObserver.supportedEntryTypes?.includes('mark')) {
    then();
    return;
  }
  new PerformanceObserver((marks, observer) => {
    if (marks.getEntriesByName(name).length === 0) return;
    observer.disconnect();
    then();
  }).observe({ type: 'mark', buffered: true });
}

// Once per browser: a class set would otherwise read it at every start.
function sayHttpOnce() {
  try {
    if (window.localStorage.getItem(HTTP_NOTE_SAID) !== null) return;
    window.localStorage.setItem(HTTP_NOTE_SAID, '1');
  } catch {
    // no storage: said at every visit
  }
  shell?.note('http', httpNote);
}

if (!window.isSecureContext && window.location.protocol === 'http:') {
  sayHttpOnce();
} else if ('serviceWorker' in navigator && window.isSecureContext) {
  window.addEventListener('load', () => (afterMark ? whenMarked(afterMark, register) : register()));
}
