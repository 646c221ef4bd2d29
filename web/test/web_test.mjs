// Plays the web build (build/web/) in Debian's headless Chromium, emulating a phone: a portrait
// touch screen of 390x844 at device scale 3. Serves the page on loopback only.
//
// Checks, in order: the launch scene resumes level 1 on a fresh profile; a tap reaches the game;
// a level's end zone loads the next level; a reload of the page resumes the saved level; the
// picture after N frames is close to the native game's picture of the same frame. Writes the
// browser's screenshot and the figures (page size, time to the first frame, frame time) to the
// folder given as the first argument.
//
// Usage: node web_test.mjs OUT_DIR NATIVE_PNG FRAMES
import { chromium } from 'playwright-core';
import { createServer } from 'node:http';
import { readFile, writeFile, mkdir, stat } from 'node:fs/promises';
import { gzipSync } from 'node:zlib';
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
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.png': 'image/png' };

// Files of build/web only: the request's path is resolved and must stay inside that folder.
const server = createServer(async (req, res) => {
  try {
    const url = new URL(req.url, 'http://127.0.0.1');
    const rel = decodeURIComponent(url.pathname === '/' ? '/index.html' : url.pathname);
    // The native reference picture is served under one fixed name; nothing else leaves build/web.
    const file = rel === '/native.png' ? path.resolve(nativePng) : path.resolve(root, '.' + rel);
    if (rel !== '/native.png' && !file.startsWith(root + path.sep)) throw new Error('outside');
    const body = await readFile(file);
    res.writeHead(200, { 'content-type': types[path.extname(file)] || 'application/octet-stream',
                         'cache-control': 'no-store' });
    res.end(body);
  } catch {
    res.writeHead(404);
    res.end();
  }
});
await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
const base = `http://127.0.0.1:${server.address().port}`;

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'PASS' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  // Software WebGL 2 in a headless browser without a GPU.
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
});
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const context = await browser.newContext(phone);
const page = await context.newPage();
const lines = [];
page.on('console', (m) => { lines.push(m.text()); if (process.env.VERBOSE) console.log('  page: ' + m.text()); });
page.on('pageerror', (e) => lines.push('pageerror: ' + e.message));

async function waitForLine(pred, ms, what) {
  const end = Date.now() + ms;
  for (;;) {
    const hit = lines.find(pred);
    if (hit) return hit;
    if (Date.now() > end) {
      console.log(`  (no line for "${what}" within ${ms} ms; last lines: ${lines.slice(-8).join(' | ')})`);
      return null;
    }
    await page.waitForTimeout(50);
  }
}

