// Registers the service worker that keeps the page usable offline. The path is relative, so the
// site works in any folder of a school's server; start-up never waits for it (a browser that
// blocks workers would never settle the promise).
// The worker fetches every file of the site once more for its copy: a page that names the mark
// of its first usable frame in data-after registers it only then, so the copy does not compete
// with the page's own start.
const afterMark = document.currentScript?.dataset.after;

function register() {
  navigator.serviceWorker.register('./sw.js').catch((error) => console.warn('rvfit: offline copy unavailable:', error));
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

if ('serviceWorker' in navigator && window.isSecureContext) {
  window.addEventListener('load', () => (afterMark ? whenMarked(afterMark, register) : register()));
}
