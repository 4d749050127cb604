// The browser build's size and speed report (not a test): the download a
// player fetches (program, preloaded files, page script; raw and gzip -9),
// and the city frame's CPU time in headless chromium beside the native build
// on the same machine: the windowed game's frame split into its drawing and
// the rest, then the simulation alone (a headless run of fixed 1/60 s frames
// with --stats) beside BM_CityFrame and the same headless run natively.
// Usage: node report.mjs <page-dir> [native bench_city] [native citygame]
import {execFileSync, spawnSync} from 'node:child_process';
import {existsSync, mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {gzipSync} from 'node:zlib';

import puppeteer from 'puppeteer-core';

import {startServer} from './page-tools.mjs';

const [pageDir, nativeBench, nativeGame] = process.argv.slice(2);
const mb = (n) => (n / 1048576).toFixed(2) + ' MB';
let raw = 0;
let packed = 0;
for (const file of ['citygame.wasm', 'citygame.data', 'citygame.js', 'page.js', 'index.html', 'page.css']) {
  const bytes = readFileSync(join(pageDir, file));
  const gz = gzipSync(bytes, {level: 9}).length;
  raw += bytes.length;
  packed += gz;
  console.log(`${file.padEnd(16)} ${mb(bytes.length).padStart(10)}  gzip ${mb(gz).padStart(10)}`);
}
console.log(`${'download'.padEnd(16)} ${mb(raw).padStart(10)}  gzip ${mb(packed).padStart(10)} (aim: under 15 MB)`);

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const server = await startServer(pageDir);
const profile = mkdtempSync(join(tmpdir(), 'citygame-web-report-'));
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  userDataDir: profile,
  args: ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox',
    '--window-size=1280,720'],
});
// "key value key value ..." as an object of numbers.
const fields = (text) => {
  const words = text.trim().split(/\s+/);
  const out = {};
  for (let i = 0; i + 1 < words.length; i += 2) out[words[i]] = Number(words[i + 1]);
  return out;
};
// The "Frame time ms: p50 ..." line of a --stats run, as numbers.
const frameTimes = (lines) => {
  const line = lines.find((l) => l.startsWith('Frame time ms:'));
  return line ? fields(line.slice('Frame time ms:'.length)) : null;
};
const statsSeconds = 20;
let windowed = null;
const loadSeconds = {};
let headless = null;
try {
  // The game as a player runs it: windowed, a frame per animation frame, the
  // frame's step following the real time between frames.
  const page = await browser.newPage();
  await page.setViewport({width: 1280, height: 720});
  const inCity = async () => page.evaluate(() => window.Module && Module.calledRun &&
      Module._citygame_scene_index() === 3).catch(() => false);
  // Seconds from opening the page to the city's first frame.
  const openCity = async (open) => {
    const start = Date.now();
    await open();
    for (let i = 0; i < 960 && !(await inCity()); i++) await sleep(250);
    return (Date.now() - start) / 1000;
  };
  loadSeconds.first = await openCity(() => page.goto(server.url + '?scene=3', {waitUntil: 'load'}));
  await sleep(10000);  // the streets settle, as in the native benchmark
  await page.evaluate(() => Module.ccall('citygame_frame_report', 'string', [], []));
  const writesBefore = await page.evaluate(() => Module.persistedWrites);
  await sleep(10000);
  windowed = fields(await page.evaluate(() => Module.ccall('citygame_frame_report', 'string', [], [])));
  windowed.persisted = (await page.evaluate(() => Module.persistedWrites)) - writesBefore;
  loadSeconds.again = await openCity(() => page.reload({waitUntil: 'load'}));
  await page.close();

  // The simulation alone, as natively below: headless, fixed 1/60 s frames.
  const run = await browser.newPage();
  const lines = [];
  run.on('console', (m) => lines.push(m.text()));
  await run.goto(server.url + `?headless&scene=3&seconds=${statsSeconds}&stats`, {waitUntil: 'load'});
  for (let i = 0; i < 1200 && !frameTimes(lines); i++) await sleep(250);
  headless = frameTimes(lines);
} finally {
  await browser.close();
  server.close();
  rmSync(profile, {recursive: true, force: true});
}
const ms = (v) => (v === undefined || v === null || Number.isNaN(v) ? 'n/a' : v.toFixed(2) + ' ms');
if (windowed && windowed.frames > 0) {
  const simulation = windowed['frame-ms'] - windowed['draw-ms'];
  console.log(`city frame, browser windowed (WebGL 2 on SwiftShader), ${windowed.frames} frames: ` +
      `${ms(windowed['frame-ms'])} CPU, of which drawing ${ms(windowed['draw-ms'])} and the rest ${ms(simulation)}; ` +
      `${(windowed['game-s'] / windowed.frames * 1000).toFixed(1)} ms of game time and ` +
      `${(windowed['physics-steps'] / windowed.frames).toFixed(1)} physics steps per frame; ` +
      `the data folder copied to IndexedDB ${windowed.persisted} times in those ${windowed.frames} frames`);
}
console.log(`page opened to the city's first frame: ${loadSeconds.first?.toFixed(1)} s on the first visit ` +
    `(download, start, navigation mesh baked on one thread), ${loadSeconds.again?.toFixed(1)} s after a reload ` +
    `(the mesh read from the saved cache)`);
console.log(`city frame, browser headless (fixed 1/60 s, ${statsSeconds} s): p50 ${ms(headless?.p50)}, p90 ${ms(headless?.p90)}`);
if (nativeBench && existsSync(nativeBench)) {
  const out = JSON.parse(execFileSync(nativeBench, ['--benchmark_filter=^BM_CityFrame', '--benchmark_format=json'],
      {encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore']}));
  const bench = out.benchmarks[0];
  console.log(`city frame, native BM_CityFrame (headless, fixed 1/60 s): ${ms(bench.cpu_time)} CPU, p50 ${ms(bench.p50cpu)}`);
  if (headless) console.log(`browser headless p50 / native p50: ${(headless.p50 / bench.p50cpu).toFixed(2)}x (aim: under 2x)`);
  if (windowed && windowed['game-s'] > 0) {
    // The windowed frame steps whatever time passed (a slow software-drawn
    // frame: up to the engine's 0.25 s, a dozen physics steps), so its
    // simulation is compared per second of game time.
    const browserPerSecond = (windowed['frame-ms'] - windowed['draw-ms']) * windowed.frames / windowed['game-s'];
    const nativePerSecond = bench.cpu_time * 60;
    console.log(`simulation CPU per second of game time: browser windowed ${browserPerSecond.toFixed(0)} ms, ` +
        `native BM_CityFrame ${nativePerSecond.toFixed(0)} ms: ${(browserPerSecond / nativePerSecond).toFixed(2)}x`);
  }
}
if (nativeGame && existsSync(nativeGame)) {
  const data = mkdtempSync(join(tmpdir(), 'citygame-web-report-native-'));
  try {
    // The game logs to stderr.
    const run = spawnSync(nativeGame, ['--headless', '--scene', '3', '--seconds', String(statsSeconds), '--stats',
      '--data-dir', data], {encoding: 'utf8'});
    const native = frameTimes(`${run.stdout}\n${run.stderr}`.split('\n'));
    console.log(`city frame, native citygame --headless --stats (the same run): p50 ${ms(native?.p50)}, p90 ${ms(native?.p90)}`);
    if (headless && native) console.log(`browser / native, the same headless run: p50 ${(headless.p50 / native.p50).toFixed(2)}x`);
  } finally {
    rmSync(data, {recursive: true, force: true});
  }
}
