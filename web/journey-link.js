// Journeys and runs as links, with no server: `#journey=DATA` is a level file compressed
// (deflate, the browser's CompressionStream) in base64url; `#run=DATA` is a recorded run's
// bytes in base64url. Everything read from a link is hostile until the game's own loader
// has accepted it: sizes are bounded before and while decompressing, nothing is evaluated.
'use strict';
(function (global) {
  // A link's data is at most this many characters (the twelve journeys take 780 to 1,920);
  // its level file at most this many bytes once decompressed (the game's bound for a file).
  const MAX_JOURNEY_CHARS = 16384;
  const MAX_RUN_CHARS = 16400;  // a run is at most 12,000 bytes
  const MAX_LEVEL_BYTES = 1024 * 1024;

  class LinkError extends Error {}

  function toBase64Url(bytes) {
    let bin = '';
    for (let i = 0; i < bytes.length; i += 0x8000) bin += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(bin).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }

  function fromBase64Url(text, what) {
    if (!/^[A-Za-z0-9_-]*$/.test(text) || text.length % 4 === 1) throw new LinkError(`The ${what} in this link is damaged (it is not base64url).`);
    const b64 = text.replace(/-/g, '+').replace(/_/g, '/') + '==='.slice((text.length + 3) % 4);
    let bin;
    try { bin = atob(b64); } catch (e) { throw new LinkError(`The ${what} in this link is damaged (it is not base64url).`); }
    const out = new Uint8Array(bin.length);
    for (let i = 0; i < bin.length; i++) out[i] = bin.charCodeAt(i);
    return out;
  }

  async function pipe(bytes, stream, limit) {
    const reader = new Blob([bytes]).stream().pipeThrough(stream).getReader();
    const parts = [];
    let total = 0;
    for (;;) {
      const {done, value} = await reader.read();
      if (done) break;
      total += value.length;
      // Stopped as soon as it passes the bound: a small link cannot unpack into a huge file.
      if (limit && total > limit) {
        reader.cancel().catch(() => {});
        throw new LinkError(`This journey is too large: it unpacks to more than ${limit} bytes.`);
      }
      parts.push(value);
    }
    const out = new Uint8Array(total);
    let at = 0;
    for (const p of parts) { out.set(p, at); at += p.length; }
    return out;
  }

  // The level file's text as a link's data; throws LinkError past the size bound.
  async function encodeJourney(text) {
    const bytes = new TextEncoder().encode(text);
    if (bytes.length > MAX_LEVEL_BYTES) throw new LinkError(`This journey is too large to share: ${bytes.length} bytes, at most ${MAX_LEVEL_BYTES}.`);
    const data = toBase64Url(await pipe(bytes, new CompressionStream('deflate-raw')));
    if (data.length > MAX_JOURNEY_CHARS) throw new LinkError(`This journey is too large to share as a link: ${data.length} characters, at most ${MAX_JOURNEY_CHARS}.`);
    return data;
  }

  async function decodeJourney(data) {
    if (data.length > MAX_JOURNEY_CHARS) throw new LinkError(`This journey link is too long: ${data.length} characters, at most ${MAX_JOURNEY_CHARS}.`);
    const packed = fromBase64Url(data, 'journey');
    let bytes;
    try {
      bytes = await pipe(packed, new DecompressionStream('deflate-raw'), MAX_LEVEL_BYTES);
    } catch (e) {
      if (e instanceof LinkError) throw e;
      throw new LinkError('The journey in this link is damaged (it does not unpack); it may have been cut short.');
    }
    try {
      return new TextDecoder('utf-8', {fatal: true}).decode(bytes);
    } catch (e) {
      throw new LinkError('The journey in this link is damaged (it is not text).');
    }
  }

  // A run's base64 (the store's form) as link data, and back.
  function encodeRun(base64) {
    return base64.replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }
  function decodeRun(data) {
    if (data.length > MAX_RUN_CHARS) throw new LinkError(`This run link is too long: ${data.length} characters, at most ${MAX_RUN_CHARS}.`);
    const bytes = fromBase64Url(data, 'run');
    let bin = '';
    for (const b of bytes) bin += String.fromCharCode(b);
    return btoa(bin);
  }

  // The parts of a page address's fragment: {journey, run} (either may be absent).
  function readFragment(hash) {
    const out = {};
    for (const part of (hash || '').replace(/^#/, '').split('&')) {
      const eq = part.indexOf('=');
      if (eq < 0) continue;
      const name = part.slice(0, eq), value = part.slice(eq + 1);
      if (name === 'journey' || name === 'run') out[name] = value;
    }
    return out;
  }

  global.MainlineLink = {MAX_JOURNEY_CHARS, MAX_RUN_CHARS, MAX_LEVEL_BYTES, LinkError,
    encodeJourney, decodeJourney, encodeRun, decodeRun, readFragment};
})(self);
