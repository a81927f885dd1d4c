// Journeys and runs shared as links: a link made in the editor plays in another browser
// profile offline, a completed drive's best run races as a ghost from its link, and
// damaged or hostile links each give one message and leave the saved progress alone.
'use strict';
const {test, before, after} = require('node:test');
const assert = require('node:assert');
const zlib = require('zlib');
const {serveSite, launch, openGame, state, waitForState, fastForward} = require('../support.js');

let server;
before(async () => { server = await serveSite(); });
after(async () => { await server?.close(); });

const b64url = (buf) => Buffer.from(buf).toString('base64').replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
const pack = (text) => b64url(zlib.deflateRawSync(Buffer.from(text)));
// A short journey: a 400 m straight, driven in about 20 s of game time.
const SHORT = {title: 'Short hop', route: '100', timer: 60, train: {coaches: 3},
  lines: [{id: 'main', start: [0, 0, 0], heading: 0, segments: [{straight: 400}]}], markers: [{name: '80', at: 20}]};
const OTHER = {...SHORT, title: 'Another hop', timer: 70};

async function linkStatus(page, pred, what) {
  const h = await page.waitForFunction((p) => window.mainlineLink && new Function('s', 'return ' + p)(window.mainlineLink) && window.mainlineLink,
    pred, {timeout: 20000}).catch(async () => { throw new Error(`${what}: ${JSON.stringify(await page.evaluate(() => window.mainlineLink))}`); });
  return h.jsonValue();
}

async function progress(page) {
  return page.evaluate(() => Object.fromEntries(Object.entries(localStorage).filter(([k]) =>
    /TOTAL_XP|Unlocked|totalStar|BEST|LINKED|Lvl_Completed/.test(k))));
}

test('a shared journey opens with its title and plan and plays in another profile, offline', async () => {
  const maker = await launch(null, {viewport: {width: 1280, height: 720}, deviceScaleFactor: 1, isMobile: false, hasTouch: false});
  const editor = maker.pages()[0] || await maker.newPage();
  await editor.goto(server.url + 'editor.html');
  await editor.waitForFunction(() => window.mainlineEditor);
  await editor.evaluate((j) => mainlineEditor.ready.then(() => mainlineEditor.load(j)), SHORT);
  const link = await editor.evaluate(() => mainlineEditor.shareLink());
  await maker.close();
  assert.match(link, /\/index\.html#journey=[A-Za-z0-9_-]+$/);

  const player = await launch();
  try {
    // The game was opened once before (the service worker keeps it); now there is no network.
    const {page, errors} = await openGame(player, server.url);
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => undefined));
    await page.reload();
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, {timeout: 20000});
    server.offline = true;
    await page.goto(link);
    await page.waitForFunction(() => window.Module && Module.mainline && Module.mainline.firstFrameMs !== null, null, {timeout: 20000});
    const shown = await linkStatus(page, "s.state === 'shown'", 'the link panel');
    assert.strictEqual(shown.title, 'Short hop');
    assert.strictEqual(await page.textContent('#link-title'), 'Short hop');
    assert.ok(await page.isVisible('#link-plan'), 'the plan is drawn');
    await page.tap('#link-play');
    await waitForState(page, (s) => s.scene === 'LevelFile', 'the journey of the link');
    assert.ok(await page.isHidden('#link'));
    assert.deepStrictEqual(errors, []);
  } finally {
    server.offline = false;
    await player.close();
  }
});

test('a completed journey keeps its bests under its key, and its run races as a ghost from a link', async () => {
  const driver = await launch();
  let runLink;
  try {
    const {page} = await openGame(driver, `${server.url}index.html?autopilot#journey=${pack(JSON.stringify(SHORT))}`);
    await linkStatus(page, "s.state === 'shown'", 'the link panel');
    const before = await progress(page);
    await page.tap('#link-play');
    await waitForState(page, (s) => s.scene === 'LevelFile', 'the journey');
    await fastForward(page, 60);
    const end = await waitForState(page, (s) => s.widgets.includes('popupBG3') || s.widgets.includes('popupBG2'), 'its end', 120000);
    await fastForward(page, 0);
    assert.ok(end.widgets.includes('popupBG3'), 'completed');
    const after = await progress(page);
    const key = (await page.evaluate(() => window.mainlineLink.key));
    assert.match(key, /^[0-9a-f]{24}$/);
    for (const k of Object.keys(after)) {
      if (k.includes('LINKED_')) assert.ok(k.startsWith(`mainline:LINKED_${key}_`), k);
      else assert.strictEqual(after[k], before[k], `${k} is the map's and stays as it was`);
    }
    const run = await page.evaluate((k) => Module.mainline.setting(`LINKED_${k}_BEST_RUN`), key);
    assert.strictEqual(run.type, 'string');
    runLink = `${server.url}index.html#journey=${pack(JSON.stringify(SHORT))}&run=${b64url(Buffer.from(run.value, 'base64'))}`;
  } finally {
    await driver.close();
  }

  const racer = await launch();
  try {
    const {page, errors} = await openGame(racer, runLink);
    const shown = await linkStatus(page, "s.state === 'shown'", 'the race panel');
    assert.match(await page.textContent('#link-facts'), /a run to race/);
    assert.strictEqual(shown.title, 'Short hop');
    await page.tap('#link-play');
    await waitForState(page, (s) => s.scene === 'LevelFile' && s.widgets.includes('ghostMarker'), 'the ghost of the run beside the train', 30000);
    assert.deepStrictEqual(errors, []);
  } finally {
    await racer.close();
  }
});

