// Service worker: keeps the whole build in one cache so that the game starts
// and plays offline after the first visit. The build stamps VERSION (a hash of
// every cached file) and FILES (each file with its SHA-256); a new build gets a
// new cache and the old one is removed once the new worker takes over.
//
// The page registers the worker once its first frame is drawn, when it has loaded
// the module, the script and the data itself. The worker takes those copies from
// the browser's HTTP cache rather than the network, so that a first visit fetches
// each file once; a copy whose hash is not this build's is fetched afresh.
'use strict';
const VERSION = '@VERSION@';
const FILES = @FILES@;
// Fetched when the game first asks for them (a language's font); a new build keeps those a
// player already had, so a language chosen before stays playable offline.
const LAZY = @LAZY@;
const CACHE = 'mainline-' + VERSION;

async function sha256(buffer) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', buffer));
  return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
}

async function fetchChecked(file, expected) {
  let response = await fetch(new Request(file, {cache: 'force-cache'}));
  if (response.ok && await sha256(await response.clone().arrayBuffer()) === expected) return response;
  response = await fetch(new Request(file, {cache: 'reload'}));
  if (!response.ok) throw new Error(`${file}: ${response.status}`);
  return response;
}

async function hadBefore(file) {
  for (const key of await caches.keys())
    if (key.startsWith('mainline-') && key !== CACHE && await (await caches.open(key)).match(file)) return true;
  return false;
}

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches.open(CACHE)
      .then((cache) => Promise.all([
        ...Object.entries(FILES).map(([file, expected]) =>
          fetchChecked(file, expected).then((response) => cache.put(file, response))),
        ...Object.entries(LAZY).map(([file, expected]) =>
          hadBefore(file).then((had) => had && fetchChecked(file, expected).then((response) => cache.put(file, response))))]))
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
  // A page opened by its address (with any #journey= or ?autopilot) is the cached page of
  // that name: the editor page, or the game's.
  const page = new URL(req.url).pathname.endsWith('/editor.html') ? 'editor.html' : './';
  const lookup = req.mode === 'navigate' ? caches.match(page, {cacheName: CACHE})
                                         : caches.match(req, {cacheName: CACHE, ignoreSearch: true});
  const lazy = Object.keys(LAZY).find((f) => new URL(f, self.registration.scope).href === req.url.split('?')[0]);
  event.respondWith(lookup.then((hit) => hit || fetch(req).then((response) => {
    if (lazy && response.ok) {
      const copy = response.clone();
      caches.open(CACHE).then((cache) => cache.put(lazy, copy));
    }
    return response;
  })));
});
