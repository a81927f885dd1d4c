// Shared pieces of the browser tests: a static server for the built site, and
// headless Chromium from the system (never a downloaded browser) with a
// phone-sized landscape touch viewport.
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const {execFileSync} = require('child_process');
const {chromium} = require('playwright-core');

const ROOT = path.resolve(__dirname, '..', '..');
const SITE = process.env.MAINLINE_SITE || path.join(ROOT, 'build', 'web', 'site');

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.json': 'application/json', '.data': 'application/octet-stream',
};

// Serves SITE only (no path outside it), on a free port of localhost.
// `offline` answers every request with a network error, as a phone without signal would.
function serveSite() {
  const state = {offline: false, requests: []};
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://localhost');
    state.requests.push(url.pathname);
    if (state.offline) { req.socket.destroy(); return; }
    let rel = decodeURIComponent(url.pathname);
    if (rel.endsWith('/')) rel += 'index.html';
    const file = path.join(SITE, path.normalize(rel));
    if (!file.startsWith(SITE + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404); res.end('not found'); return;
    }
    res.writeHead(200, {'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache'});
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => {
    state.url = `http://localhost:${server.address().port}/`;
    state.close = () => new Promise((r) => { server.closeAllConnections(); server.close(r); });
    resolve(state);
  }));
}

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try { return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim(); } catch (e) { /* next */ }
  }
  throw new Error('No Chromium on PATH: install Debian\'s chromium package (apt-get install chromium)');
}

// One browser per test file; `userDataDir` keeps the profile (localStorage, service worker) across contexts.
async function launch(userDataDir) {
  const args = ['--disable-gpu', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-background-networking', '--disable-component-update', '--no-first-run'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const dir = userDataDir || fs.mkdtempSync(path.join(os.tmpdir(), 'mainline-chromium-'));
  return chromium.launchPersistentContext(dir, {
    executablePath: chromiumPath(), headless: true, args,
    viewport: {width: 844, height: 390}, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
  });
}

// Opens the game and waits for its first drawn frame.
async function openGame(context, url, timeout = 20000) {
  const page = context.pages()[0] || await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.mainline && Module.mainline.firstFrameMs !== null, null, {timeout});
  return {page, errors};
}

const state = (page) => page.evaluate(() => Module.mainline.state());

// Waits until the game's state satisfies `pred` (polled in the page's frames).
async function waitForState(page, pred, what, timeout = 15000) {
  const end = Date.now() + timeout;
  let last;
  while (Date.now() < end) {
    last = await state(page);
    if (pred(last)) return last;
    await page.waitForTimeout(50);
  }
  throw new Error(`timed out waiting for ${what}; last state: ${JSON.stringify(last).slice(0, 2000)}`);
}

// Taps the centre of the named widget with a finger.
async function tap(page, name) {
  const r = await waitForRect(page, name);
  await page.touchscreen.tap(r.x + r.w / 2, r.y + r.h / 2);
  return r;
}

async function waitForRect(page, name, timeout = 15000) {
  const handle = await page.waitForFunction((n) => Module.mainline.rect(n), name, {timeout});
  return handle.jsonValue();
}

// A finger drag through raw touch events (Playwright's touchscreen only taps).
async function drag(page, from, to, steps = 8, id = 1) {
  const cdp = await page.context().newCDPSession(page);
  const point = (p) => [{x: p.x, y: p.y, id}];
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: point(from)});
  for (let i = 1; i <= steps; i++) {
    const t = i / steps;
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: point({x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t})});
    await page.waitForTimeout(16);
  }
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await cdp.detach();
}

module.exports = {ROOT, SITE, serveSite, launch, openGame, state, waitForState, tap, waitForRect, drag, chromiumPath};
