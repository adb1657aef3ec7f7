// Frame times of the browser build in Debian's headless Chromium (the browser test's
// launch: SwiftShader WebGL 2, a 360 x 640 touch viewport) on one board: the page is opened
// with ?board=NAME, the app-open ad closed and Play tapped as a finger does, then animation
// frames are recorded for a while with nothing touched and for as long again while one
// finger strokes over the board. Prints one JSON line. bench/web_frame.sh runs it.
//
//   node bench/web_frame.mjs URL BOARD SCALE SECONDS
//
// A frame's interval is the time between two of the game's animation-frame callbacks; its
// work is the time from a callback (the game's frame resumes) to the game's next request
// for one (the frame's update, drawing and GL calls, on the page's main thread).
import {mkdirSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {openPhoneBrowser, touchInput} from '../tests/web/phone_browser.mjs';

const [base, board, scaleText, secondsText] = process.argv.slice(2);
const scale = Number(scaleText || 1.5);
const seconds = Number(secondsText || 10);
// GEMPAINT_WEB_SHOTS=DIR: the canvas before and after the stroke, as PNG pictures.
const shots = process.env.GEMPAINT_WEB_SHOTS || '';

// Wraps the page's requestAnimationFrame before the game starts: every callback's time,
// and the work of the frame it began, are kept in window.gpFrames.
function recordFrames() {
  const frames = {callbacks: [], works: [], count: 0};
  window.gpFrames = frames;
  const original = window.requestAnimationFrame.bind(window);
  let resumed = null;
  window.requestAnimationFrame = callback => {
    const now = performance.now();
    if (resumed !== null) frames.works.push([resumed, now - resumed]);
    resumed = null;
    return original(time => {
      resumed = performance.now();
      frames.callbacks.push(resumed);
      ++frames.count;
      callback(time);
    });
  };
}

const median = values => {
  if (!values.length) return null;
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};
const percentile = (values, p) => {
  if (!values.length) return null;
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))];
};
const round = v => (v === null ? null : Math.round(v * 100) / 100);

// The frames whose callbacks fall in [from, to): their intervals and works.
async function framesBetween(page, from, to) {
  const {callbacks, works} = await page.evaluate(() => window.gpFrames);
  const intervals = [];
  for (let i = 1; i < callbacks.length; ++i)
    if (callbacks[i - 1] >= from && callbacks[i] < to) intervals.push(callbacks[i] - callbacks[i - 1]);
  const work = works.filter(([start]) => start >= from && start < to).map(([, w]) => w);
  return {
    frames: intervals.length,
    interval_median_ms: round(median(intervals)),
    interval_p90_ms: round(percentile(intervals, 0.9)),
    work_median_ms: round(median(work)),
    work_p90_ms: round(percentile(work, 0.9)),
  };
}

