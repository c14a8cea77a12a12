// The page on damaged files, as a player meets them: a stage package cut short, a bad list of
// the packages, a damaged image, font or track inside one, a script that is not there, and saved
// bests that IndexedDB holds in a shape the page did not write. The page must say which file,
// once, stop trying after a few tries, offer "Reintentar", and keep every best. Called from
// run_tests.mjs with its helpers.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const light = {size: {width: 270, height: 486}, dpr: 1};
const types = {'.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.json': 'application/json', '.txt': 'text/plain'};

// A server of `folder` where /CASE/FILE is FILE of the folder, or the bytes that the case
// `damaged` gives for it; it counts the requests of each /CASE/FILE.
async function serveDamaged(folder, damaged) {
  const requests = new Map();
  const server = http.createServer((request, response) => {
    const url = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    requests.set(url, (requests.get(url) || 0) + 1);
    const [, name, ...rest] = url.split('/');
    const file = rest.join('/');
    const own = damaged[name] && damaged[name][file];
    const whole = path.join(folder, file);
    if (!own && (!whole.startsWith(folder + path.sep) || !fs.existsSync(whole) || !fs.statSync(whole).isFile())) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
    response.end(own || fs.readFileSync(whole));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    requests: (name, file) => requests.get(`/${name}/${file}`) || 0,
    close: () => new Promise((resolve) => { server.closeAllConnections(); server.close(resolve); }),
  };
}

// The package of `stage` with `change(bytes)` made to its file `file`, in place.
function packageWith(webDir, stage, file, change) {
  const index = JSON.parse(fs.readFileSync(path.join(webDir, 'assets', 'packages.json'), 'utf8'));
  const p = index.packages.find((q) => q.name === stage);
  const bytes = fs.readFileSync(path.join(webDir, 'assets', p.file));
  let offset = 0;
  for (const f of p.files) {
    if (f.path === file) change(bytes.subarray(offset, offset + f.bytes));
    offset += f.bytes;
  }
  return bytes;
}

// A TrueType font in which the digit 0 moves the pen by nothing: every table is sound, so the
// file passes the start-up check, but the game cannot size its numbers and throws on it.
function digitWithoutAdvance(font) {
  const u16 = (at) => font.readUInt16BE(at);
  const tables = {};
  for (let i = 0; i < u16(4); ++i) {
    const at = 12 + 16 * i;
    tables[font.toString('latin1', at, at + 4)] = font.readUInt32BE(at + 8);
  }
  const cmap = tables.cmap;
  let glyph = 0;
  for (let i = 0; i < u16(cmap + 2) && !glyph; ++i) {
    const sub = cmap + font.readUInt32BE(cmap + 4 + 8 * i + 4);
    if (u16(sub) !== 4) continue;
    const segments = u16(sub + 6) / 2;
    const ends = sub + 14, starts = ends + 2 * segments + 2;
    const deltas = starts + 2 * segments, ranges = deltas + 2 * segments;
    for (let s = 0; s < segments; ++s) {
      if (u16(ends + 2 * s) < 0x30 || u16(starts + 2 * s) > 0x30) continue;
      const range = u16(ranges + 2 * s);
      const raw = range ? u16(ranges + 2 * s + range + 2 * (0x30 - u16(starts + 2 * s))) : 0x30;
      glyph = (raw + u16(deltas + 2 * s)) & 0xffff;
      break;
    }
  }
  if (!glyph || glyph >= u16(tables.hhea + 34)) throw new Error('no advance of its own for the digit 0');
  font.writeUInt16BE(0, tables.hmtx + 4 * glyph);
}

// Each case: what the server damages, the query, whether the player taps to start, the file the
// message must name, and the file fetched a bounded number of times (3, then no more).
const cases = [
  {name: 'cut-menu', query: '', names: 'assets/menu.data', tries: 'assets/menu.data',
   files: (dir) => ({'assets/menu.data': fs.readFileSync(path.join(dir, 'assets/menu.data')).subarray(0, 100000)})},
  {name: 'bad-index', query: '', names: 'assets/packages.json', tries: 'assets/packages.json',
   files: () => ({'assets/packages.json': Buffer.from('{"packages": [{"name": "menu", "file": ')})},
  {name: 'cut-song', query: '?song=1', names: 'assets/song1.data', tries: 'assets/song1.data',
   files: (dir) => ({'assets/song1.data': fs.readFileSync(path.join(dir, 'assets/song1.data')).subarray(0, 300000)})},
  {name: 'bad-image', query: '', names: 'images/1.png',
   files: (dir) => ({'assets/menu.data': packageWith(dir, 'menu', 'images/1.png', (b) => b.fill(0, 0, 16))})},
  // Thrown by the game at start-up, once the player taps.
  {name: 'bad-font', query: '', tap: true, names: 'fonts/font0.ttf',
   files: (dir) => ({'assets/menu.data': packageWith(dir, 'menu', 'fonts/font0.ttf', digitWithoutAdvance)})},
  // The song's start: its stage arrives, a track damaged.
  {name: 'bad-track', query: '?song=1', names: 'sounds/0.ogg',
   files: (dir) => ({'assets/song1.data': packageWith(dir, 'song1', 'sounds/0.ogg', (b) => b.fill(0, 0, 64))})},
  // A script that the server does not have: named, not "Cargando…" for ever.
  {name: 'no-script', query: '?script=scripts/none.txt', names: 'scripts/none.txt', files: () => ({})},
];

// The page's message once it shows, or null within `timeoutMs`.
async function pageMessage(page, timeoutMs) {
  const shown = await page.waitForSelector('#problem:not(.hidden)', {timeout: timeoutMs}).then(() => true, () => false);
  if (!shown) return null;
  return page.evaluate(() => ({
    text: document.getElementById('problem').innerText,
    retry: getComputedStyle(document.getElementById('retry')).display !== 'none' &&
           document.getElementById('retry').textContent === 'Reintentar',
    downloading: getComputedStyle(document.getElementById('download')).display !== 'none',
  }));
}

async function damagedRun(browser, t, server, c) {
  const context = await browser.newContext({viewport: light.size, deviceScaleFactor: light.dpr, hasTouch: true, isMobile: true});
  const page = await context.newPage();
  const logged = [];  // the console's errors
  page.on('console', (m) => { if (m.type() === 'error') logged.push(m.text()); });
  const uncaught = [];
  page.on('pageerror', (e) => uncaught.push(e.message));
  await page.goto(server.url + c.name + '/index.html' + c.query);
  if (c.tap) {
    await page.waitForFunction(() => window.Module && Module.trastesTimes.ready > 0, null, {timeout: 30000}).catch(() => {});
    await page.tap('#overlay').catch(() => {});
  }
  const message = await pageMessage(page, 20000);
  // Long enough for a fourth try, were there one (the tries wait 1 s, then 2 s).
  await page.waitForTimeout(c.tries ? 4500 : 500);
  const tries = c.tries ? server.requests(c.name, c.tries) : 0;
  const named = logged.filter((line) => line.includes(c.names));
  const ok = !!message && message.text.includes(c.names) && message.retry && !message.downloading &&
             uncaught.length === 0 && named.length === 1 && (!c.tries || tries === 3);
  t.check(`${c.name}: the page names ${c.names} once, over the game, with "Reintentar"` +
          (c.tries ? ', after 3 tries' : ''), ok,
          JSON.stringify({message, tries, console: logged.slice(0, 4), uncaught: uncaught.slice(0, 2)}));
  await context.close();
}

// A bad IndexedDB entry: the saved Canciones.ini with a timestamp that is text, not a date. The
// page loads it, plays a song, writes its best beside the stored one whatever the entry looked
// like, tells store_write only once IndexedDB has it, and finds both bests after a reload. With
// IndexedDB refusing to store, the same play tells a store_error.
const kSavedBests = '[1]\naciertos=3\n\n[2]\naciertos=40\n';

// `entry` goes in as it is, its `contents` as the bytes of their text.
async function seed(page, url, entry) {
  await page.goto(url + 'manifest.webmanifest');
  await page.evaluate((e) => new Promise((resolve, reject) => {
    const open = indexedDB.open('/data', 21);
    open.onupgradeneeded = () => {
      open.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp', {unique: false});
    };
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const tx = open.result.transaction(['FILE_DATA'], 'readwrite');
      const value = e.contents === undefined ? e : {...e, contents: new TextEncoder().encode(e.contents)};
      tx.objectStore('FILE_DATA').put(value, '/data/Canciones.ini');
      tx.oncomplete = () => { open.result.close(); resolve(); };
      tx.onerror = () => reject(tx.error);
    };
  }), entry);
}

