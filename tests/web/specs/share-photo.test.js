// The completion panel's share key in the browser: journey 0 driven to its end (the autopilot,
// on the game's clock), then SHARE hands the share sheet the picture of the journey's last
// moment, a PNG file, with the share text.
'use strict';
const {test, before, after} = require('node:test');
const assert = require('node:assert');
const {serveSite, launch, openGame, state, waitForState, tap, fastForward} = require('../support.js');

let server, context;
before(async () => {
  server = await serveSite();
  context = await launch();
  await context.addInitScript(() => {
    window.__shared = [];
    navigator.canShare = (data) => !!data;
    navigator.share = async (data) => {
      const f = data.files && data.files[0];
      const head = f ? Array.from(new Uint8Array(await f.slice(0, 8).arrayBuffer())) : [];
      window.__shared.push({file: f ? {name: f.name, type: f.type, size: f.size, head} : null, text: data.text || ''});
    };
  });
});
after(async () => { await context?.close(); await server?.close(); });

const shows = (name) => (s) => s.widgets.includes(name);

test('SHARE on the completion panel offers the last moment of the journey with the text', async () => {
  const {page, errors} = await openGame(context, server.url + '?autopilot');
  for (const [name, next] of [['indiaBtn', 'playMenuBtn'], ['playMenuBtn', 'Next_BT'], ['Next_BT', 'LVL_BTN0'],
    ['LVL_BTN0', 'playBtn'], ['playBtn', 'entryYesBtn'], ['entryYesBtn', null]]) {
    await tap(page, name);
    if (next) await waitForState(page, shows(next), `${next} after ${name}`);
  }
  await waitForState(page, (s) => s.scene === 'Level0', 'journey 0', 30000);
  await fastForward(page, 120);
  let end = null;
  const deadline = Date.now() + 900000;
  while (Date.now() < deadline) {
    await page.waitForTimeout(250);
    end = await state(page);
    if (shows('popupBG3')(end) || shows('popupBG2')(end)) break;
  }
  await fastForward(page, 0);
  assert.ok(shows('popupBG3')(end), 'journey 0 completed');
  const card = await waitForState(page, shows('HouseAd_Close'), 'the end-of-journey card', 8000).catch(() => null);
  if (card) {
    await tap(page, 'HouseAd_Close');
    await waitForState(page, (s) => !shows('HouseAd_Close')(s), 'the card closed');
  }
  await tap(page, 'shareBtn');
  await page.waitForFunction(() => window.__shared.length > 0, null, {timeout: 10000});
  const [shared] = await page.evaluate(() => window.__shared);
  assert.ok(shared.file, 'a picture goes with the text');
  assert.strictEqual(shared.file.type, 'image/png');
  assert.deepStrictEqual(shared.file.head, [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  assert.ok(shared.file.size > 1000, `${shared.file.size} bytes`);
  assert.match(shared.text, /Mainline/);
  assert.deepStrictEqual(errors, []);
});
