// The game page's side of shared links: a `#journey=` or `#run=` address is read once the
// game has drawn its first frame, checked by the game's own loader, shown (title, length,
// plan) and played on PLAY. A link that fails any check shows one line and changes nothing.
'use strict';
(function () {
  const L = self.MainlineLink;
  const MY_JOURNEYS = 'mainline-my-journeys';  // {key: {title, data, kept}}: journeys kept from links
  const PLAY_NOW = 'mainline-play-now';        // set by the editor's PLAY: the link data to start at once

  function call(name, ...texts) {
    const M = window.Module;
    const ptrs = texts.map((t) => {
      const n = M.lengthBytesUTF8(t) + 1, p = M._malloc(n);
      M.stringToUTF8(t, p, n);
      return p;
    });
    try {
      return M['_' + name](...ptrs);
    } finally {
      ptrs.forEach((p) => M._free(p));
    }
  }
  function checkLevel(text) { return JSON.parse(window.Module.UTF8ToString(call('ml_level_check', text))); }

  function drawPlan(canvas, text) {
    const M = window.Module;
    const width = Math.min(1200, Math.round(window.innerWidth * (window.devicePixelRatio || 1)));
    const n = M.lengthBytesUTF8(text) + 1, p = M._malloc(n);
    M.stringToUTF8(text, p, n);
    const at = M._ml_level_plan(p, width);
    M._free(p);
    if (!at) return false;
    const w = M.HEAPU8[at] | M.HEAPU8[at + 1] << 8 | M.HEAPU8[at + 2] << 16 | M.HEAPU8[at + 3] << 24;
    const h = M.HEAPU8[at + 4] | M.HEAPU8[at + 5] << 8 | M.HEAPU8[at + 6] << 16 | M.HEAPU8[at + 7] << 24;
    canvas.width = w;
    canvas.height = h;
    canvas.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(M.HEAPU8.slice(at + 8, at + 8 + w * h * 4).buffer), w, h), 0, 0);
    return true;
  }

  function myJourneys() {
    try {
      const v = JSON.parse(localStorage.getItem(MY_JOURNEYS) || '{}');
      return v && typeof v === 'object' && !Array.isArray(v) ? v : {};
    } catch (e) { return {}; }
  }

  const panel = document.getElementById('link');
  const title = document.getElementById('link-title');
  const facts = document.getElementById('link-facts');
  const plan = document.getElementById('link-plan');
  const play = document.getElementById('link-play');
  const keep = document.getElementById('link-keep');
  const close = document.getElementById('link-close');
  // What the page did with the link, for tests and scripts: 'none', 'shown', 'refused', 'playing'.
  const status = {state: 'none', message: '', title: '', key: ''};
  window.mainlineLink = status;

  function refuse(message) {
    status.state = 'refused';
    status.message = message;
    title.textContent = 'This link cannot be opened';
    facts.textContent = message;
    plan.hidden = play.hidden = keep.hidden = true;
    panel.hidden = false;
  }
  function dismiss() {
    panel.hidden = true;
    history.replaceState(null, '', location.pathname + location.search);
  }
  close.addEventListener('click', dismiss);

  async function open() {
    const parts = L.readFragment(location.hash);
    if (!parts.journey && !parts.run) return;
    status.state = 'reading';
    status.message = '';
    let text = '', run = '', facts0 = null;
    try {
      if (parts.journey !== undefined) text = await L.decodeJourney(parts.journey);
      if (parts.run !== undefined) run = L.decodeRun(parts.run);
    } catch (e) {
      refuse(e instanceof L.LinkError ? e.message : 'This link is damaged.');
      return;
    }
    const why = window.Module.UTF8ToString(call('ml_check_link', text, run));
    if (why) { refuse(why); return; }
    if (text) {
      facts0 = checkLevel(text);
      status.title = facts0.title;
      status.key = facts0.key;
      title.textContent = facts0.title || 'A shared journey';
      facts.textContent = `${(facts0.length / 1000).toFixed(1)} km, ${Math.floor(facts0.timer / 60)}:${String(facts0.timer % 60).padStart(2, '0')} to drive it` +
        (run ? '; with a run to race' : '');
      plan.hidden = !drawPlan(plan, text);
      keep.hidden = false;
      keep.disabled = !!myJourneys()[facts0.key];
      keep.textContent = keep.disabled ? 'KEPT' : 'KEEP';
    } else {
      title.textContent = 'A run to race';
      facts.textContent = 'Its ghost rides beside you on the journey it was driven on.';
      plan.hidden = true;
      keep.hidden = true;
    }
    play.hidden = false;
    status.state = 'shown';
    panel.hidden = false;
    // The editor's PLAY, in this same tab, starts its journey at once (a link from elsewhere
    // always shows the panel first).
    let now = null;
    try { now = sessionStorage.getItem(PLAY_NOW); sessionStorage.removeItem(PLAY_NOW); } catch (e) { /* no session storage */ }
    keep.onclick = () => {
      const all = myJourneys();
      all[facts0.key] = {title: facts0.title, data: parts.journey, kept: new Date().toISOString()};
      try { localStorage.setItem(MY_JOURNEYS, JSON.stringify(all)); keep.textContent = 'KEPT'; keep.disabled = true; } catch (e) { keep.textContent = 'NO ROOM'; }
    };
    play.onclick = () => {
      const answer = window.Module.UTF8ToString(call('ml_play_link', text, run));
      if (answer) { refuse(answer); return; }
      status.state = 'playing';
      dismiss();
      document.getElementById('canvas').focus();
    };
    if (now !== null && now === parts.journey) play.onclick();
  }

  window.addEventListener('mainline-first-frame', () => { open(); }, {once: true});
  window.addEventListener('hashchange', () => { if (window.Module && Module.mainline) open(); });
})();
