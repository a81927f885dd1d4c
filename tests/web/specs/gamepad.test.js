// A gamepad in the browser: the page's navigator.getGamepads() is a fake pad in the standard
// layout that the test presses; the game reads it through the Gamepad API every frame and
// plays its menus with the d-pad and A.
'use strict';
const {test, before, after} = require('node:test');
const assert = require('node:assert');
const {serveSite, launch, openGame, waitForState} = require('../support.js');

let server, context;
before(async () => {
  server = await serveSite();
  context = await launch();
  await context.addInitScript(() => {
    const buttons = Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}));
    const pad = {id: 'test pad', index: 0, connected: true, mapping: 'standard', timestamp: 0,
                 axes: [0, 0, 0, 0], buttons};
    window.__pad = pad;
    Object.defineProperty(navigator, 'getGamepads', {value: () => [pad, null, null, null], configurable: true});
  });
});
after(async () => { await context?.close(); await server?.close(); });

const hasWidget = (name) => (s) => s.widgets.includes(name);

// Holds a button for a few of the game's frames, then lets it go for as many.
async function press(page, index) {
  const frame = () => page.evaluate(() => Module.mainline.state().frame);
  const wait = async (n) => {
    const start = await frame();
    while ((await frame()) < start + n) await page.waitForTimeout(16);
  };
  await page.evaluate((i) => {
    const b = window.__pad.buttons[i];
    b.pressed = true; b.value = 1; window.__pad.timestamp++;
  }, index);
  await wait(3);
  await page.evaluate((i) => {
    const b = window.__pad.buttons[i];
    b.pressed = false; b.value = 0; window.__pad.timestamp++;
  }, index);
  await wait(3);
}
const A = 0, B = 1, RIGHT = 15;

test('the d-pad and A choose the country and go on to the garage; B comes back', async () => {
  const {page, errors} = await openGame(context, server.url);
  await waitForState(page, hasWidget('indiaBtn'), 'the country choice');
  await press(page, RIGHT);  // shows the focus ring on INDIA
  await press(page, RIGHT);  // PAKISTAN
  await press(page, A);
  await waitForState(page, hasWidget('playMenuBtn'), 'the home menu');
  assert.deepStrictEqual(await page.evaluate(() => Module.mainline.setting('TRAIN_TYPE')), {type: 'int', value: 2});
  await press(page, A);  // the focus starts on PLAY
  await waitForState(page, (s) => hasWidget('Next_BT')(s) && !s.widgets.includes('playMenuBtn'), 'the garage');
  await press(page, B);
  await waitForState(page, hasWidget('playMenuBtn'), 'the home menu again');
  assert.deepStrictEqual(errors, []);
});
