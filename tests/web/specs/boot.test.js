// The web build starts in a phone-sized landscape browser and draws.
'use strict';
const {test, before, after} = require('node:test');
const assert = require('node:assert');
const {serveSite, launch, openGame, state, distinctColours} = require('../support.js');

let server, context;
before(async () => { server = await serveSite(); context = await launch(); });
after(async () => { await context?.close(); await server?.close(); });

test('the first frame is drawn, without page errors, and the canvas fills the landscape screen', async () => {
  const {page, errors} = await openGame(context, server.url);
  const s = await state(page);
  assert.ok(s.frame >= 1, 'frames counted');
  const box = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return {w: c.clientWidth, h: c.clientHeight, bw: c.width, bh: c.height, sw: innerWidth, sh: innerHeight,
            scroll: document.scrollingElement.scrollHeight};
  });
  assert.deepStrictEqual([box.w, box.h], [box.sw, box.sh], 'canvas covers the viewport');
  assert.deepStrictEqual([box.bw, box.bh], [box.w * 2, box.h * 2], 'drawing buffer at the device pixel ratio');
  assert.strictEqual(box.scroll, box.sh, 'no page scrolling');
  assert.deepStrictEqual(errors, []);
});

// On a slow link every byte and every bit of work before the first frame shows as waiting.
test('the first frame waits only for the page, the module, its script and data', async () => {
  const fresh = await serveSite();
  const ctx = await launch();
  try {
    await ctx.addInitScript(() => {
      window.mlAudioContextsAt = [];
      const Real = window.AudioContext;
      window.AudioContext = function (...a) { window.mlAudioContextsAt.push(performance.now()); return new Real(...a); };
      window.AudioContext.prototype = Real.prototype;
      window.mlCanvasSizes = [];
      const width = Object.getOwnPropertyDescriptor(HTMLCanvasElement.prototype, 'width');
      Object.defineProperty(HTMLCanvasElement.prototype, 'width', {
        get() { return width.get.call(this); },
        set(v) {
          if (this.id === 'canvas' && width.get.call(this) !== v && !(window.Module && Module.mainline && Module.mainline.firstFrameMs))
            window.mlCanvasSizes.push(v);
          width.set.call(this, v);
        },
      });
    });
    const {page, errors} = await openGame(ctx, fresh.url);
    const drawn = await page.evaluate(() => ({at: performance.timeOrigin + Module.mainline.firstFrameMs, ms: Module.mainline.firstFrameMs}));
    const early = fresh.sent.filter((r) => r.at <= drawn.at).map((r) => r.path).sort();
    assert.deepStrictEqual(early, ['/', '/journey-link.js', '/link-panel.js', '/mainline.data', '/mainline.js', '/mainline.wasm'],
                           'nothing else is fetched before the first frame (the manifest, its icon and the worker come after)');
    await page.waitForFunction(() => window.mlAudioContextsAt.length > 0, null, {timeout: 10000});
    assert.ok(await page.evaluate(() => window.mlAudioContextsAt.every((t) => t > Module.mainline.firstFrameMs)),
              'the audio context is made after the first frame');
    assert.deepStrictEqual(await page.evaluate(() => window.mlCanvasSizes.length), 1, 'the drawing buffer is sized once before the first frame');
    await page.waitForFunction(() => document.querySelector('link[rel=manifest]'), null, {timeout: 20000});
    assert.deepStrictEqual(errors, []);
  } finally {
    await ctx.close();
    await fresh.close();
  }
});

test('a screenshot of the running game is not blank', async () => {
  const {page} = await openGame(context, server.url);
  await page.waitForFunction(() => Module.mainline.state().frame > 10);
  // Only what the game draws: no page prompts over the canvas.
  await page.addStyleTag({content: '#status, #fullscreen, #rotate { display: none !important; }'});
  const colours = distinctColours(await page.locator('#canvas').screenshot());
  assert.ok(colours.size > 8, `only ${colours.size} colours on screen`);
});
