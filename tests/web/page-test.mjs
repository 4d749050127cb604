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

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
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
  };
}
const widgetCentre = (name) => window.cg.widget(name);
const objectPosition = (name) => window.cg.position(name);
const sceneIndex = () => window.cg.sceneIndex();

// The nearest car door to the player (or, while the player drives, to the
// point `near`): {p, f, r} (the door turns with its car; its outside is the
// car's left, -r).
async function nearestDoor(page, near) {
  return page.evaluate((at) => {
    const me = cg.pose('Player');
    const from = at || (me && me.p);
    if (!from) return null;
    const far = (d) => Math.hypot(d.p[0] - from[0], d.p[2] - from[2]);
    return cg.tagged('CDoor').sort((a, b) => far(a) - far(b))[0] || null;
  }, near || null);
}

// The player walks where it faces (the joystick pushed up) and turns with the
// view: a finger dragged across the look area, sideways by the pixels that
// turn the body by the angle still missing (measured on the first drag).
const look = {x: width * 0.75, y: height * 0.45, degreesPerPixel: 0};
function bearing(me, to) {
  const dx = to[0] - me.p[0], dz = to[2] - me.p[2];
  const ahead = dx * me.f[0] + dz * me.f[2], aside = dx * me.r[0] + dz * me.r[2];
  return {degrees: (Math.atan2(aside, ahead) * 180) / Math.PI, metres: Math.hypot(dx, dz)};
}
async function turnTowards(page, to) {
  for (let i = 0; i < 8; i++) {
    const me = await page.evaluate(() => cg.pose('Player'));
    if (!me) return false;
    const off = bearing(me, to).degrees;
    if (Math.abs(off) < 8) return true;
    const pixels = look.degreesPerPixel ? Math.max(-250, Math.min(250, off / look.degreesPerPixel)) : 60;
    const finger = await page.touchscreen.touchStart(look.x, look.y);
    for (let step = 1; step <= 5; step++) {
      await finger.move(look.x + (pixels * step) / 5, look.y);
      await sleep(40);
    }
    await finger.end();
    await sleep(400);  // the body follows the view
    const after = bearing(await page.evaluate(() => cg.pose('Player')), to).degrees;
    const turned = off - after;
    if (process.env.WEB_TEST_TRACE) console.error(`turn ${off.toFixed(1)} by ${pixels.toFixed(0)} px -> ${after.toFixed(1)}`);
    if (Math.abs(turned) > 1 && Math.abs(pixels) > 0) look.degreesPerPixel = turned / pixels;
  }
  return false;
}
// Turns to `target()` and walks to it in short pushes of the joystick until
// `arrived()` or `seconds` pass.
async function walkTowards(page, stick, target, arrived, seconds) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    if (await arrived()) return true;
    const to = await target();
    if (!to) return false;
    await turnTowards(page, to);
    const finger = await page.touchscreen.touchStart(stick.x, stick.y);
    await finger.move(stick.x, stick.y - stick.h * 0.2);
    await finger.move(stick.x, stick.y - stick.h * 0.4);
    const me = await page.evaluate(() => cg.pose('Player'));
    const metres = me ? bearing(me, to).metres : 1;
    for (let t = 0; t < Math.min(1500, metres * 200) && !(await arrived()); t += 50) await sleep(50);
    await finger.end();
    if (process.env.WEB_TEST_TRACE) console.error(`walked towards ${to.map((v) => v.toFixed(1))}: ${JSON.stringify((await page.evaluate(() => cg.pose('Player')))?.p)}`);
  }
  return arrived();
}

