// Journey 0 driven to its end in the browser (the autopilot at the controls, as
// with the desktop's --autopilot, after a finger has chosen the journey): the
// XP it pays, the stars and the next journey's lock are saved and survive a reload.
// The drive runs on the game's clock (tests/web/run.sh --real-time: as long as a player's,
// about two minutes of journey).
'use strict';
const {test, before, after} = require('node:test');
const assert = require('node:assert');
const {serveSite, launch, openGame, state, waitForState, tap, labelText, fastForward} = require('../support.js');

let server, context;
before(async () => { server = await serveSite(); context = await launch(); });
after(async () => { await context?.close(); await server?.close(); });

const shows = (name) => (s) => s.widgets.includes(name);

test('XP, stars and the unlocked journey of a completed journey 0 survive a reload', async () => {
  const {page, errors} = await openGame(context, server.url + '?autopilot');
  const setting = (key) => page.evaluate((k) => Module.mainline.setting(k), key);
  for (const [name, next] of [['indiaBtn', 'playMenuBtn'], ['playMenuBtn', 'Next_BT'], ['Next_BT', 'LVL_BTN0'],
    ['LVL_BTN0', 'playBtn'], ['playBtn', 'entryYesBtn'], ['entryYesBtn', null]]) {
    await tap(page, name);
    if (next) await waitForState(page, shows(next), `${next} after ${name}`);
  }
  await waitForState(page, (s) => s.scene === 'Level0', 'journey 0', 30000);
  assert.deepStrictEqual(await setting('TOTAL_XP'), {type: 'int', value: 400}, 'after the entry fee');

  // Drive, until the completion panel (popupBG3) or the failure panel (popupBG2) shows. The
  // journey's own clock ends it either way; the wall-clock bound is only there for a game that
  // stopped running (in real time on a slow machine, two cores and software GL, its frames are
  // capped and the game runs at a quarter of real time).
  await fastForward(page, 120);
  let end = null;
  const deadline = Date.now() + 900000;
  while (Date.now() < deadline) {
    await page.waitForTimeout(250);
    end = await state(page);
    if (shows('popupBG3')(end) || shows('popupBG2')(end)) break;
  }
  await fastForward(page, 0);
  assert.ok(shows('popupBG3')(end), `journey 0 not completed: scene ${end.scene}, timer ${labelText(end, 'timerLbl')}, ` +
    `speed ${labelText(end, 'speedLabel')}, message "${labelText(end, 'ObservationLbl')}", failure "${labelText(end, 'gameOverMsg')}"`);
  assert.deepStrictEqual(await setting('TOTAL_XP'), {type: 'int', value: 1400}, '400 + the 1000 of the journey');
  assert.deepStrictEqual(await setting('UnlockedLevel'), {type: 'int', value: 1});
  const stars = (await setting('levelNo0totalStar')).value;
  assert.ok(stars >= 1 && stars <= 3, `${stars} stars`);
  assert.ok((await setting('LEVEL_0_BEST_TIME')).value > 0, 'the journey\'s best time');

  // The journey's details over the completion panel, and the back key back to it. The end's
  // interstitial card comes first: closed as a player would.
  const card = await waitForState(page, shows('HouseAd_Close'), 'the end-of-journey card', 8000).catch(() => null);
  if (card) {
    await tap(page, 'HouseAd_Close');
    await waitForState(page, (s) => !shows('HouseAd_Close')(s), 'the card closed');
  }
  await tap(page, 'debriefBtn');
  const details = await waitForState(page, shows('debriefCloseBtn'), 'the journey details');
  assert.match(labelText(details, 'debriefLine0') || '', /^(\d\d:\d\d at \d+\.\d km: |Arrived at )/);
  await page.keyboard.press('Escape');
  await waitForState(page, (s) => !shows('debriefCloseBtn')(s) && shows('nextBtn')(s), 'the completion panel again');

  // A new visit, without the autopilot: the progress is read back from localStorage.
  await page.goto(server.url);
  await page.waitForFunction(() => window.Module && Module.mainline && Module.mainline.firstFrameMs !== null);
  const home = await waitForState(page, shows('playMenuBtn'), 'the home menu');
  assert.strictEqual(labelText(home, 'XP_TXT3'), '1400');
  await tap(page, 'playMenuBtn');
  await waitForState(page, shows('Next_BT'), 'the garage');
  await tap(page, 'Next_BT');
  // The map's star count follows a frame after it opens.
  const map = await waitForState(page, (s) => shows('LVL_BTN1')(s) && labelText(s, 'Total_Star_TXT0') === `${stars}/36`,
    `the level map counting ${stars} stars`);
  assert.ok(!shows('Lock_Obj1')(map), 'journey 2 is open');
  assert.ok(shows('Lock_Obj2')(map), 'journey 3 is still locked');
  assert.deepStrictEqual(errors, []);
});
