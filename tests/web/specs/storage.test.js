// Storage that is full or blocked: the player is told once, in the game, in plain
// words, that progress cannot be saved on this device and why.
'use strict';
const {test, before, after} = require('node:test');
const assert = require('node:assert');
const {serveSite, launch, openGame} = require('../support.js');

let server;
before(async () => { server = await serveSite(); });
after(async () => { await server?.close(); });

// Records every text the page puts into the notice box, from the first script on
// (the document itself is there before its elements are).
function countNotices() {
  window.noticesShown = [];
  new MutationObserver((records) => {
    for (const r of records)
      if (r.type === 'childList' && r.target.id === 'mainline-notice' && r.addedNodes.length) window.noticesShown.push(r.target.textContent);
  }).observe(document, {subtree: true, childList: true});
}

const cases = [
  {
    name: 'full storage',
    breakStorage: () => {
      Storage.prototype.setItem = function () { throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };
    },
    why: /the browser's storage for this site is full/,
  },
  {
    name: 'blocked storage',
    breakStorage: () => {
      Object.defineProperty(window, 'localStorage', {get() { throw new DOMException('Access is denied for this document.', 'SecurityError'); }});
    },
    why: /does not let the game store data/,
  },
];

for (const c of cases) {
  test(`${c.name} is told to the player once`, async () => {
    const context = await launch();
    try {
      await context.addInitScript(countNotices);
      await context.addInitScript(c.breakStorage);
      const {page} = await openGame(context, server.url);
      // The notice stays up for a few seconds: look at it as soon as it is shown, since on a
      // busy machine the frames below can take longer than it stays.
      await page.waitForFunction(() => window.noticesShown.length > 0, null, {timeout: 20000});
      const box = await page.evaluate(() => {
        const r = document.getElementById('mainline-notice').getBoundingClientRect();
        return {top: r.top, bottom: r.bottom, visible: r.width > 0 && r.height > 0};
      });
      assert.ok(box.visible, 'the notice is on screen');
      assert.ok(box.top >= 0 && box.bottom <= 390, `the notice fits the screen: ${JSON.stringify(box)}`);
      // Let the game write for a while: first-run values, timers, the leaving stamp.
      await page.waitForFunction(() => Module.mainline.state().frame > 120, null, {timeout: 20000});
      await page.evaluate(() => { document.dispatchEvent(new Event('visibilitychange')); });
      await page.waitForTimeout(300);
      const shown = await page.evaluate(() => window.noticesShown);
      assert.strictEqual(shown.length, 1, `one notice, got: ${JSON.stringify(shown)}`);
      assert.match(shown[0], /^Progress cannot be saved on this device: /);
      assert.match(shown[0], c.why);
    } finally {
      await context.close();
    }
  });
}
