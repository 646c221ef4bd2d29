// Plays the web build (build/web/) in Debian's headless Chromium, emulating a phone: a portrait
// touch screen of 390x844 at device scale 3. Serves the page on loopback only, with the build's
// gzip copies as a web server would send them.
//
// Cases: a fresh profile resumes level 1, whose end zone loads level 2, and a reload resumes the
// saved level; a touch and hold anywhere on the screen (on the bar above the picture too) makes the
// character jump; the game runs at its 60 frames a second on display frames forced to 30 and 120 Hz;
// a hidden tab freezes the game and its sound and resumes where it was; a phone held sideways gets
// a hint to turn it and the game waits; `dpr` sizes the canvas; the
// picture after N frames matches the native game's (on average and in its worst window); no WebGL 2,
// a failed index.wasm and a failed index.data each stay on screen with a retry that then starts the
// game; a lost GL context comes back with the level; after one visit the game opens offline. Every
// page's console must stay clean: an error, a warning or a page error fails its case (except the
// browser's own lines about what a case provokes on purpose), and so does any file the server lacks.
//
// Writes the browser's screenshot and the figures (sizes, load times, frames per second) to the
// folder given as the first argument. With FIGURES=1 also the load time on a throttled link
// (20 Mbit/s, 40 ms) and the frame rate at ratios 1, 2 and 3.
//
// Usage: node web_test.mjs OUT_DIR NATIVE_PNG FRAMES
import { chromium } from 'playwright-core';
import { createServer } from 'node:http';
import { readFile, writeFile, mkdir, stat } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../../build/web');
const [outDir, nativePng, framesArg] = process.argv.slice(2);
if (!outDir || !nativePng || !framesArg) {
  console.error('usage: node web_test.mjs OUT_DIR NATIVE_PNG FRAMES');
  process.exit(2);
}
const heldFrames = Number(framesArg);
const measureFigures = process.env.FIGURES === '1';
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.png': 'image/png', '.webmanifest': 'application/manifest+json' };

// Files of build/web only: the request's path is resolved and must stay inside that folder.
const missing = [];
const server = createServer(async (req, res) => {
  let rel = '';
  try {
    const url = new URL(req.url, 'http://127.0.0.1');
    rel = decodeURIComponent(url.pathname === '/' ? '/index.html' : url.pathname);
    // The native reference picture is served under one fixed name; nothing else leaves build/web.
    const file = rel === '/native.png' ? path.resolve(nativePng) : path.resolve(root, '.' + rel);
    if (rel !== '/native.png' && !file.startsWith(root + path.sep)) throw new Error('outside');
    const gzip = /\bgzip\b/.test(req.headers['accept-encoding'] || '') && existsSync(file + '.gz');
    const body = await readFile(gzip ? file + '.gz' : file);
    const headers = { 'content-type': types[path.extname(file)] || 'application/octet-stream', 'cache-control': 'no-store' };
    if (gzip) headers['content-encoding'] = 'gzip';
    res.writeHead(200, headers);
    res.end(body);
  } catch {
    missing.push(rel);
    res.writeHead(404);
    res.end();
  }
});
await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
const base = `http://127.0.0.1:${server.address().port}`;

