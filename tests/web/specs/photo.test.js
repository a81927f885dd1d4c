// Photo mode in the browser: from the pause panel the shutter key hands the picture, a PNG
// file, to the Web Share API where the browser can share files, and downloads it where not.
'use strict';
const {test, after} = require('node:test');
const assert = require('node:assert');
const {serveSite, launch, openGame, waitForState, tap} = require('../support.js');

const shows = (name) => (s) => s.widgets.includes(name);
let server;
const contexts = [];
after(async () => {
  for (const c of contexts) await c.close();
  await server?.close();
});

// Records what the page shares and downloads; `canShareFiles` decides what the browser offers.
function recorder(canShareFiles) {
  window.__shared = [];
  window.__downloads = [];
  if (canShareFiles) {
    navigator.canShare = (data) => !!data && Array.isArray(data.files);
    navigator.share = async (data) => {
      const f = data.files[0];
      const head = new Uint8Array(await f.slice(0, 8).arrayBuffer());
      window.__shared.push({name: f.name, type: f.type, size: f.size, head: Array.from(head), text: data.text || ''});
    };
  } else {
    delete Navigator.prototype.canShare;
    navigator.canShare = undefined;
  }
  const click = HTMLAnchorElement.prototype.click;
  HTMLAnchorElement.prototype.click = function () {
    if (this.download) window.__downloads.push({name: this.download, href: this.href});
    else click.call(this);
  };
}

async function intoPhotoMode(canShareFiles) {
  server = server || await serveSite();
  const context = await launch();
  contexts.push(context);
  await context.addInitScript(recorder, canShareFiles);
  const {page, errors} = await openGame(context, server.url);
  await tap(page, 'indiaBtn');
  await waitForState(page, shows('playMenuBtn'), 'the home menu');
  await tap(page, 'playMenuBtn');
  await waitForState(page, shows('Next_BT'), 'the garage');
  await tap(page, 'Next_BT');
  await waitForState(page, shows('LVL_BTN0'), 'the level map');
  await tap(page, 'playBtn');
  await waitForState(page, shows('entryYesBtn'), 'the entry dialog');
  await tap(page, 'entryYesBtn');
  await waitForState(page, (s) => s.scene === 'Level0' && shows('DesableTutorial')(s), 'journey 0', 30000);
  await tap(page, 'DesableTutorial');
  await waitForState(page, (s) => shows('pauseBtn')(s) && !shows('DesableTutorial')(s), 'driving');
  await tap(page, 'pauseBtn');
  await waitForState(page, shows('photoBtn'), 'the pause panel');
  await tap(page, 'photoBtn');
  await waitForState(page, (s) => shows('photoShutterBtn')(s) && !shows('pauseBtn')(s), 'photo mode without the HUD');
  await tap(page, 'photoShutterBtn');
  return {page, errors};
}

const PNG = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];

test('the shutter offers a PNG file to the share sheet where the browser shares files', async () => {
  const {page, errors} = await intoPhotoMode(true);
  await page.waitForFunction(() => window.__shared.length > 0, null, {timeout: 15000});
  const [shared] = await page.evaluate(() => window.__shared);
  assert.strictEqual(shared.type, 'image/png');
  assert.match(shared.name, /\.png$/);
  assert.deepStrictEqual(shared.head, PNG, 'a PNG file');
  assert.ok(shared.size > 1000, `${shared.size} bytes`);
  assert.deepStrictEqual(await page.evaluate(() => window.__downloads), []);
  assert.deepStrictEqual(errors, []);
});

test('without file sharing the picture is downloaded', async () => {
  const {page, errors} = await intoPhotoMode(false);
  await page.waitForFunction(() => window.__downloads.length > 0, null, {timeout: 15000});
  const [d] = await page.evaluate(() => window.__downloads);
  assert.match(d.name, /\.png$/);
  assert.match(d.href, /^blob:/);
  assert.deepStrictEqual(await page.evaluate(() => window.__shared), []);
  assert.deepStrictEqual(errors, []);
});
