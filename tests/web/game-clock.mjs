// Waits of the browser tests judged by the game's own clock (the page's
// readers cg.gameSeconds and cg.frames), not by the wall clock: beside a
// loaded machine the page gets few frames a second and the game's time runs
// slower than the wall's (a frame steps at most a third of a second). The
// wall clock only bounds a game that stopped: a minute per game second.

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const gameSeconds = (page) => page.evaluate(() => cg.gameSeconds());
const wallLimit = (seconds) => Date.now() + (seconds + 1) * 60000;

// Waits until `seconds` of game time have passed.
export async function gameWait(page, seconds) {
  const start = await gameSeconds(page);
  for (const end = wallLimit(seconds); Date.now() < end && (await gameSeconds(page)) - start < seconds;) await sleep(50);
}

// Polls `probe(arg)` (evaluated in the page) until it returns a truthy value,
// which it returns; null once `seconds` of game time have passed.
export async function gameWaitFor(page, probe, seconds, arg) {
  const start = await gameSeconds(page);
  for (const end = wallLimit(seconds); Date.now() < end; await sleep(100)) {
    const value = await page.evaluate(probe, arg).catch(() => null);
    if (value) return value;
    if ((await gameSeconds(page)) - start > seconds) return null;
  }
  return null;
}

// Polls the named widget until it shows and has stood still for five game
// frames (a panel that slides in has arrived); its centre, or null once
// `seconds` of game time have passed.
export async function settledWidget(page, name, seconds) {
  const start = await gameSeconds(page);
  let last = null;
  let still = -1;  // the frame since which the widget stands where it is
  for (const end = wallLimit(seconds); Date.now() < end; await sleep(50)) {
    const [at, frame, now] = await page.evaluate((n) => [cg.widget(n), cg.frames(), cg.gameSeconds()], name);
    if (!at || !last || at.x !== last.x || at.y !== last.y) still = frame;
    else if (frame - still >= 5) return at;
    last = at;
    if (now - start > seconds) return null;
  }
  return null;
}
