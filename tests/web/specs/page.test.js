// The page's events reach the game: several fingers, the back gesture, the page
// being hidden and shown (and silent while hidden), saved settings read back from
// localStorage; the drawing buffer at pixel ratio 1; the full-screen prompt.
'use strict';
const {test, before, after} = require('node:test');
const assert = require('node:assert');
const {serveSite, launch, openGame, waitForState, waitForRect} = require('../support.js');

let server, context;
before(async () => { server = await serveSite(); context = await launch(); });
after(async () => { await context?.close(); await server?.close(); });

const pageEvents = async (page) => (await page.evaluate(() => Module.mainline.events())).filter((e) => e.event === 'page');

test('two fingers on the canvas reach the game as two pointers with their own ids', async () => {
  const {page} = await openGame(context, server.url + '?events');
  const cdp = await context.newCDPSession(page);
  const a = {x: 200, y: 200, id: 7}, b = {x: 600, y: 250, id: 9};
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [a]});
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [a, b]});
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: [b]});
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  // A finger that comes back later takes the first free id again.
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [b]});
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await cdp.detach();
  const seen = (await pageEvents(page)).filter((e) => 'pointer' in e).map((e) => `${e.pointer} ${e.phase}`);
  assert.deepStrictEqual(seen.slice(0, 2), ['100 down', '101 down'], 'two fingers down at once, two ids');
  assert.deepStrictEqual(seen.slice(2, 4).sort(), ['100 up', '101 up'], 'each finger lifts its own id');
  assert.deepStrictEqual(seen.slice(4), ['100 down', '100 up'], 'a new finger takes the first free id');
});

test('the back gesture is the back key, and the page keeps its history entry for the next one', async () => {
  const {page} = await openGame(context, server.url + '?events');
  await page.touchscreen.tap(400, 200);  // a gesture first: the entry is armed on it
  await page.waitForFunction(() => history.state && history.state.mainlineGame);
  for (let i = 0; i < 2; i++) {
    await page.goBack();
    await page.waitForFunction(() => history.state && history.state.mainlineGame);
  }
  assert.strictEqual(new URL(page.url()).pathname, '/', 'still on the game');
  const backs = (await pageEvents(page)).filter((e) => e.back);
  assert.strictEqual(backs.length, 2);
});

test('hiding the page pauses the game and showing it resumes, once per change', async () => {
  const {page} = await openGame(context, server.url + '?events');
  await page.evaluate(() => {
    let v = 'visible';
    Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => v});
    window.setVisibility = (x) => { v = x; document.dispatchEvent(new Event('visibilitychange')); };
  });
  await page.evaluate(() => { setVisibility('hidden'); setVisibility('hidden'); setVisibility('visible'); });
  const seen = (await pageEvents(page)).filter((e) => 'visible' in e).map((e) => e.visible);
  assert.deepStrictEqual(seen, [false, true]);
});

test('a hidden page is silent: its sound is suspended, and comes back when it shows', async () => {
  const {page} = await openGame(context, server.url);
  await page.touchscreen.tap(5, 200);  // the gesture that lets the page start its sound
  const states = () => page.evaluate(() => Object.values(AL.contexts).filter((c) => c && c.audioCtx).map((c) => c.audioCtx.state));
  await page.waitForFunction(() => Object.values(AL.contexts).some((c) => c && c.audioCtx && c.audioCtx.state === 'running'));
  await page.evaluate(() => {
    let v = 'visible';
    Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => v});
    window.setVisibility = (x) => { v = x; document.dispatchEvent(new Event('visibilitychange')); };
  });
  await page.evaluate(() => setVisibility('hidden'));
  await page.waitForFunction(() => Object.values(AL.contexts).every((c) => !c || !c.audioCtx || c.audioCtx.state === 'suspended'));
  assert.ok((await states()).every((x) => x === 'suspended'), `sound while hidden: ${await states()}`);
  await page.touchscreen.tap(5, 200);  // a touch while hidden does not wake it
  assert.ok((await states()).every((x) => x === 'suspended'));
  await page.evaluate(() => setVisibility('visible'));
  await page.waitForFunction(() => Object.values(AL.contexts).some((c) => c && c.audioCtx && c.audioCtx.state === 'running'));
});

