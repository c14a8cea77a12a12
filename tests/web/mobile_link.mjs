// The first menu on a phone's mobile link: the page served compressed, as a web host serves it,
// the network throttled through the DevTools protocol, and what was downloaded until the first
// frame of the first menu and how long that took, tapping the start overlay as soon as the page
// takes a tap.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import {serveFolder} from '../../tools/serve_web.mjs';

// A mobile link: 9 Mbit/s down, 40 ms of latency each way of a request (upload not limited).
export const kMobileLink = {downloadBitsPerSecond: 9e6, latencyMs: 40};
// A phone: 412 x 915 CSS pixels at 2.6 device pixels each, with touch.
export const kPhone = {size: {width: 412, height: 915}, dpr: 2.6};

// Bytes that came over the network, request by request, with the monotonic time of each chunk.
class Transfers {
  constructor(cdp) {
    this.chunks = [];   // {at: seconds, bytes, url}
    this.clock = null;  // wall time minus monotonic time, seconds
    const urls = new Map();  // request id -> address
    cdp.on('Network.requestWillBeSent', (e) => {
      if (this.clock === null) this.clock = e.wallTime - e.timestamp;
      urls.set(e.requestId, e.request.url);
    });
    cdp.on('Network.dataReceived', (e) => this.chunks.push({at: e.timestamp, bytes: e.encodedDataLength, url: urls.get(e.requestId)}));
  }
  // The addresses that brought bytes up to `epochMs`.
  urlsUntil(epochMs) {
    const until = epochMs / 1000 - this.clock;
    return [...new Set(this.chunks.filter((c) => c.at <= until).map((c) => c.url))];
  }
  // Bytes received up to the page's `epochMs` (performance.timeOrigin + performance.now()).
  bytesUntil(epochMs) {
    const until = epochMs / 1000 - this.clock;
    return this.chunks.filter((c) => c.at <= until).reduce((sum, c) => sum + c.bytes, 0);
  }
}

// Opens the page on the phone over the throttled link, taps the start overlay as soon as it
// takes a tap, and waits for the first frame. Returns the page, its DevTools session and the
// figures: bytes and milliseconds from navigation to the first frame.
export async function openOnMobileLink(browser, url) {
  const context = await browser.newContext({
    viewport: kPhone.size, deviceScaleFactor: kPhone.dpr, hasTouch: true, isMobile: true});
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  // The browser's own request for an icon the page does not name is no fault of the page.
  page.on('console', (m) => { if (m.type() === 'error' && !m.text().includes('404')) errors.push(m.text()); });
  page.on('response', (r) => { if (r.status() >= 400 && !r.url().endsWith('/favicon.ico')) errors.push(`${r.status()} ${r.url()}`); });
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', {cacheDisabled: true});
  await cdp.send('Network.emulateNetworkConditions', {
    offline: false, latency: kMobileLink.latencyMs,
    downloadThroughput: kMobileLink.downloadBitsPerSecond / 8, uploadThroughput: -1});
  const transfers = new Transfers(cdp);
  await page.goto(url + 'index.html', {waitUntil: 'commit'});
  const ready = await page.waitForFunction(() => window.Module && Module.trastesTimes && Module.trastesTimes.ready > 0,
    null, {timeout: 90000, polling: 10}).then(() => true, () => false);
  if (ready) await page.tap('#overlay');
  const drawn = ready && await page.waitForFunction(() => Module.trastesFrames && Module.trastesFrames.first > 0,
    null, {timeout: 30000, polling: 10}).then(() => true, () => false);
  const times = drawn ? await page.evaluate(() => ({
    origin: performance.timeOrigin, ready: Module.trastesTimes.ready, tap: Module.trastesTimes.tap,
    first: Module.trastesFrames.first})) : null;
  const figures = times && {
    first_frame_ms: Math.round(times.first),
    ready_ms: Math.round(times.ready),
    tap_ms: Math.round(times.tap),
    bytes_before_first_frame: transfers.bytesUntil(times.origin + times.first),
    files_before_first_frame: transfers.urlsUntil(times.origin + times.first).map((u) => new URL(u).pathname.slice(1)),
  };
  return {context, page, cdp, transfers, errors, figures};
}

