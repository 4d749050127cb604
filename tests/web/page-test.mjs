// The browser build in Debian's headless chromium (SwiftShader WebGL 2),
// driven through the DevTools protocol by puppeteer-core: the page shows the
// game's menu, the sound waits for the first touch, a finger taps Play, the city loads, the on-screen joystick
// walks the player, and after a reload the saved store still holds what the
// first visit wrote. Usage: node page-test.mjs <page-dir>
// Prints "N passed, N failed" and exits non-zero on any failure.
import {existsSync, mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';

const pageDir = process.argv[2];
if (!pageDir) {
  console.error('usage: node page-test.mjs <page-dir>');
  process.exit(2);
}
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
// Skipped (exit 77, as CTest is told) when there is nothing to test here.
for (const [need, why] of [[join(pageDir, 'citygame.wasm'), 'no web build (scripts/web-build)'],
  ['node_modules/puppeteer-core', 'the npm packages are missing (npm ci in tests/web)'], [chromium, 'no chromium']]) {
  if (!existsSync(need)) {
    console.log(`skipped: ${why}`);
    process.exit(77);
  }
}
const {default: puppeteer} = await import('puppeteer-core');
const {checkPicture, startServer} = await import('./page-tools.mjs');
const {gameWait, gameWaitFor, sleep} = await import('./game-clock.mjs');
const {driveAnOrderedCar} = await import('./car-drive.mjs');
const width = 1280;
const height = 720;

let passed = 0;
let failed = 0;
function check(name, ok, detail = '') {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
  return ok;
}

// Evaluates `probe(arg)` in the page through the DevTools protocol itself:
// unlike page.evaluate it does not count as a user gesture, so the page's
// sound stays held back until a real touch.
const sessions = new WeakMap();
async function quietEvaluate(page, probe, arg) {
  if (!sessions.has(page)) sessions.set(page, await page.createCDPSession());
  const expression = `(${probe})(${arg === undefined ? '' : JSON.stringify(arg)})`;
  const answer = await sessions.get(page).send('Runtime.evaluate', {expression, returnByValue: true});
  if (answer.exceptionDetails) throw new Error(answer.exceptionDetails.text);
  return answer.result.value;
}

// Polls `probe` (evaluated in the page) until it returns a truthy value.
async function waitFor(page, probe, seconds, arg) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await quietEvaluate(page, probe, arg).catch(() => null);
    if (value) return value;
    if (Date.now() > end) return null;
    await sleep(250);
  }
}

