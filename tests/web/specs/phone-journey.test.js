// A phone player in journey 0: a thumb on the drawn throttle knob, the phone turned
// upright and back, and the browser taking the WebGL context away and giving it back.
'use strict';
const {test, before, after} = require('node:test');
const assert = require('node:assert');
const {serveSite, launch, openGame, state, waitForState, tap, waitForRect, drag, labelText, distinctColours} = require('../support.js');

let server, context, page, errors;
const shows = (name) => (s) => s.widgets.includes(name);
const pageEvents = async () => (await page.evaluate(() => Module.mainline.events())).filter((e) => e.event === 'page');

before(async () => {
  server = await serveSite();
  context = await launch();
  ({page, errors} = await openGame(context, server.url));
  // A player who has seen the tutorial, with the country chosen.
  await page.evaluate(() => {
    localStorage.setItem('mainline:First_Time_Tutorial', 'i:100');
    localStorage.setItem('mainline:TRAIN_TYPE', 'i:1');
  });
  await page.goto(server.url + '?events');
  await page.waitForFunction(() => window.Module && Module.mainline && Module.mainline.firstFrameMs !== null);
  for (const [name, next] of [['playMenuBtn', 'Next_BT'], ['Next_BT', 'LVL_BTN0'], ['LVL_BTN0', 'playBtn'],
    ['playBtn', 'entryYesBtn'], ['entryYesBtn', null]]) {
    await tap(page, name);
    if (next) await waitForState(page, shows(next), `${next} after ${name}`);
  }
  await waitForState(page, (s) => s.scene === 'Level0' && s.timeScale === 1, 'journey 0 running', 30000);
});
after(async () => { await context?.close(); await server?.close(); });

async function resume() {
  await tap(page, 'resumeBtn');
  await waitForState(page, (s) => s.timeScale === 1 && !shows('resumeBtn')(s), 'the journey running again');
}

// The pause panel shows and nothing of the journey moves for a while.
async function assertPausedAndStill(what) {
  const paused = await waitForState(page, (s) => s.timeScale === 0 && shows('resumeBtn')(s), `the pause panel ${what}`);
  await page.waitForTimeout(1200);
  const later = await state(page);
  for (const l of ['timerLbl', 'speedLabel', 'totalTimeLbl', 'Distance_TXT']) {
    assert.strictEqual(labelText(later, l), labelText(paused, l), `${l} stands still ${what}`);
  }
}

test('a thumb on the lower half of the knob at 0, outside the slider, takes the throttle up', async () => {
  const r = await waitForRect(page, 'speedUpSlider');
  assert.strictEqual((await state(page)).sliders.speedUpSlider, 0);
  const knobRadius = r.w * 0.45;
  const x = r.x + r.w / 2, below = r.y + r.h + knobRadius * 0.7;  // on the knob, below the track's end
  await drag(page, {x, y: below}, {x, y: r.y + r.h / 2});
  const s = await state(page);
  assert.ok(s.sliders.speedUpSlider >= 4, `throttle at ${s.sliders.speedUpSlider} after a drag from the knob`);
});

test('every key of the driving view is at least 44 CSS px each way on this 390 px tall phone', async () => {
  const small = [];
  for (const name of ['pauseBtn', 'AccClicked', 'BreakClicked', 'LBtn', 'RBtn', 'hornBtn', 'lightBtn', 'CameraBtn',
    'speedUpSlider', 'LFT_RGT']) {
    const r = await waitForRect(page, name);
    // A slider's knob (0.45 of the track's thickness) takes touches past the track's ends.
    const vertical = r.h > r.w, knob = 0.45 * Math.min(r.w, r.h);
    const w = vertical ? r.w : r.w + 2 * knob, h = vertical ? r.h + 2 * knob : r.h;
    if (Math.min(w, h) < 44) small.push(`${name} ${w.toFixed(1)} x ${h.toFixed(1)}`);
  }
  assert.deepStrictEqual(small, []);
});

test('turning the phone upright pauses the journey, and turning it back shows it paused', async () => {
  await page.setViewportSize({width: 390, height: 844});
  assert.ok(await page.evaluate(() => getComputedStyle(document.getElementById('rotate')).display !== 'none'), 'the turn-your-phone screen');
  await assertPausedAndStill('while upright');
  await page.setViewportSize({width: 844, height: 390});
  await assertPausedAndStill('after turning back');
  const upright = (await pageEvents()).filter((e) => 'upright' in e).map((e) => e.upright);
  assert.deepStrictEqual(upright, [true, false]);
  await resume();
});

test('a lost WebGL context pauses the journey; once restored the view is drawn again', async () => {
  await page.evaluate(() => {
    window.loseContext = Module.canvas.getContext('webgl2').getExtension('WEBGL_lose_context');
    window.loseContext.loseContext();
  });
  await assertPausedAndStill('while the context is lost');
  await page.evaluate(() => window.loseContext.restoreContext());
  await page.waitForFunction(() => !Module.canvas.getContext('webgl2').isContextLost());
  const frame = (await state(page)).frame;
  await page.waitForFunction((f) => Module.mainline.state().frame > f + 10, frame);
  await resume();
  await page.waitForTimeout(500);
  await page.addStyleTag({content: '#status, #fullscreen, #rotate { display: none !important; }'});
  const colours = distinctColours(await page.locator('#canvas').screenshot());
  assert.ok(colours.size > 40, `only ${colours.size} colours in the driving view after the restore`);
  const graphics = (await pageEvents()).filter((e) => 'graphics' in e).map((e) => e.graphics);
  assert.deepStrictEqual(graphics, ['lost', 'restored']);
  assert.deepStrictEqual(errors.filter((e) => !/WebGL|context/i.test(e)), []);
});