test('each damaged or hostile link gives one message and changes no saved progress', async () => {
  const context = await launch();
  try {
    const {page} = await openGame(context, server.url);
    const before = await progress(page);
    const good = pack(JSON.stringify(SHORT));
    const cases = [
      ['truncated', `journey=${good.slice(0, Math.floor(good.length / 2))}`, /damaged/],
      ['too large', `journey=${'A'.repeat(20000)}`, /too long/],
      ['bad base64', `journey=${encodeURIComponent('!!not*base64!!')}`, /not base64url/],
      ['a bomb', `journey=${pack(' '.repeat(4 * 1024 * 1024))}`, /unpacks to more than/],
      ['not text', `journey=${b64url(zlib.deflateRawSync(Buffer.from([0xff, 0xfe, 0x00, 0xc3])))}`, /not text|cannot be played/],
      ['not JSON', `journey=${pack('route: 1L')}`, /cannot be played/],
      ['valid JSON, invalid level', `journey=${pack(JSON.stringify({route: '1L', timer: 99999}))}`, /cannot be played: \$/],
      ['a run that is no run', `journey=${good}&run=${b64url(Buffer.from('MLRNxxxxxxxx'))}`, /cannot be raced/],
      ['a run of a map journey on a shared one', `journey=${good}&run=${runOf('')}`, /another journey/],
      ['a run of another shared journey', `journey=${good}&run=${runOf(contentKey(OTHER))}`, /another journey/],
    ];
    for (const [name, fragment, says] of cases) {
      await page.evaluate((f) => { window.mainlineLink.state = 'none'; location.hash = f; }, fragment);
      const s = await linkStatus(page, "s.state === 'refused' || s.state === 'shown'", name);
      assert.strictEqual(s.state, 'refused', `${name}: refused`);
      assert.match(s.message, says, `${name}: ${s.message}`);
      assert.ok(!s.message.includes('\n'), `${name}: one line`);
      assert.strictEqual(await page.textContent('#link-facts'), s.message);
      assert.ok(await page.isHidden('#link-play'), `${name}: nothing to play`);
      await page.tap('#link-close');
    }
    // The same run bound to this journey's own content is accepted: the binding, not the bytes, refused it.
    await page.evaluate((f) => { window.mainlineLink.state = 'none'; location.hash = f; }, `journey=${good}&run=${runOf(contentKey(SHORT))}`);
    assert.strictEqual((await linkStatus(page, "s.state === 'refused' || s.state === 'shown'", 'its own run')).state, 'shown');
    await page.tap('#link-close');
    assert.deepStrictEqual(await progress(page), before, 'saved progress untouched');
    assert.deepStrictEqual(await page.evaluate(() => localStorage.getItem('mainline-my-journeys')), null);
  } finally {
    await context.close();
  }
});

// The content key the game gives a level file: SHA-256 of its JSON with members sorted and
// no spaces (integers as written), its first 24 hex digits.
function canonical(v) {
  if (Array.isArray(v)) return '[' + v.map(canonical).join(',') + ']';
  if (v && typeof v === 'object') return '{' + Object.keys(v).sort().map((k) => JSON.stringify(k) + ':' + canonical(v[k])).join(',') + '}';
  return JSON.stringify(v);
}
const contentKey = (level) => require('crypto').createHash('sha256').update(canonical(level)).digest('hex').slice(0, 24);

// A sound recorded run (docs/runs.md) of 1 s on journey 0 of the map, or, given a content
// key, on the shared journey of that key (version 3).
function runOf(key) {
  const body = [0x4d, 0x4c, 0x52, 0x4e, key ? 3 : 2, 0, 1, 1, 1];
  if (key) body.push(key.length, ...Buffer.from(key));
  body.push(1, 200, 1, 0xe8, 0x07, 0, 0);
  let c = 0xffffffff;
  for (const b of body) { c ^= b; for (let k = 0; k < 8; k++) c = (c >>> 1) ^ (0xedb88320 & -(c & 1)); }
  c = (~c) >>> 0;
  return b64url(Buffer.from([...body, c & 255, (c >>> 8) & 255, (c >>> 16) & 255, c >>> 24]));
}
