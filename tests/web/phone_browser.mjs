// Debian's headless Chromium as a phone in portrait, for the browser test and the browser
// frame bench: a fresh profile, WebGL 2 on SwiftShader (no GPU here), touch, and nothing in
// the background that talks to the network.
import {mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {execFileSync} from 'node:child_process';
import {chromium} from 'playwright-core';

function chromiumPath() {
  if (process.env.GEMPAINT_CHROMIUM) return process.env.GEMPAINT_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch {}
  }
  throw new Error('no Chromium on PATH (set GEMPAINT_CHROMIUM)');
}

// 360 x 640 CSS pixels at `scale` device pixels each (1.5: a 540 x 960 canvas). Audio may
// start without a touch unless `gesturedAudio` keeps Chromium's own rule (sound only after
// the first touch).
export async function openPhoneBrowser({scale = 1.5, gesturedAudio = false} = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'gempaint-web-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(),
    headless: true,
    // The sandbox cannot start as root; anyone else keeps it.
    chromiumSandbox: process.getuid?.() !== 0,
    viewport: {width: 360, height: 640},
    deviceScaleFactor: scale,
    hasTouch: true,
    isMobile: true,
    args: [
      '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--no-first-run', '--disable-quic',
      ...(gesturedAudio ? [] : ['--autoplay-policy=no-user-gesture-required']),
    ],
  });
  return {context, close: async () => { await context.close(); rmSync(profile, {recursive: true, force: true}); }};
}

// Touch points at fractions of the canvas, through the DevTools protocol's touch input
// (the page sees real touchstart / touchmove / touchend events). `frames(n)` waits for n of
// the page's animation frames (a bench that counts the game's own frames passes its own).
export async function touchInput(page, frames = n => page.evaluate(n => new Promise(r => {
  let left = n;
  const tick = () => (--left <= 0 ? r() : requestAnimationFrame(tick));
  requestAnimationFrame(tick);
}), n)) {
  const cdp = await page.context().newCDPSession(page);
  const box = await page.locator('#canvas').boundingBox();
  const at = ([fx, fy], id) => ({x: box.x + fx * box.width, y: box.y + fy * box.height, id});
  const send = (type, points) =>
    cdp.send('Input.dispatchTouchEvent', {type, touchPoints: points.map(([p, id]) => at(p, id))});
  return {
    frames,
    async tap(p) {
      await send('touchStart', [[p, 0]]);
      await frames(3);
      await send('touchEnd', []);
      await frames(3);
    },
    // Fingers move together from their starts to their ends in `steps` frames.
    async gesture(starts, ends, steps) {
      const lerp = (a, b, t) => [a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t];
      const points = t => starts.map((s, i) => [lerp(s, ends[i], t), i]);
      await send('touchStart', points(0));
      await frames(2);
      for (let i = 1; i <= steps; ++i) {
        await send('touchMove', points(i / steps));
        await frames(1);
      }
      await send('touchEnd', []);
      await frames(3);
    },
  };
}
