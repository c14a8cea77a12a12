// What makes the page a phone's game rather than a page: it stays playable with no network
// (service_worker.js keeps this build's files) and can be put on the home screen
// (manifest.webmanifest).
'use strict';
(function () {
  // Registered once the page has loaded, so that filling the cache never slows the first menu.
  if ('serviceWorker' in navigator && window.isSecureContext) {
    addEventListener('load', () => {
      navigator.serviceWorker.register('service_worker.js').catch((error) => {
        console.warn('trastes: no play without network: ' + error);
      });
    });
  }
})();