// The browser test's phone (its playwright-core: tests/web/run installs it with npm ci).
const browser = await openPhoneBrowser({scale});
const context = browser.context;
try {
  const page = context.pages()[0] || await context.newPage();
  await page.addInitScript(recordFrames);
  const lines = [];
  page.on('console', message => lines.push([message.text(), Date.now()]));
  const count = pattern => lines.filter(([l]) => pattern.test(l)).length;
  const waitFor = async (pattern, atLeast = 1, limit = 120) => {
    const end = Date.now() + limit * 1000;
    while (count(pattern) < atLeast) {
      if (Date.now() > end) throw new Error(`no ${atLeast} x ${pattern} in ${limit} s:\n` +
                                            lines.slice(-20).map(([l]) => l).join('\n'));
      await new Promise(r => setTimeout(r, 10));
    }
  };
  // Waits for n more of the game's frames (polled by timer: nothing else asks for frames).
  const frames = async n => {
    const target = await page.evaluate(() => window.gpFrames.count) + n;
    await page.waitForFunction(t => window.gpFrames.count >= t, target, {polling: 5, timeout: 120000});
  };
  const now = () => page.evaluate(() => performance.now());
  const shot = async name => {
    if (!shots) return;
    mkdirSync(shots, {recursive: true});
    writeFileSync(join(shots, `${board}-${scale}-${name}.png`), await page.locator('#canvas').screenshot());
  };

  await page.goto(`${base}/gempaint.html?seed=3&log=info&board=${encodeURIComponent(board)}`);
  await waitFor(/^Display: canvas/, 1, 60);
  // The first frame is drawn once the game asks for its second animation frame.
  await frames(2);
  const firstFrame = await page.evaluate(() => window.gpFrames.works[1][0]);

  const {tap, gesture} = await touchInput(page, frames);

  // The menu under the app-open ad; its ">" closes it (as the browser test does).
  await waitFor(/^App open ad full screen content opened\./, 1, 60);
  await waitFor(/^Audio output: /, 1, 60);
  await frames(10);
  await tap([0.952, 0.05]);
  await waitFor(/^App open ad full screen content closed\./, 1, 30);
  await waitFor(/^MY LOG: Activating App Open Check/, 1, 30);
  await frames(30);
  // Play: the board is copied into the scene in the frame of the tap.
  const pulses = count(/^Haptic pulse/);
  const playAt = await now();
  await tap([0.5, 0.867]);
  await waitFor(/^Haptic pulse/, pulses + 1, 30);
  await waitFor(/is not the level's demand; its progress is not kept$/, 1, 30);
  await frames(200);  // the loading screen and the zoom to the work view
  await shot('work-view');
  const play = await page.evaluate(t => Math.max(...window.gpFrames.works.filter(([s]) => s >= t).slice(0, 20).map(([, w]) => w)), playAt);
  // A pinch zooms in and picks the first colour (as a player's first zoom does); a short
  // stroke shows that the work view takes strokes. The work view takes a moment to open
  // after the loading screen: both are tried again until a gem is placed.
  // The pinch spreads the fingers by half (the view 1.5 times closer, the whole board still
  // in view, its numbers shown); the first colour is the board's background, round its rim.
  const row = async (y, steps) => gesture([[0.1, y]], [[0.9, y]], steps);
  for (let attempt = 0; attempt < 4 && count(/^Reduction$/) === 0; ++attempt) {
    await gesture([[0.45, 0.50], [0.45, 0.60]], [[0.45, 0.475], [0.45, 0.625]], 20);
    await frames(30);
    await row(0.6, 20);
  }
  if (count(/^Reduction$/) === 0) await shot('no-gem');
  if (count(/^Reduction$/) === 0) throw new Error('no stroke placed a gem:\n' + JSON.stringify(lines.map(([l]) => l).filter(l => !/^[0-9]+$/.test(l)).slice(-40)));
  // The hint that the first zoom shows ("Drag the stick over the numbers") goes after 10 s;
  // then nothing on the screen moves.
  await new Promise(r => setTimeout(r, 11000));
  await shot('still');

  const stillFrom = await now();
  await new Promise(r => setTimeout(r, seconds * 1000));
  const stillTo = await now();
  const still = await framesBetween(page, stillFrom, stillTo);

  const gemsBefore = count(/^Reduction$/);
  const strokeFrom = await now();
  for (let line = 0; (await now()) - strokeFrom < seconds * 1000; ++line) {
    const y = 0.42 + (line % 30) * 0.01;
    const [from, to] = line % 2 ? [0.9, 0.1] : [0.1, 0.9];
    await gesture([[from, y]], [[to, y]], 40);
  }
  const strokeTo = await now();
  const stroke = await framesBetween(page, strokeFrom, strokeTo);
  stroke.gems_placed = count(/^Reduction$/) - gemsBefore;
  await shot('stroke');

  const canvas = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  console.log(JSON.stringify({board, canvas: canvas.join('x'), first_frame_ms: round(firstFrame),
                              play_frame_ms: round(play), still, stroke}));
} finally {
  await browser.close();
}
