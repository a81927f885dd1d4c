// A player's way into a journey in the browser, every step a finger on a widget:
// the country, the garage, the level map, the entry fee, the loading scene, the
// first-run tutorial; then the throttle, pause and resume; and a train bought in
// the garage that is still owned after a reload.
'use strict';
const {test, before, after} = require('node:test');
const assert = require('node:assert');
const {serveSite, launch, openGame, state, waitForState, tap, waitForRect, drag, labelText, distinctColours} = require('../support.js');

let server, context, page, errors;
before(async () => {
  server = await serveSite();
  context = await launch();
  ({page, errors} = await openGame(context, server.url));
});
after(async () => { await context?.close(); await server?.close(); });

const shows = (name) => (s) => s.widgets.includes(name);
const setting = (key) => page.evaluate((k) => Module.mainline.setting(k), key);
const speedOf = (s) => Number(labelText(s, 'speedLabel'));

async function reload() {
  await page.reload();
  await page.waitForFunction(() => window.Module && Module.mainline && Module.mainline.firstFrameMs !== null);
}

test('taps lead through the garage and the level map into journey 0, whose tutorial holds the game until it is closed', async () => {
  await tap(page, 'indiaBtn');
  await waitForState(page, shows('playMenuBtn'), 'the home menu');
  await tap(page, 'playMenuBtn');
  // The garage: the selected train, the way on to the level map.
  await waitForState(page, (s) => shows('E_Next_BT')(s) && shows('Next_BT')(s), 'the garage');
  await tap(page, 'Next_BT');
  await waitForState(page, shows('LVL_BTN0'), 'the level map');
  await tap(page, 'LVL_BTN0');
  await tap(page, 'playBtn');
  // The first run of a journey costs its entry fee.
  await waitForState(page, shows('entryYesBtn'), 'the entry dialog');
  await tap(page, 'entryYesBtn');
  await waitForState(page, (s) => s.scene === 'Loading', 'the loading scene');
  const level = await waitForState(page, (s) => s.scene === 'Level0' && shows('DesableTutorial')(s), 'journey 0 with its tutorial', 30000);
  assert.strictEqual(level.timeScale, 0, 'the tutorial pauses the journey');
  assert.deepStrictEqual(await setting('LEVEL_0_FREE_ENTRY'), {type: 'int', value: 1});
  assert.deepStrictEqual(await setting('TOTAL_XP'), {type: 'int', value: 400}, 'the fee of 100 XP was paid once');

  await tap(page, 'DesableTutorial');
  const driving = await waitForState(page, (s) => s.timeScale === 1 && !shows('DesableTutorial')(s), 'the tutorial closed');
  assert.strictEqual(speedOf(driving), 0, 'standing at the start');
  assert.deepStrictEqual(await setting('First_Time_Tutorial'), {type: 'int', value: 100}, 'shown once only');
});

test('sliding the throttle up makes the speed label rise, and the driving view is drawn', async () => {
  const r = await waitForRect(page, 'speedUpSlider');
  await drag(page, {x: r.x + r.w / 2, y: r.y + r.h - 4}, {x: r.x + r.w / 2, y: r.y + 4});
  const slid = await state(page);
  assert.ok(slid.sliders.speedUpSlider > 5, `throttle at ${slid.sliders.speedUpSlider}`);
  // The start lights may still hold the train for a moment: then it pulls away.
  const moving = await waitForState(page, (s) => speedOf(s) >= 5, 'the train picking up speed', 20000);
  const later = await waitForState(page, (s) => speedOf(s) > speedOf(moving), 'the speed rising further');
  assert.ok(speedOf(later) > speedOf(moving));

  await page.addStyleTag({content: '#status, #fullscreen, #rotate { display: none !important; }'});
  const colours = distinctColours(await page.locator('#canvas').screenshot());
  assert.ok(colours.size > 40, `only ${colours.size} colours in the driving view`);
});

test('the pause button stops the journey and "resume" runs it on', async () => {
  await tap(page, 'pauseBtn');
  const paused = await waitForState(page, (s) => s.timeScale === 0 && shows('resumeBtn')(s), 'the pause panel');
  await page.waitForTimeout(700);
  const still = await state(page);
  assert.strictEqual(labelText(still, 'speedLabel'), labelText(paused, 'speedLabel'), 'no speed change while paused');
  assert.strictEqual(labelText(still, 'timerLbl'), labelText(paused, 'timerLbl'), 'the clock stands while paused');

  await tap(page, 'resumeBtn');
  await waitForState(page, (s) => s.timeScale === 1 && !shows('resumeBtn')(s), 'the journey running again');
  await waitForState(page, (s) => labelText(s, 'timerLbl') !== labelText(paused, 'timerLbl'), 'the clock running again');
});

test('a train bought in the garage is still owned after a reload', async () => {
  // Enough XP for train 2, saved as the game saves it, before the page loads again.
  await page.evaluate(() => localStorage.setItem('mainline:TOTAL_XP', 'i:5000'));
  await reload();
  await waitForState(page, shows('playMenuBtn'), 'the home menu');
  assert.strictEqual(labelText(await state(page), 'XP_TXT3'), '5000');
  await tap(page, 'playMenuBtn');
  await waitForState(page, shows('E_Next_BT'), 'the garage');
  await tap(page, 'E_Next_BT');
  await waitForState(page, shows('buyTrainBtn'), 'train 2, for sale');
  await tap(page, 'buyTrainBtn');
  await waitForState(page, shows('buyYesBtn'), 'the purchase dialog');
  await tap(page, 'buyYesBtn');
  // The dialog covers the garage: the lock counts only once the dialog has gone.
  await waitForState(page, (s) => !shows('buyYesBtn')(s) && !shows('Train_Lock_Obj')(s), 'train 2 unlocked');
  assert.deepStrictEqual(await setting('TRAIN_2_BUY'), {type: 'int', value: 1});
  assert.deepStrictEqual(await setting('TOTAL_XP'), {type: 'int', value: 3000});
  assert.strictEqual(await page.evaluate(() => localStorage.getItem('mainline:TRAIN_2_BUY')), 'i:1', 'written through at once');

  await reload();
  assert.deepStrictEqual(await setting('TRAIN_2_BUY'), {type: 'int', value: 1});
  assert.deepStrictEqual(await setting('SELECTED_TRAIN'), {type: 'int', value: 2});
  await waitForState(page, shows('playMenuBtn'), 'the home menu');
  assert.strictEqual(labelText(await state(page), 'XP_TXT3'), '3000');
  await tap(page, 'playMenuBtn');
  // The garage opens on the selected train 2, owned: no lock over it.
  const garage = await waitForState(page, shows('E_Next_BT'), 'the garage');
  assert.ok(!shows('Train_Lock_Obj')(garage), 'train 2 shows no lock');
  assert.deepStrictEqual(errors, []);
});
