// The browser build in Debian's headless Chromium, driven by playwright-core over the
// DevTools protocol: the built-in player plays two levels; real touch events tap Play,
// pinch and paint; a reload keeps the settings and the gallery. GEMPAINT_WEB_URL is the
// served build-web/ folder (tests/web/run serves it).
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {mkdirSync, readFileSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {spawn} from 'node:child_process';
import {openPhoneBrowser as openBrowser, touchInput} from './phone_browser.mjs';

const base = process.env.GEMPAINT_WEB_URL;
if (!base) throw new Error('GEMPAINT_WEB_URL is not set (run tests/web/run)');
const shots = process.env.GEMPAINT_WEB_SHOTS || '';

// A page of the game with its console lines gathered; waitFor resolves once `count` lines
// match, or rejects after `seconds` (or when the game ends first).
async function openGame(context, query) {
  const page = context.pages()[0] || await context.newPage();
  const lines = [];
  const waiters = new Set();
  page.on('console', message => {
    lines.push(message.text());
    for (const w of waiters) w();
  });
  page.on('pageerror', error => { lines.push('page error: ' + error.message); for (const w of waiters) w(); });
  const game = {
    page, lines,
    matching: pattern => lines.filter(l => pattern.test(l)),
    waitFor(pattern, count = 1, seconds = 120) {
      return new Promise((resolve, reject) => {
        const check = () => {
          const found = game.matching(pattern);
          if (found.length >= count) { done(); resolve(found); return; }
          const ended = lines.find(l => /^gempaint: exited with code|^page error|Aborted/.test(l));
          if (ended) { done(); reject(new Error(`${ended} before ${count} x ${pattern}:\n${lines.slice(-30).join('\n')}`)); }
        };
        const timer = setTimeout(() => { done(); reject(new Error(`no ${count} x ${pattern} in ${seconds} s:\n${lines.slice(-30).join('\n')}`)); }, seconds * 1000);
        const done = () => { clearTimeout(timer); waiters.delete(check); };
        waiters.add(check);
        check();
      });
    },
    async load(q) {
      lines.length = 0;
      await page.goto(`${base}/gempaint.html${q ? '?' + q : ''}`);
      await game.waitFor(/^Display: canvas/, 1, 60);
    },
    async shot(name) {
      if (!shots) return;
      mkdirSync(shots, {recursive: true});
      writeFileSync(join(shots, name), await page.locator('#canvas').screenshot());
    },
  };
  await game.load(query);
  return game;
}

const levelLine = /^level \d+: gem art \S+, product kind \d+, \d+ gems/;

// What the page's data folder holds: its files (path -> bytes), read through the page.
const dataFiles = page => page.evaluate(() => {
  const files = {};
  const walk = dir => {
    for (const name of Module.FS.readdir(dir)) {
      if (name === '.' || name === '..') continue;
      const path = dir + '/' + name;
      if (Module.FS.isDir(Module.FS.stat(path).mode)) walk(path);
      else files[path] = Module.FS.stat(path).size;
    }
  };
  walk('/data');
  return files;
});
const settingsText = page => page.evaluate(() => {
  const name = Module.FS.readdir('/data').find(n => /settings|prefs/i.test(n) && !/\.tmp|corrupt/.test(n));
  return name ? Module.FS.readFile('/data/' + name, {encoding: 'utf8'}) : '';
});
// Resolves once every write has been copied to IndexedDB.
const synced = page => page.waitForFunction(() => !Module.gempaintSync || !Module.gempaintSync.running,
                                            null, {timeout: 30000});

test('the built-in player plays two levels; a reload keeps the settings and the gallery', async () => {
  const browser = await openBrowser();
  try {
    const game = await openGame(browser.context, 'autoplay=1&levels=2&seed=3');
    const levels = await game.waitFor(levelLine, 2, 900);
    assert.equal(levels.length, 2);
    assert.match(levels[0], /^level 0: /);
    assert.match(levels[1], /^level 1: /);
    await game.waitFor(/^gempaint: exited with code 0$/, 1, 60);
    await synced(game.page);
    const before = await dataFiles(game.page);
    const pictures = Object.keys(before).filter(f => f.startsWith('/data/Faces/'));
    assert.ok(pictures.length >= 2, `two finished pictures in the gallery: ${JSON.stringify(before)}`);
    const settings = await settingsText(game.page);
    assert.match(settings, /"Level": 2\b/);

    // The same page again, as a player opens it: the memory is new, the IndexedDB kept.
    await game.load('seed=3');
    const after = await dataFiles(game.page);
    for (const picture of pictures) assert.equal(after[picture], before[picture], picture);
    assert.equal(await settingsText(game.page), settings);
    await game.shot('menu-after-reload.png');
  } finally {
    await browser.close();
  }
});

test('touch: a tap on Play, a two-finger pinch and a one-finger stroke place gems', async () => {
  const browser = await openBrowser();
  try {
    const game = await openGame(browser.context, 'seed=3&log=info');
    const touch = await touchInput(game.page);
    // The app-open ad over the menu, closed by its ">" in the top right corner.
    await game.waitFor(/^App open ad full screen content opened\./, 1, 60);
    await game.waitFor(/^Audio output: /, 1, 60);  // the menu's content is in
    await touch.frames(10);
    await touch.tap([0.952, 0.05]);
    await game.waitFor(/^App open ad full screen content closed\./, 1, 30);
    await game.waitFor(/^MY LOG: Activating App Open Check/, 1, 30);
    await touch.frames(30);
    await game.shot('menu.png');
    const pulses = game.matching(/^Haptic pulse/).length;
    await touch.tap([0.5, 0.867]);  // Play: its button gives a pulse
    await game.waitFor(/^Haptic pulse/, pulses + 1, 30);
    await touch.frames(200);  // the loading screen and the zoom to the work view
    // Two fingers spread over the board: the view zooms in and the first colour is picked;
    // then one finger strokes row by row over the board's waiting blocks. The work view
    // takes a moment to open after the loading screen: until a stroke places gems, the
    // pinch and the strokes are tried again (a few times).
    assert.equal(game.matching(/^Reduction$/).length, 0, 'no gem before the stroke');
    for (let attempt = 0; attempt < 6 && game.matching(/^Reduction$/).length === 0; ++attempt) {
      await touch.gesture([[0.45, 0.50], [0.45, 0.60]], [[0.45, 0.30], [0.45, 0.80]], 20);
      await touch.frames(30);
      for (let row = 0; row < 6; ++row) {
        const y = 0.25 + row * 0.06;
        const [from, to] = row % 2 ? [0.85, 0.15] : [0.15, 0.85];
        await touch.gesture([[from, y]], [[to, y]], 20);
      }
      await touch.frames(30);
    }
    await game.shot('painted.png');
    // Each gem placed takes one from its colour's count on the palette.
    const placed = game.matching(/^Reduction$/).length;
    assert.ok(placed >= 3, `gems placed by the stroke: ${placed}\n${game.lines.slice(-20).join('\n')}`);
  } finally {
    await browser.close();
  }
});

// The demo catalogue server (tools/crosspromo_server.py) on a free port of 127.0.0.1: another
// origin than the page's, so the catalogue and its creatives are read only as CORS allows.
async function startCatalogueServer() {
  const script = new URL('../../tools/crosspromo_server.py', import.meta.url).pathname;
  const server = spawn('python3', [script, '--port', '0'], {stdio: ['ignore', 'pipe', 'pipe']});
  let text = '';
  server.stderr.on('data', chunk => { text += chunk; });  // a line per request
  const address = await new Promise((resolve, reject) => {
    server.stdout.on('data', chunk => {
      text += chunk;
      const found = /serving (http:\/\/127\.0\.0\.1:\d+\/catalogue\.json)/.exec(text);
      if (found) resolve(found[1]);
    });
    server.on('exit', code => reject(new Error(`the catalogue server ended (${code}):\n${text}`)));
  });
  const ended = new Promise(resolve => server.on('exit', resolve));
  return {address, stop: async () => { server.kill(); await ended; }};
}

// Every audio context the page makes, and every sound source started with the state its
// context was in at that moment.
function countSounds() {
  window.gempaintAudio = {contexts: [], started: []};
  for (const name of ['AudioContext', 'webkitAudioContext']) {
    const Original = window[name];
    if (!Original) continue;
    window[name] = class extends Original {
      constructor(...a) { super(...a); window.gempaintAudio.contexts.push(this); }
    };
  }
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (...a) {
    window.gempaintAudio.started.push(this.context.state);
    return start.apply(this, a);
  };
}
// The share of the canvas's pixels above the banner at the bottom edge (the game's frame)
// that are not black, from a screenshot of the canvas as the page shows it.
async function litShareAboveBanner(page) {
  const png = (await page.locator('#canvas').screenshot()).toString('base64');
  return page.evaluate(async data => {
    const picture = new Image();
    picture.src = 'data:image/png;base64,' + data;
    await picture.decode();
    const rows = Math.floor(picture.height * 0.85);
    const canvas = new OffscreenCanvas(picture.width, rows);
    const context = canvas.getContext('2d');
    context.drawImage(picture, 0, 0);
    const rgba = context.getImageData(0, 0, picture.width, rows).data;
    let lit = 0;
    for (let i = 0; i < rgba.length; i += 4)
      if (rgba[i] + rgba[i + 1] + rgba[i + 2] > 24) ++lit;
    return lit / (rgba.length / 4);
  }, png);
}

const audioState = page => page.evaluate(() => ({
  contexts: window.gempaintAudio.contexts.map(c => c.state),
  running: window.gempaintAudio.started.filter(s => s === 'running').length,
  started: window.gempaintAudio.started.length,
}));

test('cross-promotion: the catalogue and its creatives come from their server and are kept; a tap on the banner or the interstitial opens the store in a new tab; sound starts with the first touch', async () => {
  const browser = await openBrowser({gesturedAudio: true});
  const catalogue = await startCatalogueServer();
  try {
    await browser.context.addInitScript(countSounds);
    const query = `log=info&show=banner&catalogue=${encodeURIComponent(catalogue.address)}`;
    const game = await openGame(browser.context, query);
    await game.waitFor(/^CrossPromotion: All Interstitial AD Images Loaded From Server!$/, 1, 60);
    await game.waitFor(/^CrossPromotion: All Banner AD Images Loaded From Server!$/, 1, 60);
    // Another origin: the browser hands over the catalogue and the pictures only as CORS allows.
    assert.deepEqual(game.matching(/Unable to load|Exception : (?!no Android)/), []);
    await synced(game.page);
    const kept = Object.keys(await dataFiles(game.page))
      .filter(f => f.startsWith('/data/CrossPromotionData/')).sort();
    const folder = '/data/CrossPromotionData/BrightPebble/';
    // Entry 1 of the interstitials is this game itself: passed over.
    assert.deepEqual(kept, ['Banner0.png', 'Banner1.png', 'Banner2.png', 'CommonLink.save',
                            'Interstitial0.png', 'Interstitial2.png', 'Interstitial3.png']
                             .map(f => folder + f));

    // Sound is made (the menu's music) but the browser holds it until the first touch.
    await game.waitFor(/^App open ad full screen content opened\./, 1, 60);
    await game.waitFor(/^Audio output: /, 1, 60);
    const before = await audioState(game.page);
    assert.ok(before.contexts.length >= 1 && before.contexts.every(s => s === 'suspended'),
              JSON.stringify(before));
    assert.equal(before.running, 0);
    const touch = await touchInput(game.page);
    await touch.frames(10);
    await touch.tap([0.952, 0.05]);  // the app-open ad's ">"
    await game.waitFor(/^App open ad full screen content closed\./, 1, 30);
    await game.page.waitForFunction(() => gempaintAudio.contexts.every(c => c.state === 'running'),
                                    null, {timeout: 10000});
    await touch.frames(30);
    await game.shot('crosspromo-banner.png');

    // A tap on the banner opens the store page of the game it shows, in a tab of its own.
    // (The store's page is answered here: the test needs no network.)
    await browser.context.route('https://play.google.com/**', route =>
      route.fulfill({contentType: 'text/html', body: '<title>store</title>'}));
    const address = game.page.url();
    const opened = browser.context.waitForEvent('page', {timeout: 15000});
    await touch.tap([0.5, 0.955]);
    const tab = await opened;
    const shown = (await game.waitFor(/^com\.brightpebble\.\w+$/))[0];
    await tab.waitForURL(`https://play.google.com/store/apps/details?id=${shown}`, {timeout: 10000});
    assert.equal(await tab.evaluate(() => window.opener), null, 'the tab has no handle on the game');
    assert.equal(game.page.url(), address);
    await touch.frames(10);  // the game's page runs on

    // A button's click is heard: a source starts in the running context.
    const heard = (await audioState(game.page)).running;
    await touch.tap([0.5, 0.867]);  // Play
    await game.page.waitForFunction(n => gempaintAudio.started.filter(s => s === 'running').length > n,
                                    heard, {timeout: 10000});

    // Without the server, the catalogue and the creatives come from the data folder, and a
    // tap on the interstitial opens the store page of one of its games.
    await catalogue.stop();
    await game.load(query.replace('show=banner', 'show=interstitial'));
    await game.waitFor(/^CrossPromotion: All Banner AD Images Loaded From Local!$/, 1, 60);
    assert.equal(game.matching(/^CrossPromotion: File Found! Loading from file$/).length, 1);
    assert.equal(game.matching(/^CrossPromotion: All Interstitial AD Images Loaded From Local!$/).length, 1);
    assert.deepEqual(game.matching(/from server|From Server|Exception : (?!no Android)/i), []);
    await game.waitFor(/^App open ad full screen content opened\./, 1, 60);
    const again = await touchInput(game.page);
    await again.frames(2);
    await again.tap([0.952, 0.05]);
    await game.waitFor(/^App open ad full screen content closed\./, 1, 30);
    await again.frames(3);
    await game.shot('crosspromo-interstitial.png');
    // The screen is put together again without the ad (the game's frame is not drawn anew):
    // the interstitial over the menu shows, not a black screen.
    const lit = await litShareAboveBanner(game.page);
    assert.ok(lit > 0.9, `only ${(lit * 100).toFixed(1)} % of the game's frame is not black`);
    const entries = JSON.parse(readFileSync(new URL('../../tools/crosspromo_sample/catalogue.json',
                                                    import.meta.url), 'utf8'))
                      .interstitialGamesList.interstitialDataList;
    const store = browser.context.waitForEvent('page', {timeout: 15000});
    await again.tap([0.5, 0.5]);
    const page = await store;
    const pages = [0, 2, 3].map(i =>
      `https://play.google.com/store/apps/details?id=${entries[i].storeID}`);
    await page.waitForURL(url => pages.includes(url.href), {timeout: 10000});
  } finally {
    await catalogue.stop();
    await browser.close();
  }
});

test('the data folder: files the game removes are gone from IndexedDB too, so a reload does not bring them back', async () => {
  const browser = await openBrowser();
  try {
    const game = await openGame(browser.context, 'log=info&seed=3');
    await game.waitFor(/^Audio output: /, 1, 60);  // the menu's content is in
    await synced(game.page);
    // What writes cut short long ago leave: a settings file's and a gallery picture's.
    const stale = ['/data/settings.json.tmp', '/data/Faces/cut.png.tmp-a1b2c3'];
    await game.page.evaluate(paths => new Promise((resolve, reject) => {
      const FS = Module.FS;
      const old = Date.now() - 10 * 60 * 1000;
      if (!FS.analyzePath('/data/Faces').exists) FS.mkdir('/data/Faces');
      for (const path of paths) {
        FS.writeFile(path, 'cut short');
        FS.utime(path, old, old);
      }
      // The game keeps writing while a copy runs (its atomic writes rename their
      // temporaries), so a copy can meet a file that went between listing and reading
      // it; the game copies again after such a change, and so does this.
      const keep = tries => FS.syncfs(false, error => {
        if (!error) resolve();
        else if (tries > 1) keep(tries - 1);
        else reject(new Error(`the data folder could not be copied (errno ${error.errno})`));
      });
      keep(5);
    }), stale);

    // The next start removes them (the settings' as the game starts, the picture's when the
    // gallery lists its folder), and IndexedDB is told.
    await game.load('seed=3');
    await game.page.waitForFunction(paths => paths.every(p => !Module.FS.analyzePath(p).exists),
                                    stale, {timeout: 60000});
    await synced(game.page);
    await game.load('seed=3');
    const files = Object.keys(await dataFiles(game.page));
    for (const path of stale) assert.ok(!files.includes(path), `${path} is back: ${files}`);
  } finally {
    await browser.close();
  }
});
