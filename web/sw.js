// Service worker: keeps the whole build in one cache so that the game starts
// and plays offline after the first visit. The build stamps VERSION (a hash of
// every cached file) and FILES; a new build gets a new cache and the old one is
// removed once the new worker takes over.
'use strict';
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'mainline-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches.open(CACHE)
      .then((cache) => cache.addAll(FILES.map((f) => new Request(f, {cache: 'reload'}))))
      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith('mainline-') && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const req = event.request;
  if (req.method !== 'GET' || new URL(req.url).origin !== self.location.origin) return;
  const lookup = req.mode === 'navigate' ? caches.match('index.html', {cacheName: CACHE})
                                         : caches.match(req, {cacheName: CACHE, ignoreSearch: true});
  event.respondWith(lookup.then((hit) => hit || fetch(req)));
});
