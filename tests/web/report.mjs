// The browser build's size and speed report (not a test): the download a
// player fetches (program, preloaded files, page script; raw and gzip -9),
// and the city frame's CPU time in headless chromium beside the native
// build's BM_CityFrame on the same machine. Usage:
//   node report.mjs <page-dir> [native bench_city binary]
import {execFileSync} from 'node:child_process';
import {existsSync, mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {gzipSync} from 'node:zlib';

import puppeteer from 'puppeteer-core';

import {startServer} from './page-tools.mjs';

const [pageDir, nativeBench] = process.argv.slice(2);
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
let browserMs = -1;
try {
  const page = await browser.newPage();
  await page.setViewport({width: 1280, height: 720});
  await page.goto(server.url + '?scene=3', {waitUntil: 'load'});
  const inCity = async () => page.evaluate(() => window.Module && Module.calledRun &&
      Module._citygame_scene_index() === 3).catch(() => false);
  for (let i = 0; i < 480 && !(await inCity()); i++) await sleep(250);
  await sleep(10000);  // the streets settle, as in the native benchmark
  await page.evaluate(() => Module._citygame_frame_cpu_ms());
  await sleep(10000);
  browserMs = await page.evaluate(() => Module._citygame_frame_cpu_ms());
} finally {
  await browser.close();
  server.close();
  rmSync(profile, {recursive: true, force: true});
}
console.log(`city frame, browser (windowed, WebGL 2 on SwiftShader): ${browserMs.toFixed(2)} ms CPU`);
if (nativeBench && existsSync(nativeBench)) {
  const out = JSON.parse(execFileSync(nativeBench, ['--benchmark_filter=^BM_CityFrame', '--benchmark_format=json'],
      {encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore']}));
  const native = out.benchmarks[0].cpu_time;
  console.log(`city frame, native (headless BM_CityFrame): ${native.toFixed(2)} ms CPU`);
  console.log(`browser / native: ${(browserMs / native).toFixed(2)}x (aim: under 2x; the browser's frame also issues its GL commands)`);
}
