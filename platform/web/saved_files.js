// The game's files in the page's IndexedDB (platform/web/web_files.cpp), put before the game's
// own code (a --pre-js of the browser build). They are loaded before the game starts and saved
// after each write; a save first takes in what another tab saved meanwhile, and the store's
// "store_write" lines are told only once IndexedDB has the file.
//
// What IndexedDB holds may not be what this page wrote: another build, a browser extension, a
// damaged profile. Each entry is checked before the file system reads it, and one it would trip
// on is mended (its bytes kept) or, with no bytes to keep, removed, said once on the console.
'use strict';
Module.trastesFiles = (function () {
  const kFileMode = 0o100666;
  let folder = '';
  const written = new Set();  // names written since the last save took them
  let held = [];              // the store's lines of those writes, told once they are saved
  let saving = false;
  let again = false;          // a write came during a save: another save follows it
  const mended = new Set();   // entries already said on the console

  function store(db, mode) {
    return db.transaction([IDBFS.DB_STORE_NAME], mode).objectStore(IDBFS.DB_STORE_NAME);
  }
  function validTime(time) { return time instanceof Date && Number.isFinite(time.getTime()); }
  // The bytes of an entry's contents, whatever form they were kept in; null when there are none.
  function bytesOf(contents) {
    if (contents instanceof Uint8Array) return contents;
    if (contents instanceof ArrayBuffer) return new Uint8Array(contents);
    if (ArrayBuffer.isView(contents)) {
      return new Uint8Array(contents.buffer, contents.byteOffset, contents.byteLength);
    }
    if (typeof contents === 'string') return new TextEncoder().encode(contents);
    return null;
  }
  // The entry as the file system reads it, an entry to mend it into, or null to remove it.
  function mendedEntry(entry) {
    if (entry === null || typeof entry !== 'object') return null;
    const mode = entry.mode;
    const isMode = typeof mode === 'number' && Number.isInteger(mode);
    if (isMode && FS.isDir(mode)) {
      return validTime(entry.timestamp) ? entry : {timestamp: new Date(0), mode};
    }
    const bytes = bytesOf(entry.contents);
    if (!bytes) return null;
    if (isMode && FS.isFile(mode) && validTime(entry.timestamp) && bytes === entry.contents) {
      return entry;
    }
    // An old time: the file that the game saves next replaces it, once merged with it.
    return {timestamp: new Date(0), mode: kFileMode, contents: bytes};
  }

  // Mends every entry the file system would trip on; `done(error)` once IndexedDB has them.
  function mend(db, done) {
    let files;
    try {
      files = store(db, 'readwrite');
    } catch (error) {
      done(error);
      return;
    }
    const cursors = files.openCursor();
    cursors.onsuccess = () => {
      const cursor = cursors.result;
      if (!cursor) return;
      const value = cursor.value;
      const entry = mendedEntry(value);
      if (entry !== value) {
        const name = String(cursor.primaryKey);
        if (!mended.has(name)) {
          mended.add(name);
          console.warn('trastes: IndexedDB held ' + name + ' in a form the page does not write: ' +
                       (entry ? 'mended, its bytes kept' : 'removed, as it held no bytes'));
        }
        if (entry) cursor.update(entry); else cursor.delete();
      }
      cursor.continue();
    };
    files.transaction.oncomplete = () => done(null);
    files.transaction.onabort = () => done(files.transaction.error || new Error('aborted'));
  }

  function withDb(work, done) {
    IDBFS.getDB(folder, (error, db) => {
      if (error) done(error); else work(db);
    });
  }
  function syncfs(populate, done) {
    try {
      FS.syncfs(populate, done);
    } catch (error) {
      done(error);
    }
  }

  // Copies what IndexedDB holds of each of `names` beside it (".NAME.saved"), for the game to
  // merge in.
  function pull(db, names, done) {
    let files;
    try {
      files = store(db, 'readonly');
    } catch (error) {
      done(error);
      return;
    }
    for (const name of names) {
      const request = files.get(folder + '/' + name);
      request.onsuccess = () => {
        const entry = request.result;
        if (!entry || !entry.contents) return;
        try {
          FS.writeFile(folder + '/.' + name + '.saved', entry.contents);
        } catch (error) {
          files.transaction.abort();
        }
      };
    }
    files.transaction.oncomplete = () => done(null);
    files.transaction.onabort = () => done(files.transaction.error || new Error('aborted'));
  }

  // The held lines of a save: as they are once IndexedDB has the file, a store_error each
  // otherwise.
  function tell(lines, error) {
    if (!lines.length) return;
    if (!error) {
      for (const line of lines) console.log(line);
      return;
    }
    const reason = 'the browser did not keep it: ' + (error.message || String(error));
    console.error('trastes: cannot save Canciones.ini: ' + reason);
    for (const line of lines) {
      const frame = JSON.parse(line).frame;
      console.log(JSON.stringify({frame, event: 'store_error', file: 'Canciones.ini', reason}));
    }
  }

  function save() {
    const names = Array.from(written);
    written.clear();
    const lines = held;
    held = [];
    const saveOnce = (finish) => Module.trastesFilesLoaded !== 1 ?
      finish(new Error('its saved copy could not be loaded, and would be lost')) :
      withDb((db) => mend(db, (mendError) => {
      if (mendError) { finish(mendError); return; }
      pull(db, names, (pullError) => {
        if (pullError) { finish(pullError); return; }
        if (!Module._trastes_merge_saved_copies()) { finish(new Error('the merge failed')); return; }
        syncfs(false, finish);
      });
    }), finish);
    const after = (error) => {
      // What did not reach IndexedDB goes with the next save.
      if (error) for (const name of names) written.add(name);
      else Module.trastesSaves = (Module.trastesSaves || 0) + 1;
      tell(lines, error);
      if (again) {
        again = false;
        save();
        return;
      }
      saving = false;
      Module.trastesSaving = false;
    };
    // A Web Lock keeps two tabs from merging and saving at once.
    if (navigator.locks) {
      navigator.locks.request('trastes-files', () => new Promise(saveOnce)).then(after, after);
    } else {
      saveOnce(after);
    }
  }

  return {
    // Mounts `path` and loads IndexedDB's copy into it; Module.trastesFilesLoaded is 1 once
    // loaded, -1 when IndexedDB cannot be read (the game plays on, its bests kept for the run).
    mount(path) {
      folder = path;
      try { FS.mkdirTree(folder); } catch (e) {}
      FS.mount(IDBFS, {}, folder);
      Module.trastesFilesLoaded = 0;
      const loaded = (error) => {
        if (error) console.error('trastes: cannot load the saved files: ' + (error.message || error));
        Module.trastesFilesLoaded = error ? -1 : 1;
      };
      withDb((db) => mend(db, (error) => {
        if (error) loaded(error); else syncfs(true, loaded);
      }), loaded);
    },
    // `name` was written: a save starts once the game's frame is over, so that the lines the
    // write tells in that frame go with it.
    wrote(name) {
      written.add(name);
      if (saving) {
        again = true;
        return;
      }
      saving = true;
      Module.trastesSaving = true;
      Promise.resolve().then(save);
    },
    // Holds a store_write line of the game's output until its save is in IndexedDB; false for
    // any other line.
    holds(line) {
      if (!saving || !line.startsWith('{') || !line.includes('"event":"store_write"')) return false;
      held.push(line);
      return true;
    },
  };
})();