const figures = {};
try {
  // 1. A fresh profile: the launch scene resumes level 1. The level plays itself from its shipped
  // solution, on fixed frames of 1/60 s as a headless run does, drawn at one pixel a CSS pixel.
  const t0 = Date.now();
  await page.goto(base + '/?autoplay&frame-dt=0.0166666667&dpr=1');
  const started = await waitForLine((l) => l.startsWith('heelwalker: started'), 60000, 'started');
  figures.firstFrameMs = started ? Date.now() - t0 : null;
  const first = await waitForLine((l) => l === 'heelwalker: scene 1', 30000, 'scene 1');
  check(!!first, 'a fresh page resumes level 1 from the launch scene');

  // 2. The level's end zone loads the next one.
  const next = await waitForLine((l) => l === 'heelwalker: scene 2', 300000, 'scene 2');
  check(!!next, "level 1's end zone loads level 2");
  const frameLine = await waitForLine((l) => l.startsWith('heelwalker: mean frame'), 30000, 'mean frame');
  figures.meanFrameMs = frameLine ? Number(frameLine.split(' ')[3]) : null;

  // 3. A reload resumes the saved level (the settings live in the browser's storage): reload
  // once the level shown last has been written there.
  let shown = null;
  const storedEnd = Date.now() + 20000;
  while (Date.now() < storedEnd) {
    const lastScene = lines.map((l) => /^heelwalker: scene [1-9]/.test(l)).lastIndexOf(true);
    if (lastScene >= 0 && lines.slice(lastScene).includes('heelwalker: settings stored')) { shown = lines[lastScene]; break; }
    await page.waitForTimeout(10);
  }
  lines.length = 0;
  await page.reload();
  const resumed = await waitForLine((l) => /^heelwalker: scene [1-9]/.test(l), 60000, 'resumed scene');
  check(!!resumed && resumed === shown, `a reload resumes the saved level (${shown} before, ${resumed} after)`);
  await page.close();

  // 4. A tap reaches the game (a profile of its own, so that its save touches nothing above).
  const tapContext = await browser.newContext(phone);
  const tapPage = await tapContext.newPage();
  const tapLines = [];
  tapPage.on('console', (m) => tapLines.push(m.text()));
  await tapPage.goto(base + '/?scene=1&dpr=1');
  const tapEnd = Date.now() + 60000;
  while (!tapLines.includes('heelwalker: scene 1') && Date.now() < tapEnd) await tapPage.waitForTimeout(50);
  const box = await tapPage.locator('#canvas').boundingBox();
  await tapPage.touchscreen.tap(box.x + box.width / 2, box.y + box.height * 0.4);
  const pressEnd = Date.now() + 10000;
  while (!tapLines.includes('heelwalker: press') && Date.now() < pressEnd) await tapPage.waitForTimeout(50);
  check(tapLines.includes('heelwalker: press'), 'a tap on the screen reaches the game');
  await tapContext.close();

  // 5. The picture after N fixed frames is close to the native game's.
  const shotContext = await browser.newContext(phone);
  const shotPage = await shotContext.newPage();
  const shotLines = [];
  shotPage.on('console', (m) => shotLines.push(m.text()));
  await shotPage.goto(`${base}/?scene=1&frame-dt=0.0166666667&frames=${heldFrames}`);
  const heldEnd = Date.now() + 60000;
  while (!shotLines.some((l) => l.startsWith('heelwalker: held')) && Date.now() < heldEnd) await shotPage.waitForTimeout(50);
  await shotPage.waitForTimeout(300);
  const webPng = path.join(outDir, 'web-phone.png');
  await mkdir(outDir, { recursive: true });
  await shotPage.screenshot({ path: webPng });
  const canvasBox = await shotPage.locator('#canvas').boundingBox();
  const shot = await shotPage.screenshot({ clip: canvasBox });
  const diff = await shotPage.evaluate(async ([nativeSrc, webSrc]) => {
    // Both pictures scaled down to 90x160 (portrait) and compared channel by channel.
    const load = (s) => new Promise((ok, err) => { const i = new Image(); i.onload = () => ok(i); i.onerror = err; i.src = s; });
    const w = 90, h = 160;
    const grab = (img) => {
      const c = document.createElement('canvas'); c.width = w; c.height = h;
      const g = c.getContext('2d'); g.imageSmoothingQuality = 'high';
      g.drawImage(img, 0, 0, img.width, img.height, 0, 0, w, h);
      return g.getImageData(0, 0, w, h).data;
    };
    const a = grab(await load(nativeSrc));
    const b = grab(await load(webSrc));
    let sum = 0;
    for (let i = 0; i < a.length; i += 4) for (let k = 0; k < 3; k++) sum += Math.abs(a[i + k] - b[i + k]);
    return sum / (w * h * 3);
  }, [base + '/native.png', 'data:image/png;base64,' + shot.toString('base64')]);
  figures.meanPixelDifference = diff;
  check(diff < 16, `the browser's picture of frame ${heldFrames} is close to the native one (mean difference ${diff.toFixed(2)} of 255)`);
} finally {
  await browser.close();
  server.close();
}

const size = async (f) => (await stat(path.join(root, f))).size;
const gz = async (f) => gzipSync(await readFile(path.join(root, f)), { level: 9 }).length;
figures.wasmBytes = await size('index.wasm');
figures.wasmGzipBytes = await gz('index.wasm');
figures.dataBytes = await size('index.data');
figures.dataGzipBytes = await gz('index.data');
figures.jsGzipBytes = await gz('index.js');
await writeFile(path.join(outDir, 'web-figures.json'), JSON.stringify(figures, null, 2) + '\n');
console.log('figures: ' + JSON.stringify(figures));
console.log(`${5 - failures} passed, ${failures} failed`);
process.exit(failures ? 1 : 0);
