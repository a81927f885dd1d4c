// A game that fits the phone it is on: keys and texts clear of a notch, keys a thumb can hit and
// texts one can read on every panel, the quality level's pixels, a page that says what to do when
// the browser has no WebGL 2, and test browsers that leave nothing behind.
'use strict';
const {test, before, after} = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const {serveSite, launch, openGame, state, waitForState, tap, waitForRect} = require('../support.js');

let server;
before(async () => { server = await serveSite(); });
after(async () => { await server?.close(); });

const shows = (name) => (s) => s.widgets.includes(name);

// Every key on screen now, in CSS px.
async function keyRects(page) {
  const s = await state(page);
  const out = [];
  for (const name of s.keys) {
    const r = await page.evaluate((n) => Module.mainline.rect(n), name);
    if (r && r.w > 0 && r.h > 0) out.push({name, ...r});
  }
  return out;
}

// Keys under 44 CSS px each way and texts drawn under 12 CSS px, on the screen now.
async function tooSmall(page, where) {
  const s = await state(page);
  const px = await page.evaluate(() => Module.canvas.getBoundingClientRect().height) / s.canvas.h;
  const small = [];
  for (const k of await keyRects(page)) {
    // A slider's knob (0.45 of the track's thickness) takes touches past the track's ends.
    const vertical = k.h > k.w, knob = s.sliders && k.name in s.sliders ? 0.45 * Math.min(k.w, k.h) : 0;
    const w = vertical ? k.w : k.w + 2 * knob, h = vertical ? k.h + 2 * knob : k.h;
    if (k.name !== 'HouseAd_Banner' && Math.min(w, h) < 44) small.push(`${where}: key ${k.name} ${w.toFixed(1)} x ${h.toFixed(1)}`);
  }
  for (const l of s.labels) {
    if (!String(l.shown).trim()) continue;
    if (l.size * px < 12) small.push(`${where}: text ${l.name} "${l.shown}" ${(l.size * px).toFixed(1)} px`);
  }
  return small;
}

test('with a 47 px notch every key stays clear of it, in the menus and in a journey, and so does the Full screen prompt', async () => {
  const context = await launch();
  try {
    const page = context.pages()[0] || await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setSafeAreaInsetsOverride', {insets: {left: 47, right: 47, top: 0, bottom: 0}});
    await openGame(context, server.url);
    assert.deepStrictEqual(await page.evaluate(() => window.mainlineSafeArea()), [47, 0, 47, 0], 'the insets the page reads');
    const width = await page.evaluate(() => innerWidth);
    const under = [];
    const check = async (where) => {
      for (const k of await keyRects(page)) {
        if (k.name === 'HouseAd_Banner') continue;
        if (k.x < 47 - 0.5 || k.x + k.w > width - 47 + 0.5) under.push(`${where}: ${k.name} ${k.x.toFixed(1)}..${(k.x + k.w).toFixed(1)}`);
      }
    };
    const prompt = await page.locator('#fullscreen').boundingBox();
    assert.ok(prompt && prompt.x >= 47, `the Full screen prompt at ${JSON.stringify(prompt)}`);
    await check('country choice');
    await tap(page, 'indiaBtn');
    await waitForState(page, shows('playMenuBtn'), 'the home menu');
    await check('home menu');
    await page.evaluate(() => localStorage.setItem('mainline:First_Time_Tutorial', 'i:100'));
    for (const [name, next] of [['playMenuBtn', 'Next_BT'], ['Next_BT', 'LVL_BTN0'], ['LVL_BTN0', 'playBtn'],
      ['playBtn', 'entryYesBtn'], ['entryYesBtn', null]]) {
      await tap(page, name);
      if (next) await waitForState(page, shows(next), `${next} after ${name}`);
    }
    await waitForState(page, (s) => s.scene === 'Level0' && shows('LBtn')(s), 'journey 0', 30000);
    await check('journey 0');
    assert.deepStrictEqual(under, []);
    await cdp.detach();
  } finally {
    await context.close();
  }
});

