// A night journey in the browser: journey 11 (a town at night) under the autopilot, seen
// from the cab. The world is dark but for what the head lamp and the town's lamps and
// windows light; a copy of the picture is kept in build/web/night-journey.png.
'use strict';
const {test, before, after} = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const {ROOT, serveSite, launch, openGame, state, waitForState, tap, waitForRect, drag, labelText, decodePng, fastForward} = require('../support.js');

let server, context;
before(async () => { server = await serveSite(); context = await launch(); });
after(async () => { await context?.close(); await server?.close(); });

const shows = (name) => (s) => s.widgets.includes(name);

test('journey 11 at night: a dark world, the line ahead lit by the head lamp, lamps and windows aglow', async () => {
  // A player who has completed ten journeys and has XP for the entry fee: written over the
  // saved progress of a first visit, before the game reads it again.
  await context.addInitScript(() => {
    if (localStorage.getItem('mainline:FIRST_TIME_VALUES') === null) return;
    localStorage.setItem('mainline:1_Lvl_Completed', 'i:10');
    localStorage.setItem('mainline:UnlockedLevel', 'i:10');
    localStorage.setItem('mainline:TOTAL_XP', 'i:50000');
  });
  const {page, errors} = await openGame(context, server.url + '?autopilot');
  await tap(page, 'indiaBtn');
  await waitForState(page, shows('playMenuBtn'), 'the home menu');
  await page.reload();
  await page.waitForFunction(() => window.Module && Module.mainline && Module.mainline.firstFrameMs !== null);
  await waitForState(page, shows('playMenuBtn'), 'the home menu');
  await tap(page, 'playMenuBtn');
  await waitForState(page, shows('Next_BT'), 'the garage');
  await tap(page, 'Next_BT');
  await waitForState(page, shows('LVL_BTN10'), 'the level map');
  // The map scrolls sideways: swipe until journey 11's button is on the screen.
  const view = page.viewportSize();
  for (let i = 0; i < 8; ++i) {
    const r = await waitForRect(page, 'LVL_BTN10');
    if (r.x + r.w < view.width - 10) break;
    await drag(page, {x: view.width * 0.8, y: view.height * 0.55}, {x: view.width * 0.2, y: view.height * 0.55});
    await page.waitForTimeout(300);
  }
  for (const [name, next] of [['LVL_BTN10', 'SelectedLvl_Obj10'], ['playBtn', 'entryYesBtn'], ['entryYesBtn', null]]) {
    await tap(page, name);
    if (next) await waitForState(page, shows(next), `${next} after ${name}`);
  }
  await waitForState(page, (s) => s.scene === 'Level10', 'journey 11', 30000);
  // The start lights and the pull away on the game's clock; the picture in real time.
  await fastForward(page, 60);
  await waitForState(page, (s) => Number(labelText(s, 'speedLabel')) >= 20, 'the train under way', 90000);
  await fastForward(page, 0);
  await page.waitForTimeout(2000);
  await page.addStyleTag({content: '#status, #fullscreen, #rotate { display: none !important; }'});
  const png = await page.locator('#canvas').screenshot();
  fs.mkdirSync(path.join(ROOT, 'build', 'web'), {recursive: true});
  fs.writeFileSync(path.join(ROOT, 'build', 'web', 'night-journey.png'), png);

  // The world through the windscreen, between the HUD's panels.
  const {width, height, bpp, rows} = decodePng(png);
  let n = 0, sum = 0, bright = 0, lit = 0;
  for (let y = Math.floor(height * 0.3); y < height * 0.7; y += 2) {
    for (let x = Math.floor(width * 0.3); x < width * 0.7; x += 2) {
      const o = x * bpp, r = rows[y][o], g = rows[y][o + 1], b = rows[y][o + 2];
      const l = 0.3 * r + 0.59 * g + 0.11 * b;
      ++n;
      sum += l;
      if (l > 200) ++bright;
      if (l > 70) ++lit;
    }
  }
  const mean = sum / n;
  assert.ok(mean < 60, `a night scene is dark: mean brightness ${mean.toFixed(1)}`);
  assert.ok(bright > 0, 'lamps or lit windows shine');
  assert.ok(lit / n > 0.01, `something is lit (the track in the head lamp): ${(100 * lit / n).toFixed(2)} %`);
  assert.deepStrictEqual(errors, []);
});
