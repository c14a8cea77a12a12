// The page around the game: the command line from the query string (?script=FILE, ?song=N,
// ?seed=N, ?frame-stats), the "tap to start" overlay that lets the sound start, no browser
// gestures over the game, and the message of what stopped it.
'use strict';
(function () {
  const overlay = document.getElementById('overlay');
  const overlayText = document.getElementById('overlay-text');
  const canvas = document.getElementById('canvas');
  const query = new URLSearchParams(location.search);

  // Nothing on the page scrolls, zooms or opens menus under a finger.
  for (const type of ['touchstart', 'touchmove', 'touchend', 'touchcancel', 'gesturestart', 'dblclick',
    'contextmenu']) {
    document.addEventListener(type, (event) => event.preventDefault(), {passive: false});
  }

  const args = [];
  for (const name of ['song', 'seed']) {
    if (query.has(name)) args.push('--' + name, query.get(name));
  }
  if (query.has('frame-stats')) args.push('--frame-stats');

  const times = {navigation: 0, ready: 0, tap: 0};

  // What stopped the game or its download, said once over everything, with a way to try again:
  // a reload, as the game cannot go on from where it stopped.
  const problem = document.getElementById('problem');
  let lastError = '';  // the game's last line on standard error, as the desktop says it
  window.trastesShowProblem = (title, detail) => {
    if (!problem.classList.contains('hidden')) return;
    document.getElementById('problem-title').textContent = title;
    document.getElementById('problem-detail').textContent = detail;
    problem.classList.remove('hidden');
    if (document.fullscreenElement && document.exitFullscreen) document.exitFullscreen().catch(() => {});
  };
  function retry(event) {
    event.preventDefault();
    location.reload();
  }
  document.getElementById('retry').addEventListener('touchend', retry, {passive: false});
  document.getElementById('retry').addEventListener('click', retry);

  function start(event) {
    if (event) event.preventDefault();
    if (!times.ready) return;  // still loading
    if (times.tap) return;
    times.tap = performance.now();
    overlay.classList.add('hidden');
    canvas.focus();
  }
  overlay.addEventListener('touchend', start, {passive: false});
  overlay.addEventListener('mouseup', start);
  document.addEventListener('keydown', (event) => { if (times.ready && !times.tap) start(event); });

  window.Module = {
    canvas,
    arguments: args,
    trastesTimes: times,  // the game starts at the first frame after times.tap is set
    trastesReady() {
      times.ready = performance.now();
      overlayText.textContent = 'Toca para empezar';
    },
    trastesEnded(status) {
      Module.trastesStatus = status;
      if (status !== 0) {
        window.trastesShowProblem('El juego se ha detenido', lastError || 'sin más detalles');
      }
    },
    trastesPlaneToDisplay(x, y) {
      const px = Module._trastes_display_of_plane(x, y, 0);
      const py = Module._trastes_display_of_plane(x, y, 1);
      const sx = canvas.width / canvas.clientWidth;
      const sy = canvas.height / canvas.clientHeight;
      return {x: px / sx, y: py / sy};  // CSS pixels of the canvas
    },
    trastesTile(song) {
      const x = Module._trastes_tile_of_song(song, 0);
      const y = Module._trastes_tile_of_song(song, 1);
      return {x, y};  // the plane's point
    },
    // A save's line waits for IndexedDB (platform/web/saved_files.js).
    print: (text) => { if (!Module.trastesFiles || !Module.trastesFiles.holds(text)) console.log(text); },
    printErr: (text) => {
      if (text.startsWith('trastes: ')) lastError = text.slice('trastes: '.length);
      console.error(text);
    },
    onAbort: (what) => window.trastesShowProblem('El juego se ha detenido', lastError || String(what)),
    preRun: [trastesAssets.beforeMain],  // the first stage of the assets (web/loader.js)
  };

  // A script is a file served beside the page; it is fetched before the game starts, and one
  // that does not come stops the page there, named.
  if (query.has('script')) {
    const path = query.get('script');
    args.push('--script', '/script.txt');
    Module.preRun.push(() => {
      Module.addRunDependency('script');
      fetch(path).then((response) => {
        if (!response.ok) throw new Error('el servidor responde ' + response.status);
        return response.text();
      }).then((text) => {
        FS.writeFile('/script.txt', text);
        Module.removeRunDependency('script');
      }).catch((error) => {
        console.error('trastes: ' + path + ' ' + error.message);
        window.trastesShowProblem('No se pudo descargar el guion', path + ' ' + error.message);
      });
    });
  }

  // The sound of a hidden page stops with its frames, and comes back with them.
  document.addEventListener('visibilitychange', () => {
    if (typeof AL === 'undefined' || !AL.currentCtx) return;
    if (document.hidden) AL.currentCtx.audioCtx.suspend(); else AL.currentCtx.audioCtx.resume();
  });

  const script = document.createElement('script');
  script.src = 'trastes.js';
  document.body.appendChild(script);
})();
