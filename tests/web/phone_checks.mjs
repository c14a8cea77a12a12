// The browser checks of the game as a phone runs it: a phone's viewport with touch, the page
// played again with no network, a new build. Called from run_tests.mjs with its helpers; the
// phone's full viewport is heavy on the software GPU, so backAndEnd runs alone, and offlineRun, on
// a smaller one, beside one other page.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import {serveFolder} from '../../tools/serve_web.mjs';

const phone = {size: {width: 412, height: 915}, dpr: 2.6};
// A whole song on the software GPU: the size the autoplay checks use, so that no frame comes late
// enough to miss a note.
const light = {size: {width: 270, height: 486}, dpr: 1};

// A server of `folder` of its own, on another origin than the other checks' (a worker and a
// cache of its own), that the check can take away: the browser's offline switch does not reach
// a service worker's requests.
// With `nextBuild` set, it serves the worker of another build (the same files, another version).
async function serveBuild(folder) {
  const served = {nextBuild: false};
  const server = await serveFolder(folder, {rewrite: (file, bytes) =>
    served.nextBuild && path.basename(file) === 'service_worker.js' ?
      Buffer.from(bytes.toString('utf8').replace(/"version": "(\w+)"/, '"version": "$1next"')) : bytes});
  return Object.assign(served, server);
}