// Readers of the running game, installed in the page (and again after every
// reload) as window.cg; they answer null or -1 until the program runs.
function installReaders() {
  const running = () => window.Module && Module.calledRun;
  window.cg = {
    sceneIndex: () => (running() ? Module._citygame_scene_index() : -1),
    // Centre and size of the named widget in page (CSS) pixels, or null while it is not shown.
    widget: (name) => {
      if (!running()) return null;
      const text = Module.ccall('citygame_widget_rect', 'string', ['string'], [name]);
      if (!text) return null;
      const [x, y, w, h] = text.split(' ').map(Number);
      const scale = Module.canvas.width / Module.canvas.clientWidth;
      return {x: (x + w / 2) / scale, y: (y + h / 2) / scale, w: w / scale, h: h / scale};
    },
    position: (name) => {
      if (!running()) return null;
      const text = Module.ccall('citygame_object_position', 'string', ['string'], [name]);
      return text ? text.split(' ').map(Number) : null;
    },
    // {p, f, r} (position, forward, right as [x, y, z]) of the named object, or null.
    pose: (name) => {
      if (!running()) return null;
      const text = Module.ccall('citygame_object_pose', 'string', ['string'], [name]);
      return text ? cg.readPose(text) : null;
    },
    // The pose of the car the player drives, or null on foot.
    drivenCar: () => {
      if (!running()) return null;
      const text = Module.ccall('citygame_driven_car_pose', 'string', [], []);
      return text ? cg.readPose(text) : null;
    },
    // The poses of every active object with the tag.
    tagged: (tag) => {
      if (!running()) return [];
      const text = Module.ccall('citygame_tagged_poses', 'string', ['string'], [tag]);
      return text ? text.split(';').map(cg.readPose) : [];
    },
    readPose: (text) => {
      const v = text.split(' ').map(Number);
      return {p: v.slice(0, 3), f: v.slice(3, 6), r: v.slice(6, 9)};
    },
    // The state of the game's Web Audio context ("suspended", "running"), "none" before it is made.
    audio: () => (running() && Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'),
    // 1 or 0 for the named toggle, -1 while it is not shown.
    toggle: (name) => (running() ? Module.ccall('citygame_toggle_on', 'number', ['string'], [name]) : -1),
    // The game's clock: game seconds (scaled, still while paused) and frames run.
    gameSeconds: () => (running() ? Module._citygame_game_seconds() : -1),
    frames: () => (running() ? Module._citygame_frame_count() : -1),
  };
}
const widgetCentre = (name) => window.cg.widget(name);

const objectPosition = (name) => window.cg.position(name);
const sceneIndex = () => window.cg.sceneIndex();

// The browser takes the WebGL context away (as a phone does with a tab in the
// background) and gives it back: the game goes on without drawing, then
// draws the city again.
async function loseAndRestoreTheContext(page) {
  const said = (text) => Module.logLines.some((line) => line.includes(text));  // evaluated in the page
  const lost = await page.evaluate(() => {
    const gl = Module.canvas.getContext('webgl2');
    window.cgLoseContext = gl && gl.getExtension('WEBGL_lose_context');
    if (!window.cgLoseContext) return false;
    window.cgLoseContext.loseContext();
    return true;
  });
  check('the page can lose its WebGL context', lost);
  if (!lost) return;
  const paused = await waitFor(page, said, 10, 'the GL context is lost');
  const clock = () => page.evaluate(() => [cg.frames(), cg.gameSeconds()]);
  const [framesBefore, secondsBefore] = await clock();
  await waitFor(page, (from) => cg.gameSeconds() - from >= 1, 60, secondsBefore);
  const [framesAfter, secondsAfter] = await clock();
  const scene = await page.evaluate(sceneIndex);
  check('the game stops drawing and goes on while the context is lost',
      paused && framesAfter > framesBefore && secondsAfter - secondsBefore >= 1 && scene === 3,
      `${framesAfter - framesBefore} frames in ${(secondsAfter - secondsBefore).toFixed(2)} game-s, scene ${scene}`);
  await page.evaluate(() => window.cgLoseContext.restoreContext());
  const back = await waitFor(page, said, 10, 'the GL context is back; everything');
  check('the renderer is made again when the context comes back', back);
  await gameWait(page, 2.0);
  const shot = await page.screenshot({encoding: 'base64'});
  if (process.env.WEB_TEST_PICTURES) writeFileSync(join(process.env.WEB_TEST_PICTURES, 'restored.png'), shot, 'base64');
  const picture = await checkPicture(page, shot, {x: width / 2, y: height / 2, w: 10, h: 10});
  check('the city is drawn again after the context is restored', picture.colours > 200, `${picture.colours} colours`);
  // The new renderer reads GL's error flag at the end of its first frame.
  const glError = await page.evaluate(() => Module.logLines.find((line) => line.includes('GL error')) || '');
  check('no GL error is logged, before or after the context comes back', !glError, glError);
}

// Without WebGL 2 the page says what the browser lacks instead of the game.
async function noWebGl2Message(browser) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
    };
  });
  await page.goto(server.url, {waitUntil: 'load'});
  const shown = await page.evaluate(() => ({
    problem: !document.getElementById('problem').hidden && document.getElementById('problem-text').textContent,
    loading: !document.getElementById('loading').hidden,
    started: Boolean(window.Module && Module.calledRun),
  }));
  check('without WebGL 2 the page says so and starts nothing', shown.problem && shown.problem.includes('WebGL 2') &&
      !shown.loading && !shown.started, JSON.stringify(shown));
  await page.close();
}

