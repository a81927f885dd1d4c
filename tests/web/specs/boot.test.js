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

test('a screenshot of the running game is not blank', async () => {
  const {page} = await openGame(context, server.url);
  await page.waitForFunction(() => Module.mainline.state().frame > 10);
  // Only what the game draws: no page prompts over the canvas.
  await page.addStyleTag({content: '#status, #fullscreen, #rotate { display: none !important; }'});
  const colours = distinctColours(await page.locator('#canvas').screenshot());
  assert.ok(colours.size > 8, `only ${colours.size} colours on screen`);
});