const cacheNames = (page) => page.evaluate(() => caches.keys());
// Whether `predicate` (which may answer through a promise) holds on `page` within a minute.
async function waitFor(page, predicate) {
  for (const until = Date.now() + 60000; Date.now() < until;) {
    if (await page.evaluate(predicate).catch(() => false)) return true;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  return false;
}

// A new build: its worker fills a cache of its own while a page of the old build is open, which
// keeps the old one; once no such page is left, the new build takes over and the old cache goes.
// The offline cache is filled once every stage of the assets has arrived, which the start tap
// sets going: each visit starts the game as a player would.
async function startVisit(page) {
  await page.waitForFunction(() => window.Module && Module.trastesTimes.ready > 0, null,
                             {timeout: 60000});
  await page.click('#overlay');
}

export async function newBuildRun(browser, t) {
  const server = await serveBuild(t.webDir);
  const context = await browser.newContext();
  const first = await context.newPage();
  await first.goto(server.url + 'index.html');
  await startVisit(first);
  const kept = await waitFor(first, () => navigator.serviceWorker.controller !== null);
  const before = await cacheNames(first);
  // The browser's own judgement of the manifest, its icons and the worker.
  const cdp = await context.newCDPSession(first);
  const manifest = await cdp.send('Page.getAppManifest');
  // The checks' browser profile is a private one, which no page can be installed from.
  const installability = (await cdp.send('Page.getInstallabilityErrors')).installabilityErrors
    .filter((e) => e.errorId !== 'in-incognito');
  t.check('the page can be put on the home screen',
          manifest.errors.length === 0 && installability.length === 0,
          JSON.stringify({manifest: manifest.errors, installability}));
  server.nextBuild = true;
  await first.reload();
  await startVisit(first);
  const waiting = await waitFor(first, () => navigator.serviceWorker.getRegistration()
    .then((r) => r && r.waiting !== null && r.waiting.state === 'installed'));
  const meanwhile = await cacheNames(first);
  await first.close();
  const next = await context.newPage();
  await next.goto(server.url + 'index.html');
  const after = await waitFor(next, () => caches.keys().then((names) =>
    names.length === 1 && names[0].endsWith('next')));
  const files = await next.evaluate(() => caches.keys()
    .then((names) => caches.open(names[0])).then((cache) => cache.keys()).then((keys) => keys.length));
  const built = JSON.parse(/const offline = ([^;]*);/.exec(
    fs.readFileSync(path.join(t.webDir, 'service_worker.js'), 'utf8'))[1]).files.length;
  t.check('a new build fills its own cache beside the old one, then replaces it once the old page is gone',
          kept && before.length === 1 && waiting && meanwhile.length === 2 && after && files >= built,
          `first ${JSON.stringify(before)}, while the old page is open ${JSON.stringify(meanwhile)}, ` +
          `replaced ${after}, ${files} files kept of ${built}`);
  await context.close();
  await server.close();
}

// Where the pause's parts stand, in CSS pixels of a viewport (as the game lays them out: the
// corner button 44 points square, 12 from the right edge and below the 50-point banner band; the
// buttons on the column the plane fits).
function pauseLayout(viewport) {
  const {width, height} = viewport.size;
  const unit = Math.min(width, height * 540 / 972) / 540;
  return {
    button: {x: width - 12 - 22, y: 50 + 12 + 22},
    playOn: {x: width / 2, y: height * 0.48 + 42 * unit},
  };
}

// A stand-in for the Screen Wake Lock (headless chromium has no screen to keep on): it counts
// the locks the page holds.
function wakeLockDouble() {
  const record = window.trastesWakeLockDouble = {requests: 0, held: 0, real: 'wakeLock' in navigator};
  class Sentinel extends EventTarget {
    constructor() { super(); this.released = false; ++record.held; }
    async release() {
      if (this.released) return;
      this.released = true;
      --record.held;
      this.dispatchEvent(new Event('release'));
    }
  }
  Object.defineProperty(Navigator.prototype, 'wakeLock', {configurable: true, get: () => ({
    request: async () => { ++record.requests; return new Sentinel(); }})});
}

async function tapAt(game, point) {
  await game.touch([point]);
  await game.page.waitForTimeout(60);
  await game.lift();
}
const framesRun = (game) => game.page.evaluate(() => Module.trastesFrames.work.length);
const wakeLocks = (game) => game.page.evaluate(() => ({...window.trastesWakeLockDouble}));

// After one visit with the network, the game starts and plays song 3 through to its results with
// none, hitting what the headless game hits, with a pause from its corner button on the way; the
// screen is kept awake while the song plays and let go on the results.
export async function offlineRun(browser, t) {
  const query = '?song=3&script=scripts/autoplay.txt';
  const server = await serveBuild(t.webDir);
  const game = await t.GamePage.open(browser, query, light, server.url);
  await game.start();  // the visit's stages follow the start, and the offline cache follows them
  const kept = await game.page.waitForFunction(() => navigator.serviceWorker.controller !== null,
                                               null, {timeout: 60000}).then(() => true, () => false);
  // The test's script is served beside the page, not built with it: fetched once through the
  // worker, as a second visit would.
  if (kept) await game.page.evaluate(() => fetch('scripts/autoplay.txt').then((r) => r.text()));
  await server.close();
  await game.context.setOffline(true);
  const offline = await new Promise((resolve) => {
    http.get(server.url, () => resolve(false)).on('error', () => resolve(true));
  });
  await game.context.addInitScript(wakeLockDouble);
  await game.load(query);
  await game.start();

  const song = await game.waitEvent(game.screen('room3'), 30000);
  await game.page.waitForTimeout(15000);
  const awakeInSong = (await wakeLocks(game)).held === 1;
  const layout = pauseLayout(light);
  await tapAt(game, layout.button);
  await game.page.waitForTimeout(300);
  const before = await framesRun(game);
  await game.page.waitForTimeout(1000);
  const still = (await framesRun(game)) === before;
  await tapAt(game, layout.playOn);
  await game.page.waitForTimeout(500);
  const playsOn = (await framesRun(game)) > before;

  const end = await game.waitEvent((e) => e.event === 'end', 240000);
  await game.page.waitForTimeout(500);
  const onResults = await wakeLocks(game);
  const state = game.events.find((e) => e.event === 'state');
  const web = {hits: t.hitsOf(game.events).length, count: state ? state.ContadorAciertos : -1};
  const headless = t.nativeHits(3);
  t.check('after one visit, song 3 plays to its results with no network, as headless',
          kept && offline && !!end && end.reason === 'script' && web.hits > 0 && web.hits === headless.hits &&
          web.count === headless.count,
          `worker in control ${kept}, offline ${offline}, browser ${JSON.stringify(web)}, ` +
          `headless ${JSON.stringify(headless)}`);
  t.check('the corner button pauses a song: no frame runs for a second, then it plays on in time',
          !!song && still && playsOn && web.hits === headless.hits,
          `frames still while paused ${still}, frames again after "Continuar" ${playsOn}, ` +
          `hits ${web.hits} of headless ${headless.hits}`);
  t.check('the screen is kept awake while the song plays and let go on the results',
          awakeInSong && onResults.held === 0 && onResults.requests >= 1,
          `held in the song ${awakeInSong}, on the results ${JSON.stringify(onResults)}`);
  t.check('the offline page logs no errors', game.errors.length === 0, game.errors.slice(0, 3).join(' | '));
  await game.context.close();
}

// On a phone: the browser's back during a song is the game's back key and the page stays; the
// pause screen and the end screen, shot; the close button ends the game on the end screen, whose
// button starts it again.
export async function backAndEnd(browser, t) {
  const game = await t.GamePage.open(browser, '?song=1&script=scripts/phone.txt', phone);
  await game.start();
  const song = await game.waitEvent(game.screen('room3'), 30000);
  const wholeScreen = await game.page.evaluate(() => document.fullscreenElement !== null);
  await game.page.waitForTimeout(3000);
  await game.shot('phone_song.png');
  await tapAt(game, pauseLayout(phone).button);
  await game.page.waitForTimeout(500);
  await game.shot('phone_pause.png');
  await tapAt(game, pauseLayout(phone).playOn);
  await game.page.waitForTimeout(1000);

  // The page hidden (as by another app over the browser) stands the game still, and it plays on
  // when the page shows again.
  const setHidden = (hidden) => game.page.evaluate((value) => {
    Object.defineProperty(document, 'hidden', {configurable: true, get: () => value});
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  await game.page.waitForTimeout(300);
  const hiddenAt = await framesRun(game);
  await game.page.waitForTimeout(1000);
  const stillHidden = (await framesRun(game)) === hiddenAt;
  await setHidden(false);
  await game.page.waitForTimeout(500);
  const shownAgain = (await framesRun(game)) > hiddenAt;
  t.check('a hidden page stands the game still, and it plays on when shown again',
          stillHidden && shownAgain, `still while hidden ${stillHidden}, frames again ${shownAgain}`);

  const url = game.page.url();
  await game.page.evaluate(() => { window.trastesSamePage = true; });
  await game.page.evaluate(() => history.back());
  const menu = await game.waitEvent(game.screen('room1'), 10000);
  await game.page.waitForTimeout(500);
  const stayed = game.page.url() === url &&
    await game.page.evaluate(() => window.trastesSamePage === true).catch(() => false);
  t.check('the browser\'s back during a song goes to the first menu and the page stays',
          !!song && !!menu && stayed, `room3 ${!!song}, room1 ${!!menu}, same page ${stayed}`);

  // The close button, at its place on the first menu.
  const close = await game.planeToCss(440, 40);
  await tapAt(game, close);
  const end = await game.waitEvent((e) => e.event === 'end', 10000);
  const endShown = await game.page.waitForSelector('#ended:not(.hidden)', {timeout: 5000})
    .then(() => true, () => false);
  await game.page.waitForTimeout(300);
  const leftWholeScreen = await game.page.evaluate(() => document.fullscreenElement === null);
  await game.shot('phone_end.png');
  const screens = game.events.filter((e) => e.event === 'screen').length;
  await game.page.tap('#again');
  const again = await game.page.waitForFunction(
    () => document.getElementById('ended').classList.contains('hidden'), null, {timeout: 5000})
    .then(() => true, () => false);
  const started = await (async () => {
    for (let i = 0; i < 100; ++i) {
      if (game.events.filter((e) => e.event === 'screen').length > screens) return true;
      await game.page.waitForTimeout(100);
    }
    return false;
  })();
  t.check('the close button shows the end screen, whose button starts the game again',
          !!end && end.reason === 'game_ended' && endShown && again && started,
          `end ${end && end.reason}, end screen ${endShown}, hidden again ${again}, a new screen ${started}`);
  t.check('the starting tap takes the whole screen, and the end screen gives it back',
          wholeScreen && leftWholeScreen, `full screen in the song ${wholeScreen}, ` +
          `left on the end screen ${leftWholeScreen}`);
  t.check('the phone page logs no errors', game.errors.length === 0, game.errors.slice(0, 3).join(' | '));
  await game.context.close();
}

