// The level loader as compiled for the browser (where exceptions are not caught):
// every journey file loads, and broken files are reported with their place, not
// an abort. Runs the loader under Node.js on real files.
'use strict';
const {test} = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {spawnSync} = require('child_process');
const {ROOT, SITE} = require('../support.js');

const LOADER = path.join(SITE, '..', 'node', 'mainline-levels.js');

function check(files) {
  const r = spawnSync(process.execPath, ['--no-experimental-fetch', LOADER, ...files], {encoding: 'utf8'});
  return {status: r.status, lines: r.stdout.trim().split('\n'), stderr: r.stderr};
}

test('every journey file loads in the browser build', () => {
  const dir = path.join(ROOT, 'levels');
  const files = fs.readdirSync(dir).filter((f) => f.endsWith('.json')).map((f) => path.join(dir, f));
  assert.ok(files.length >= 12, `${files.length} level files`);
  const r = check(files);
  assert.strictEqual(r.status, 0, r.lines.concat(r.stderr).join('\n'));
  assert.deepStrictEqual(r.lines, files.map((f) => `${f}: ok`));
});

test('broken level files are reported with the place and the mend, one after another, without an abort', () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'mainline-levels-'));
  const good = fs.readFileSync(path.join(ROOT, 'levels', 'Level0.json'), 'utf8');
  const cases = [
    ['cut.json', '{"title": "x",\n  "route": "1L", "timer": 12', 'cut.json: line 2, column 29: not valid JSON'],
    ['empty.json', '', 'empty.json: line 1, column 1: not valid JSON'],
    ['list.json', '[1, 2]', 'list.json: $: expected an object'],
    ['timer.json', good.replace(/"timer":\s*\d+/, '"timer": "soon"'), 'timer.json: $.timer: expected a whole number, found a string'],
  ];
  for (const [name, text] of cases) fs.writeFileSync(path.join(dir, name), text);
  const r = check(cases.map(([name]) => path.join(dir, name)));
  assert.strictEqual(r.status, 1, r.stderr);
  assert.strictEqual(r.lines.length, cases.length, r.lines.join('\n'));
  cases.forEach(([, , message], i) => assert.ok(r.lines[i].includes(message), `${r.lines[i]}\n  should say: ${message}`));
  fs.rmSync(dir, {recursive: true, force: true});
});