// What IndexedDB holds of Canciones.ini: whether its timestamp is a date, and its text.
function storedBests(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const open = indexedDB.open('/data', 21);
    open.onsuccess = () => {
      const get = open.result.transaction(['FILE_DATA']).objectStore('FILE_DATA').get('/data/Canciones.ini');
      get.onsuccess = () => {
        const e = get.result;
        resolve(e && {date: e.timestamp instanceof Date, text: new TextDecoder().decode(e.contents)});
        open.result.close();
      };
    };
  }));
}

// Notes, at each store_write line the page logs, how many saves IndexedDB had confirmed.
const noteSaves = () => {
  window.trastesWritesSeen = [];
  const log = console.log;
  console.log = (...args) => {
    const text = String(args[0]);
    if (text.includes('"event":"store_write"')) {
      window.trastesWritesSeen.push({aciertos: JSON.parse(text).aciertos, saves: (window.Module && Module.trastesSaves) || 0});
    }
    log.apply(console, args);
  };
};

async function badEntryRun(browser, t) {
  const context = await browser.newContext({viewport: light.size, deviceScaleFactor: light.dpr, hasTouch: true, isMobile: true});
  const page = await context.newPage();
  const game = new t.GamePage(context, page, t.baseUrl);
  await seed(page, t.baseUrl, {timestamp: '2026-12-31T23:59:59Z', mode: 33188, contents: kSavedBests});
  await page.addInitScript(noteSaves);
  await game.load('?song=1&script=scripts/best.txt');
  await game.start().catch(() => {});
  const end = await game.waitEvent((e) => e.event === 'end', 60000);
  const written = game.events.filter((e) => e.event === 'store_write');
  await page.waitForFunction(() => !Module.trastesSaving, null, {timeout: 10000}).catch(() => {});
  const seen = await page.evaluate(() => window.trastesWritesSeen);
  const stored = await storedBests(page);
  const best = written.length ? written[0].aciertos : -1;
  t.check('a saved Canciones.ini whose timestamp is not a date: the new best is written, the other kept',
          !!end && written.length === 1 && best > 3 && !!stored && stored.date &&
              stored.text.includes(`[1]\naciertos=${best}\n`) && stored.text.includes('[2]\naciertos=40\n'),
          JSON.stringify({end, written, stored}));
  t.check('store_write is told only once IndexedDB has the best',
          seen.length === 1 && seen[0].saves >= 1, JSON.stringify(seen));
  await game.load('?script=scripts/store.txt');
  await game.start().catch(() => {});
  const store = await game.waitEvent((e) => e.event === 'store', 30000);
  const sections = store ? store.sections : {};
  t.check('after a reload both bests are there',
          !!sections['1'] && Number(sections['1'].aciertos) === best && !!sections['2'] &&
              Number(sections['2'].aciertos) === 40,
          JSON.stringify(sections));
  t.check('the page with the bad entry throws nothing uncaught', game.errors.length === 0,
          game.errors.slice(0, 3).join(' | '));
  await context.close();
}