// A car ordered through the phone, walked to by the joystick, entered by the
// drive button, driven by the on-screen pedal (the steer buttons show in the
// browser: it has no tilt sensor), left again.
async function driveAnOrderedCar(page, tap) {
  // The car arrives a few metres ahead of the player: turned round, that is
  // the street just walked, clear of the houses.
  const me = await page.evaluate(() => cg.pose('Player'));
  await turnTowards(page, [me.p[0] - me.f[0] * 10, 0, me.p[2] - me.f[2] * 10]);
  const doorsBefore = (await page.evaluate(() => cg.tagged('CDoor'))).length;
  await tap('PhoneButton');
  const app = await waitFor(page, widgetCentre, 20, 'App Phone Cars');
  check('the phone opens by touch', app);
  if (!app) return;
  await sleep(1500);  // the phone slides in
  await tap('App Phone Cars');
  await waitFor(page, widgetCentre, 20, 'Car Phone Car Lambo');
  await sleep(500);
  await tap('Car Phone Car Lambo');
  const delivered = await waitFor(page, (n) => cg.tagged('CDoor').length > n, 30, doorsBefore);
  check('a car ordered through the phone arrives', delivered);
  await tap('PhoneButton');  // the phone slides away
  await sleep(2500);  // the car drops and settles
  if (!delivered) return;

  // Walk round to the door's outside, then into it, until the drive button shows.
  const stick = await waitFor(page, widgetCentre, 10, 'Joystick');
  const driveShown = () => page.evaluate(widgetCentre, 'DriveButton');
  const outside = async () => {
    const door = await nearestDoor(page);
    return door && [door.p[0] - door.r[0] * 2.0, 0, door.p[2] - door.r[2] * 2.0];
  };
  const near = async () => {
    const [me, spot] = [await page.evaluate(() => cg.pose('Player')), await outside()];
    return (await driveShown()) || (me && spot && Math.hypot(spot[0] - me.p[0], spot[2] - me.p[2]) < 0.8);
  };
  await walkTowards(page, stick, outside, near, 45);
  // The walk may carry the player through the door's volume: back to it, and
  // the drive button tapped the moment it shows.
  let atDoor = null;
  for (let tries = 0; tries < 4 && !atDoor; tries++) {
    await walkTowards(page, stick, async () => (await nearestDoor(page))?.p, driveShown, 20);
    atDoor = await driveShown();
  }
  const [meAtEnd, doorAtEnd] = [await page.evaluate(() => cg.pose('Player')), await nearestDoor(page)];
  check('walking up to the car by the joystick shows the drive button', atDoor,
      atDoor ? '' : `player at ${meAtEnd && meAtEnd.p.map((v) => v.toFixed(1))}, door at ${doorAtEnd && doorAtEnd.p.map((v) => v.toFixed(1))}`);
  if (!atDoor) return;
  await page.touchscreen.tap(atDoor.x, atDoor.y);
  const pedal = await waitFor(page, widgetCentre, 10, 'Pedal');
  check('the drive button gets in', pedal);
  if (!pedal) return;

  // The pedal held drives the car.
  const steer = await page.evaluate(widgetCentre, 'Steer Left');
  check('the steer buttons show in the browser', steer);
  // The car is followed by its door, read often enough that the nearest door
  // to where it was is still its own (the street's traffic passes close by).
  const start = await nearestDoor(page, doorAtEnd.p);
  const gas = await page.touchscreen.touchStart(pedal.x, pedal.y);
  let door = start;
  for (const end = Date.now() + 3000; Date.now() < end;) {
    await sleep(100);
    door = (await nearestDoor(page, door.p)) || door;
  }
  const driven = Math.hypot(door.p[0] - start.p[0], door.p[2] - start.p[2]);
  check('the on-screen pedal drives the car', driven > 3.0, `${driven.toFixed(2)} m in 3 s`);
  await gas.end();
  await sleep(2000);
  await tap('DriveButton');
  const onFoot = await waitFor(page, widgetCentre, 10, 'Joystick');
  check('the drive button gets out again', onFoot);
}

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
  const frames = () => page.evaluate(() => Number(Module.ccall('citygame_frame_report', 'string', [], []).split(' ')[1]));
  await frames();
  await sleep(1000);
  const framesWhileLost = await frames();
  const scene = await page.evaluate(sceneIndex);
  check('the game stops drawing and goes on while the context is lost', paused && framesWhileLost > 0 && scene === 3,
      `${framesWhileLost} frames in 1 s, scene ${scene}`);
  await page.evaluate(() => window.cgLoseContext.restoreContext());
  const back = await waitFor(page, said, 10, 'the GL context is back; everything');
  check('the renderer is made again when the context comes back', back);
  await sleep(2000);
  const shot = await page.screenshot({encoding: 'base64'});
  if (process.env.WEB_TEST_PICTURES) writeFileSync(join(process.env.WEB_TEST_PICTURES, 'restored.png'), shot, 'base64');
  const picture = await checkPicture(page, shot, {x: width / 2, y: height / 2, w: 10, h: 10});
  check('the city is drawn again after the context is restored', picture.colours > 200, `${picture.colours} colours`);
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
  await sleep(1500);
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
  await sleep(1500);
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
  await sleep(2500);
  await page.touchscreen.touchEnd();
  const after = await page.evaluate(objectPosition, 'Player');
  const walked = Math.hypot(after[0] - before[0], after[2] - before[2]);
  check('the joystick walks the player', walked > 1.0, `${walked.toFixed(2)} m`);

  await driveAnOrderedCar(page, tap);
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
