// Plays the browser build in headless Chromium, served on 127.0.0.1 by
// serve.py, and checks what a phone player relies on:
//   1. the page loads with no console error, and the bot wins level 0;
//   2. after a reload the level number and the money are still there;
//   3. with the network off, a second load starts the game from the offline copy.
// Prints the bytes over the wire and the load time to the second frame.
//
//   node browser-test.mjs [--site DIR] [--shots DIR] [--measure] [--fps] [--render-scale S]
// --measure: cold loads under network throttling (9 Mbps / 40 ms and
//   1.6 Mbps / 150 ms) instead of the checks. --fps: frame rates of levels 0
//   and 69 at pixel ratio 1 and the F3 figures at 2.6, with the render scale
//   the game chose (or the one --render-scale fixes).
// Chromium: SIGHTLINE_CHROMIUM, else `chromium` on PATH.
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const argv = process.argv.slice(2);
const option = (name, fallback) => {
  const i = argv.indexOf(name);
  return i >= 0 ? argv[i + 1] : fallback;
};
const site = option('--site', path.join(here, '..', '..', 'build', 'web', 'game', 'site'));
const shots = option('--shots', '');
const renderScale = option('--render-scale', '');
const WIN_SECONDS = Number(process.env.SIGHTLINE_WEB_WIN_SECONDS || 300);

function findChromium() {
  if (process.env.SIGHTLINE_CHROMIUM) return process.env.SIGHTLINE_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch { /* next */ }
  }
  throw new Error('no chromium on PATH (set SIGHTLINE_CHROMIUM)');
}

function startServer() {
  return new Promise((resolve, reject) => {
    const child = spawn('python3', [path.join(here, 'serve.py'), '--port', '0', '--quiet', '--site', site],
      { stdio: ['ignore', 'pipe', 'inherit'] });
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/http:\/\/127\.0\.0\.1:(\d+)\//);
      if (m) resolve({ child, url: `http://127.0.0.1:${m[1]}/` });
    });
    child.on('exit', (code) => reject(new Error(`serve.py ended (${code})`)));
  });
}

async function launch() {
  // Playwright makes a fresh profile and passes --no-sandbox itself.
  return chromium.launch({
    executablePath: findChromium(),
    headless: true,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--enable-unsafe-swiftshader'],
  });
}

// A phone-shaped page; console errors and page errors are collected.
async function phonePage(browser, scale = 1) {
  const context = await browser.newContext({
    viewport: { width: 405, height: 720 }, deviceScaleFactor: scale, hasTouch: true, isMobile: true,
  });
  const page = await context.newPage();
  const errors = [];
  const lines = [];
  page.on('console', (m) => {
    lines.push(m.text());
    if (m.type() === 'error') errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(String(e)));
  return { context, page, errors, lines };
}

// Bytes received for the page (encoded, as over the wire), counted through
// the DevTools protocol.
async function countBytes(page) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Network.enable');
  const counter = { bytes: 0, cdp };
  cdp.on('Network.loadingFinished', (e) => { counter.bytes += e.encodedDataLength; });
  return counter;
}

const frames = (page) => page.evaluate(() => (window.sightline && window.sightline.frames) || 0);

async function loadToSecondFrame(page, url, timeoutMs = 120000) {
  const t0 = Date.now();
  await page.goto(url);
  await page.waitForFunction(() => window.sightline && window.sightline.frames >= 2, null,
    { timeout: timeoutMs, polling: 50 });
  return (Date.now() - t0) / 1000;
}

const readSave = (page) => page.evaluate(() => {
  const read = (f) => { try { return JSON.parse(FS.readFile('/data/sightline/' + f, { encoding: 'utf8' })); } catch { return null; } };
  return { prefs: read('prefs.json'), save: read('save/save.json') };
});

function waitForLine(lines, pattern, seconds) {
  return new Promise((resolve, reject) => {
    const t0 = Date.now();
    const timer = setInterval(() => {
      const hit = lines.find((l) => pattern.test(l));
      if (hit) { clearInterval(timer); resolve(hit); }
      else if (Date.now() - t0 > seconds * 1000) { clearInterval(timer); reject(new Error(`no "${pattern}" within ${seconds} s`)); }
    }, 200);
  });
}

const mb = (b) => (b / 1e6).toFixed(2) + ' MB';
let failures = 0, passes = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (ok) passes++; else failures++;
}

