#!/usr/bin/env node
// Measures the web build as a phone's first visit sees it, in headless Chromium with a
// fresh profile for every visit:
//   - bytes sent: the body of every answer the server gave during the first visit (the page,
//     the module, the service worker's install), with every file compressed by gzip -9 and,
//     in a second visit, by brotli 11, as a server with static compression and entity tags
//     sends them (a 304 to a browser checking its copy has no body);
//   - time from opening the page to the first drawn frame on localhost (median of the
//     runs) and on a throttled link (1.6 Mbit/s down, 750 kbit/s up, 150 ms round trip,
//     Chromium's network emulation, gzip), median of the throttled runs;
//   - in journey 0 at 844x390 (the autopilot driving): the wasm memory, the JS heap and
//     the frames drawn per second.
// Targets: under 1 MB gzip as sent, first frame on the throttled link under 3 s.
// Usage: node measure.js [runs] [throttled runs]   (build first: cmake --preset web && cmake --build --preset web)
//        node measure.js --quality   journey 0 at each quality level at 844x390, pixel ratio 3, and the frame cap
'use strict';
const {serveSite, launch} = require('./support.js');

const firstFrame = (page, timeout) =>
  page.waitForFunction(() => window.Module && Module.mainline && Module.mainline.firstFrameMs !== null, null, {timeout});

// One first visit: the game drawn and the service worker installed with its cache filled.
async function firstVisit(encoding) {
  const server = await serveSite({encoding});
  const context = await launch();
  const page = context.pages()[0] || await context.newPage();
  await page.goto(server.url);
  await firstFrame(page, 30000);
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => undefined));
  await page.waitForTimeout(500);
  const sent = server.sent.slice();
  await context.close();
  await server.close();
  return sent;
}

// A first visit from a phone set to this language (its locale, and the saved choice too):
// everything sent until the game has drawn a few seconds and the worker has installed. The
// language's font, strings and the shaper are fetched only now: the English visit plus them.
async function languageVisit(lang) {
  const server = await serveSite({encoding: 'gzip'});
  const context = await launch(undefined, {locale: lang === 'hi' ? 'hi-IN' : 'ur-PK'});
  await context.addInitScript((l) => {
    try { if (!localStorage.getItem('mainline:LANGUAGE')) localStorage.setItem('mainline:LANGUAGE', 's:' + l); } catch (e) {}
  }, lang);
  const page = context.pages()[0] || await context.newPage();
  await page.goto(server.url);
  await firstFrame(page, 30000);
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => undefined));
  await page.waitForTimeout(3000);
  const sent = server.sent.slice();
  await context.close();
  await server.close();
  return sent;
}

async function timeToFirstFrame(throttle) {
  const server = await serveSite({encoding: 'gzip'});
  const context = await launch();
  const page = context.pages()[0] || await context.newPage();
  if (throttle) {
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8});
  }
  await page.goto(server.url, {timeout: 60000});
  await firstFrame(page, 60000);
  const ms = await page.evaluate(() => Module.mainline.firstFrameMs);
  await context.close();
  await server.close();
  return ms;
}

// Journey 0 under the autopilot: frames per second, pixels drawn, the main thread's busy time
// per second (what the animation frames' callbacks take), and the memory. `settings` are saved
// before the journey starts (QUALITY, FRAME_CAP as the settings page stores them).
async function journey(screen = {}, settings = {}, drive = true) {
  const server = await serveSite({encoding: 'gzip'});
  const context = await launch(undefined, screen, {everyFrame: true});
  await context.addInitScript(() => {
    const raf = window.requestAnimationFrame.bind(window);
    window.mlBusyMs = 0;
    window.requestAnimationFrame = (cb) => raf((t) => {
      const t0 = performance.now();
      try { cb(t); } finally { window.mlBusyMs += performance.now() - t0; }
    });
  });
  const page = context.pages()[0] || await context.newPage();
  await page.goto(server.url);
  await firstFrame(page, 30000);
  await page.evaluate((extra) => {
    localStorage.setItem('mainline:First_Time_Tutorial', 'i:100');
    localStorage.setItem('mainline:TRAIN_TYPE', 'i:1');
    for (const [k, v] of Object.entries(extra)) localStorage.setItem('mainline:' + k, 'i:' + v);
  }, settings);
  await page.goto(server.url + '?autopilot');
  await firstFrame(page, 30000);
  const rect = (name) => page.waitForFunction((n) => Module.mainline.rect(n), name, {timeout: 20000}).then((h) => h.jsonValue());
  for (const name of drive ? ['playMenuBtn', 'Next_BT', 'LVL_BTN0', 'playBtn', 'entryYesBtn'] : []) {
    const r = await rect(name);
    await page.touchscreen.tap(r.x + r.w / 2, r.y + r.h / 2);
    await page.waitForTimeout(300);
  }
  if (drive) await page.waitForFunction(() => Module.mainline.state().scene === 'Level0' && Module.mainline.state().timeScale === 1, null, {timeout: 30000});
  await page.waitForTimeout(3000);  // under way
  const f0 = await page.evaluate(() => ({frame: Module.mainline.state().frame, t: performance.now(), busy: window.mlBusyMs}));
  await page.waitForTimeout(10000);
  const f1 = await page.evaluate(() => ({frame: Module.mainline.state().frame, t: performance.now(), busy: window.mlBusyMs}));
  const pixels = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  const memory = await page.evaluate(() => ({
    wasm: (Module.HEAP8 ? Module.HEAP8.buffer.byteLength : 0),
    js: performance.memory ? performance.memory.usedJSHeapSize : 0,
    jsTotal: performance.memory ? performance.memory.totalJSHeapSize : 0,
  }));
  await context.close();
  await server.close();
  const seconds = (f1.t - f0.t) / 1000, frames = f1.frame - f0.frame;
  return {fps: frames / seconds, memory, pixels, busyPerSecond: (f1.busy - f0.busy) / seconds,
          msPerFrame: frames > 0 ? (f1.busy - f0.busy) / frames : 0};
}