// The most the first menu may take on the mobile link: bytes (compressed, as served) and ms.
export const kFirstMenuBudget = {bytes: 1.5e6, ms: 2500};

// Taps the tile of `song` on the first menu before its tracks can have arrived, and measures
// the wait until the game screen shows, with the page's progress over the canvas meanwhile.
async function heldTap(run, song, shotName) {
  const at = await run.page.evaluate((song) => {
    const tile = Module.trastesTile(song);
    return Module.trastesPlaneToDisplay(tile.x, tile.y);
  }, song);
  const tapped = Date.now();
  await run.page.touchscreen.tap(at.x, at.y);
  const shown = await run.page.waitForFunction(() => getComputedStyle(document.getElementById('download')).display !== 'none',
    null, {timeout: 5000, polling: 10}).then(() => true, () => false);
  if (shown) await run.page.screenshot({path: shotName});
  const entered = await run.page.waitForFunction((song) => Number.isNaN(Module._trastes_tile_of_song(song, 0)),
    song, {timeout: 60000, polling: 10}).then(() => true, () => false);
  const waitMs = Date.now() - tapped;
  const hidden = await run.page.evaluate(() => getComputedStyle(document.getElementById('download')).display === 'none');
  return {shown, entered: entered && hidden, wait_ms: waitMs};
}

// The checks: the first menu's download and time on the mobile link, within the budget, then
// the wait for a song tapped before its tracks arrived.
export async function mobileLinkChecks(browser, webDir, artefacts, check) {
  const server = await serveFolder(webDir);
  try {
    const run = await openOnMobileLink(browser, server.url);
    const f = run.figures;
    const said = f ? `${(f.bytes_before_first_frame / 1e6).toFixed(2)} MB in ${f.first_frame_ms} ms` : 'no first frame';
    check('on a mobile link the first menu is drawn within 1.5 MB and 2.5 s',
          !!f && f.bytes_before_first_frame > 0 && f.bytes_before_first_frame <= kFirstMenuBudget.bytes &&
          f.first_frame_ms <= kFirstMenuBudget.ms && run.errors.length === 0,
          [said, ...run.errors.slice(0, 3)].join(' | '));
    if (!f) return {link: kMobileLink, phone: kPhone};
    // What came over the wire is the files compressed, as gzip makes them, not as they lie.
    const files = f.files_before_first_frame.filter((name) => name && fs.existsSync(path.join(webDir, name)));
    const sizes = files.map((name) => fs.readFileSync(path.join(webDir, name)))
      .map((bytes) => ({raw: bytes.length, gzip: zlib.gzipSync(bytes, {level: 9}).length}));
    const raw = sizes.reduce((sum, s) => sum + s.raw, 0);
    const gzip = sizes.reduce((sum, s) => sum + s.gzip, 0);
    f.first_menu_files = {raw, gzip, files};
    check('the first menu comes over the wire compressed: its files\' gzip figure, not their size',
          files.includes('trastes.wasm') && Math.abs(f.bytes_before_first_frame - gzip) <= 0.02 * gzip &&
              f.bytes_before_first_frame < 0.8 * raw,
          `${(f.bytes_before_first_frame / 1e6).toFixed(3)} MB over the wire, ${(gzip / 1e6).toFixed(3)} MB ` +
              `gzip, ${(raw / 1e6).toFixed(3)} MB as files: ${files.join(' ')}`);
    await run.page.waitForTimeout(100);
    await run.page.screenshot({path: path.join(artefacts, 'phone_menu.png')});
    const song = 5;  // the last of the first menu: the last of its tracks to come
    const held = await heldTap(run, song, path.join(artefacts, 'phone_download.png'));
    check(`a tap on song ${song} before its tracks arrived shows their progress, then starts the song`,
          held.shown && held.entered && run.errors.length === 0,
          `waited ${held.wait_ms} ms` + (run.errors.length ? ' | ' + run.errors.slice(0, 3).join(' | ') : ''));
    await run.context.close();
    return {link: kMobileLink, phone: kPhone, ...f, held_tap: {song, wait_ms: held.wait_ms}};
  } finally {
    server.close();
  }
}