test('the full-screen prompt covers no key of the first screens and goes at the first touch', async () => {
  const {page} = await openGame(context, server.url);
  const prompt = page.locator('#fullscreen');
  for (const [size, key] of [[{width: 844, height: 390}, 'playMenuBtn'], [{width: 1024, height: 768}, 'playMenuBtn'],
    [{width: 910, height: 390}, 'playMenuBtn']]) {
    await page.setViewportSize(size);
    await page.reload();
    await page.waitForFunction(() => window.Module && Module.mainline && Module.mainline.firstFrameMs !== null);
    await waitForRect(page, key);
    await page.waitForTimeout(100);  // a frame at the new size
    assert.ok(await prompt.isVisible(), 'the prompt shows');
    const box = await prompt.boundingBox();
    const hits = await page.evaluate((b) => {
      const s = Module.mainline.state(), out = [];
      for (const name of s.widgets) {
        const r = Module.mainline.rect(name);
        if (!r || r.w >= innerWidth - 1) continue;  // the scenery's strips, full-screen panels
        if (r.x < b.x + b.width && b.x < r.x + r.w && r.y < b.y + b.height && b.y < r.y + r.h) out.push(name);
      }
      return out;
    }, box);
    assert.deepStrictEqual(hits, [], `at ${size.width}x${size.height} the prompt covers ${hits.join(', ')}`);
  }
  await page.touchscreen.tap(400, 40);
  await page.waitForTimeout(50);
  assert.ok(!(await prompt.isVisible()), 'gone at the first touch');
  await page.setViewportSize({width: 844, height: 390});
});

test('at pixel ratio 1 the drawing buffer follows a canvas the size of the screen', async () => {
  const desk = await launch(undefined, {viewport: {width: 1600, height: 900}, deviceScaleFactor: 1, isMobile: false, hasTouch: false});
  try {
    const {page} = await openGame(desk, server.url);
    await page.waitForFunction(() => Module.mainline.state().frame > 5);
    const size = await page.evaluate(() => [screen.width, screen.height, Module.canvas.width, Module.canvas.height]);
    assert.deepStrictEqual(size, [1600, 900, 1600, 900]);
  } finally {
    await desk.close();
  }
});

test('saved settings are read from localStorage; damaged and foreign items are left out', async () => {
  const {page} = await openGame(context, server.url);
  await page.evaluate(() => {
    localStorage.clear();
    localStorage.setItem('mainline:T_INT', 'i:1234');
    localStorage.setItem('mainline:T_FLOAT', 'f:0.100000001');
    localStorage.setItem('mainline:T_TEXT', 's:-8585000000000000000');
    localStorage.setItem('mainline:T_EMPTY', 's:');
    localStorage.setItem('mainline:BAD', 'x:12');
    localStorage.setItem('mainline:HUGE', 'i:99999999999');
    localStorage.setItem('mainline:HALF', 'i:12abc');
    localStorage.setItem('other:T_INT', 'i:5');
  });
  const logs = [];
  page.on('console', (m) => logs.push(m.text()));
  await page.reload();
  await page.waitForFunction(() => Module.mainline && Module.mainline.firstFrameMs !== null);
  const got = await page.evaluate(() => Object.fromEntries(
    ['T_INT', 'T_FLOAT', 'T_TEXT', 'T_EMPTY', 'BAD', 'HUGE', 'HALF', 'other:T_INT'].map((k) => [k, Module.mainline.setting(k)])));
  assert.deepStrictEqual(got.T_INT, {type: 'int', value: 1234});
  assert.strictEqual(got.T_FLOAT.type, 'float');
  assert.strictEqual(Math.fround(got.T_FLOAT.value), Math.fround(0.1));
  assert.deepStrictEqual(got.T_TEXT, {type: 'string', value: '-8585000000000000000'});
  assert.deepStrictEqual(got.T_EMPTY, {type: 'string', value: ''});
  for (const k of ['BAD', 'HUGE', 'HALF', 'other:T_INT']) assert.strictEqual(got[k], null, k);
  for (const k of ['BAD', 'HUGE', 'HALF']) assert.ok(logs.some((l) => l.includes(`'${k}'`)), `a log line names ${k}`);
  await page.evaluate(() => localStorage.clear());
});
