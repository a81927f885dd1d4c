// After one visit the service worker has the whole build: the game starts with no network.
'use strict';
const {test, before, after} = require('node:test');
const assert = require('node:assert');
const {serveSite, launch, openGame, state} = require('../support.js');

let server, context;
before(async () => { server = await serveSite(); context = await launch(); });
after(async () => { await context?.close(); await server?.close(); });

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
