// One tab plays at a time: a second tab of the game says that it is open in another tab
// and offers to play there instead; taking over reads the progress afresh, and the tab
// that lost the game writes nothing more from its copy. With Web Locks, and with the
// stand-in where a browser has none.
'use strict';
const {test, before, after} = require('node:test');
const assert = require('node:assert');
const {serveSite, launch, openGame, tap, waitForState} = require('../support.js');

let server;
before(async () => { server = await serveSite(); });
after(async () => { await server?.close(); });

const hasWidget = (name) => (s) => s.widgets.includes(name);
const otherTabShown = (page) => page.waitForFunction(() => !document.getElementById('other-tab').hidden, null, {timeout: 20000});
const leavingStamps = (page) => page.evaluate(() => [localStorage.getItem('mainline:EXIT_TIME'), localStorage.getItem('mainline:FOUCUS_SSS')]);

for (const withoutLocks of [false, true]) {
  test(`a second tab offers to play there, and the first then writes nothing${withoutLocks ? ' (no Web Locks)' : ''}`, async () => {
    const context = await launch();
    try {
      if (withoutLocks) await context.addInitScript(() => { Object.defineProperty(Navigator.prototype, 'locks', {get: () => undefined}); });
      const {page: first} = await openGame(context, server.url);
      await waitForState(first, hasWidget('indiaBtn'), 'the country choice');
      await tap(first, 'indiaBtn');  // progress the second tab must see
      await waitForState(first, hasWidget('playMenuBtn'), 'the home menu');

      const second = await context.newPage();
      await second.goto(server.url);
      await otherTabShown(second);
      await second.waitForTimeout(500);
      assert.strictEqual(await second.evaluate(() => typeof Module.mainline), 'undefined', 'the second tab did not start the game');

      await second.click('#play-here');
      await second.waitForFunction(() => window.Module && Module.mainline && Module.mainline.firstFrameMs !== null, null, {timeout: 20000});
      assert.deepStrictEqual(await second.evaluate(() => Module.mainline.setting('TRAIN_TYPE')), {type: 'int', value: 1},
        'the progress is read afresh');
      await waitForState(second, hasWidget('playMenuBtn'), 'the home menu in the second tab');

      await otherTabShown(first);
      const frameThen = (await first.evaluate(() => Module.mainline.state())).frame;
      await first.waitForTimeout(500);
      assert.strictEqual((await first.evaluate(() => Module.mainline.state())).frame, frameThen, 'the first tab stopped');
      // Closing the first tab runs its leaving steps, which would stamp the time of leaving.
      const before = await leavingStamps(second);
      await first.close({runBeforeUnload: true});
      await second.waitForTimeout(300);
      assert.deepStrictEqual(await leavingStamps(second), before, 'the tab that lost the game wrote over the playing one');
    } finally {
      await context.close();
    }
  });
}
