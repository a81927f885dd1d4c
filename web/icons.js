// Draws the game's icons as PNG files: a locomotive front on rails under an
// evening sky. Pure Node (zlib for the PNG stream), no image files needed.
'use strict';
const zlib = require('zlib');

const CRC_TABLE = (() => {
  const t = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    t[n] = c >>> 0;
  }
  return t;
})();

function crc32(buf) {
  let c = 0xffffffff;
  for (const b of buf) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const len = Buffer.alloc(4);
  len.writeUInt32BE(data.length);
  const td = Buffer.concat([Buffer.from(type, 'ascii'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(td));
  return Buffer.concat([len, td, crc]);
}

// RGBA pixels (Uint8Array, row-major) to a PNG file.
function encodePng(width, height, rgba) {
  const raw = Buffer.alloc((width * 4 + 1) * height);
  for (let y = 0; y < height; y++) {
    raw[y * (width * 4 + 1)] = 0;  // filter: none
    Buffer.from(rgba.buffer, rgba.byteOffset + y * width * 4, width * 4).copy(raw, y * (width * 4 + 1) + 1);
  }
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0);
  ihdr.writeUInt32BE(height, 4);
  ihdr[8] = 8;  // bit depth
  ihdr[9] = 6;  // colour type RGBA
  const sig = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  return Buffer.concat([sig, chunk('IHDR', ihdr), chunk('IDAT', zlib.deflateSync(raw, {level: 9})), chunk('IEND', Buffer.alloc(0))]);
}

const mix = (a, b, t) => a + (b - a) * t;
const mixColor = (a, b, t) => [mix(a[0], b[0], t), mix(a[1], b[1], t), mix(a[2], b[2], t)];

// Signed distance to a rounded box centred at (cx, cy) with half sizes (hx, hy), in unit coordinates.
function roundBox(x, y, cx, cy, hx, hy, r) {
  const qx = Math.abs(x - cx) - hx + r, qy = Math.abs(y - cy) - hy + r;
  return Math.hypot(Math.max(qx, 0), Math.max(qy, 0)) + Math.min(Math.max(qx, qy), 0) - r;
}

// The colour of the picture at unit coordinates (0..1, y down); `full` fills the
// whole square (maskable icons), otherwise the picture sits on a rounded tile.
function shade(x, y, full) {
  const tile = full ? -1 : roundBox(x, y, 0.5, 0.5, 0.5, 0.5, 0.18);
  if (tile > 0) return null;
  // Sky and ground.
  let c = y < 0.62 ? mixColor([0.98, 0.62, 0.28], [0.16, 0.22, 0.42], Math.pow(1 - y / 0.62, 0.8))
                   : mixColor([0.22, 0.36, 0.20], [0.12, 0.20, 0.12], (y - 0.62) / 0.38);
  // Two rails converging to the horizon.
  if (y > 0.62) {
    const t = (y - 0.62) / 0.38;  // 0 at the horizon, 1 at the bottom
    for (const side of [-1, 1]) {
      const rx = 0.5 + side * mix(0.02, 0.34, t);
      if (Math.abs(x - rx) < mix(0.002, 0.02, t)) c = [0.78, 0.80, 0.84];
    }
  }
  // The locomotive front: body, roof, window, headlight, buffer beam.
  const scale = full ? 0.8 : 1;  // maskable icons keep the picture inside the safe circle
  const u = 0.5 + (x - 0.5) / scale, v = 0.52 + (y - 0.52) / scale;
  if (roundBox(u, v, 0.5, 0.50, 0.20, 0.24, 0.06) < 0) c = [0.80, 0.12, 0.12];
  if (roundBox(u, v, 0.5, 0.29, 0.17, 0.05, 0.05) < 0) c = [0.55, 0.06, 0.08];
  if (roundBox(u, v, 0.5, 0.41, 0.13, 0.07, 0.02) < 0) c = [0.62, 0.82, 0.95];
  if (Math.hypot(u - 0.5, v - 0.60) < 0.045) c = [1.0, 0.95, 0.60];
  if (roundBox(u, v, 0.5, 0.72, 0.22, 0.025, 0.01) < 0) c = [0.15, 0.15, 0.17];
  return c;
}

// Supersampled 4×4 per pixel for smooth edges.
function drawIcon(size, full) {
  const px = new Uint8Array(size * size * 4);
  const n = 4;
  for (let j = 0; j < size; j++) {
    for (let i = 0; i < size; i++) {
      let r = 0, g = 0, b = 0, a = 0;
      for (let sy = 0; sy < n; sy++) {
        for (let sx = 0; sx < n; sx++) {
          const c = shade((i + (sx + 0.5) / n) / size, (j + (sy + 0.5) / n) / size, full);
          if (!c) continue;
          r += c[0]; g += c[1]; b += c[2]; a += 1;
        }
      }
      const o = (j * size + i) * 4;
      if (a > 0) {
        px[o] = Math.round((r / a) * 255);
        px[o + 1] = Math.round((g / a) * 255);
        px[o + 2] = Math.round((b / a) * 255);
      }
      px[o + 3] = Math.round((a / (n * n)) * 255);
    }
  }
  return encodePng(size, size, px);
}

// The icon files of the site: name → PNG bytes.
function allIcons() {
  return {
    'icon-192.png': drawIcon(192, false),
    'icon-512.png': drawIcon(512, false),
    'icon-maskable-512.png': drawIcon(512, true),
    'apple-touch-icon.png': drawIcon(180, true),
    'favicon-32.png': drawIcon(32, false),
  };
}

module.exports = {allIcons, drawIcon, encodePng, crc32};
