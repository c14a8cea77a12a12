// The game's assets, loaded in stages (assets/packages.json lists them in order): the first
// menu's before the game starts, then, once the first menu is on the screen, the others one
// after the other in the background. A stage the game waits for (a tapped song still on its way)
// jumps the queue, and its progress shows over the canvas until it has arrived. Each stage is
// written into the game's file system whole, and then told to the game (window.trastesAssets).
// A file that does not come whole is fetched again, a few times with longer waits between; then
// the page says which one, and the player may try again.
'use strict';
(function () {
  const kFolder = '/assets/';
  const kFirst = 'menu';
  const kTries = 3;
  const kFirstWaitMs = 1000;  // before the second try; twice as long before each next one
  let packages = null;      // name -> {file, bytes, files: [{path, bytes}]}, from packages.json
  const queue = [];         // names still to fetch, in order
  const loaded = new Map(); // name -> bytes fetched and not yet written
  let written = [];         // lines "stage file" written and not yet taken by the game
  let fileSystem = false;   // the game's file system is up
  let restAllowed = false;
  let current = null;       // {name, received, abort}
  let waited = [];          // names the game waits for
  const tries = new Map();  // file -> tries that failed
  let failed = false;       // a file failed every try: nothing more is fetched
  let allArrived;           // resolves `complete` below
  const complete = new Promise((resolve) => { allArrived = resolve; });

  const progress = document.createElement('div');
  progress.id = 'download';
  Object.assign(progress.style, {
    position: 'fixed', inset: '0', display: 'none', flexDirection: 'column', alignItems: 'center',
    justifyContent: 'center', gap: '16px', background: 'rgba(0, 0, 0, 0.6)', color: '#fff',
    font: 'bold 22px sans-serif', touchAction: 'none', pointerEvents: 'auto'});
  const label = document.createElement('div');
  const track = document.createElement('div');
  Object.assign(track.style, {width: '60%', height: '12px', border: '2px solid #fff', borderRadius: '8px'});
  const bar = document.createElement('div');
  Object.assign(bar.style, {width: '0%', height: '100%', background: '#0f0', borderRadius: '6px'});
  track.appendChild(bar);
  progress.append(label, track);
  // The taps on it wait with the held one: the game sees none of them.
  for (const type of ['touchstart', 'touchend', 'mousedown', 'mouseup']) {
    progress.addEventListener(type, (event) => event.preventDefault(), {passive: false});
  }
  document.addEventListener('DOMContentLoaded', () => document.body.appendChild(progress));

  function showProgress() {
    const left = waited.filter((name) => !isWritten(name));
    if (!left.length || failed) {
      waited = [];
      progress.style.display = 'none';
      return;
    }
    let total = 0, done = 0;
    for (const name of waited) {
      const bytes = packages[name].bytes;
      total += bytes;
      if (isWritten(name) || loaded.has(name)) done += bytes;
      else if (current && current.name === name) done += current.received;
    }
    const percent = total ? Math.floor(100 * done / total) : 0;
    label.textContent = 'Descargando… ' + percent + ' %';
    bar.style.width = percent + '%';
    progress.style.display = 'flex';
  }

  const writtenNames = new Set();
  function isWritten(name) { return writtenNames.has(name); }

  // Writes every loaded stage into the file system, in the order of the queue's stages.
  function writeLoaded() {
    if (!fileSystem) return;
    for (const [name, bytes] of loaded) {
      let offset = 0;
      for (const file of packages[name].files) {
        const path = kFolder + file.path;
        FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
        FS.writeFile(path, bytes.subarray(offset, offset + file.bytes));
        offset += file.bytes;
        written.push(name + ' ' + file.path);
      }
      writtenNames.add(name);
      if (name === kFirst) Module.removeRunDependency('trastes-first-stage');
      if (writtenNames.size === Object.keys(packages).length) allArrived();
    }
    loaded.clear();
  }

  async function fetchStage(name) {
    const controller = new AbortController();
    current = {name, received: 0, abort: () => controller.abort()};
    const response = await fetch('assets/' + packages[name].file, {signal: controller.signal});
    if (!response.ok) throw new Error('el servidor responde ' + response.status);
    const bytes = new Uint8Array(packages[name].bytes);
    const reader = response.body.getReader();
    for (;;) {
      const {done, value} = await reader.read();
      if (done) break;
      if (current.received + value.length > bytes.length) throw new Error('es más largo de lo que dice assets/packages.json');
      bytes.set(value, current.received);
      current.received += value.length;
      if (waited.includes(name)) showProgress();
    }
    if (current.received !== bytes.length) {
      throw new Error('está cortado: ' + current.received + ' bytes de ' + bytes.length);
    }
    return bytes;
  }

  // Fetches the queue's stages one at a time, so that each has the whole link.
  async function pump() {
    if (failed) return;
    while (!current && queue.length && (restAllowed || waited.includes(queue[0]) || queue[0] === kFirst)) {
      const name = queue.shift();
      try {
        const bytes = await fetchStage(name);
        loaded.set(name, bytes);
        current = null;
        writeLoaded();
        showProgress();
      } catch (error) {
        current = null;
        if (error.name === 'AbortError') continue;  // put back by hurry()
        // A link that dropped comes back: the stage is fetched again, first.
        queue.unshift(name);
        tryAgain('assets/' + packages[name].file, error, pump);
        return;
      }
    }
  }

  // Calls `fetchAgain` after a wait that doubles with each failed try of `file`; after the last
  // try, stops the loading and says which file failed, once.
  function tryAgain(file, error, fetchAgain) {
    const failures = (tries.get(file) || 0) + 1;
    tries.set(file, failures);
    if (failures < kTries) {
      console.warn('trastes: ' + file + ' ' + error.message + '; otro intento');
      setTimeout(fetchAgain, kFirstWaitMs * 2 ** (failures - 1));
      return;
    }
    failed = true;
    progress.style.display = 'none';
    console.error('trastes: ' + file + ' ' + error.message + ' (' + kTries + ' intentos)');
    window.trastesShowProblem('No se pudo descargar el juego',
                              file + ' ' + error.message + ' (' + kTries + ' intentos)');
  }

  // The reason `index` is not a list of the stages with their files, or null.
  function indexProblem(index) {
    const count = (n) => Number.isSafeInteger(n) && n >= 0;
    const name = (text) => typeof text === 'string' && /^[a-z0-9][a-z0-9_.\/-]*$/.test(text) &&
                           !text.includes('..');
    if (!index || !Array.isArray(index.packages) || !index.packages.length) return 'no tiene paquetes';
    for (const p of index.packages) {
      if (!p || !name(p.name) || !name(p.file) || !count(p.bytes) || !Array.isArray(p.files)) {
        return 'tiene un paquete que no se entiende';
      }
      let total = 0;
      for (const f of p.files) {
        if (!f || !name(f.path) || !count(f.bytes)) return 'tiene un archivo que no se entiende en ' + p.name;
        total += f.bytes;
      }
      if (total !== p.bytes) return 'no suma bien los archivos de ' + p.name;
    }
    if (!index.packages.some((p) => p.name === kFirst)) return 'no tiene el paquete ' + kFirst;
    return null;
  }

  function fetchIndex() {
    fetch('assets/packages.json').then((response) => {
      if (!response.ok) throw new Error('el servidor responde ' + response.status);
      return response.json().catch(() => { throw new Error('no es JSON'); });
    }).then((index) => {
      const problem = indexProblem(index);
      if (problem) throw new Error(problem);
      packages = {};
      for (const p of index.packages) {
        packages[p.name] = p;
        queue.push(p.name);
      }
      pump();
    }).catch((error) => tryAgain('assets/packages.json', error, fetchIndex));
  }

  window.trastesAssets = {
    // Resolves once every stage has arrived.
    complete,
    // The lines "stage file" written since the last call, one a line.
    take() {
      const lines = written.join('\n');
      written = [];
      return lines;
    },
    // Fetches these stages first, showing their progress until they have arrived.
    hurry(names) {
      const wanted = names.filter((name) => packages && packages[name] && !isWritten(name) && !loaded.has(name));
      waited = wanted;
      for (const name of [...wanted].reverse()) {
        const at = queue.indexOf(name);
        if (at >= 0) queue.splice(at, 1);
        if (!(current && current.name === name)) queue.unshift(name);
      }
      if (current && !wanted.includes(current.name) && wanted.length) {
        queue.splice(wanted.length, 0, current.name);  // fetched again after the wanted ones
        current.abort();
      }
      showProgress();
      pump();
    },
    // The first menu is on the screen: the other stages follow in their order.
    loadRest() {
      restAllowed = true;
      pump();
    },
    // Before the game's main(), which runs once the first stage is in its file system.
    beforeMain() {
      fileSystem = true;
      if (!isWritten(kFirst)) Module.addRunDependency('trastes-first-stage');
      writeLoaded();
    },
  };

  fetchIndex();
})();
