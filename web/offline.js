// Registers the service worker that keeps the page usable offline. The path is relative, so the
// site works in any folder of a school's server; start-up never waits for it (a browser that
// blocks workers would never settle the promise).
if ('serviceWorker' in navigator && window.isSecureContext) {
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('./sw.js').catch((error) => console.warn('rvfit: offline copy unavailable:', error));
  });
}
