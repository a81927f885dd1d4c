// The Comfort page of the settings in the browser: reached by taps, its defaults taken from the
// browser (prefers-reduced-motion, the Vibration API), each choice in localStorage and shown
// again after a reload; in a journey the HUD follows the hand and the horn pulses the motor.
'use strict';
const {test, before, after} = require('node:test');
const assert = require('node:assert');
const {serveSite, launch, openGame, waitForState, waitForRect, tap, labelText} = require('../support.js');

let server, context, page, errors;
before(async () => {
  server = await serveSite();
  context = await launch(undefined, {reducedMotion: 'reduce'});
  // Records what the game asks of the vibration motor.
  await context.addInitScript(() => {
    window.mlVibrations = [];
    Object.defineProperty(Navigator.prototype, 'vibrate', {
      configurable: true, value: (p) => { window.mlVibrations.push(Array.isArray(p) ? p : [p]); return true; },
    });
  });
  ({page, errors} = await openGame(context, server.url));
});
after(async () => { await context?.close(); await server?.close(); });

const shows = (name) => (s) => s.widgets.includes(name);
const stored = (key) => page.evaluate((k) => localStorage.getItem('mainline:' + k), key);

async function openComfort() {
  await tap(page, 'settingBtn');
  await waitForState(page, shows('comfortBtn'), 'the settings panel');
  await tap(page, 'comfortBtn');
  return waitForState(page, (s) => shows('comfortMotionBtn')(s) && labelText(s, 'comfortMotionBtn_Text'), 'the comfort page');
}

test('the comfort page follows the browser, stores each tap and shows it again after a reload', async () => {
  await tap(page, 'indiaBtn');
  await waitForState(page, shows('settingBtn'), 'the home menu');
  const first = await openComfort();
  assert.strictEqual(labelText(first, 'comfortMotionBtn_Text'), 'ON', 'prefers-reduced-motion: reduce');
  assert.strictEqual(labelText(first, 'comfortHapticsBtn_Text'), 'ON', 'the browser can vibrate');
  assert.strictEqual(labelText(first, 'comfortHandBtn_Text'), 'OFF');
  assert.strictEqual(await stored('A11Y_REDUCED_MOTION'), null, 'a default is not written');

  await tap(page, 'comfortHandBtn');
  await waitForState(page, (s) => labelText(s, 'comfortHandBtn_Text') === 'ON', 'left-handed on');
  await tap(page, 'comfortTextBtn');
  await waitForState(page, (s) => labelText(s, 'comfortTextBtn_Text') === '125%', 'text at 125 %');
  assert.strictEqual(await stored('A11Y_LEFT_HANDED'), 'i:1');
  assert.strictEqual(await stored('A11Y_TEXT_SCALE'), 'i:125');

  await page.reload();
  await page.waitForFunction(() => window.Module && Module.mainline && Module.mainline.firstFrameMs !== null);
  const again = await openComfort();
  assert.strictEqual(labelText(again, 'comfortHandBtn_Text'), 'ON');
  assert.strictEqual(labelText(again, 'comfortTextBtn_Text'), '125%');
  await tap(page, 'comfortTextBtn');
  await tap(page, 'comfortTextBtn');  // 150 %, then back to 100 %
  await waitForState(page, (s) => labelText(s, 'comfortTextBtn_Text') === '100%', 'text at 100 %');
  await tap(page, 'comfortBackBtn');
  await waitForState(page, (s) => shows('settingCloseBtn')(s) && !s.widgets.includes('comfortHandBtn'), 'back on the settings panel');
  await tap(page, 'settingCloseBtn');
  // The settings box scales out before it leaves, and takes taps until it has gone.
  await waitForState(page, (s) => shows('playMenuBtn')(s) && !s.widgets.includes('settingCloseBtn'), 'the home menu');
  assert.deepStrictEqual(errors, []);
});

test('in a journey the left-handed HUD has the brake on the left, and the horn pulses the motor', async () => {
  await tap(page, 'playMenuBtn');
  await waitForState(page, shows('Next_BT'), 'the garage');
  await tap(page, 'Next_BT');
  await tap(page, 'LVL_BTN0');
  await tap(page, 'playBtn');
  await waitForState(page, shows('entryYesBtn'), 'the entry dialog');
  await tap(page, 'entryYesBtn');
  await waitForState(page, (s) => s.scene === 'Level0' && shows('DesableTutorial')(s), 'journey 0', 30000);
  await tap(page, 'DesableTutorial');
  await waitForState(page, (s) => s.timeScale === 1, 'the tutorial closed');
  const width = await page.evaluate(() => window.innerWidth);
  const brake = await waitForRect(page, 'BreakClicked');
  const turn = await waitForRect(page, 'RBtn');
  assert.ok(brake.x + brake.w < width / 2, `the brake on the left: ${JSON.stringify(brake)}`);
  assert.ok(turn.x > width / 2, `the turn keys on the right: ${JSON.stringify(turn)}`);

  await page.evaluate(() => { window.mlVibrations.length = 0; });
  await tap(page, 'hornBtn');
  await page.waitForFunction(() => window.mlVibrations.length > 0, null, {timeout: 5000});
  assert.deepStrictEqual(await page.evaluate(() => window.mlVibrations), [[40]]);
  assert.deepStrictEqual(errors, []);
});
