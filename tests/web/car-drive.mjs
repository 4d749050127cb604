// The browser test's car road: a car ordered through the phone, walked to by
// the on-screen joystick, entered by the drive button, driven by the
// on-screen pedal and turned by the steer buttons (they show in the browser:
// it has no tilt sensor), left again. Every wait is judged by game time
// (game-clock.mjs). WEB_TEST_TRACE=1 prints each turn, walk and drive.
import {writeFileSync} from 'node:fs';
import {join} from 'node:path';

import {gameWait, gameWaitFor, settledWidget, sleep} from './game-clock.mjs';

const trace = (line) => process.env.WEB_TEST_TRACE && console.error(line);
const widgetCentre = (name) => window.cg.widget(name);
const playerPose = (page) => page.evaluate(() => cg.pose('Player'));
const gameSeconds = (page) => page.evaluate(() => cg.gameSeconds());
const fixed = (v) => v.map((x) => x.toFixed(1));

// The car door nearest to the point `near`: {p, f, r} (the door turns with
// its car; its outside is the car's left, -r).
function nearestDoor(page, near) {
  return page.evaluate((from) => {
    const far = (d) => Math.hypot(d.p[0] - from[0], d.p[2] - from[2]);
    return cg.tagged('CDoor').sort((a, b) => far(a) - far(b))[0] || null;
  }, near);
}

// A car door that appears within 10 m of the player (across the ground),
// nowhere near any door of the read before (a car that comes down from
// above, maybe onto a passing car, not one driving up), polled
// until `seconds` of game time pass; null when none does.
async function newDoorNear(page, seconds) {
  const start = await gameSeconds(page);
  let before = null;
  for (const end = Date.now() + (seconds + 1) * 60000; Date.now() < end; await sleep(100)) {
    const [doors, me, now] = await page.evaluate(() => [cg.tagged('CDoor'), cg.position('Player'), cg.gameSeconds()]);
    const aside = (a, b) => Math.hypot(a[0] - b[0], a[2] - b[2]);
    const apart = (a, b) => Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
    const found = before && me && doors.find((d) => aside(d.p, me) < 10 && before.every((b) => apart(b.p, d.p) > 3));
    if (found) return found;
    before = doors;
    if (now - start > seconds) return null;
  }
  return null;
}

// The door `door` once its car has come to rest: read every quarter game
// second until it moved under 5 cm three reads running, or `seconds` pass.
async function settledDoor(page, door, seconds) {
  const start = await gameSeconds(page);
  for (let still = 0; still < 3 && (await gameSeconds(page)) - start < seconds;) {
    await gameWait(page, 0.25);
    const next = (await nearestDoor(page, door.p)) || door;
    const moved = Math.hypot(next.p[0] - door.p[0], next.p[1] - door.p[1], next.p[2] - door.p[2]);
    still = moved < 0.05 ? still + 1 : 0;
    door = next;
  }
  return door;
}

// Where `to` lies from the pose `me`: degrees to its right, and metres.
function bearing(me, to) {
  const dx = to[0] - me.p[0], dz = to[2] - me.p[2];
  const ahead = dx * me.f[0] + dz * me.f[2], aside = dx * me.r[0] + dz * me.r[2];
  return {degrees: (Math.atan2(aside, ahead) * 180) / Math.PI, metres: Math.hypot(dx, dz)};
}

// The player walks where it faces (the joystick pushed up) and turns with the
// view: a finger dragged across the look area, sideways by the pixels that
// turn the body by the angle still missing (measured on the first drag).
export class Walker {
  constructor(page, width, height) {
    this.page = page;
    this.look = {x: width * 0.75, y: height * 0.45, degreesPerPixel: 0};
  }

  async turnTowards(to) {
    const {page, look} = this;
    for (let i = 0; i < 8; i++) {
      const me = await playerPose(page);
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
      await gameWait(page, 0.4);  // the body follows the view
      const after = bearing(await playerPose(page), to).degrees;
      const turned = off - after;
      trace(`turn ${off.toFixed(1)} by ${pixels.toFixed(0)} px -> ${after.toFixed(1)}`);
      if (Math.abs(turned) > 1 && Math.abs(pixels) > 0) look.degreesPerPixel = turned / pixels;
    }
    return false;
  }

  // Turns to `target()` and walks to it in pushes of the joystick, each for
  // the game time that covers most of the way left, until `arrived()` or
  // `seconds` of game time pass.
  async walkTowards(stick, target, arrived, seconds) {
    const page = this.page;
    const start = await gameSeconds(page);
    while ((await gameSeconds(page)) - start < seconds) {
      if (await arrived()) return true;
      const to = await target();
      if (!to) return false;
      await this.turnTowards(to);
      // Far off a full push; the last few metres a slow walk (the stick
      // pushed a little), which stops where it should.
      const me = await playerPose(page);
      const metres = me ? bearing(me, to).metres : 1;
      const [push, reach] = metres > 4 ? [Math.min(1.5, metres * 0.1), 0.4] : [Math.min(1.0, metres * 0.4), 0.15];
      const finger = await page.touchscreen.touchStart(stick.x, stick.y);
      await finger.move(stick.x, stick.y - stick.h * reach * 0.5);
      await finger.move(stick.x, stick.y - stick.h * reach);
      for (const end = (await gameSeconds(page)) + push; (await gameSeconds(page)) < end && !(await arrived());)
        await sleep(50);
      await finger.end();
      trace(`walked towards ${fixed(to)}: ${fixed((await playerPose(page))?.p || [])}`);
    }
    return arrived();
  }
}

