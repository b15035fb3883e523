// The page's offline copy: every file of the site is cached on the first visit and served from
// the cache afterwards, so a class keeps working when the school's network fails. The build
// writes the site's version (a hash of its files) and the file list below; a new version
// installs beside the old one, takes over at once and deletes the old cache, so the next load
// shows the new page.
const VERSION = '@RVFIT_SITE_VERSION@';
const FILES = [/* @RVFIT_SITE_FILES@ */];
const CACHE = `rvfit-${VERSION}`;

self.addEventListener('install', (event) => {
  // 'reload' fetches past the browser's HTTP cache, so the new version never caches old files.
  const requests = FILES.map((file) => new Request(file, { cache: 'reload' }));
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(requests)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((name) => name.startsWith('rvfit-') && name !== CACHE)
        .map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

// Requests to other origins are left to the browser; the site loads nothing from elsewhere.
function isOwnFile(request) {
  return request.method === 'GET' && new URL(request.url).origin === self.location.origin;
}

self.addEventListener('fetch', (event) => {
  if (!isOwnFile(event.request)) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // A visit to the folder or to index.html with a query gets the cached page.
    const cached = await cache.match(event.request, { ignoreSearch: event.request.mode === 'navigate' })
      ?? (event.request.mode === 'navigate' ? await cache.match('./index.html') : undefined);
    return cached ?? fetch(event.request);
  })());
});
