#!/usr/bin/env node
// Makes the served folder of the web build complete: our page and manifest,
// the icons (drawn by icons.js), and the service worker stamped with the list
// and hash of every file it caches. Usage: build-site.js <web source dir> <site dir>
'use strict';
const fs = require('fs');
const path = require('path');
const crypto = require('crypto');
const {allIcons} = require('./icons.js');

const [srcDir, siteDir] = process.argv.slice(2);
if (!srcDir || !siteDir) {
  console.error('usage: build-site.js <web source dir> <site dir>');
  process.exit(2);
}
fs.mkdirSync(siteDir, {recursive: true});

fs.copyFileSync(path.join(srcDir, 'manifest.webmanifest'), path.join(siteDir, 'manifest.webmanifest'));

// Icons only change with their drawing code.
const iconsSrc = fs.statSync(path.join(srcDir, 'icons.js')).mtimeMs;
const names = ['icon-192.png', 'icon-512.png', 'icon-maskable-512.png', 'apple-touch-icon.png', 'favicon-32.png'];
const stale = names.some((n) => {
  const p = path.join(siteDir, n);
  return !fs.existsSync(p) || fs.statSync(p).mtimeMs < iconsSrc;
});
if (stale) {
  for (const [name, png] of Object.entries(allIcons())) fs.writeFileSync(path.join(siteDir, name), png);
}

// The page carries its tab icon inline: the browser fetches a linked one whenever it likes,
// which may be after the service worker has downloaded it once more.
const favicon = fs.readFileSync(path.join(siteDir, 'favicon-32.png')).toString('base64');
const page = fs.readFileSync(path.join(srcDir, 'index.html'), 'utf8')
  .replace('href="favicon-32.png"', `href="data:image/png;base64,${favicon}"`);
fs.writeFileSync(path.join(siteDir, 'index.html'), page);

// The scripts of the link panel and the journey editor, copied as they are; the editor page
// gets the same inline tab icon.
const scripts = ['journey-link.js', 'link-panel.js', 'editor.js', 'editor-strings.js'];
for (const f of scripts) fs.copyFileSync(path.join(srcDir, f), path.join(siteDir, f));
fs.writeFileSync(path.join(siteDir, 'editor.html'), fs.readFileSync(path.join(srcDir, 'editor.html'), 'utf8')
  .replace('href="favicon-32.png"', `href="data:image/png;base64,${favicon}"`));

// The twelve journeys, for the editor to start from.
const levelsSrc = path.join(srcDir, '..', 'levels');
const levelFiles = [];
fs.mkdirSync(path.join(siteDir, 'levels'), {recursive: true});
for (const f of fs.readdirSync(levelsSrc).filter((n) => /^Level\d+\.json$/.test(n)).sort()) {
  fs.copyFileSync(path.join(levelsSrc, f), path.join(siteDir, 'levels', f));
  levelFiles.push('levels/' + f);
}

// Everything the pages load, in a fixed order; the module files must exist.
const cached = ['index.html', 'manifest.webmanifest', 'mainline.js', 'mainline.wasm',
  ...names.filter((n) => n !== 'favicon-32.png'), ...scripts, 'editor.html', 'mainline-editor.js', 'mainline-editor.wasm',
  'game-font.ttf', ...levelFiles];
for (const extra of fs.readdirSync(siteDir)) {
  if (extra.endsWith('.data') && !cached.includes(extra)) cached.push(extra);
}
const hash = crypto.createHash('sha256');
// Each file's own hash too: the worker checks the copy the page already loaded against it.
const hashes = {};
for (const f of cached) {
  const p = path.join(siteDir, f);
  if (!fs.existsSync(p)) {
    console.error(`build-site: ${p} is missing; build the mainline_web target first`);
    process.exit(1);
  }
  const data = fs.readFileSync(p);
  hash.update(f).update(data);
  hashes[f === 'index.html' ? './' : f] = crypto.createHash('sha256').update(data).digest('hex');
}
// Files fetched only when the game asks for them (a language's font, its strings): not
// downloaded on install, so an English visit never pays for Hindi or Urdu, but kept in the
// cache once fetched, for offline play.
const lazyHashes = {};
for (const dir of ['fonts', 'lang', 'shaper']) {
  const d = path.join(siteDir, dir);
  if (!fs.existsSync(d)) continue;
  for (const f of fs.readdirSync(d).sort()) {
    const data = fs.readFileSync(path.join(d, f));
    hash.update(`${dir}/${f}`).update(data);
    lazyHashes[`${dir}/${f}`] = crypto.createHash('sha256').update(data).digest('hex');
  }
}
const version = hash.digest('hex').slice(0, 16);
// The page is cached under './', the address it is opened at, not a second time as index.html.
const sw = fs.readFileSync(path.join(srcDir, 'sw.js'), 'utf8')
  .replace('@VERSION@', version)
  .replace('@FILES@', JSON.stringify(hashes))
  .replace('@LAZY@', JSON.stringify(lazyHashes));
fs.writeFileSync(path.join(siteDir, 'sw.js'), sw);
console.log(`site: ${siteDir} (cache ${version}, ${cached.length} files, ${Object.keys(lazyHashes).length} on demand)`);