// Waits until the player has stood still for five game frames (or three
// game seconds pass).
async function standStill(page) {
  const start = await gameSeconds(page);
  let last = null;
  let still = -1;  // the frame since which the player stands where it is
  for (const end = Date.now() + 4 * 60000; Date.now() < end; await sleep(50)) {
    const [me, frame, now] = await page.evaluate(() => [cg.position('Player'), cg.frames(), cg.gameSeconds()]);
    if (!me || !last || Math.hypot(me[0] - last[0], me[2] - last[2]) > 0.01) still = frame;
    else if (frame - still >= 5) return true;
    last = me;
    if (now - start > 3) return false;
  }
  return false;
}

// Holds the named buttons, one finger each, until `enough(track)`, the car
// stalls or `seconds` of game time pass, reading the driven car every 100 ms.
// The track: metres from where the car stood, degrees it turned (to its left
// positive), and stalled: under 0.15 m in the last game second, after the
// first one and a half.
async function hold(page, car, names, enough, seconds) {
  const fingers = [];
  for (const name of names) {
    const at = await page.evaluate(widgetCentre, name);
    if (at) fingers.push(await page.touchscreen.touchStart(at.x, at.y));
  }
  const from = car.pose;
  const start = await gameSeconds(page);
  const samples = [];
  let track = {metres: 0, leftDegrees: 0, stalled: false};
  for (const wallEnd = Date.now() + (seconds + 1) * 60000; Date.now() < wallEnd;) {
    await sleep(100);
    const [pose, now] = await page.evaluate(() => [cg.drivenCar(), cg.gameSeconds()]);
    if (pose) car.pose = pose;
    const t = now - start, p = car.pose.p, f = car.pose.f;
    samples.push({t, p});
    const secondAgo = samples.find((s) => s.t >= t - 1) || samples[0];
    const ahead = f[0] * from.f[0] + f[2] * from.f[2], right = f[0] * from.r[0] + f[2] * from.r[2];
    track = {
      metres: Math.hypot(p[0] - from.p[0], p[2] - from.p[2]),
      leftDegrees: (Math.atan2(-right, ahead) * 180) / Math.PI,
      stalled: t > 1.5 && Math.hypot(p[0] - secondAgo.p[0], p[2] - secondAgo.p[2]) < 0.15,
    };
    if (enough(track) || track.stalled || t >= seconds) break;
  }
  for (const finger of fingers) await finger.end();
  trace(`held ${names.join(' + ')}: ${track.metres.toFixed(2)} m, ${track.leftDegrees.toFixed(1)} degrees left` +
      `${track.stalled ? ', stalled' : ''}, at ${fixed(car.pose.p)}`);
  return track;
}

// The pedal drives the car at least `metres`. An ordered car keeps its own
// heading and may stand with its nose to a wall: then it backs away turning
// (the brake reverses a standing car) and tries again, steering the way
// that turns it further from the wall. What the pedal proves is judged on
// the forward legs alone.
async function driveByThePedal(page, car, metres) {
  const legs = [];
  let forward = null;
  for (let attempt = 0; attempt < 4; attempt++) {
    forward = await hold(page, car, attempt ? ['Pedal', 'Steer Left'] : ['Pedal'], (t) => t.metres >= metres, 6);
    legs.push(`forward ${forward.metres.toFixed(2)} m`);
    if (forward.metres >= metres) break;
    const back = await hold(page, car, ['Brake', 'Steer Right'], (t) => t.metres >= 3, 3);
    legs.push(`back ${back.metres.toFixed(2)} m`);
  }
  return {driven: forward.metres >= metres, legs: legs.join(', ')};
}

// Each steer button, the pedal held, turns the car its way by `degrees`; a
// leg that stalls at a wall backs off by the brake and tries again.
async function steerBothWays(page, car, degrees, check) {
  for (const [button, sign, way] of [['Steer Left', 1, 'left'], ['Steer Right', -1, 'right']]) {
    let turn = null;
    for (let attempt = 0; attempt < 5; attempt++) {
      turn = await hold(page, car, ['Pedal', button], (t) => sign * t.leftDegrees >= degrees, 5);
      if (sign * turn.leftDegrees >= degrees) break;
      // Backed off the wall steering the other way: the nose swings the way wanted.
      const other = sign > 0 ? 'Steer Right' : 'Steer Left';
      if (turn.stalled) await hold(page, car, ['Brake', other], (t) => t.metres >= 3, 3);
    }
    check(`the ${button} button turns the car ${way}`, sign * turn.leftDegrees >= degrees,
        `${turn.leftDegrees.toFixed(1)} degrees to the left in ${turn.metres.toFixed(2)} m`);
  }
}