async function checks(browser, url) {
  const { context, page, errors, lines } = await phonePage(browser);
  const counter = await countBytes(page);
  // 1. The bot plays level 0 (with a fresh data folder).
  const seconds = await loadToSecondFrame(page, url + '?autoplay&level=0');
  console.log(`web: cold load ${mb(counter.bytes)} over the wire, second frame after ${seconds.toFixed(2)} s (no throttling)`);
  if (shots) {
    await page.waitForTimeout(1500);
    await page.screenshot({ path: path.join(shots, 'start.png') });
    // A few seconds in, the bot's finger holds the joystick.
    await page.waitForFunction(() => window.sightline.frames > 200, null, { timeout: 60000 }).catch(() => {});
    await page.screenshot({ path: path.join(shots, 'joystick.png') });
  }
  const result = await waitForLine(lines, /^sightline: autoplay (won|lost|failed) level/, WIN_SECONDS).catch((e) => String(e));
  check(/won level 0/.test(result), `the bot wins level 0 in the browser (${result})`);
  await page.waitForFunction(() => window.sightline.persisted > 0, null, { timeout: 20000 }).catch(() => {});
  const before = await readSave(page);
  check(errors.length === 0, `no console error while loading and playing${errors.length ? ': ' + errors.slice(0, 3).join(' | ') : ''}`);

  // 2. A reload keeps the level and the money (the data folder lives in IndexedDB).
  await navigatorReady(page);
  await loadToSecondFrame(page, url);
  const after = await readSave(page);
  const level = (s) => s.prefs && s.prefs.LevelId;
  const money = (s) => s.save && JSON.stringify(s.save);
  check(level(before) >= 1 && level(after) === level(before),
    `after a reload the level number is kept (${level(before)} -> ${level(after)})`);
  check(before.save !== null && money(after) === money(before), `after a reload the money and saves are kept (${money(after)})`);

  // 2b. A drag starts the level; hiding the page pauses it and writes the saves.
  const cdp = await context.newCDPSession(page);
  const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent',
    { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
  // The level is in place a moment after the first frames; a drag starts it
  // (tried again when the level was not ready to take it).
  const shown = await frames(page);
  await page.waitForFunction((n) => window.sightline.frames > n + 120, shown, { timeout: 60000 });
  const hide = (hidden) => page.evaluate((h) => {
    if (h) {
      Object.defineProperty(document, 'hidden', { get: () => true, configurable: true });
      Object.defineProperty(document, 'visibilityState', { get: () => 'hidden', configurable: true });
    } else {
      delete document.hidden;
      delete document.visibilityState;
    }
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  let paused = false, persistedBefore = 0, persistedAfter = 0;
  for (let attempt = 0; attempt < 3 && !paused; attempt++) {
    await touch('touchStart', 200, 400);
    for (let i = 1; i <= 20; i++) {
      await touch('touchMove', 200, 400 - 5 * i);
      await page.waitForTimeout(50);
    }
    await page.waitForTimeout(500);
    persistedBefore = await page.evaluate(() => window.sightline.persisted);
    await hide(true);
    await touch('touchEnd', 0, 0);
    paused = await waitForLine(lines, /^the page was hidden: the game is paused/, 5).then(() => true, () => false);
    await page.waitForFunction((n) => window.sightline.persisted > n, persistedBefore, { timeout: 5000 }).catch(() => {});
    persistedAfter = await page.evaluate(() => window.sightline.persisted);
    await hide(false);
    if (!paused) await page.waitForTimeout(2000);
  }
  check(paused, 'hiding the page pauses a level in play');
  check(persistedAfter > persistedBefore, 'hiding the page writes the data folder to the browser');
  if (shots) {
    await page.waitForTimeout(800);
    await page.screenshot({ path: path.join(shots, 'back-paused.png') });
  }

  // 3. Offline: the service worker's copy starts the game.
  await context.setOffline(true);
  errors.length = 0;
  let offline = 0;
  try {
    offline = await loadToSecondFrame(page, url, 60000);
  } catch (e) {
    errors.push(String(e));
  }
  check(offline > 0 && (await frames(page)) >= 2, `with the network off the game starts (second frame after ${offline.toFixed(2)} s)`);
  if (shots && offline > 0) {
    await page.waitForTimeout(1500);
    await page.screenshot({ path: path.join(shots, 'offline.png') });
  }
  check(errors.length === 0, `no console error offline${errors.length ? ': ' + errors.slice(0, 3).join(' | ') : ''}`);
  await context.close();
}

// The service worker has the whole page cached (it installs after the first load).
async function navigatorReady(page) {
  await page.evaluate(async () => {
    const reg = await navigator.serviceWorker.ready;
    return !!reg.active;
  });
}

async function measure(browser, url) {
  for (const [name, kbps, latency] of [['9 Mbps / 40 ms', 9000, 40], ['1.6 Mbps / 150 ms', 1600, 150]]) {
    const { context, page } = await phonePage(browser);
    const counter = await countBytes(page);
    await counter.cdp.send('Network.emulateNetworkConditions', {
      offline: false, latency, downloadThroughput: kbps * 1000 / 8, uploadThroughput: kbps * 1000 / 8,
    });
    const seconds = await loadToSecondFrame(page, url + '?nocache', 180000);
    console.log(`web: ${name}: ${mb(counter.bytes)} over the wire, second frame after ${seconds.toFixed(2)} s`);
    await context.close();
  }
}

async function fps(browser, url) {
  for (const [level, scale] of [[0, 1], [69, 1], [0, 2.6], [69, 2.6]]) {
    const { context, page, lines } = await phonePage(browser, scale);
    const fixed = renderScale ? `&render-scale=${renderScale}` : '';
    await loadToSecondFrame(page, url + `?nocache&autoplay&level=${level}${fixed}`);
    await page.waitForTimeout(4000);
    const f0 = await frames(page), t0 = Date.now();
    await page.waitForTimeout(10000);
    const rate = ((await frames(page)) - f0) / ((Date.now() - t0) / 1000);
    let stats = '';
    if (scale > 1) {
      await page.keyboard.press('F3');
      await page.waitForTimeout(3000);
      if (shots) await page.screenshot({ path: path.join(shots, `f3-level${level}-dpr${scale}.png`) });
      stats = ' (F3 overlay in the screenshot)';
    }
    const chosen = await page.evaluate(() => window.sightline.renderScale);
    console.log(`web: level ${level} at pixel ratio ${scale}: ${rate.toFixed(1)} frames a second, render scale ${chosen}${stats}`);
    void lines;
    await context.close();
  }
}

const { child, url } = await startServer();
const browser = await launch();
try {
  if (shots) fs.mkdirSync(shots, { recursive: true });
  if (argv.includes('--measure')) await measure(browser, url);
  else if (argv.includes('--fps')) await fps(browser, url);
  else await checks(browser, url);
} catch (e) {
  console.log('FAIL ' + (e && e.stack || e));
  failures++;
} finally {
  await browser.close();
  child.kill();
}
if (!argv.includes('--measure') && !argv.includes('--fps')) console.log(`web: ${passes} passed, ${failures} failed`);
process.exit(failures ? 1 : 0);
