// Browser tests of the game: Debian's chromium, headless, driven by Playwright over the page
// served compressed (tools/serve_web.mjs). Run through tests/web/run.sh, which builds and serves
// the page.
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import {wholeScreenOnAPhone} from './whole_screen.mjs';
import { mobileLinkChecks } from './mobile_link.mjs';
import { backAndEnd, newBuildRun, offlineRun } from './phone_checks.mjs';
import { damagedFiles } from './damage_checks.mjs';

const baseUrl = process.env.TRASTES_URL;          // the served build/web, ending in '/'
const webDir = process.env.TRASTES_WEB_DIR;       // build/web
const native = process.env.TRASTES_NATIVE;        // the desktop build's trastes
const scripts = process.env.TRASTES_SCRIPTS;      // tests/web/scripts
const artefacts = path.join(webDir, 'artefacts');
fs.mkdirSync(artefacts, {recursive: true});

const results = [];
function check(name, ok, detail = '') {
  results.push({name, ok});
  console.log(`${ok ? 'PASS' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
}

const launchArgs = [
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--no-first-run', '--disable-quic',
  // WebGL 2 without a GPU: ANGLE on SwiftShader.
  '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  // Pages side by side keep their frames running.
  '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
  '--disable-backgrounding-occluded-windows',
];
if (process.getuid && process.getuid() === 0) launchArgs.push('--no-sandbox');

// One page of the game, with the JSON lines it writes to the console.
class GamePage {
  static async open(browser, query, viewport, url = baseUrl) {
    const context = await browser.newContext({
      viewport: viewport.size, deviceScaleFactor: viewport.dpr, hasTouch: true, isMobile: true});
    const page = await context.newPage();
    const game = new GamePage(context, page, url);
    await game.load(query);
    return game;
  }
  constructor(context, page, url) {
    this.context = context;
    this.url = url;
    this.page = page;
    this.events = [];
    this.errors = [];
    page.on('console', (message) => {
      const text = message.text();
      if (text.startsWith('{')) {
        try { this.events.push(JSON.parse(text)); } catch { this.errors.push('bad line ' + text); }
      } else if (message.type() === 'error' && !text.includes('favicon') && !text.includes('404')) {
        this.errors.push(text);
      }
    });
    page.on('pageerror', (error) => this.errors.push(error.message));
  }
  async load(query) {
    this.events = [];
    await this.page.goto(this.url + 'index.html' + query);
    this.cdp = await this.context.newCDPSession(this.page);
  }
  // Waits for the start overlay, then taps it like a finger.
  async start() {
    await this.page.waitForFunction(() => window.Module && Module.trastesTimes.ready > 0, null,
                                    {timeout: 60000});
    await this.page.tap('#overlay');
  }
  async waitEvent(predicate, timeoutMs) {
    const until = Date.now() + timeoutMs;
    for (;;) {
      const found = this.events.find(predicate);
      if (found) return found;
      if (Date.now() > until) return null;
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }
  screen(name) { return (e) => e.event === 'screen' && e.screen === name; }
  // Real touch events: every point goes down at once, and all are lifted together.
  async touch(points) {
    const touchPoints = points.map((p, i) => ({x: p.x, y: p.y, id: i + 1, radiusX: 4, radiusY: 4}));
    await this.cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints});
  }
  async lift() { await this.cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []}); }
  async planeToCss(x, y) { return this.page.evaluate(([x, y]) => Module.trastesPlaneToDisplay(x, y), [x, y]); }
  async shot(name) { await this.page.screenshot({path: path.join(artefacts, name)}); }
  async times() { return this.page.evaluate(() => ({...Module.trastesTimes, first: Module.trastesFrames ? Module.trastesFrames.first : 0})); }
}

function hitsOf(events) { return events.filter((e) => e.event === 'hit'); }

// The player's run on song 1: a tile tapped, notes hit with two and three fingers at once, the
// results, and the best found again after a reload.
async function playerRun(browser) {
  const game = await GamePage.open(browser, '?script=scripts/listen.txt',
                                   {size: {width: 405, height: 729}, dpr: 2});
  await game.start();
  const menu = await game.waitEvent(game.screen('room1'), 20000);
  const firstFrame = await game.page.waitForFunction(() => Module.trastesFrames && Module.trastesFrames.work.length > 30, null, {timeout: 20000}).then(() => true, () => false);
  check('the page loads and a tap starts the game on its first menu', !!menu && firstFrame);
  const cold = await game.times();
  await game.shot('menu.png');

  const tile = await game.page.evaluate(() => Module.trastesTile(1));
  const at = await game.planeToCss(tile.x, tile.y);
  await game.touch([at]);
  await game.page.waitForTimeout(80);
  await game.lift();
  const song = await game.waitEvent(game.screen('room3'), 10000);
  check('a touch on the tile of song 1 starts the song', !!song);
  if (!song) return {cold};

  // The three targets on the display, through the game's camera.
  await game.page.waitForTimeout(300);
  const targets = [];
  for (const x of [96, 240, 384]) targets.push(await game.planeToCss(x, 720));
  let shotTaken = false;
  const started = Date.now();
  let round = 0;
  while (!game.events.find(game.screen('RoomResumen')) && Date.now() - started < 200000) {
    // Two fingers, then three, over and over: each lands on whatever note is over its target.
    await game.touch(round % 2 === 0 ? [targets[0], targets[1]] : targets);
    await game.page.waitForTimeout(25);
    await game.lift();
    await game.page.waitForTimeout(35);
    if (!shotTaken && Date.now() - started > 20000) {
      await game.shot('game.png');
      shotTaken = true;
    }
    ++round;
  }
  const hits = hitsOf(game.events);
  const lanesByFrame = new Map();
  for (const h of hits) {
    if (!lanesByFrame.has(h.frame)) lanesByFrame.set(h.frame, new Set());
    lanesByFrame.get(h.frame).add(h.lane);
  }
  const together = [...lanesByFrame.values()].filter((lanes) => lanes.size >= 2).length;
  check('touches of two and three fingers at once hit notes', hits.length > 20 && together > 0,
        `${hits.length} hits, ${together} frames with hits in two or more lanes`);

  const state = await game.waitEvent((e) => e.event === 'state', 10000);
  const count = state ? state.ContadorAciertos : -1;
  const last = hits.length ? hits[hits.length - 1].hits : 0;
  check('the results screen counts the hits', !!state && state.screen === 'RoomResumen' && count === last && count === hits.length,
        `count ${count}, last hit ${last}, hit events ${hits.length}`);
  await game.page.waitForTimeout(1500);
  await game.shot('results_interstitial.png');
  // The interstitial's close button: 48 CSS pixels square, 16 inside the top-right corner of the
  // game's column, and below the 50-pixel banner where the banner would cover it.
  const viewport = game.page.viewportSize();
  const columnHeight = Math.min(viewport.height, viewport.width * 864 / 480);
  const columnWidth = columnHeight * 480 / 864;
  const columnTop = (viewport.height - columnHeight) / 2;
  const close = {x: (viewport.width + columnWidth) / 2 - 16 - 24, y: columnTop + 16 + 24};
  if (close.x + 24 > viewport.width / 2 - 160 && columnTop + 16 < 50) close.y = 50 + 16 + 24;
  await game.touch([close]);
  await game.page.waitForTimeout(80);
  await game.lift();
  await game.page.waitForTimeout(800);
  await game.shot('results.png');
  // Told once IndexedDB has it, which may be after the results show.
  await game.waitEvent((e) => e.event === 'store_write', 10000);
  const written = game.events.filter((e) => e.event === 'store_write');
  check('the new best is written to the store', written.length === 1 && written[0].aciertos === count,
        JSON.stringify(written));
  const saved = await game.page.waitForFunction(() => Module.trastesSaves >= 1 && !Module.trastesSaving, null, {timeout: 10000}).then(() => true, () => false);

  // A reload: the store comes back from IndexedDB, and the tile's bar shows the best.
  const reloadStart = Date.now();
  await game.load('?script=scripts/store.txt');
  await game.start();
  const store = await game.waitEvent((e) => e.event === 'store', 20000);
  const section = written.length ? written[0].section : '?';
  const kept = store && store.sections[section] ? store.sections[section].aciertos : undefined;
  check('after a reload the store keeps the best', saved && kept === count,
        `section ${section}: ${JSON.stringify(store && store.sections)}`);
  await game.waitEvent((e) => e.event === 'end', 20000);
  await game.shot('menu_after_reload.png');
  const warm = await game.times();
  check('the page logs no errors', game.errors.length === 0, game.errors.slice(0, 3).join(' | '));
  await game.context.close();
  return {cold, warm, reloadMs: Date.now() - reloadStart, count};
}

function nativeHits(song) {
  const out = execFileSync(native, ['--headless', '--song', String(song), '--script',
                                    path.join(scripts, 'autoplay.txt')], {encoding: 'utf8'});
  const events = out.split('\n').filter((l) => l.startsWith('{')).map((l) => JSON.parse(l));
  const state = events.find((e) => e.event === 'state');
  return {hits: hitsOf(events).length, count: state ? state.ContadorAciertos : -1};
}

// Perfect play of `song` in the browser, against the same scenario on the headless backend.
async function autoplayRun(browser, song) {
  const game = await GamePage.open(browser, `?song=${song}&script=scripts/autoplay.txt`,
                                   {size: {width: 270, height: 486}, dpr: 1});
  await game.start();
  // The page's own count of its animation frames, over the song.
  await game.page.evaluate(() => {
    const c = window.trastesAnimationFrames = {n: 0, first: performance.now(), last: 0};
    const count = (t) => { c.n += 1; c.last = t; requestAnimationFrame(count); };
    requestAnimationFrame(count);
  });
  const end = await game.waitEvent((e) => e.event === 'end', 240000);
  const state = game.events.find((e) => e.event === 'state');
  const web = {hits: hitsOf(game.events).length, count: state ? state.ContadorAciertos : -1};
  const headless = nativeHits(song);
  check(`autoplay of song ${song} hits as many notes in the browser as headless`,
        !!end && end.reason === 'script' && web.hits > 0 && web.hits === headless.hits && web.count === headless.count,
        `browser ${JSON.stringify(web)}, headless ${JSON.stringify(headless)}`);
  // The clock takes off the latency the audio context reports, as `state` shows it.
  const reported = await game.page.evaluate(() => Module.trastesAudioLatency || null);
  const expected = reported ? Math.round(((reported.output || 0) + (reported.base || 0)) * 1000) : 0;
  check(`song ${song}'s clock takes off the latency the audio context reports`,
        !!state && state.latency_ms === expected && (!reported || !reported.output || state.latency_ms > 0),
        `audio context ${JSON.stringify(reported)}, state latency_ms ${state && state.latency_ms}`);
  // Between the game's frames the page presents a picture at its animation frames: never more
  // pictures than those, and, where they come at half as many again as the song's frames or
  // more, pictures between its frames. A page slowed by the others beside it may get fewer
  // animation frames than the song has frames; the notes then keep time by longer frames.
  const rates = await game.page.evaluate(() => Module.trastesRates || null);
  const raf = await game.page.evaluate(() => {
    const c = window.trastesAnimationFrames;
    return c.n / ((c.last - c.first) / 1000);
  });
  const songRate = song === 1 ? 27 : 30;
  check(`song ${song} presents its pictures at the page's animation frames, between its game frames`,
        !!rates && rates.game <= songRate + 0.5 && rates.presented >= rates.game &&
            rates.presented <= 1.05 * raf + 1 && (raf < 1.5 * songRate || rates.presented > 1.5 * rates.game),
        `game ${rates && rates.game.toFixed(1)} fps, presented ${rates && rates.presented.toFixed(1)} fps, ` +
            `animation frames ${raf.toFixed(1)} a second`);
  const gameWork = await game.page.evaluate(() => Module.trastesFrames.game.slice());
  await game.context.close();
  gameWork.latency = {reported_s: reported, latency_ms: state ? state.latency_ms : null};
  gameWork.rates = {...rates, animation_frames: raf};
  return gameWork;
}