export async function driveAnOrderedCar(page, {tap, check, width, height}) {
  const walker = new Walker(page, width, height);
  // The car arrives a few metres ahead of the player: turned round, that is
  // the street just walked, clear of the houses.
  const me = await playerPose(page);
  await walker.turnTowards([me.p[0] - me.f[0] * 10, 0, me.p[2] - me.f[2] * 10]);
  await tap('PhoneButton');
  const app = await settledWidget(page, 'App Phone Cars', 20);  // the phone slides in
  check('the phone opens by touch', app);
  if (!app) return;
  await page.touchscreen.tap(app.x, app.y);
  const lambo = await settledWidget(page, 'Car Phone Car Lambo', 20);
  if (lambo) await page.touchscreen.tap(lambo.x, lambo.y);
  const fresh = await newDoorNear(page, 30);
  check('a car ordered through the phone arrives', fresh);
  await tap('PhoneButton');  // the phone slides away
  const door = fresh && (await settledDoor(page, fresh, 5));  // the car drops and settles
  const picture = async (name) => process.env.WEB_TEST_PICTURES &&
      writeFileSync(join(process.env.WEB_TEST_PICTURES, name), await page.screenshot({encoding: 'base64'}), 'base64');
  await picture('ordered-car.png');
  if (!fresh) return;
  // The parked car's door stays where it settled; it is read again there (a
  // passing car's door may be nearer to the player).
  const ownDoor = async () => {
    const near = await nearestDoor(page, door.p);
    return near && Math.hypot(near.p[0] - door.p[0], near.p[2] - door.p[2]) < 0.5 ? near : door;
  };
  trace(`the car's door at ${fixed((await ownDoor()).p)}, the player at ${fixed((await playerPose(page)).p)}`);

  // Walk round to the door's outside, then into it, until the drive button shows.
  const stick = await gameWaitFor(page, widgetCentre, 10, 'Joystick');
  const driveShown = () => page.evaluate(widgetCentre, 'DriveButton');
  const outside = async () => {
    const door = await ownDoor();
    return door && [door.p[0] - door.r[0] * 2.0, 0, door.p[2] - door.r[2] * 2.0];
  };
  const near = async () => {
    const [me, spot] = [await playerPose(page), await outside()];
    return (await driveShown()) || (me && spot && Math.hypot(spot[0] - me.p[0], spot[2] - me.p[2]) < 0.8);
  };
  await walker.walkTowards(stick, outside, near, 45);
  // The walk may carry the player through the door's volume, and the body
  // slides on a little once the joystick is let go (more game time a frame
  // when the page gets few frames): back to the door until the drive button
  // still shows with the player standing, then tapped. A car driving past
  // takes the button away as its door volume leaves the player (the last
  // door left clears the choice): then back to the door once more.
  let atDoor = null;
  let pedal = null;
  let taps = 0;
  for (let tries = 0; tries < 8 && !pedal; tries++) {
    await walker.walkTowards(stick, async () => (await ownDoor())?.p, driveShown, 20);
    await standStill(page);
    const shown = await driveShown();
    atDoor = atDoor || shown;
    if (!shown) continue;
    await page.touchscreen.tap(shown.x, shown.y);
    taps++;
    pedal = await gameWaitFor(page, widgetCentre, 5, 'Pedal');
    if (!pedal && (await driveShown())) break;  // the button shows and does nothing: a fault, no retry
  }
  const [meAtEnd, doorAtEnd] = [await playerPose(page), await ownDoor()];
  check('walking up to the car by the joystick shows the drive button', atDoor,
      atDoor ? '' : `player at ${meAtEnd && fixed(meAtEnd.p)}, door at ${doorAtEnd && fixed(doorAtEnd.p)}`);
  if (!atDoor) return picture('not-at-the-door.png');
  check('the drive button gets in', pedal,
      `${taps} taps${pedal ? '' : `; the drive button ${(await driveShown()) ? 'still' : 'no longer'} shows`}`);
  if (!pedal) return;
  check('the steer buttons show in the browser', await page.evaluate(widgetCentre, 'Steer Left'));

  const car = {pose: await page.evaluate(() => cg.drivenCar())};
  check('the game names the car the player drives', car.pose);
  if (!car.pose) return;
  // A car driving past as the button was tapped may be the one entered.
  trace(`in the car ${Math.hypot(car.pose.p[0] - door.p[0], car.pose.p[2] - door.p[2]).toFixed(2)} m from the door`);
  const {driven, legs} = await driveByThePedal(page, car, 4.0);
  check('the on-screen pedal drives the car', driven, legs);
  if (driven) await steerBothWays(page, car, 25, check);
  await gameWait(page, 1.0);
  await tap('DriveButton');
  const onFoot = await gameWaitFor(page, widgetCentre, 10, 'Joystick');
  check('the drive button gets out again', onFoot);
}
