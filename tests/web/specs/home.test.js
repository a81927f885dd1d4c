// The home scene in the browser: a fresh profile opens the country choice, taps
// choose by widget name, the choice is in localStorage and survives a reload;
// the level map swipes under a finger; the back gesture opens the exit dialog, and
// leaving runs the quit steps.
'use strict';
const {test, before, after} = require('node:test');
const assert = require('node:assert');
const {serveSite, launch, openGame, waitForState, waitForRect, tap, labelText} = require('../support.js');

let server, context;
before(async () => { server = await serveSite(); context = await launch(); });
after(async () => { await context?.close(); await server?.close(); });

const hasWidget = (name) => (s) => s.widgets.includes(name);

test('a fresh profile opens the country choice; the chosen country survives a reload', async () => {
  const {page, errors} = await openGame(context, server.url);
  const first = await waitForState(page, hasWidget('indiaBtn'), 'the country choice');
  assert.ok(first.labels.some((l) => l.text === 'CHOOSE YOUR COUNTRY'));
  assert.strictEqual(await page.evaluate(() => Module.mainline.setting('TRAIN_TYPE')), null);

  await tap(page, 'indiaBtn');
  await waitForState(page, (s) => hasWidget('playMenuBtn')(s) && !s.widgets.includes('indiaBtn'), 'the home menu');
  assert.strictEqual(await page.evaluate(() => localStorage.getItem('mainline:TRAIN_TYPE')), 'i:1', 'written through at once');

  await page.reload();
  await page.waitForFunction(() => window.Module && Module.mainline && Module.mainline.firstFrameMs !== null);
  assert.deepStrictEqual(await page.evaluate(() => Module.mainline.setting('TRAIN_TYPE')), {type: 'int', value: 1});
  assert.deepStrictEqual(errors, []);
});

// A quick swipe: touch events 16 ms apart by their own time stamps, however long the browser
// takes to deliver them here.
async function swipe(page, from, to, steps) {
  const cdp = await page.context().newCDPSession(page);
  const t0 = Date.now() / 1000;
  const at = (i) => [{x: from.x + (to.x - from.x) * i / steps, y: from.y + (to.y - from.y) * i / steps, id: 1}];
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: at(0), timestamp: t0});
  for (let i = 1; i <= steps; i++) {
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: at(i), timestamp: t0 + 0.016 * i});
  }
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: [], timestamp: t0 + 0.016 * (steps + 1)});
  await cdp.detach();
}

test('a finger swipes the level map, which coasts on after it lifts; a tap still picks a journey', async () => {
  const {page} = await openGame(context, server.url);
  await tap(page, 'playMenuBtn');
  await waitForState(page, hasWidget('Next_BT'), 'the garage');
  await tap(page, 'Next_BT');
  const start = await waitForRect(page, 'LVL_BTN1');
  await page.waitForTimeout(500);  // the automatic scroll to the current journey (the first) settles
  const before = (await waitForRect(page, 'LVL_BTN1')).x;
  const from = {x: start.x + start.w / 2, y: start.y + start.h / 2};
  await swipe(page, from, {x: from.x - 200, y: from.y}, 4);
  const lifted = (await waitForRect(page, 'LVL_BTN1')).x;
  await page.waitForTimeout(800);
  const after = (await waitForRect(page, 'LVL_BTN1')).x;
  assert.ok(lifted < before - 150, `the strip follows the finger: ${before} -> ${lifted}`);
  assert.ok(after < lifted - 40, `and coasts on after the lift: ${lifted} -> ${after}`);
  assert.ok(!(await waitForState(page, () => true, 'a state')).widgets.includes('levelEntry'), 'the swipe picked nothing');

  await swipe(page, {x: 200, y: from.y}, {x: 800, y: from.y}, 3);  // all the way back
  await page.waitForTimeout(1200);
  await tap(page, 'LVL_BTN0');
  await waitForState(page, (s) => labelText(s, 'journeyName') === 'JOURNEY-1', 'journey 1 picked');
});

test('the back gesture on the home menu opens the exit dialog; "yes" runs the quit steps and ends the page', async () => {
  const {page} = await openGame(context, server.url);
  await waitForState(page, hasWidget('playMenuBtn'), 'the home menu (country chosen before)');
  await page.touchscreen.tap(5, 5);  // arms the history entry
  await page.waitForFunction(() => history.state && history.state.mainlineGame);
  await page.goBack();
  await waitForState(page, hasWidget('exitYesBtn'), 'the exit dialog');
  await page.evaluate(() => localStorage.removeItem('mainline:FOUCUS_SSS'));
  await tap(page, 'exitYesBtn');
  await page.waitForSelector('#mainline-ended', {state: 'visible'});
  // The free-XP timer's leaving step ran on quit and was stored.
  assert.strictEqual(await page.evaluate(() => localStorage.getItem('mainline:FOUCUS_SSS')), 'i:1');
  const frame = (await page.evaluate(() => Module.mainline.state())).frame;
  await page.waitForTimeout(300);
  assert.strictEqual((await page.evaluate(() => Module.mainline.state())).frame, frame, 'the main loop stopped');
});
