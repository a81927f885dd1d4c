#!/usr/bin/env node
// Measures the web build as a phone's first visit sees it:
//   - transferred size: every file the page loaded, compressed with gzip -9 and
//     with brotli (quality 11), as a server with compression would send them
//     (target: under 3 MB);
//   - time from opening the page to the first drawn frame in headless Chromium
//     on localhost, fresh profile each run, median of the runs (target: under 1.5 s).
// Usage: node measure.js [runs]     (build first: cmake --preset web && cmake --build --preset web)
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const {SITE, serveSite, launch} = require('./support.js');

async function main() {
  const runs = Number(process.argv[2] || 5);
  const server = await serveSite();
  const times = [];
  let loaded = new Set();
  for (let i = 0; i < runs; i++) {
    const context = await launch();
    const page = context.pages()[0] || await context.newPage();
    const start = server.requests.length;
    await page.goto(server.url);
    await page.waitForFunction(() => window.Module && Module.mainline && Module.mainline.firstFrameMs !== null, null, {timeout: 30000});
    times.push(await page.evaluate(() => Module.mainline.firstFrameMs));
    await page.waitForTimeout(1500);  // let the service worker fetch what it caches
    for (const p of server.requests.slice(start)) loaded.add(p.endsWith('/') ? p + 'index.html' : p);
    await context.close();
  }
  await server.close();

  let raw = 0, gz = 0, br = 0;
  const rows = [];
  for (const p of [...loaded].sort()) {
    const file = path.join(SITE, p);
    if (!fs.existsSync(file)) continue;
    const data = fs.readFileSync(file);
    const g = zlib.gzipSync(data, {level: 9}).length;
    const b = zlib.brotliCompressSync(data, {params: {[zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: data.length}}).length;
    raw += data.length; gz += g; br += b;
    rows.push([p, data.length, g, b]);
  }
  const kb = (n) => (n / 1024).toFixed(1).padStart(9) + ' KB';
  console.log('file'.padEnd(28) + 'raw'.padStart(12) + 'gzip -9'.padStart(12) + 'brotli 11'.padStart(12));
  for (const [p, r, g, b] of rows) console.log(p.padEnd(28) + kb(r) + kb(g) + kb(b));
  console.log('total'.padEnd(28) + kb(raw) + kb(gz) + kb(br));
  times.sort((a, b) => a - b);
  const median = times[Math.floor(times.length / 2)];
  console.log(`first drawn frame: median ${median.toFixed(0)} ms over ${runs} fresh visits (${times.map((t) => t.toFixed(0)).join(', ')} ms)`);
  const ok = gz < 3 * 1024 * 1024 && median < 1500;
  console.log(ok ? 'within targets (3 MB compressed, 1.5 s)' : 'OUTSIDE the targets (3 MB compressed, 1.5 s)');
}

main().catch((e) => { console.error(e); process.exit(1); });
