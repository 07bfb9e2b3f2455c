// The offline copy of the game: every file of the page, fetched on install
// into a cache named after this build, served from there first. A new build
// changes this file (its version and list are written at build time), so the
// browser installs it, fills a new cache, and drops the old one.
'use strict';

const VERSION = '__VERSION__';
const FILES = __FILES__;
const CACHE = 'sightline-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('sightline-') && n !== CACHE)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  // The page's address may carry a query (?autoplay&level=3): same file.
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((hit) => hit || fetch(event.request)));
});
