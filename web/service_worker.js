// The game with no network: this build's files (`offline`, written above by
// web/make_offline.mjs) are kept in a cache of their own version, and every request of the page
// is answered from it. A new build is a new worker: it fills its own cache beside the old one,
// takes over once no page of the old build is open (a running game never mixes two builds), and
// then deletes every older cache.
'use strict';
const cachePrefix = 'trastes-';
const cacheName = cachePrefix + offline.version;

self.addEventListener('install', (event) => {
  // Each file checked with the server, as the browser's HTTP cache may still hold the previous
  // build's: one that has not changed since the page fetched it is not downloaded again.
  event.waitUntil(caches.open(cacheName).then((cache) =>
    cache.addAll(offline.files.map((file) => new Request(file, {cache: 'no-cache'})))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(names
    .filter((name) => name.startsWith(cachePrefix) && name !== cacheName)
    .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== location.origin) return;
  event.respondWith(caches.open(cacheName).then(async (cache) => {
    // The query string is the game's command line, not another file; the folder is its page.
    const key = request.mode === 'navigate' && url.pathname.endsWith('/') ? 'index.html' : request;
    const kept = await cache.match(key, {ignoreSearch: true});
    if (kept) return kept;
    // Not part of the build (a script served beside the page): kept once fetched, so that it
    // too is there with no network.
    const response = await fetch(request);
    if (response.ok) await cache.put(request, response.clone());
    return response;
  }));
});