// Other shapes of the saved Canciones.ini that the file system cannot load as they are: the page
// loads each, with the bests it holds, or without them where it holds no bytes at all.
const shapes = [
  {name: 'no mode', entry: {timestamp: new Date(0), contents: kSavedBests}, kept: true},
  {name: 'no bytes', entry: {timestamp: new Date(0), mode: 33188}, kept: false},
];

async function shapeRun(browser, t, shape) {
  const context = await browser.newContext({viewport: light.size, deviceScaleFactor: light.dpr, hasTouch: true, isMobile: true});
  const page = await context.newPage();
  const game = new t.GamePage(context, page, t.baseUrl);
  await seed(page, t.baseUrl, shape.entry);
  await game.load('?script=scripts/store.txt');
  await game.start().catch(() => {});
  const store = await game.waitEvent((e) => e.event === 'store', 30000);
  const sections = store ? store.sections : null;
  const kept = !!sections && !!sections['2'] && Number(sections['2'].aciertos) === 40;
  t.check(`a saved Canciones.ini with ${shape.name} loads${shape.kept ? ' with its bests' : ''}`,
          !!sections && kept === shape.kept && game.errors.length === 0,
          JSON.stringify({sections, errors: game.errors.slice(0, 2)}));
  await context.close();
}

// IndexedDB takes nothing: the best cannot be kept, and the page says so rather than store_write.
async function refusedRun(browser, t) {
  const context = await browser.newContext({viewport: light.size, deviceScaleFactor: light.dpr, hasTouch: true, isMobile: true});
  const page = await context.newPage();
  await page.addInitScript(() => {
    IDBObjectStore.prototype.put = () => { throw new DOMException('the disk is full', 'QuotaExceededError'); };
  });
  const game = new t.GamePage(context, page, t.baseUrl);
  await game.load('?song=1&script=scripts/best.txt');
  await game.start().catch(() => {});
  await game.waitEvent((e) => e.event === 'end', 60000);
  await page.waitForFunction(() => !Module.trastesSaving, null, {timeout: 10000}).catch(() => {});
  await page.waitForTimeout(200);
  const writes = game.events.filter((e) => e.event === 'store_write');
  const errors = game.events.filter((e) => e.event === 'store_error');
  t.check('IndexedDB refusing the best: a store_error for Canciones.ini, no store_write',
          writes.length === 0 && errors.length === 1 && errors[0].file === 'Canciones.ini' &&
              errors[0].reason.includes('disk is full'),
          JSON.stringify({writes, errors}));
  await context.close();
}

export async function damagedFiles(browser, t) {
  const damaged = {};
  for (const c of cases) damaged[c.name] = c.files(t.webDir);
  const server = await serveDamaged(t.webDir, damaged);
  try {
    await Promise.all([...cases.map((c) => damagedRun(browser, t, server, c)),
      badEntryRun(browser, t), refusedRun(browser, t), ...shapes.map((s) => shapeRun(browser, t, s))]);
  } finally {
    await server.close();
  }
}
