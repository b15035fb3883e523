// The page's offline copy: every file of the site is cached on the first visit and served from
// the cache afterwards, so a class keeps working when the school's network fails. The build
// writes the site's version (a hash of its files) and the file list below; a new version
// installs beside the old one, takes over at once and deletes the old cache, so the next load
// shows the new page.
const VERSION = '@RVFIT_SITE_VERSION@';
const FILES = [/* @RVFIT_SITE_FILES@ */];
const CACHE = `rvfit-${VERSION}`;

// The page under the names it is visited by: from the HTTP cache where the page has just been
// loaded under either of them, else once from the server.
async function pageResponse(mode) {
  if (mode === 'force-cache') {
    for (const name of ['./index.html', './']) {
      try {
        const response = await fetch(new Request(name, { cache: 'only-if-cached', mode: 'same-origin' }));
        if (response.ok) return response;
      } catch {
        // not cached under this name
      }
    }
  }
  const response = await fetch(new Request('./index.html', { cache: mode }));
  if (!response.ok) throw new Error(`index.html: HTTP ${response.status}`);
  return response;
}

// The first copy takes the files the page has just loaded from the browser's HTTP cache, so that
// a first visit downloads each file once; a new version fetches past that cache, so that it
// never keeps an old file.
self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const earlier = (await caches.keys()).some((name) => name.startsWith('rvfit-'));
    const mode = earlier ? 'reload' : 'force-cache';
    const cache = await caches.open(CACHE);
    const page = await pageResponse(mode);
    await Promise.all([
      cache.put('./', page.clone()),
      cache.put('./index.html', page),
      cache.addAll(FILES.filter((file) => file !== './' && file !== './index.html')
        .map((file) => new Request(file, { cache: mode }))),
    ]);
    await self.skipWaiting();
  })());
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
