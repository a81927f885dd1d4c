// The first visit downloads each file of the game once, and the service worker keeps
// that copy: afterwards the game starts with no network.
'use strict';
const {test, before, after} = require('node:test');
const assert = require('node:assert');
const {serveSite, launch, openGame, state} = require('../support.js');

let server, context;
before(async () => { server = await serveSite(); context = await launch(); });
after(async () => { await context?.close(); await server?.close(); });

test('the first visit fetches every file once, and the worker caches the copies the page loaded', async () => {
  const {page} = await openGame(context, server.url);
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => undefined));
  const cached = await page.evaluate(async () => {
    const keys = await caches.keys();
    const cache = await caches.open(keys.find((k) => k.startsWith('mainline-')));
    return (await cache.keys()).map((r) => new URL(r.url).pathname).sort();
  });
  for (const f of ['/', '/mainline.js', '/mainline.wasm', '/mainline.data', '/manifest.webmanifest']) {
    assert.ok(cached.includes(f), `${f} is in the worker's cache (${cached.join(' ')})`);
  }
  // The browser may ask again whether a copy it has is current (an answer without a body).
  const counts = {};
  for (const {path, status} of server.sent) if (status === 200) counts[path] = (counts[path] || 0) + 1;
  const twice = Object.entries(counts).filter(([, n]) => n > 1);
  assert.deepStrictEqual(twice, [], 'no file is downloaded twice');
  assert.ok(!counts['/index.html'], 'the page is cached under the address it was opened at');
});

test('the game starts and runs offline after the first visit', async () => {
  const {page} = await openGame(context, server.url);
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => undefined));
  // The worker controls pages loaded after it activated.
  await page.reload();
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, {timeout: 20000});

  server.offline = true;
  const before = server.requests.length;
  await page.reload();
  await page.waitForFunction(() => window.Module && Module.mainline && Module.mainline.firstFrameMs !== null, null, {timeout: 20000});
  await page.waitForFunction(() => Module.mainline.state().frame > 30);
  const s = await state(page);
  assert.ok(s.frame > 30, 'the main loop keeps running');
  // Every request of the offline start was answered from the cache, or failed without harm.
  const failedOnline = server.requests.slice(before).filter((p) => p !== '/sw.js');
  assert.deepStrictEqual(failedOnline, [], 'no file of the game came from the network');
  server.offline = false;
});
