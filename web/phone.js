// What makes the page a phone's game rather than a page: it stays playable with no network
// (service_worker.js keeps this build's files) and can be put on the home screen
// (manifest.webmanifest); the tap that starts it takes the whole screen in portrait; the back
// button is the game's back key and never leaves the page during play; the screen stays awake
// while a song plays; and a game the player closed leaves an end screen, with a way to play again.
// Where the browser lacks one of these, the game plays on without it.
'use strict';
(function () {
  const times = Module.trastesTimes;
  const ended = document.getElementById('ended');
  let playing = false;  // the game runs (from the start tap to its end)

  // Registered once every stage of the assets has arrived, so that filling the cache never takes
  // the link from the first menu or a song the player is waiting for; the cache then mostly
  // finds the files the page has just fetched in the browser's own.
  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.trastesAssets.complete.then(() => {
      navigator.serviceWorker.register('service_worker.js').catch((error) => {
        console.warn('trastes: no play without network: ' + error);
      });
    });
  }

  function wholeScreen() {
    const page = document.documentElement;
    if (!page.requestFullscreen || document.fullscreenElement) return;
    page.requestFullscreen({navigationUI: 'hide'})
      .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock('portrait'))
      .catch(() => {});  // refused, or no lock on this device: the page plays as it is
  }

  // The page's own history entry, taken in the player's tap (a browser skips entries that no
  // gesture made): the back button comes back to the entry below it, and is a back key press.
  function began() {
    if (playing) return;
    playing = true;
    wholeScreen();
    if (!(history.state && history.state.trastes)) history.pushState({trastes: true}, '');
  }
  for (const type of ['touchend', 'mouseup']) {
    document.getElementById('overlay').addEventListener(type, () => { if (times.tap) began(); });
  }
  document.addEventListener('keydown', () => { if (times.tap) began(); });
  addEventListener('popstate', () => {
    if (!playing) return;  // the game is over: the back button leaves the page
    history.pushState({trastes: true}, '');
    Module.trastesBackKey = 1;
  });

  // The screen stays on while a song plays, and is taken again when the page comes back (the
  // browser lets the lock go with a hidden page).
  let songPlaying = false;
  let lock = null;
  let asking = false;
  async function keepAwake() {
    if (!songPlaying || lock || asking || document.hidden || !navigator.wakeLock) return;
    asking = true;
    try {
      const taken = await navigator.wakeLock.request('screen');
      if (songPlaying) {
        lock = taken;
        taken.addEventListener('release', () => { if (lock === taken) lock = null; });
      } else {
        taken.release();
      }
    } catch (error) {
      // Refused (a saving mode): the song plays on, the screen may dim.
    } finally {
      asking = false;
    }
  }
  function letSleep() {
    if (!lock) return;
    const held = lock;
    lock = null;
    held.release().catch(() => {});
  }
  Module.trastesSongPlaying = (on) => {
    songPlaying = on;
    if (on) keepAwake(); else letSleep();
  };
  document.addEventListener('visibilitychange', () => { if (!document.hidden) keepAwake(); });

  // The end of the game: never a frozen picture of it.
  const pageEnded = Module.trastesEnded;
  Module.trastesEnded = (status, gameOver) => {
    pageEnded(status);
    if (!gameOver) return;
    playing = false;
    letSleep();
    if (document.fullscreenElement && document.exitFullscreen) document.exitFullscreen().catch(() => {});
    ended.classList.remove('hidden');
  };
  function again(event) {
    event.preventDefault();
    if (ended.classList.contains('hidden')) return;
    ended.classList.add('hidden');
    began();
    Module.trastesStartAgain = 1;  // the game starts at the next animation frame
  }
  document.getElementById('again').addEventListener('touchend', again, {passive: false});
  document.getElementById('again').addEventListener('click', again);
})();