let passed = 0, failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'PASS' : 'FAIL'} ${what}`);
  if (ok) passed++; else failures++;
}

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  // Software WebGL 2 in a headless browser without a GPU.
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
});
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// A page of a fresh profile that records its console. The offline worker is kept out unless the
// case is about it (a worker's fetches would pass by the blocked files of the failure cases).
async function openPage(name, options = {}) {
  const context = await browser.newContext({ ...phone, serviceWorkers: options.worker ? 'allow' : 'block' });
  if (options.init) await context.addInitScript(options.init, options.initArg);
  const page = await context.newPage();
  const lines = [], dirty = [];
  // The harness's own line when it keeps the offline worker out.
  const allowed = [/^Service Worker registration blocked by Playwright$/, ...(options.allowed || [])];
  page.on('console', (m) => {
    const text = m.text();
    lines.push(text);
    if (process.env.VERBOSE) console.log(`  ${name}: [${m.type()}] ${text}`);
    if ((m.type() === 'error' || m.type() === 'warning') && !allowed.some((re) => re.test(text)))
      dirty.push(`${m.type()}: ${text}`);
  });
  page.on('pageerror', (e) => dirty.push('page error: ' + e.message));
  const waitForLine = async (pred, ms, what) => {
    const end = Date.now() + ms;
    for (;;) {
      const hit = lines.find(pred);
      if (hit) return hit;
      if (Date.now() > end) {
        console.log(`  (${name}: no line for "${what}" within ${ms} ms; last lines: ${lines.slice(-8).join(' | ')})`);
        return null;
      }
      await page.waitForTimeout(50);
    }
  };
  const state = () => page.evaluate(() => window.heelwalkerState());
  const close = async () => {
    check(dirty.length === 0, `${name}: the console stays clean${dirty.length ? ' (' + dirty.slice(0, 4).join(' | ') + ')' : ''}`);
    await context.close();
  };
  return { context, page, lines, waitForLine, state, close };
}

const started = (l) => l.startsWith('heelwalker: started');
const inLevel = (l) => /^heelwalker: scene [1-9]/.test(l);
const distance = (a, b) => Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);

// Frames per second of the game over a few seconds of the page's own clock.
async function gameRate(p, seconds) {
  const a = await p.state(), t0 = await p.page.evaluate(() => performance.now());
  await p.page.waitForTimeout(seconds * 1000);
  const b = await p.state(), t1 = await p.page.evaluate(() => performance.now());
  return { fps: (b.frames - a.frames) / ((t1 - t0) / 1000), displayFps: (b.displayFrames - a.displayFrames) / ((t1 - t0) / 1000) };
}

// Display frames at a forced rate, on a clock of their own: each animation frame moves the page's
// clock on by exactly 1/hz s, however long the software renderer takes to draw it.
function forcedDisplay(hz) {
  const step = 1000 / hz;
  let now = performance.now(), queue = [];
  performance.now = () => now;
  window.requestAnimationFrame = (cb) => { queue.push(cb); return queue.length; };
  window.cancelAnimationFrame = () => {};
  const tick = () => {
    now += step;
    const due = queue;
    queue = [];
    for (const cb of due) cb(now);
    setTimeout(tick, 0);
  };
  setTimeout(tick, 0);
}

// Chromium's own lines when a file is blocked or the GL context is dropped on purpose.
const blockedLoad = /Failed to load resource/;
const lostContext = /CONTEXT_LOST_WEBGL|WebGL context was lost|GL_CONTEXT_LOST/i;

const figures = {};
try {
  // 1. A fresh profile: the launch scene resumes level 1. The level plays itself from its shipped
  // solution, on fixed frames of 1/60 s as a headless run does, drawn at one pixel a CSS pixel.
  {
    const p = await openPage('autoplay');
    const t0 = Date.now();
    await p.page.goto(base + '/?autoplay&frame-dt=0.0166666667&dpr=1');
    const s = await p.waitForLine(started, 60000, 'started');
    figures.firstFrameMs = s ? Date.now() - t0 : null;
    check(!!(await p.waitForLine((l) => l === 'heelwalker: scene 1', 30000, 'scene 1')), 'a fresh page resumes level 1 from the launch scene');

    // 2. The level's end zone loads the next one.
    check(!!(await p.waitForLine((l) => l === 'heelwalker: scene 2', 300000, 'scene 2')), "level 1's end zone loads level 2");

    // 3. A reload resumes the saved level (the settings live in the browser's storage): reload
    // once the level shown last has been written there.
    let shown = null;
    const storedEnd = Date.now() + 20000;
    while (Date.now() < storedEnd) {
      const last = p.lines.map(inLevel).lastIndexOf(true);
      if (last >= 0 && p.lines.slice(last).includes('heelwalker: settings stored')) { shown = p.lines[last]; break; }
      await p.page.waitForTimeout(10);
    }
    p.lines.length = 0;
    await p.page.reload();
    const resumed = await p.waitForLine(inLevel, 60000, 'resumed scene');
    check(!!resumed && resumed === shown, `a reload resumes the saved level (${shown} before, ${resumed} after)`);
    await p.close();
  }

  // 4. A touch held on the bar above the picture (not on the picture itself) clinches and its
  // release jumps: the character moves much more than it does standing still. `dpr=1` gives the
  // canvas one pixel a CSS pixel; the game keeps 60 frames a second, never more.
  {
    const p = await openPage('touch');
    await p.page.goto(base + '/?scene=1&dpr=1');
    await p.waitForLine((l) => l === 'heelwalker: scene 1', 60000, 'scene 1');
    await p.page.waitForTimeout(1500);  // the character settles on its platform
    let s = await p.state();
    check(s.canvas && s.canvas[0] === 390 && s.canvas[1] === 844, `dpr=1 gives a canvas of 390x844 pixels (${s.canvas})`);
    const rate = await gameRate(p, 3);
    figures.fpsRatio1 = rate.fps;
    check(rate.fps > 5 && rate.fps < 61.5, `the game runs at most 60 frames a second (${rate.fps.toFixed(1)} over 3 s)`);
    const idle0 = (await p.state()).player;
    await p.page.waitForTimeout(1000);
    const idle1 = (await p.state()).player;
    const cdp = await p.context.newCDPSession(p.page);
    const point = { x: 195, y: Math.max(2, Math.floor(s.gameRect[1] / 2)) };
    check(point.y < s.gameRect[1], `the touch lands on the bar above the picture (y ${point.y} < ${s.gameRect[1].toFixed(0)})`);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
    await p.page.waitForTimeout(350);
    const held = (await p.state()).player;
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await p.page.waitForTimeout(1000);
    const after = (await p.state()).player;
    const still = idle0 && idle1 ? distance(idle0.position, idle1.position) : NaN;
    const moved = idle1 && after ? distance(idle1.position, after.position) : NaN;
    check(!!held && held.clinched, 'the held touch clinches');
    check(moved > 0.5 && moved > 10 * still, `the release makes the character jump (moved ${moved.toFixed(2)} m, ${still.toFixed(3)} m standing still)`);

    // 5. A hidden tab: the game and its sound stop, and go on from where they were.
    s = await p.state();
    check(s.sound === 'running', `the first touch started the sound (${s.sound})`);
    const setHidden = (hidden) => p.page.evaluate((h) => {
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    await p.page.waitForTimeout(200);
    const frozen0 = await p.state();
    await p.page.waitForTimeout(1200);
    const frozen1 = await p.state();
    check(frozen1.frozen && frozen1.frames === frozen0.frames && frozen1.sound === 'suspended',
          `a hidden tab freezes the game and its sound (frames ${frozen0.frames} then ${frozen1.frames}, sound ${frozen1.sound})`);
    await setHidden(false);
    const thawT0 = Date.now();
    await p.page.waitForTimeout(500);
    const thawed = await p.state();
    const thawS = (Date.now() - thawT0) / 1000;
    const gained = thawed.gameSeconds - frozen1.gameSeconds;
    check(!thawed.frozen && thawed.frames > frozen1.frames && gained < thawS + 0.1 && thawed.sound === 'running',
          `the shown tab resumes where it was (${gained.toFixed(2)} s of game in ${thawS.toFixed(2)} s, sound ${thawed.sound})`);

    // 6. Held sideways, the phone shows a hint to turn it upright, and the game waits meanwhile.
    await p.page.setViewportSize({ width: 844, height: 390 });
    await p.page.waitForTimeout(300);
    const sideways = await p.state();
    const hint = await p.page.locator('#rotate').isVisible();
    await p.page.setViewportSize({ width: 390, height: 844 });
    await p.page.waitForTimeout(300);
    const upright = await p.state();
    check(hint && sideways.frozen && !upright.frozen && !(await p.page.locator('#rotate').isVisible()),
          'a phone held sideways shows the rotate hint and waits; upright it plays on');
    await p.close();
  }

  // 7. Display frames forced to 30 and 120 Hz: the game still runs 60 frames a second of the
  // page's clock (two game frames a display frame at 30 Hz, one every other at 120 Hz).
  for (const hz of [30, 120]) {
    const p = await openPage(`${hz} Hz`, { init: forcedDisplay, initArg: hz });
    await p.page.goto(base + '/?scene=1&dpr=1');
    await p.waitForLine((l) => l === 'heelwalker: scene 1', 60000, 'scene 1');
    const clock = () => p.page.evaluate(() => [performance.now(), window.heelwalkerState()]);
    const [t0, a] = await clock();
    while ((await p.page.evaluate(() => performance.now())) - t0 < 3000) await p.page.waitForTimeout(100);
    const [t1, b] = await clock();
    const seconds = (t1 - t0) / 1000;
    const fps = (b.frames - a.frames) / seconds, displayFps = (b.displayFrames - a.displayFrames) / seconds;
    figures[`fpsAt${hz}Hz`] = fps;
    check(Math.abs(fps - 60) < 1.5 && Math.abs(displayFps - hz) < 1.5,
          `at ${hz} Hz display frames the game runs 60 frames a second (${fps.toFixed(2)} game, ${displayFps.toFixed(2)} display, over ${seconds.toFixed(1)} s)`);
    await p.close();
  }

  // A display that falls behind (30 frames a second, where 60 keep up) at the default ratio: the
  // page draws fewer pixels, a quarter step at a time, never fewer than one a CSS pixel.
  {
    const p = await openPage('slow display', { init: forcedDisplay, initArg: 30 });
    await p.page.goto(base + '/?scene=1');
    await p.waitForLine((l) => l === 'heelwalker: scene 1', 60000, 'scene 1');
    const first = await p.state();
    await p.waitForLine((l) => l.startsWith('heelwalker: drawing at'), 20000, 'drawing at');
    await p.page.waitForTimeout(200);
    const later = await p.state();
    check(first.pixelRatio === 2 && later.pixelRatio >= 1 && later.pixelRatio < 2 && later.canvas[0] === Math.round(390 * later.pixelRatio),
          `a display that falls behind lowers the default ratio (${first.pixelRatio}, then ${later.pixelRatio}: ${later.canvas})`);
    await p.close();
  }

  // 8. The picture after N fixed frames matches the native game's: on average, and in the window
  // that differs most (a missing character or title shows there, not in the mean). The screen's
  // ratio of 3 is capped at 2 by default.
  {
    const p = await openPage('picture');
    await p.page.goto(`${base}/?scene=1&frame-dt=0.0166666667&frames=${heldFrames}`);
    await p.waitForLine((l) => l.startsWith('heelwalker: held'), 60000, 'held');
    await p.page.waitForTimeout(300);
    const s = await p.state();
    check(s.canvas && s.canvas[0] === 780 && s.canvas[1] === 1688 && s.pixelRatio === 2,
          `a screen of ratio 3 draws at the default cap of 2 (${s.canvas}, ratio ${s.pixelRatio})`);
    await mkdir(outDir, { recursive: true });
    await p.page.screenshot({ path: path.join(outDir, 'web-phone.png') });
    const [x, y, w, h] = s.gameRect;
    const shot = await p.page.screenshot({ clip: { x, y, width: w, height: h } });
    const diff = await p.page.evaluate(async ([nativeSrc, webSrc]) => {
      // Both pictures scaled down to 90x160 (portrait) and compared channel by channel: on
      // average, and in windows of 8x8 of those pixels every 4 (so that a detail that straddles
      // two windows still fills one). Measured on this frame: the pictures differ by 9 in the worst
      // window; with the title painted over by 31, the line below it 18, the character 82.
      const load = (src) => new Promise((ok, err) => { const i = new Image(); i.onload = () => ok(i); i.onerror = err; i.src = src; });
      const w = 90, h = 160, tile = 8, stride = 4;
      const grab = (img) => {
        const c = document.createElement('canvas'); c.width = w; c.height = h;
        const g = c.getContext('2d'); g.imageSmoothingQuality = 'high';
        g.drawImage(img, 0, 0, img.width, img.height, 0, 0, w, h);
        return g.getImageData(0, 0, w, h).data;
      };
      const a = grab(await load(nativeSrc)), b = grab(await load(webSrc));
      const d = new Float64Array(w * h);
      let sum = 0;
      for (let i = 0; i < w * h; i++) {
        for (let k = 0; k < 3; k++) d[i] += Math.abs(a[i * 4 + k] - b[i * 4 + k]) / 3;
        sum += d[i];
      }
      let worst = 0, worstAt = null;
      for (let ty = 0; ty + tile <= h; ty += stride) {
        for (let tx = 0; tx + tile <= w; tx += stride) {
          let t = 0;
          for (let yy = ty; yy < ty + tile; yy++) for (let xx = tx; xx < tx + tile; xx++) t += d[yy * w + xx];
          t /= tile * tile;
          if (t > worst) { worst = t; worstAt = [tx, ty]; }
        }
      }
      return { mean: sum / (w * h), worst, worstAt };
    }, [base + '/native.png', 'data:image/png;base64,' + shot.toString('base64')]);
    figures.meanPixelDifference = diff.mean;
    figures.worstTileDifference = diff.worst;
    check(diff.mean < 6, `the browser's picture of frame ${heldFrames} matches the native one on average (${diff.mean.toFixed(2)} of 255)`);
    check(diff.worst < 15, `... and in its worst window (${diff.worst.toFixed(2)} of 255 at ${diff.worstAt})`);
    await p.close();
  }

  // 9. No WebGL 2: the page says so before downloading anything, and offers to try again.
  {
    const before = missing.length;
    const requests = [];
    const p = await openPage('no WebGL 2', {
      init: () => {
        const real = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, ...rest) { return kind === 'webgl2' ? null : real.call(this, kind, ...rest); };
      },
    });
    p.page.on('request', (r) => requests.push(new URL(r.url()).pathname));
    await p.page.goto(base + '/');
    await p.page.waitForTimeout(1500);
    const text = await p.page.locator('#message').textContent();
    check(/WebGL 2/.test(text) && (await p.page.locator('#retry').isVisible()), `without WebGL 2 the page says so, with a retry ("${text}")`);
    check(!requests.some((r) => /index\.(wasm|data|js)$/.test(r)), `... and downloads nothing (${requests.join(' ')})`);
    check(missing.length === before, 'no file is missing');
    await p.close();
  }

  // 10. A failed download (no connection for index.wasm; a 404 for index.data) stays on screen in
  // plain words; the retry then starts the game.
  for (const [file, fail] of [['index.wasm', (r) => r.abort('internetdisconnected')], ['index.data', (r) => r.fulfill({ status: 404, body: '' })]]) {
    const p = await openPage(`blocked ${file}`, { allowed: [blockedLoad] });
    await p.page.route('**/' + file, fail);
    await p.page.goto(base + '/?scene=1&dpr=1');
    await p.page.waitForTimeout(2500);
    const text = await p.page.locator('#message').textContent();
    const retry = await p.page.locator('#retry').isVisible();
    check(text.includes(file) && retry && !(await p.page.locator('#panel').isHidden()),
          `a failed ${file} stays on screen with a retry ("${text}")`);
    await p.page.unroute('**/' + file);
    await p.page.locator('#retry').click();
    check(!!(await p.waitForLine((l) => l === 'heelwalker: scene 1', 60000, 'scene 1')), `... and the retry starts the game`);
    await p.close();
  }

  // 11. A lost GL context (the phone took the GPU back) is said on screen, and when the browser
  // gives it back the page comes back with the saved level.
  {
    const p = await openPage('lost context', { allowed: [lostContext] });
    await p.page.goto(base + '/?dpr=1');
    const first = await p.waitForLine(inLevel, 60000, 'level');
    await p.waitForLine((l) => l === 'heelwalker: settings stored', 10000, 'settings stored');
    await p.page.evaluate(() => {
      window.lostContext = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
      window.lostContext.loseContext();
    });
    await p.page.waitForTimeout(500);
    const s = await p.state();
    const text = await p.page.locator('#message').textContent();
    check(s.frozen && /graphics were lost/.test(text), `a lost context freezes the game and says so ("${text}")`);
    p.lines.length = 0;
    await Promise.all([p.page.waitForNavigation({ timeout: 30000 }), p.page.evaluate(() => window.lostContext.restoreContext())]);
    const again = await p.waitForLine(inLevel, 60000, 'level after reload');
    check(!!again && again === first, `the restored context reloads the page into the same level (${first}, then ${again})`);
    await p.close();
  }

  // 12. After one visit the game opens with no network: the worker keeps the small files, the
  // page the two large ones. The manifest names the icons, which exist.
  {
    const p = await openPage('offline', { worker: true });
    await p.page.goto(base + '/?scene=1&dpr=1');
    await p.waitForLine((l) => l === 'heelwalker: scene 1', 60000, 'scene 1');
    const cached = await p.page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      for (let i = 0; i < 100; i++) {
        const names = await caches.keys();
        let count = 0;
        for (const n of names) count += (await (await caches.open(n)).keys()).length;
        if (count >= 7) return count;
        await new Promise((ok) => setTimeout(ok, 100));
      }
      return -1;
    });
    check(cached >= 7, `the first visit keeps an offline copy (${cached} files)`);
    const manifest = await p.page.evaluate(async () => (await fetch(document.querySelector('link[rel=manifest]').href)).json());
    check(manifest.icons.length === 2 && manifest.display === 'fullscreen', 'the page links a web-app manifest with its icons');
    await p.context.setOffline(true);
    p.lines.length = 0;
    await p.page.reload();
    check(!!(await p.waitForLine((l) => l === 'heelwalker: scene 1', 60000, 'scene 1 offline')), 'the game opens again without a network');
    await p.close();
  }

  check(missing.length === 0, `the server was never asked for a file it lacks (${missing.join(' ') || 'none'})`);

  // Figures for docs/performance.md: the load on a link of 20 Mbit/s with 40 ms of latency, and
  // the frame rate at ratios 1, 2 and 3.
  if (measureFigures) {
    const p = await openPage('throttled');
    const cdp = await p.context.newCDPSession(p.page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 40, downloadThroughput: 20e6 / 8, uploadThroughput: 20e6 / 8 });
    const t0 = Date.now();
    await p.page.goto(base + '/?scene=1&dpr=1');
    await p.waitForLine(started, 60000, 'started');
    figures.throttledStartMs = Date.now() - t0;
    await p.waitForLine((l) => l === 'heelwalker: scene 1', 60000, 'scene 1');
    figures.throttledLevelMs = Date.now() - t0;
    await p.close();
    for (const ratio of [1, 2, 3]) {
      const q = await openPage(`ratio ${ratio}`);
      await q.page.goto(`${base}/?scene=1&dpr=${ratio}`);
      await q.waitForLine((l) => l === 'heelwalker: scene 1', 60000, 'scene 1');
      await q.page.waitForTimeout(1000);
      const r = await gameRate(q, 5);
      figures[`fpsRatio${ratio}`] = r.fps;
      figures[`meanFrameMsRatio${ratio}`] = (await q.state()).meanFrameMs;
      await q.close();
    }
  }
} finally {
  await browser.close();
  server.close();
}

const size = async (f) => (await stat(path.join(root, f))).size;
for (const f of ['index.wasm', 'index.data', 'index.js', 'index.html']) {
  const key = f.replace('index.', '');
  figures[`${key}Bytes`] = await size(f);
  figures[`${key}GzipBytes`] = existsSync(path.join(root, f + '.gz')) ? await size(f + '.gz') : null;
}
await writeFile(path.join(outDir, 'web-figures.json'), JSON.stringify(figures, null, 2) + '\n');
console.log('figures: ' + JSON.stringify(figures));
console.log(`${passed} passed, ${failures} failed`);
process.exit(failures ? 1 : 0);
