// The home scene in the browser: a fresh profile opens the country choice, taps
// choose by widget name, the choice is in localStorage and survives a reload;
// the back gesture opens the exit dialog, and leaving runs the quit steps.
'use strict';
const {test, before, after} = require('node:test');
const assert = require('node:assert');
const {serveSite, launch, openGame, waitForState, tap} = require('../support.js');

let server, context;
before(async () => { server = await serveSite(); context = await launch(); });
after(async () => { await context?.close(); await server?.close(); });

const hasWidget = (name) => (s) => s.widgets.includes(name);

test('a fresh profile opens the country choice; the chosen country survives a reload', async () => {
  const {page, errors} = await openGame(context, server.url);
  const first = await waitForState(page, hasWidget('indiaBtn'), 'the country choice');
  assert.ok(first.labels.some((l) => l.text === 'CHOOSE YOUR COUNTRY'));
  assert.strictEqual(await page.evaluate(() => Module.mainline.setting('TRAIN_TYPE')), null);

  await tap(page, 'indiaBtn');
  await waitForState(page, (s) => hasWidget('playMenuBtn')(s) && !s.widgets.includes('indiaBtn'), 'the home menu');
  assert.strictEqual(await page.evaluate(() => localStorage.getItem('mainline:TRAIN_TYPE')), 'i:1', 'written through at once');

  await page.reload();
  await page.waitForFunction(() => window.Module && Module.mainline && Module.mainline.firstFrameMs !== null);
  assert.deepStrictEqual(await page.evaluate(() => Module.mainline.setting('TRAIN_TYPE')), {type: 'int', value: 1});
  assert.deepStrictEqual(errors, []);
});

test('the back gesture on the home menu opens the exit dialog; "yes" runs the quit steps and ends the page', async () => {
  const {page} = await openGame(context, server.url);
  await waitForState(page, hasWidget('playMenuBtn'), 'the home menu (country chosen before)');
  await page.touchscreen.tap(5, 5);  // arms the history entry
  await page.waitForFunction(() => history.state && history.state.mainlineGame);
  await page.goBack();
  await waitForState(page, hasWidget('exitYesBtn'), 'the exit dialog');
  await page.evaluate(() => localStorage.removeItem('mainline:FOUCUS_SSS'));
  await tap(page, 'exitYesBtn');
  await page.waitForSelector('#mainline-ended', {state: 'visible'});
  // The free-XP timer's leaving step ran on quit and was stored.
  assert.strictEqual(await page.evaluate(() => localStorage.getItem('mainline:FOUCUS_SSS')), 'i:1');
  const frame = (await page.evaluate(() => Module.mainline.state())).frame;
  await page.waitForTimeout(300);
  assert.strictEqual((await page.evaluate(() => Module.mainline.state())).frame, frame, 'the main loop stopped');
});
