// The phone build speaks the browser's language: an Urdu phone gets the Urdu messages and font,
// fetched only then; an English visit fetches neither. The page's own words follow too.
'use strict';
const {test, after} = require('node:test');
const assert = require('node:assert');
const {serveSite, launch, openGame, waitForState} = require('../support.js');

let server;
after(async () => { await server?.close(); });

const shown = (s, name) => (s.labels.find((x) => x.name === name) || {}).shown;

test('an Urdu phone reads the game in Urdu; an English one downloads no other language', async () => {
  server = await serveSite();
  const urdu = await launch(undefined, {locale: 'ur-PK'});
  try {
    const {page, errors} = await openGame(urdu, server.url);
    assert.strictEqual(await page.evaluate(() => document.getElementById('rotateText').textContent),
                       'ٹرین چلانے کے لیے فون کو آڑا کریں۔', 'the page says it in Urdu');
    // The first visit chooses the country: its title in Urdu once the messages have come.
    const s = await waitForState(page, (x) => shown(x, 'trainSelectTitle') === 'اپنا ملک چنیں', 'the Urdu title');
    assert.strictEqual(s.labels.find((x) => x.name === 'trainSelectTitle').text, 'CHOOSE YOUR COUNTRY', 'the game keeps its own text');
    assert.ok(server.sent.some((r) => r.path.endsWith('/lang/ur.po')), 'the Urdu messages were fetched');
    assert.ok(!server.sent.some((r) => r.path.endsWith('/lang/hi.po')), 'not the Hindi ones');
    assert.deepStrictEqual(errors, []);
  } finally {
    await urdu.close();
  }
  const before = server.sent.length;
  const english = await launch(undefined, {locale: 'en-US'});
  try {
    const {page} = await openGame(english, server.url);
    await page.waitForTimeout(500);
    const s = await waitForState(page, (x) => shown(x, 'trainSelectTitle'), 'the title');
    assert.strictEqual(shown(s, 'trainSelectTitle'), 'CHOOSE YOUR COUNTRY');
    const later = server.sent.slice(before);
    assert.ok(!later.some((r) => r.path.includes('/lang/') || r.path.includes('/fonts/Noto')), 'nothing of another language');
  } finally {
    await english.close();
  }
});