function percentile(values, p) {
  if (!values.length) return NaN;
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(p * (sorted.length - 1))];
}

const browser = await chromium.launch({executablePath: process.env.TRASTES_CHROMIUM, headless: true, args: launchArgs});
try {
  // Two pages side by side, then the longest song alone: every page renders on the same
  // software GPU, and a page that waits behind the others long enough for a note to pass its
  // target would miss it, as a player would on a stalled phone.
  const [player, work1] = await Promise.all([playerRun(browser), autoplayRun(browser, 1)]);
  const helpers = {GamePage, check, hitsOf, nativeHits, artefacts, webDir, baseUrl};
  await backAndEnd(browser, helpers);
  // Neither times anything: side by side.
  await Promise.all([newBuildRun(browser, helpers), damagedFiles(browser, helpers)]);
  const [work7] = await Promise.all([autoplayRun(browser, 7), offlineRun(browser, helpers)]);
  await wholeScreenOnAPhone(browser, GamePage, check, artefacts);
  // Alone, so that no other page slows the one being timed.
  const mobileLink = await mobileLinkChecks(browser, webDir, artefacts, check);

  const sizes = {};
  const packages = fs.readdirSync(path.join(webDir, 'assets')).map((name) => path.join('assets', name));
  for (const file of ['trastes.wasm', 'trastes.js', 'index.html', 'page.js', 'page.css', 'loader.js', ...packages]) {
    const bytes = fs.readFileSync(path.join(webDir, file));
    sizes[file] = {bytes: bytes.length, gzip: zlib.gzipSync(bytes, {level: 9}).length};
  }
  const work = [...work1, ...work7];
  const figures = {
    download: sizes,
    download_gzip_total: Object.values(sizes).reduce((sum, s) => sum + s.gzip, 0),
    cold_load_ms: player.cold && {ready: player.cold.ready, tap: player.cold.tap, first_frame: player.cold.first},
    warm_load_ms: player.warm && {ready: player.warm.ready, tap: player.warm.tap, first_frame: player.warm.first},
    mobile_link: mobileLink,
    audio_latency: work7.latency,
    pictures_per_second: {song1: work1.rates, song7: work7.rates},
    game_frame_work_ms: {frames: work.length, median: percentile(work, 0.5), p90: percentile(work, 0.9), p99: percentile(work, 0.99), max: percentile(work, 1)},
  };
  fs.writeFileSync(path.join(artefacts, 'figures.json'), JSON.stringify(figures, null, 2));
  console.log('figures: ' + JSON.stringify(figures));
} finally {
  await browser.close();
}
const failed = results.filter((r) => !r.ok).length;
console.log(`${results.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
