// The journey editor (editor.html): a journey built from nothing with the page's own
// controls and played, the twelve journeys opened and saved unchanged, an edit that
// breaks a rule shown beside what it names and blocking the share, a drag along the line,
// the careful test drive and where it fails.
'use strict';
const {test, before, after} = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const {serveSite, launch, waitForState, ROOT} = require('../support.js');

let server, context, page;
const errors = [];
before(async () => {
  server = await serveSite();
  context = await launch(null, {viewport: {width: 1280, height: 720}, deviceScaleFactor: 1, isMobile: false, hasTouch: false});
  page = context.pages()[0] || await context.newPage();
  page.on('pageerror', (e) => errors.push(String(e)));
});
after(async () => { await context?.close(); await server?.close(); });

async function openEditor() {
  await page.goto(server.url + 'editor.html');
  await page.waitForFunction(() => window.mainlineEditor);
  await page.evaluate(() => mainlineEditor.ready);
}
const doc = () => page.evaluate(() => JSON.parse(mainlineEditor.toJSON()));
const status = () => page.textContent('#status');
const fill = async (selector, value) => { await page.fill(selector, String(value)); await page.press(selector, 'Tab'); };

test('a journey built from nothing with the controls is test-driven and played', async () => {
  await openEditor();
  await page.click('#newKey');
  await fill('[data-path="$.title"] input', 'Rampur Local');
  await fill('[data-path="$.timer"] input', 300);
  await fill('[data-path="$.lines[0].segments[0]"] input', 900);
  await page.click('[data-add="curve"]');
  await page.click('[data-add="straight"]');
  await page.click('[data-add="station"]');
  await fill('[data-path="$.stations[0]"] input[aria-label="name"]', 'SITAPUR');
  await fill('[data-path="$.stations[0]"] input[aria-label="at"]', 1400);
  await page.click('[data-add="board"]');
  await page.click('[data-add="signal"]');
  await fill('[data-path="$.signals[0]"] input[aria-label="at"]', 500);
  await page.click('[data-add="tunnel"]');
  await fill('[data-path="$.tunnels[0]"] input[aria-label="from"]', 300);
  await page.click('[data-add="crossing"]');
  await fill('[data-path="$.props[0]"] input[aria-label="at"]', 700);
  await page.selectOption('[data-path="$.time"] select[aria-label="time"]', 'dusk');
  await page.selectOption('[data-path="$.time"] select[aria-label="weather"]', 'rain');
  const built = await doc();
  assert.deepStrictEqual(built.lines[0].segments.map((s) => Object.keys(s)[0]), ['straight', 'curve', 'straight']);
  assert.strictEqual(built.stations[0].name, 'SITAPUR');
  assert.ok(built.markers.some((m) => m.name === 'Complet' && m.at < 1400), 'a finish before the last station');
  assert.deepStrictEqual(await page.evaluate(() => mainlineEditor.check()), []);
  assert.ok(await page.isVisible('#plan'), 'the plan is drawn');

  await page.click('#driveKey');
  await page.waitForFunction(() => /careful drive/.test(document.getElementById('status').textContent), null, {timeout: 60000});
  assert.match(await status(), /finished it in \d+ of 300 s with accuracy 100/);
  await page.click('#shareKey');
  await page.waitForFunction(() => !document.getElementById('sharebox').hidden);
  assert.match(await page.inputValue('#shareLink'), /index\.html#journey=[A-Za-z0-9_-]+$/);

  // PLAY starts it in the game at once, with no panel to pass.
  await page.click('#playKey');
  await page.waitForURL(/index\.html#journey=/);
  await waitForState(page, (s) => s.scene === 'LevelFile' && s.widgets.includes('timerLbl'), 'the journey in the game', 30000);
  assert.strictEqual(await page.evaluate(() => window.mainlineLink.title), 'Rampur Local');
  assert.strictEqual(await page.evaluate(() => window.mainlineLink.state), 'playing');
  assert.ok(await page.isHidden('#link'));
  assert.deepStrictEqual(errors, []);
});

test('each of the twelve journeys opens from the list and saves unchanged', async () => {
  await openEditor();
  for (let n = 0; n < 12; n++) {
    await page.selectOption('#startFrom', String(n));
    const file = JSON.parse(fs.readFileSync(path.join(ROOT, 'levels', `Level${n}.json`), 'utf8'));
    await page.waitForFunction((t) => JSON.parse(mainlineEditor.toJSON()).title === t, file.title);
    assert.deepStrictEqual(await doc(), file, `journey ${n + 1} round trip`);
    assert.deepStrictEqual(await page.evaluate(() => mainlineEditor.check()), [], `journey ${n + 1} is valid`);
  }
  // OPEN FILE takes a level file from the device's picker.
  await page.setInputFiles('#filePick', path.join(ROOT, 'levels', 'Level6.json'));
  await page.waitForFunction(() => JSON.parse(mainlineEditor.toJSON()).route === '1R2L3R');
  assert.deepStrictEqual(await doc(), JSON.parse(fs.readFileSync(path.join(ROOT, 'levels', 'Level6.json'), 'utf8')));
  await page.selectOption('#startFrom', '11');
  await page.waitForFunction(() => JSON.parse(mainlineEditor.toJSON()).route === '1L2R3R4R5R');
  // SAVE FILE downloads the same file.
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#saveKey')]);
  const saved = JSON.parse(fs.readFileSync(await download.path(), 'utf8'));
  assert.deepStrictEqual(saved, JSON.parse(fs.readFileSync(path.join(ROOT, 'levels', 'Level11.json'), 'utf8')));
  assert.match(download.suggestedFilename(), /\.json$/);
});

test('an edit that breaks a rule shows its message beside the thing and blocks sharing', async () => {
  await openEditor();
  await page.selectOption('#startFrom', '0');
  await page.waitForFunction(() => JSON.parse(mainlineEditor.toJSON()).route === '1L2R');
  await fill('[data-path="$.stations[0]"] input[aria-label="at"]', 99999);
  const msg = await page.textContent('[data-path="$.stations[0]"] .msg');
  assert.match(msg, /^\$\.stations\[0\]/);
  assert.ok(await page.isDisabled('#shareKey'), 'SHARE is off');
  assert.match(await status(), /faults to mend/);
  await assert.rejects(page.evaluate(() => mainlineEditor.shareLink()), /faults/);
  await fill('[data-path="$.stations[0]"] input[aria-label="at"]', 2365);
  assert.strictEqual(await page.$('[data-path="$.stations[0]"] .msg'), null, 'mended: the message goes');
  assert.ok(await page.isEnabled('#shareKey'));
});

test('a station dragged along the line moves; a drive that fails says where and cannot be shared', async () => {
  await openEditor();
  await page.click('#newKey');
  await page.click('[data-add="station"]');
  const at0 = (await doc()).stations[0].at;
  const box = await page.locator('#strip').boundingBox();
  const len = 1200, pad = 22, px = (box.width - 2 * pad) / len;
  const x0 = box.x + pad + at0 * px, y = box.y + 44;
  await page.mouse.move(x0, y);
  await page.mouse.down();
  await page.mouse.move(x0 + 100 * px, y, {steps: 5});
  await page.mouse.move(x0 + 300 * px, y, {steps: 5});
  await page.mouse.up();
  const at1 = (await doc()).stations[0].at;
  assert.ok(Math.abs(at1 - (at0 + 300)) <= 8, `dragged from ${at0} to ${at1}`);

  await fill('[data-path="$.timer"] input', 8);
  const result = await page.evaluate(() => mainlineEditor.testDrive());
  assert.strictEqual(result.drivable, false);
  assert.match(result.describe, /Time Over/);
  assert.match(await status(), /did not finish it: .*Time Over.* m along the route/);
  await assert.rejects(page.evaluate(() => mainlineEditor.shareLink()), /careful drive finishes/);
  assert.ok(await page.isDisabled('#shareKey'));
});

test('the editor opens and works offline after a first visit, as the game does', async () => {
  await openEditor();
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => undefined));
  await page.reload();
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, {timeout: 20000});
  server.offline = true;
  try {
    await openEditor();
    await page.selectOption('#startFrom', '3');
    await page.waitForFunction(() => JSON.parse(mainlineEditor.toJSON()).route === '1R2L');
    assert.deepStrictEqual(await page.evaluate(() => mainlineEditor.check()), []);
    assert.ok(await page.isVisible('#plan'));
  } finally {
    server.offline = false;
  }
});