// The quality levels side by side in one run, on a phone of 844x390 CSS px at pixel ratio 3,
// then the frame cap of 30 at the high level.
async function qualityLevels() {
  const phone = {viewport: {width: 844, height: 390}, deviceScaleFactor: 3};
  const rows = [];
  for (const [name, settings] of [['low', {QUALITY: 0}], ['medium', {QUALITY: 1}], ['high', {QUALITY: 2}],
    ['high, cap 30', {QUALITY: 2, FRAME_CAP: 30}]]) {
    rows.push([name, await journey(phone, settings)]);
  }
  // The cap saves only where frames come faster than 30 a second: the home menu at pixel ratio 1
  // is drawn that fast even by a software renderer.
  const small = {viewport: {width: 844, height: 390}, deviceScaleFactor: 1};
  for (const cap of [60, 30]) rows.push([`home menu, low, pixel ratio 1, cap ${cap}`, await journey(small, {QUALITY: 0, FRAME_CAP: cap}, false)]);
  console.log('journey 0 at 844x390, pixel ratio 3'.padEnd(40) + 'frames/s'.padStart(10) + 'pixels drawn'.padStart(18) +
              'busy ms/s'.padStart(11) + 'ms/frame'.padStart(10));
  for (const [name, j] of rows) {
    console.log(name.padEnd(40) + j.fps.toFixed(1).padStart(10) + `${j.pixels[0]}x${j.pixels[1]}`.padStart(18) +
                j.busyPerSecond.toFixed(0).padStart(11) + j.msPerFrame.toFixed(1).padStart(10));
  }
}

const median = (xs) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const kb = (n) => (n / 1024).toFixed(1).padStart(9) + ' KB';

async function main() {
  if (process.argv[2] === '--quality') return qualityLevels();
  const runs = Number(process.argv[2] || 5);
  const throttledRuns = Number(process.argv[3] || 3);

  const gzip = await firstVisit('gzip');
  const brotli = await firstVisit('br');
  const rows = new Map();
  for (const [list, col] of [[gzip, 'gz'], [brotli, 'br']]) {
    for (const {path, bytes, status} of list) {
      const r = rows.get(path) || {gz: 0, br: 0, gzCount: 0, brCount: 0, checks: 0};
      r[col] += bytes;
      if (status === 200) r[col + 'Count'] += 1;
      else if (col === 'gz') r.checks += 1;
      rows.set(path, r);
    }
  }
  // downloads: answers with a body; checks: 304 answers to the browser asking whether its copy is current.
  console.log('first visit, as sent'.padEnd(28) + 'downloads'.padStart(10) + 'checks'.padStart(8) + 'gzip -9'.padStart(12) + 'brotli 11'.padStart(12));
  let gz = 0, br = 0, downloads = 0, checks = 0;
  for (const [p, r] of [...rows].sort()) {
    console.log(p.padEnd(28) + String(r.gzCount).padStart(10) + String(r.checks).padStart(8) + kb(r.gz) + kb(r.br));
    gz += r.gz;
    br += r.br;
    downloads += r.gzCount;
    checks += r.checks;
  }
  console.log('total'.padEnd(28) + String(downloads).padStart(10) + String(checks).padStart(8) + kb(gz) + kb(br) +
              '  (bodies only; headers not counted)');

  for (const lang of ['hi', 'ur']) {
    const sent = await languageVisit(lang);
    const total = sent.reduce((n, r) => n + r.bytes, 0);
    const onDemand = sent.filter((r) => /^\/(fonts|lang|shaper)\//.test(r.path));
    console.log(`first visit in ${lang}, gzip -9 as sent:`.padEnd(46) + kb(total) +
                (onDemand.length ? '  of which ' + onDemand.map((r) => `${r.path} ${(r.bytes / 1024).toFixed(1)} KB`).join(', ')
                                 : '  (no font or strings of its own were fetched)'));
    if (total >= 1024 * 1024) console.log(`  OUTSIDE the target for ${lang} (1 MB gzip as sent)`);
  }

  const local = [];
  for (let i = 0; i < runs; i++) local.push(await timeToFirstFrame(false));
  const slow = [];
  for (let i = 0; i < throttledRuns; i++) slow.push(await timeToFirstFrame(true));
  const list = (xs) => xs.map((t) => t.toFixed(0)).join(', ');
  console.log(`first drawn frame, localhost: median ${median(local).toFixed(0)} ms over ${runs} fresh visits (${list(local)} ms)`);
  console.log(`first drawn frame, 1.6 Mbit/s 150 ms: median ${median(slow).toFixed(0)} ms over ${throttledRuns} fresh visits (${list(slow)} ms)`);

  const j = await journey();
  const mb = (n) => (n / 1048576).toFixed(1) + ' MB';
  console.log(`journey 0 at 844x390: ${j.fps.toFixed(1)} frames/s; wasm memory ${mb(j.memory.wasm)}, JS heap ${mb(j.memory.js)} used of ${mb(j.memory.jsTotal)}`);

  const ok = gz < 1024 * 1024 && median(slow) < 3000;
  console.log(ok ? 'within targets (1 MB gzip as sent, 3 s to the first frame throttled)'
                 : 'OUTSIDE the targets (1 MB gzip as sent, 3 s to the first frame throttled)');
}

main().catch((e) => { console.error(e); process.exit(1); });
