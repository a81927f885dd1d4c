// The journey editor: a level file (docs/levels.md) edited through controls, checked at
// every edit by the game's own loader and validator (mainline-editor.wasm), drawn as the
// plan `levels draw` draws, driven by the careful autopilot, shared as a link. The page
// builds every element itself and sets only text, never markup.
'use strict';
(function () {
  const S = self.MainlineEditorStrings[(navigator.language || 'en').slice(0, 2)] || self.MainlineEditorStrings.en;
  const t = (key, ...args) => String(S[key] !== undefined ? S[key] : self.MainlineEditorStrings.en[key] || key)
    .replace(/\{(\d)\}/g, (m, i) => String(args[i]));
  const L = self.MainlineLink;
  const ROUTES = ['100', '1L', '1L_Turn', '1L2R', '1R2L', '1L2L3L', '1R2L3R4L', '1R2R3R4R', '1L2R3R', '1L2R3L4L', '1R2L3R',
    '1R2R3L4L5R', '1L2R3R4R', '1L2R3R4R5R', '1L2R3L'];
  const TIMES = ['dawn', 'day', 'dusk', 'night'], WEATHERS = ['clear', 'rain', 'fog'];
  const LANDS = ['plain', 'hills', 'mountains', 'river', 'desert', 'town'];
  const SPEEDS = ['180', '150', '120', '100', '80', '50'];
  const JOURNEYS = 12;
  const STATION_VIEW = {offset: [-26, 9, -55], look: [0, 2, 10]};
  const MY_JOURNEYS = 'mainline-my-journeys';  // shared with the game page (link-panel.js)
  const PLAY_NOW = 'mainline-play-now';        // the journey PLAY hands to the game page (link-panel.js)
  const DRAFT = 'mainline-editor-draft';       // the journey being edited, kept across PLAY and reloads

  let tools = null;     // the wasm module
  let doc = null;       // the level file being edited
  let verdict = {ok: false, errors: []};
  let drives = {};      // content key -> the careful drive's result
  let selected = null;  // {kind, index} of the item picked on the strip

  const $ = (id) => document.getElementById(id);
  function el(tag, props = {}, ...children) {
    const e = document.createElement(tag);
    for (const [k, v] of Object.entries(props)) {
      if (k === 'text') e.textContent = v;
      else if (k === 'on') for (const [ev, f] of Object.entries(v)) e.addEventListener(ev, f);
      else if (k in e) e[k] = v;
      else e.setAttribute(k, v);
    }
    for (const c of children) if (c) e.append(c);
    return e;
  }
  const key = (label, onClick, props = {}) => el('button', {type: 'button', text: label, on: {click: onClick}, ...props});

  // ---- the level tools ----

  function callText(name, text, ...ints) {
    const n = tools.lengthBytesUTF8(text) + 1, p = tools._malloc(n);
    tools.stringToUTF8(text, p, n);
    try { return tools['_' + name](p, ...ints); } finally { tools._free(p); }
  }
  const textOf = () => JSON.stringify(doc, null, 2) + '\n';
  function check() {
    verdict = JSON.parse(tools.UTF8ToString(callText('ml_editor_check', textOf())));
    return verdict;
  }

  // ---- the items along the line: each with its distance, draggable on the strip ----

  const markersNamed = (pred) => (doc.markers || []).map((m, i) => ({m, i})).filter(({m}) => pred(m));
  function items() {
    const out = [];
    (doc.stations || []).forEach((s, i) => out.push({kind: 'stations', index: i, at: s.at, label: s.name, colour: '#3d7be0'}));
    (doc.signals || []).forEach((s, i) => out.push({kind: 'signals', index: i, at: s.at, label: s.id, colour: '#e04848'}));
    markersNamed((m) => SPEEDS.includes(m.name) && (!m.line || m.line === 'main')).forEach(({m, i}) =>
      out.push({kind: 'boards', index: i, at: m.at, label: m.name, colour: '#e0a030'}));
    markersNamed((m) => m.name === 'Complet').forEach(({m, i}) => out.push({kind: 'finish', index: i, at: m.at, label: '⚑', colour: '#40c060'}));
    (doc.junctions || []).forEach((j, i) => out.push({kind: 'junctions', index: i, at: j.at, label: 'J' + (i + 1), colour: '#b060e0'}));
    (doc.tunnels || []).forEach((tu, i) => out.push({kind: 'tunnels', index: i, at: tu.from, label: '∩', colour: '#888'}));
    (doc.props || []).forEach((p, i) => { if (p.mesh === 'level_crossing') out.push({kind: 'crossings', index: i, at: p.at, label: '╳', colour: '#ddd'}); });
    (doc.aiTrains || []).forEach((a, i) => { if (a.start !== undefined) out.push({kind: 'movers', index: i, at: a.start, label: '▶', colour: '#60d0d0'}); });
    return out;
  }
  function moveItem(it, at) {
    at = Math.max(0, Math.round(at));
    if (it.kind === 'stations') doc.stations[it.index].at = at;
    else if (it.kind === 'signals') doc.signals[it.index].at = at;
    else if (it.kind === 'boards' || it.kind === 'finish') doc.markers[it.index].at = at;
    else if (it.kind === 'junctions') doc.junctions[it.index].at = at;
    else if (it.kind === 'tunnels') doc.tunnels[it.index].from = at;
    else if (it.kind === 'crossings') doc.props[it.index].at = at;
    else if (it.kind === 'movers') doc.aiTrains[it.index].start = at;
  }

  const mainLine = () => (doc.lines || []).find((l) => l.id === 'main');
  function mainLength() {
    if (verdict.ok && verdict.length) return verdict.length;
    const m = mainLine();
    return m && m.segments ? m.segments.reduce((s, g) => s + (g.straight || g.curve || 0), 0) : 1000;
  }

  // ---- drawing ----

  function drawPlan() {
    const canvas = $('plan'), note = $('planNote');
    const box = $('planbox').getBoundingClientRect();
    const width = Math.max(300, Math.min(1600, Math.round(box.width * Math.min(2, window.devicePixelRatio || 1))));
    const at = callText('ml_editor_plan', textOf(), width);
    if (!at) { note.textContent = t('planNone'); canvas.hidden = true; return; }
    const H = tools.HEAPU8;
    const w = H[at] | H[at + 1] << 8 | H[at + 2] << 16 | H[at + 3] << 24, h = H[at + 4] | H[at + 5] << 8 | H[at + 6] << 16 | H[at + 7] << 24;
    canvas.width = w;
    canvas.height = h;
    canvas.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(H.slice(at + 8, at + 8 + w * h * 4).buffer), w, h), 0, 0);
    canvas.hidden = false;
    note.textContent = '';
  }

  const STRIP_PAD = 22;
  function stripScale() {
    const c = $('strip');
    const len = Math.max(100, mainLength());
    return {c, len, px: (c.clientWidth - 2 * STRIP_PAD) / len};
  }
  function drawStrip() {
    const {c, len, px} = stripScale();
    const ratio = window.devicePixelRatio || 1;
    c.width = Math.round(c.clientWidth * ratio);
    c.height = Math.round(c.clientHeight * ratio);
    const g = c.getContext('2d');
    g.setTransform(ratio, 0, 0, ratio, 0, 0);
    g.clearRect(0, 0, c.clientWidth, c.clientHeight);
    const y = 44;
    g.strokeStyle = '#cfd6e0';
    g.lineWidth = 3;
    g.beginPath(); g.moveTo(STRIP_PAD, y); g.lineTo(STRIP_PAD + len * px, y); g.stroke();
    g.fillStyle = '#9aa4b2';
    g.font = '11px Mainline, sans-serif';
    g.textAlign = 'center';
    const step = len > 8000 ? 2000 : len > 3000 ? 1000 : len > 1200 ? 500 : 100;
    for (let m = 0; m <= len; m += step) {
      g.fillRect(STRIP_PAD + m * px - 0.5, y + 4, 1, 8);
      g.fillText(m >= 1000 ? (m / 1000) + ' km' : m + ' m', STRIP_PAD + m * px, y + 24);
    }
    for (const it of items()) {
      const x = STRIP_PAD + it.at * px;
      const sel = selected && selected.kind === it.kind && selected.index === it.index;
      g.fillStyle = it.colour;
      g.beginPath(); g.arc(x, y, sel ? 11 : 8, 0, Math.PI * 2); g.fill();
      g.fillStyle = '#fff';
      g.fillText(String(it.label).slice(0, 10), x, y - 14);
    }
  }

  // Dragging along the strip moves the item under the finger; the check runs on release.
  function wireStrip() {
    const c = $('strip');
    let drag = null;
    c.addEventListener('pointerdown', (e) => {
      const {px} = stripScale();
      const r = c.getBoundingClientRect();
      const x = e.clientX - r.left;
      let best = null, bestD = 24;
      for (const it of items()) {
        const d = Math.abs(STRIP_PAD + it.at * px - x);
        if (d < bestD) { best = it; bestD = d; }
      }
      if (!best) return;
      drag = best;
      selected = {kind: best.kind, index: best.index};
      c.setPointerCapture(e.pointerId);
      drawStrip();
    });
    c.addEventListener('pointermove', (e) => {
      if (!drag) return;
      const {px, len} = stripScale();
      const r = c.getBoundingClientRect();
      moveItem(drag, Math.min(len, (e.clientX - r.left - STRIP_PAD) / px));
      drawStrip();
      $('status').textContent = t('distance', Math.round(items().find((i) => i.kind === drag.kind && i.index === drag.index).at));
    });
    const end = () => { if (drag) { drag = null; changed(); } };
    c.addEventListener('pointerup', end);
    c.addEventListener('pointercancel', end);
  }

  // ---- the forms ----

  function field(obj, name, type, opts = {}) {
    const value = obj[name];
    if (type === 'select') {
      const s = el('select', {'aria-label': opts.label || name, on: {change: () => { obj[name] = s.value; changed(); }}});
      // An absent member shows the loader's default without writing it.
      const shown = value === undefined ? opts.dflt : String(value);
      for (const o of opts.options) s.append(el('option', {value: o, text: o, selected: shown === o}));
      return s;
    }
    if (type === 'check') {
      const c = el('input', {type: 'checkbox', checked: value === undefined ? !!opts.dflt : !!value, 'aria-label': opts.label || name,
        on: {change: () => { obj[name] = c.checked; changed(); }}});
      return c;
    }
    const input = el('input', {type, value: value === undefined ? '' : value, 'aria-label': opts.label || name,
      on: {change: () => {
        if (type === 'number') {
          if (input.value === '') delete obj[name]; else obj[name] = Number(input.value);
        } else {
          obj[name] = input.value;
        }
        changed();
      }}});
    if (type === 'number') input.step = opts.step || 'any';
    return input;
  }
  const labelled = (text, control) => el('label', {}, text, control);

  // The validator's messages whose path starts with `path` ("$.stations[1]").
  function messagesFor(path) {
    return (verdict.errors || []).filter((m) => {
      const p = pathOf(m);
      return p === path || p.startsWith(path + '.') || p.startsWith(path + '[');
    });
  }
  function pathOf(message) {
    const m = /^journey: (\$[^:]*):/.exec(message);
    return m ? m[1] : '$';
  }
  const cleanMessage = (m) => m.replace(/^journey: /, '');

  function row(path, ...controls) {
    const r = el('div', {className: 'row', 'data-path': path}, ...controls);
    for (const m of messagesFor(path)) r.append(el('div', {className: 'msg', text: cleanMessage(m)}));
    return r;
  }
  function removeKey(list, i, after) {
    return key('×', () => { list.splice(i, 1); if (after) after(i); changed(); }, {title: t('remove'), 'aria-label': t('remove'), className: 'remove'});
  }
  function section(name, addKeys, rows) {
    const s = el('section', {'data-section': name});
    const h = el('h2', {}, t(name));
    for (const k of addKeys) h.append(k);
    s.append(h);
    for (const r of rows) s.append(r);
    return s;
  }

  function ensure(name) { if (!doc[name]) doc[name] = []; return doc[name]; }
  function freeAt() {
    // A new item goes half way along, or where the selection is.
    if (selected) { const it = items().find((i) => i.kind === selected.kind && i.index === selected.index); if (it) return Math.round(it.at + 100); }
    return Math.round(mainLength() / 2);
  }
  function nextId(prefix, list, field) {
    let n = 1;
    while (list.some((x) => x[field] === prefix + n)) n++;
    return prefix + n;
  }

  // Junction k's siding is "junction<k+1>": markers on a removed one go, later ones move down.
  function junctionRemoved(i) {
    const gone = 'junction' + (i + 1);
    doc.markers = (doc.markers || []).filter((m) => m.line !== gone).map((m) => {
      const n = /^junction(\d+)$/.exec(m.line || '');
      if (n && Number(n[1]) > i + 1) m.line = 'junction' + (Number(n[1]) - 1);
      return m;
    });
  }

  function renderForms() {
    const general = $('general');
    general.replaceChildren();
    const top = messagesFor('$').filter((m) => !/^\$\.(lines|stations|signals|markers|junctions|tunnels|props|aiTrains|boat|aircraft|racer)/.test(pathOf(m)));
    for (const m of top) general.append(el('div', {className: 'msg', text: cleanMessage(m)}));
    const out = [];
    out.push(section('title', [], [
      row('$.title', labelled(t('title'), field(doc, 'title', 'text'))),
      row('$.timer', labelled(t('timer'), field(doc, 'timer', 'number', {step: 1})),
        labelled(t('route'), field(doc, 'route', 'select', {options: ROUTES}))),
      row('$.time', labelled(t('time'), field(doc, 'time', 'select', {options: TIMES, dflt: 'day'})),
        labelled(t('weather'), field(doc, 'weather', 'select', {options: WEATHERS, dflt: 'clear'})),
        labelled(t('landscape'), field(doc, 'landscape', 'select', {options: LANDS, dflt: 'plain'}))),
    ]));

    const main = mainLine();
    if (main && main.segments) {
      const segs = main.segments, li = doc.lines.indexOf(main);
      out.push(section('shape', [key(t('addStraight'), () => { segs.push({straight: 300}); changed(); }, {'data-add': 'straight'}),
        key(t('addCurve'), () => { segs.push({curve: 200, radius: 600, turn: 'left'}); changed(); }, {'data-add': 'curve'})],
      segs.map((g, i) => {
        const p = `$.lines[${li}].segments[${i}]`;
        const isCurve = g.curve !== undefined;
        const controls = [el('span', {text: isCurve ? t('curve') : t('straight')}),
          labelled(t('length'), field(g, isCurve ? 'curve' : 'straight', 'number'))];
        if (isCurve) controls.push(labelled(t('radius'), field(g, 'radius', 'number')), field(g, 'turn', 'select', {options: ['left', 'right']}));
        controls.push(labelled(t('climb'), field(g, 'climb', 'number')), removeKey(segs, i));
        return row(p, ...controls);
      })));
    }

    const stations = doc.stations || [];
    out.push(section('stations', [key(t('addStation'), () => {
      const at = freeAt();
      ensure('stations').push({name: 'NEW TOWN', at, length: 150, side: 'left', view: JSON.parse(JSON.stringify(STATION_VIEW))});
      // The last stop completes the journey: a finish before it, if there is none yet.
      if (!markersNamed((m) => m.name === 'Complet').length) ensure('markers').push({name: 'Complet', at: Math.max(10, at - 395)});
      changed();
    }, {'data-add': 'station'})], stations.map((s, i) => row(`$.stations[${i}]`,
      labelled(t('name'), field(s, 'name', 'text')), labelled(t('at'), field(s, 'at', 'number')),
      labelled(t('length'), field(s, 'length', 'number')), field(s, 'side', 'select', {options: ['left', 'right'], dflt: 'left'}),
      labelled(t('stop'), field(s, 'stop', 'check', {dflt: true})), removeKey(stations, i)))));

    const finish = markersNamed((m) => m.name === 'Complet');
    out.push(section('finish', [], finish.map(({m, i}) => row(`$.markers[${i}]`, labelled(t('at'), field(m, 'at', 'number')), removeKey(doc.markers, i)))));

    const signals = doc.signals || [];
    out.push(section('signals', [key(t('addSignal'), () => {
      ensure('signals').push({id: nextId('S', signals, 'id'), at: freeAt(), side: 'right', green: true, warn: 250});
      changed();
    }, {'data-add': 'signal'})], signals.map((s, i) => row(`$.signals[${i}]`,
      el('span', {text: s.id}), labelled(t('at'), field(s, 'at', 'number')), labelled(t('warn'), field(s, 'warn', 'number')),
      labelled(t('green'), field(s, 'green', 'check')), removeKey(signals, i)))));

    const boards = markersNamed((m) => SPEEDS.includes(m.name) && (!m.line || m.line === 'main'));
    out.push(section('boards', [key(t('addBoard'), () => { ensure('markers').push({name: '80', at: freeAt()}); changed(); }, {'data-add': 'board'})],
      boards.map(({m, i}) => row(`$.markers[${i}]`, field(m, 'name', 'select', {options: SPEEDS, label: t('speed')}), el('span', {text: t('speed')}),
        labelled(t('at'), field(m, 'at', 'number')), removeKey(doc.markers, i)))));

    const junctions = doc.junctions || [];
    out.push(section('junctions', [key(t('addJunction'), () => {
      const at = freeAt();
      const k = ensure('junctions').length;
      doc.junctions.push({at, window: 230, close: 90, branch: [{straight: 320}]});
      // The turn board warns of the way the route takes here: the k-th turn of its code.
      const turns = String(doc.route || '').match(/[LR]/g) || [];
      const board = {name: 'TurnAhead', at: Math.max(0, at - 430), behaviour: 'Turn_Signal_Ahead'};
      board[turns[k] === 'R' ? 'Turn_Right' : 'Turn_Left'] = true;
      ensure('markers').push({name: 'GameOver', at: 275, line: 'junction' + (k + 1), size: [8, 6, 4]}, board);
      changed();
    }, {'data-add': 'junction'})], junctions.map((j, i) => row(`$.junctions[${i}]`,
      el('span', {text: 'J' + (i + 1)}), labelled(t('at'), field(j, 'at', 'number')), labelled(t('window'), field(j, 'window', 'number')),
      labelled(t('close'), field(j, 'close', 'number')),
      j.branch && j.branch[0] && j.branch[0].straight !== undefined ? labelled(t('branch'), field(j.branch[0], 'straight', 'number')) : null,
      removeKey(junctions, i, junctionRemoved)))));

    const tunnels = doc.tunnels || [];
    out.push(section('tunnels', [key(t('addTunnel'), () => { ensure('tunnels').push({from: freeAt(), length: 150}); changed(); }, {'data-add': 'tunnel'})],
      tunnels.map((tu, i) => row(`$.tunnels[${i}]`, labelled(t('from'), field(tu, 'from', 'number')),
        labelled(t('length'), field(tu, 'length', 'number')), removeKey(tunnels, i)))));

    const props = doc.props || [];
    const crossings = props.map((p, i) => ({p, i})).filter(({p}) => p.mesh === 'level_crossing');
    out.push(section('crossings', [key(t('addCrossing'), () => {
      ensure('props').push({mesh: 'level_crossing', at: freeAt(), offset: 0, yaw: 90, size: [8, 1, 36]});
      changed();
    }, {'data-add': 'crossing'})], crossings.map(({p, i}) => row(`$.props[${i}]`, labelled(t('at'), field(p, 'at', 'number')), removeKey(props, i)))));

    const ai = doc.aiTrains || [];
    const moverRows = ai.map((a, i) => row(`$.aiTrains[${i}]`, el('span', {text: a.id || a.line}),
      a.start !== undefined ? labelled(t('starts'), field(a, 'start', 'number')) : null, removeKey(ai, i)));
    for (const name of ['boat', 'aircraft', 'racer']) {
      if (doc[name]) moverRows.push(row('$.' + name, el('span', {text: name}),
        doc[name].start !== undefined ? labelled(t('starts'), field(doc[name], 'start', 'number')) : null,
        key('×', () => { delete doc[name]; changed(); }, {'aria-label': t('remove'), className: 'remove'})));
    }
    const len = () => Math.round(mainLength());
    const besideLine = (id, offset, from, to, extra = {}) => {
      if (!doc.lines.some((l) => l.id === id)) doc.lines.push({id, beside: 'main', offset, from, to, ...extra});
    };
    out.push(section('movers', [
      key(t('addGoods'), () => {
        const id = nextId('goods', ai, 'id'), start = Math.min(freeAt(), len() - 600);
        besideLine('loop_' + id, -7, Math.max(0, start + 100), Math.min(len(), start + 1500));
        ensure('aiTrains').push({id, line: 'loop_' + id, at: 110, coaches: 3, start, stop: Math.min(len() - 50, start + 1400)});
        changed();
      }, {'data-add': 'goods'}),
      doc.boat ? null : key(t('addBoat'), () => { besideLine('river', 60, 0, len(), {visible: false}); doc.boat = {line: 'river', start: 100}; changed(); }, {'data-add': 'boat'}),
      doc.aircraft ? null : key(t('addAircraft'), () => { besideLine('flight', -120, 0, len(), {visible: false}); doc.aircraft = {line: 'flight', start: 100, height: 55}; changed(); }, {'data-add': 'aircraft'}),
      doc.racer ? null : key(t('addRacer'), () => {
        besideLine('race', 8, 0, len());
        doc.racer = {line: 'race', at: 95, coaches: 3, maxSpeed: 55};
        doc.end = Object.assign(doc.end || {}, {width: 20});
        changed();
      }, {'data-add': 'racer'}),
    ].filter(Boolean), moverRows));

    $('sections').replaceChildren(...out);
  }

  // ---- the verdict ----

  function showVerdict() {
    const s = $('status');
    const drive = drives[verdict.key];
    s.className = verdict.ok && (!drive || drive.drivable) ? 'good' : 'bad';
    if (!verdict.ok) s.textContent = t('faults', verdict.errors.length);
    else if (drive && drive.drivable) s.textContent = t('driveOk', drive.timeUsed, drive.timer, drive.accuracy);
    else if (drive) s.textContent = t('driveFail', drive.describe);
    else s.textContent = t('ok', verdict.route, (verdict.length / 1000).toFixed(2));
    $('shareKey').disabled = !verdict.ok || (drive && !drive.drivable);
    $('playKey').disabled = !verdict.ok;
    $('driveKey').disabled = !verdict.ok;
  }

  function changed() {
    check();
    try { localStorage.setItem(DRAFT, textOf()); } catch (e) { /* full or blocked: the draft is only a convenience */ }
    $('sharebox').hidden = true;
    renderForms();
    drawPlan();
    drawStrip();
    showVerdict();
  }

  // ---- files, journeys, links ----

  function load(json) {
    const parsed = typeof json === 'string' ? JSON.parse(json) : JSON.parse(JSON.stringify(json));
    if (!parsed || typeof parsed !== 'object' || Array.isArray(parsed)) throw new Error('a level file is a JSON object');
    doc = parsed;
    selected = null;
    changed();
    return verdict;
  }
  function blank() {
    return {title: t('untitled'), route: '100', timer: 240, time: 'day', weather: 'clear', landscape: 'plain', train: {coaches: 3},
      lines: [{id: 'main', start: [0, 0, 0], heading: 0, segments: [{straight: 1200}]}], junctions: [], markers: [{name: '80', at: 20}]};
  }

  async function testDrive(difficulty = 1) {
    check();
    if (!verdict.ok) return {ok: false, drivable: false, errors: verdict.errors};
    $('status').className = '';
    $('status').textContent = t('driving');
    await new Promise((r) => setTimeout(r, 30));  // the status shows before the page is busy
    const result = JSON.parse(tools.UTF8ToString(callText('ml_editor_drive', textOf(), difficulty)));
    if (difficulty === 1) drives[result.key] = result;
    showVerdict();
    return result;
  }

  async function shareLink() {
    check();
    if (!verdict.ok) throw new L.LinkError(t('faults', verdict.errors.length));
    const drive = drives[verdict.key] || await testDrive();
    if (!drive.drivable) throw new L.LinkError(t('mustDrive'));
    // A link carries the file without spaces: the same journey (and content key) in fewer characters.
    const data = await L.encodeJourney(JSON.stringify(doc));
    return new URL('index.html#journey=' + data, location.href).href;
  }

  function download() {
    const name = (doc.title || 'journey').replace(/[^A-Za-z0-9_-]+/g, '-').replace(/^-+|-+$/g, '').slice(0, 40) || 'journey';
    const a = el('a', {href: URL.createObjectURL(new Blob([textOf()], {type: 'application/json'})), download: name + '.json'});
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 1000);
  }

  async function openShipped(n) {
    const r = await fetch(`levels/Level${n}.json`);
    if (!r.ok) throw new Error(`levels/Level${n}.json: ${r.status}`);
    return load(await r.text());
  }

  function myJourneys() {
    try { const v = JSON.parse(localStorage.getItem(MY_JOURNEYS) || '{}'); return v && typeof v === 'object' && !Array.isArray(v) ? v : {}; } catch (e) { return {}; }
  }
  function showMine() {
    const list = $('mineList');
    list.replaceChildren(el('h2', {text: t('myJourneys')}));
    const all = myJourneys();
    if (!Object.keys(all).length) list.append(el('p', {text: t('noneKept')}));
    for (const [k, j] of Object.entries(all)) {
      list.append(el('div', {className: 'row'}, el('span', {text: String(j.title || k)}),
        key(t('edit'), async () => {
          try { load(await L.decodeJourney(String(j.data || ''))); $('mine').close(); } catch (e) { $('status').textContent = t('openFailed', e.message); }
        }),
        key(t('play'), () => { location.href = 'index.html#journey=' + encodeURIComponent(String(j.data || '')); }),
        key(t('drop'), () => { const a = myJourneys(); delete a[k]; localStorage.setItem(MY_JOURNEYS, JSON.stringify(a)); showMine(); })));
    }
    if (!$('mine').open) $('mine').showModal();
  }

  function buildBar() {
    const bar = $('bar');
    const journeys = el('select', {'aria-label': t('startFrom'), id: 'startFrom', on: {change: async () => {
      const v = journeys.value;
      journeys.value = '';
      try { if (v !== '') await openShipped(Number(v)); } catch (e) { $('status').textContent = t('openFailed', e.message); }
    }}}, el('option', {value: '', text: t('startFrom')}));
    for (let n = 0; n < JOURNEYS; n++) journeys.append(el('option', {value: String(n), text: t('journeyN', n + 1, '')}));
    const pick = $('filePick');
    pick.addEventListener('change', async () => {
      const f = pick.files[0];
      pick.value = '';
      if (!f) return;
      try {
        if (f.size > L.MAX_LEVEL_BYTES) throw new Error(`${f.size} bytes, at most ${L.MAX_LEVEL_BYTES}`);
        load(await f.text());
      } catch (e) { $('status').className = 'bad'; $('status').textContent = t('openFailed', e.message); }
    });
    bar.append(
      key(t('new'), () => load(blank()), {id: 'newKey'}), journeys,
      key(t('open'), () => pick.click(), {id: 'openKey'}), key(t('save'), download, {id: 'saveKey'}),
      key(t('myJourneys'), showMine, {id: 'mineKey'}), el('span', {className: 'grow'}),
      key(t('drive'), () => testDrive(), {id: 'driveKey'}),
      key(t('play'), async () => {
        const data = await L.encodeJourney(JSON.stringify(doc));
        // The game starts it at once, without its link panel: this tab asked for it.
        try { sessionStorage.setItem(PLAY_NOW, data); } catch (e) { /* then the panel asks */ }
        location.href = 'index.html#journey=' + data;
      }, {id: 'playKey', className: 'go'}),
      key(t('share'), async () => {
        try {
          const link = await shareLink();
          $('shareLink').value = link;
          $('sharebox').hidden = false;
          $('status').className = 'good';
          $('status').textContent = t('shared', link.length);
          if (navigator.share) navigator.share({title: doc.title || 'Mainline', url: link}).catch(() => {});
        } catch (e) {
          $('status').className = 'bad';
          $('status').textContent = e.message;
        }
      }, {id: 'shareKey', className: 'go'}));
    $('copyLink').textContent = t('copy');
    $('copyLink').addEventListener('click', () => {
      navigator.clipboard.writeText($('shareLink').value).then(() => { $('copyLink').textContent = t('copied'); }, () => $('shareLink').select());
    });
    $('mineClose').addEventListener('click', () => $('mine').close());
  }

  // ---- start ----

  document.title = t('pageTitle');
  $('status').textContent = t('loading');
  const ready = self.MainlineEditorTools().then(async (m) => {
    tools = m;
    buildBar();
    wireStrip();
    window.addEventListener('resize', () => { if (doc) { drawPlan(); drawStrip(); } });
    let draft = null;
    try { draft = localStorage.getItem(DRAFT); } catch (e) { /* blocked storage */ }
    try { load(draft && draft.length <= L.MAX_LEVEL_BYTES ? draft : blank()); } catch (e) { load(blank()); }
    if ('serviceWorker' in navigator && window.isSecureContext) navigator.serviceWorker.register('sw.js').catch(() => {});
  });

  window.mainlineEditor = {
    ready,
    load: (json) => load(json),
    toJSON: () => textOf(),
    check: () => check().errors.map(cleanMessage),
    verdict: () => check(),
    testDrive: (difficulty) => testDrive(difficulty),
    shareLink: () => shareLink(),
    openJourney: (n) => openShipped(n),
  };
})();