const server = await startServer(pageDir);
const profile = mkdtempSync(join(tmpdir(), 'citygame-web-test-'));
const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  userDataDir: profile,
  args: [
    '--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox',
    // As on a phone: sound only after the player touched the page.
    '--autoplay-policy=document-user-activation-required', `--window-size=${width},${height}`,
  ],
});
const logs = [];
try {
  await noWebGl2Message(browser);
  const page = await browser.newPage();
  await page.setViewport({width, height, hasTouch: true});
  await page.evaluateOnNewDocument(installReaders);
  page.on('console', (m) => logs.push(m.text()));
  page.on('pageerror', (e) => logs.push('page error: ' + e.message));
  await page.goto(server.url, {waitUntil: 'load'});

  // The menu is drawn.
  const play = await waitFor(page, widgetCentre, 120, 'PlayButton');
  check('the menu opens with its Play button', play, play ? '' : 'scene ' + (await quietEvaluate(page, sceneIndex)));
  if (!play) throw new Error('no menu');
  // The browser holds the sound back until the player touches the page.
  const audioBefore = await quietEvaluate(page, () => cg.audio());
  await waitFor(page, () => document.getElementById('loading').hidden, 30);
  await gameWait(page, 1.5);
  // Where the button is now: the layout follows the canvas once the page has its size.
  const playNow = await page.evaluate(widgetCentre, 'PlayButton');
  const menuShot = await page.screenshot({encoding: 'base64'});
  const menu = await checkPicture(page, menuShot, playNow);
  if (process.env.WEB_TEST_PICTURES) writeFileSync(join(process.env.WEB_TEST_PICTURES, 'menu.png'), menuShot, 'base64');
  check('the menu picture is not blank', menu.colours > 200, `${menu.colours} colours`);
  check('the Play button is drawn where the game says', menu.buttonBright > 0.5,
      `${(menu.buttonBright * 100).toFixed(0)}% of it in the accent colour at ${JSON.stringify(playNow)}`);

  // A setting changed in the menu is stored at once.
  const tap = async (name) => {
    const at = await waitFor(page, widgetCentre, 30, name);
    if (at) await page.touchscreen.tap(at.x, at.y);
    return at;
  };
  await tap('SettingsButton');
  const audioAfter = await waitFor(page, () => cg.audio() === 'running' && 'running', 10);
  check('the sound starts with the first touch', audioBefore === 'suspended' && audioAfter === 'running',
      `${audioBefore} before, ${audioAfter || (await page.evaluate(() => cg.audio()))} after`);
  const fpsBefore = await waitFor(page, (n) => cg.toggle(n) >= 0 && String(cg.toggle(n)), 30, 'FpsToggle');
  check('the settings panel opens by touch', fpsBefore !== null);
  const writes = await page.evaluate(() => Module.persistedWrites);
  await tap('FpsToggle');
  const wanted = fpsBefore === '1' ? 0 : 1;
  const fpsChanged = await waitFor(page, (w) => cg.toggle('FpsToggle') === w, 10, wanted);
  const persisted = await waitFor(page, (n) => Module.persistedWrites > n, 30, writes);
  check('the frame-rate setting changes and is stored in the browser', fpsChanged && persisted);
  await tap('SettingsBack');

  // A finger taps Play and the city loads.
  const playAgain = await waitFor(page, widgetCentre, 30, 'PlayButton');
  await page.touchscreen.tap(playAgain.x, playAgain.y);
  const inCity = await waitFor(page, () => cg.sceneIndex() === 3 && cg.position('Player'), 240);
  check('a tap on Play reaches the city', inCity, 'scene ' + (await page.evaluate(sceneIndex)));
  if (!inCity) throw new Error('no city');
  await gameWait(page, 1.5);
  // A new player meets the tutorial first.
  if (await page.evaluate(widgetCentre, 'TutorialClose')) await tap('TutorialClose');
  const stick = await waitFor(page, widgetCentre, 30, 'Joystick');
  check('the on-screen joystick is shown', stick);
  if (!stick) throw new Error('no joystick');

  // The on-screen joystick walks the player.
  const before = await page.evaluate(objectPosition, 'Player');
  await page.touchscreen.touchStart(stick.x, stick.y);
  for (let i = 1; i <= 10; i++) {
    await page.touchscreen.touchMove(stick.x, stick.y - (stick.h * 0.45 * i) / 10);
    await sleep(30);
  }
  // Ten metres along the street from where the player starts, or three game
  // seconds: further on the street has shops one can walk into.
  const tenMetresFrom = (start) => {
    const p = cg.position('Player');
    return p && Math.hypot(p[0] - start[0], p[2] - start[2]) >= 10;
  };
  await gameWaitFor(page, tenMetresFrom, 3, before);
  await page.touchscreen.touchEnd();
  const after = await page.evaluate(objectPosition, 'Player');
  const walked = Math.hypot(after[0] - before[0], after[2] - before[2]);
  check('the joystick walks the player', walked > 1.0, `${walked.toFixed(2)} m`);

  // The walk to an ordered car and the drive by touch are left out when
  // WEB_TEST_DRIVE=0 (as CTest runs the test for now): a passing traffic car
  // takes the drive button away, and the car then entered may be another
  // one, standing where it cannot move, so that part fails about one run in
  // three on a loaded machine. Run by hand, it is in.
  if (process.env.WEB_TEST_DRIVE === '0') console.log('skip the walk to an ordered car and the drive by touch (WEB_TEST_DRIVE=0)');
  else await driveAnOrderedCar(page, {tap, check, width, height});
  await loseAndRestoreTheContext(page);

  // After a reload the stored setting is still there.
  await page.reload({waitUntil: 'load'});
  const menuAgain = await waitFor(page, widgetCentre, 120, 'PlayButton');
  check('after a reload the menu opens again', menuAgain);
  await tap('SettingsButton');
  const fpsAfter = await waitFor(page, (n) => cg.toggle(n) >= 0 && String(cg.toggle(n)), 30, 'FpsToggle');
  check('after a reload the frame-rate setting is still changed', fpsAfter === String(wanted),
      `${fpsBefore} before, ${fpsAfter} after the reload`);
} catch (error) {
  check('the run finished', false, String(error));
} finally {
  await browser.close();
  server.close();
  rmSync(profile, {recursive: true, force: true});
}
if (failed) console.log('--- page log ---\n' + logs.slice(-60).join('\n'));
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