test('on a 740 x 360 phone every key of the home panels is 44 CSS px and every text 12 px', async () => {
  const context = await launch(undefined, {viewport: {width: 740, height: 360}});
  try {
    const {page, errors} = await openGame(context, server.url);
    const small = [...await tooSmall(page, 'country choice')];
    await tap(page, 'indiaBtn');
    await waitForState(page, shows('playMenuBtn'), 'the home menu');
    small.push(...await tooSmall(page, 'home menu'));
    await tap(page, 'settingBtn');
    await waitForState(page, shows('graphicsBtn'), 'the settings panel');
    small.push(...await tooSmall(page, 'settings'));
    await tap(page, 'graphicsBtn');
    await waitForState(page, shows('graphicsQualityBtn'), 'the graphics page');
    small.push(...await tooSmall(page, 'graphics'));
    await tap(page, 'graphicsBackBtn');
    await tap(page, 'settingCloseBtn');
    await waitForState(page, (s) => shows('playMenuBtn')(s) && !shows('settingCloseBtn')(s), 'the home menu again');
    await tap(page, 'playMenuBtn');
    await waitForState(page, shows('E_Next_BT'), 'the garage');
    await tap(page, 'E_Next_BT');  // a train not owned yet: its price and BUY
    await waitForState(page, shows('buyTrainBtn'), 'the BUY key');
    small.push(...await tooSmall(page, 'garage'));
    assert.deepStrictEqual(small, []);
    assert.deepStrictEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('the quality chosen on the graphics page sets the pixels drawn on a phone of pixel ratio 3', async () => {
  const context = await launch(undefined, {deviceScaleFactor: 3});
  try {
    const {page} = await openGame(context, server.url);
    await tap(page, 'indiaBtn');
    await waitForState(page, shows('settingBtn'), 'the home menu');
    await tap(page, 'settingBtn');
    await tap(page, 'graphicsBtn');
    const first = await waitForState(page, (s) => s.labels.some((l) => l.name === 'graphicsQualityBtn_Text'), 'the graphics page');
    assert.strictEqual(first.labels.find((l) => l.name === 'graphicsQualityBtn_Text').shown, 'AUTO');
    const width = () => page.evaluate(() => Module.canvas.width);
    const seen = [];
    for (const name of ['LOW', 'MEDIUM', 'HIGH']) {
      await tap(page, 'graphicsQualityBtn');
      await waitForState(page, (s) => s.labels.some((l) => l.name === 'graphicsQualityBtn_Text' && l.shown === name), name);
      await page.waitForFunction((w) => Module.canvas.width !== w || true, await width());
      await page.waitForTimeout(100);
      seen.push([name, await page.evaluate(() => localStorage.getItem('mainline:QUALITY')), await width()]);
    }
    assert.deepStrictEqual(seen, [['LOW', 'i:0', 844], ['MEDIUM', 'i:1', 1688], ['HIGH', 'i:2', 2532]]);
    await tap(page, 'graphicsFrameCapBtn');
    await waitForState(page, (s) => s.labels.some((l) => l.name === 'graphicsFrameCapBtn_Text' && l.shown === '30'), 'a cap of 30');
    assert.strictEqual(await page.evaluate(() => localStorage.getItem('mainline:FRAME_CAP')), 'i:30');
  } finally {
    await context.close();
  }
});

test('a browser without WebGL 2 gets a page in the player\'s language that says what to try', async () => {
  for (const [locale, headline] of [['en-US', 'This browser cannot show the game: it has no WebGL 2.'],
    ['ur-PK', 'یہ براؤزر گیم نہیں دکھا سکتا: اس میں WebGL 2 نہیں ہے۔']]) {
    const context = await launch(undefined, {locale});
    try {
      await context.addInitScript(() => {
        const get = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
          return kind === 'webgl2' ? null : get.call(this, kind, ...rest);
        };
      });
      const page = context.pages()[0] || await context.newPage();
      const before = server.requests.length;
      await page.goto(server.url);
      await page.locator('#no-webgl').waitFor({state: 'visible', timeout: 10000});
      assert.strictEqual(await page.locator('#noWebglText').textContent(), headline);
      assert.ok((await page.locator('#noWebglHint').textContent()).length > 20, 'what to try');
      assert.ok(!(await page.locator('#status').isVisible()), 'no endless "Loading"');
      assert.ok(!(await page.locator('#fullscreen').isVisible()), 'no Full screen prompt without a game');
      assert.ok(!server.requests.slice(before).includes('/mainline.js'), 'the game is not downloaded for nothing');
    } finally {
      await context.close();
    }
  }
});

test('a test browser\'s profile is gone once it closes', async () => {
  const context = await launch();
  const dir = context.profileDir;
  assert.ok(dir && fs.existsSync(dir), 'a profile of its own while it runs');
  await context.close();
  assert.ok(!fs.existsSync(dir), `${dir} left behind`);
});
