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
