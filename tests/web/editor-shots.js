// The editor's pictures in docs/screenshots/: journey 5 open, on a phone held sideways
// (844x390) and on a desktop (1280x720). Run after the web build:
//   node tests/web/editor-shots.js
'use strict';
const path = require('path');
const {serveSite, launch, ROOT} = require('./support.js');

(async () => {
  const server = await serveSite();
  const screens = {
    'editor-phone.png': {viewport: {width: 844, height: 390}, deviceScaleFactor: 2, isMobile: true, hasTouch: true},
    'editor-desktop.png': {viewport: {width: 1280, height: 720}, deviceScaleFactor: 1, isMobile: false, hasTouch: false},
  };
  try {
    for (const [file, screen] of Object.entries(screens)) {
      const context = await launch(null, screen);
      const page = context.pages()[0] || await context.newPage();
      await page.goto(server.url + 'editor.html');
      await page.waitForFunction(() => window.mainlineEditor);
      await page.evaluate(() => mainlineEditor.ready.then(() => mainlineEditor.openJourney(4)));
      await page.evaluate(() => document.fonts.ready.then(() => undefined));
      await page.waitForTimeout(300);
      await page.screenshot({path: path.join(ROOT, 'docs', 'screenshots', file)});
      await context.close();
      console.log(`docs/screenshots/${file}`);
    }
  } finally {
    await server.close();
  }
})();
