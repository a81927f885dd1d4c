// The web build starts in a phone-sized landscape browser and draws.
'use strict';
const {test, before, after} = require('node:test');
const assert = require('node:assert');
const zlib = require('zlib');
const {serveSite, launch, openGame, state} = require('../support.js');

let server, context;
before(async () => { server = await serveSite(); context = await launch(); });
after(async () => { await context?.close(); await server?.close(); });

// The distinct colours of a PNG screenshot, sampled on a grid (RGBA, 8-bit, no interlace).
function distinctColours(png) {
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
  const seen = new Set();
  for (let y = 0; y < height; y += 8) {
    for (let x = 0; x < width; x += 8) {
      const o = x * bpp;
      seen.add((rows[y][o] << 16) | (rows[y][o + 1] << 8) | rows[y][o + 2]);
    }
  }
  return seen;
}

test('the first frame is drawn, without page errors, and the canvas fills the landscape screen', async () => {
  const {page, errors} = await openGame(context, server.url);
  const s = await state(page);
  assert.ok(s.frame >= 1, 'frames counted');
  const box = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return {w: c.clientWidth, h: c.clientHeight, bw: c.width, bh: c.height, sw: innerWidth, sh: innerHeight,
            scroll: document.scrollingElement.scrollHeight};
  });
  assert.deepStrictEqual([box.w, box.h], [box.sw, box.sh], 'canvas covers the viewport');
  assert.deepStrictEqual([box.bw, box.bh], [box.w * 2, box.h * 2], 'drawing buffer at the device pixel ratio');
  assert.strictEqual(box.scroll, box.sh, 'no page scrolling');
  assert.deepStrictEqual(errors, []);
});

test('a screenshot of the running game is not blank', async () => {
  const {page} = await openGame(context, server.url);
  await page.waitForFunction(() => Module.mainline.state().frame > 10);
  // Only what the game draws: no page prompts over the canvas.
  await page.addStyleTag({content: '#status, #fullscreen, #rotate { display: none !important; }'});
  const colours = distinctColours(await page.locator('#canvas').screenshot());
  assert.ok(colours.size > 8, `only ${colours.size} colours on screen`);
});
