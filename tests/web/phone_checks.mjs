// The browser checks of the game as a phone runs it: a phone's viewport with touch, the page
// played again with no network. Called from run_tests.mjs with its helpers.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const phone = {size: {width: 412, height: 915}, dpr: 2.6};
// A whole song on the software GPU: the size the autoplay checks use, so that no frame comes late
// enough to miss a note.
const light = {size: {width: 270, height: 486}, dpr: 1};

const types = {'.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.png': 'image/png', '.webmanifest': 'application/manifest+json'};

// A server of `folder` of its own, on another origin than the other checks' (a worker and a
// cache of its own), that the check can take away: the browser's offline switch does not reach
// a service worker's requests.
async function serveFolder(folder) {
  const server = http.createServer((request, response) => {
    const file = path.join(folder, decodeURIComponent(new URL(request.url, 'http://x').pathname));
    if (!file.startsWith(folder + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
    fs.createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((resolve) => { server.closeAllConnections(); server.close(resolve); }),
  };
}

// After one visit with the network, the game starts and plays song 3 through to its results with
// none, hitting what the headless game hits.
async function offlineRun(browser, t) {
  const query = '?song=3&script=scripts/autoplay.txt';
  const server = await serveFolder(t.webDir);
  const game = await t.GamePage.open(browser, query, light, server.url);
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
  await game.load(query);
  await game.start();
  const end = await game.waitEvent((e) => e.event === 'end', 240000);
  const state = game.events.find((e) => e.event === 'state');
  const web = {hits: t.hitsOf(game.events).length, count: state ? state.ContadorAciertos : -1};
  const headless = t.nativeHits(3);
  t.check('after one visit, song 3 plays to its results with no network, as headless',
          kept && offline && !!end && end.reason === 'script' && web.hits > 0 && web.hits === headless.hits &&
          web.count === headless.count,
          `worker in control ${kept}, offline ${offline}, browser ${JSON.stringify(web)}, ` +
          `headless ${JSON.stringify(headless)}`);
  t.check('the offline page logs no errors', game.errors.length === 0, game.errors.slice(0, 3).join(' | '));
  await game.context.close();
}

export async function phoneChecks(browser, t) {
  await offlineRun(browser, t);
}
