// Shared pieces of the browser tests: a static server for the built site, and
// headless Chromium from the system (never a downloaded browser) with a
// phone-sized landscape touch viewport.
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const {execFileSync} = require('child_process');
const {chromium} = require('playwright-core');

const ROOT = path.resolve(__dirname, '..', '..');
const SITE = process.env.MAINLINE_SITE || path.join(ROOT, 'build', 'web', 'site');

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.json': 'application/json', '.data': 'application/octet-stream',
  '.ttf': 'font/ttf',
};

// Compressed once per file and build, as a server with static compression would.
const compressed = new Map();
function encode(file, data, encoding) {
  const key = `${file} ${encoding} ${fs.statSync(file).mtimeMs}`;
  if (!compressed.has(key)) {
    compressed.set(key, encoding === 'br'
      ? zlib.brotliCompressSync(data, {params: {[zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: data.length}})
      : zlib.gzipSync(data, {level: 9}));
  }
  return compressed.get(key);
}

// Serves SITE only (no path outside it), on a free port of localhost.
// `offline` answers every request with a network error, as a phone without signal would.
// With `encoding` ('gzip' or 'br') every file is sent compressed that way. `sent` lists
// each answered request with its status (200, or 304 for a copy the browser has) and the
// bytes of the body that went out, and when (Date.now()).
function serveSite({encoding} = {}) {
  const state = {offline: false, requests: [], sent: []};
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
    let body = fs.readFileSync(file);
    // An entity tag, as static servers send: a browser's check of a copy it has costs no download.
    const etag = '"' + require('crypto').createHash('sha1').update(body).digest('hex').slice(0, 20) + '"';
    const headers = {'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache', ETag: etag};
    if (req.headers['if-none-match'] === etag) {
      res.writeHead(304, headers);
      res.end();
      state.sent.push({path: url.pathname, bytes: 0, status: 304, at: Date.now()});
      return;
    }
    if (encoding) {
      body = encode(file, body, encoding);
      headers['Content-Encoding'] = encoding;
    }
    headers['Content-Length'] = body.length;
    res.writeHead(200, headers);
    res.end(body);
    state.sent.push({path: url.pathname, bytes: body.length, status: 200, at: Date.now()});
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

// Profiles made here for one browser; each goes when its browser closes, and any left by a
// test that never closed its browser go when the test process ends.
const madeProfiles = new Set();
function removeProfile(dir) {
  try { fs.rmSync(dir, {recursive: true, force: true}); } catch (e) { /* gone already */ }
  madeProfiles.delete(dir);
}
process.on('exit', () => { for (const dir of [...madeProfiles]) removeProfile(dir); });

const REAL_TIME = process.env.MAINLINE_REAL_TIME === '1';
// The pages play every frame but draw at most this many a second: a frame drawn by SwiftShader
// costs tens of ms of CPU, which the other test file running beside this one needs more than a
// picture that nobody looks at. --real-time draws every frame, as a player's browser does.
const DRAWS_PER_SECOND = REAL_TIME ? 0 : 8;

// One browser per test file; `userDataDir` keeps the profile (localStorage, service worker) across
// contexts (a folder the caller owns; without one a fresh profile is made and removed on close).
// `screen` replaces the phone's viewport and pixel ratio ({viewport, deviceScaleFactor, isMobile, hasTouch}).
// `everyFrame` draws every frame, for a measurement of frame times.
async function launch(userDataDir, screen = {}, {everyFrame = false} = {}) {
  const args = ['--disable-gpu', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-background-networking', '--disable-component-update', '--no-first-run'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const made = !userDataDir;
  const dir = userDataDir || fs.mkdtempSync(path.join(os.tmpdir(), 'mainline-chromium-'));
  if (made) madeProfiles.add(dir);
  let context;
  try {
    context = await chromium.launchPersistentContext(dir, {
      executablePath: chromiumPath(), headless: true, args,
      viewport: {width: 844, height: 390}, deviceScaleFactor: 2, isMobile: true, hasTouch: true, ...screen,
    });
  } catch (e) {
    if (made) removeProfile(dir);
    throw e;
  }
  if (DRAWS_PER_SECOND > 0 && !everyFrame) await context.addInitScript((n) => { window.mainlineTest = {drawsPerSecond: n}; }, DRAWS_PER_SECOND);
  if (made) {
    const close = context.close.bind(context);
    context.close = async (...a) => { try { await close(...a); } finally { removeProfile(dir); } };
    context.on('close', () => removeProfile(dir));  // the browser went on its own (a crash)
    context.profileDir = dir;
  }
  return context;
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

// (null while the game's module has not started: a page that has just been opened)
const state = (page) => page.evaluate(() => (window.Module && Module.mainline ? Module.mainline.state() : null));

// Waits until the game's state satisfies `pred` (polled in the page's frames).
async function waitForState(page, pred, what, timeout = 15000) {
  const end = Date.now() + timeout;
  let last;
  while (Date.now() < end) {
    last = await state(page);
    if (last && pred(last)) return last;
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

// Whole journeys are driven on the game's clock: each animation frame plays `frames` frames of
// 1/30 s and draws the last, so a drive takes what the simulation costs, not a player's minutes
// on a slow machine. tests/web/run.sh --real-time (MAINLINE_REAL_TIME=1) drives them as a
// player's browser does, frame by frame on the real clock. 0 returns to real time.
async function fastForward(page, frames) {
  if (!REAL_TIME) await page.evaluate((n) => Module.mainline.fastForward(n), frames);
}

function labelText(s, name) {
  const l = s.labels.find((x) => x.name === name);
  return l ? l.text : undefined;
}

// The pixel rows of a PNG screenshot (RGB or RGBA, 8-bit, no interlace).
function decodePng(png) {
  let off = 8, width = 0, height = 0, idat = [];
  while (off < png.length) {
    const len = png.readUInt32BE(off), type = png.toString('ascii', off + 4, off + 8);
    const data = png.subarray(off + 8, off + 8 + len);
    if (type === 'IHDR') { width = data.readUInt32BE(0); height = data.readUInt32BE(4); }
    if (type === 'IDAT') idat.push(data);
    off += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const bpp = (raw.length / height - 1) / width;  // 3 (RGB) or 4 (RGBA)
  const stride = width * bpp + 1;
  // Undo the PNG row filters to read real pixel values.
  const rows = [];
  let prev = Buffer.alloc(width * bpp);
  for (let y = 0; y < height; y++) {
    const f = raw[y * stride], line = Buffer.from(raw.subarray(y * stride + 1, (y + 1) * stride));
    for (let i = 0; i < line.length; i++) {
      const a = i >= bpp ? line[i - bpp] : 0, b = prev[i], c = i >= bpp ? prev[i - bpp] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const pred = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][f];
      line[i] = (line[i] + pred) & 0xff;
    }
    rows.push(line);
    prev = line;
  }
  return {width, height, bpp, rows};
}

// The distinct colours of a PNG screenshot, sampled on a grid.
function distinctColours(png) {
  const {width, height, bpp, rows} = decodePng(png);
  const seen = new Set();
  for (let y = 0; y < height; y += 8) {
    for (let x = 0; x < width; x += 8) {
      const o = x * bpp;
      seen.add((rows[y][o] << 16) | (rows[y][o + 1] << 8) | rows[y][o + 2]);
    }
  }
  return seen;
}

module.exports = {decodePng, distinctColours, fastForward, labelText, ROOT, SITE, serveSite, launch, openGame, state, waitForState, tap, waitForRect, drag, chromiumPath};
