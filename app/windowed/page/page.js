// The page around the game (linked before the program's JavaScript): the loading bar until
// the first frame, a clear message where WebGL 2 is missing, the saved progress in
// IndexedDB, full screen and sound on the first touch.
//
// Saved progress: /data is an IndexedDB file system, read back before main() runs (so
// before the game opens its store) and written back after each write the store
// acknowledged (Module.wbDataWritten, called by the program) and whenever the page is
// hidden or left. Caches live in /cache, in memory only.

var wbPage = {
  cover: document.getElementById('cover'),
  fill: document.getElementById('fill'),
  message: document.getElementById('message'),
  started: performance.now(),
  // Writing back: one sync at a time; a write during one asks for another after it.
  syncing: false,
  again: false,
};

function wbShow(text) {
  wbPage.message.textContent = text;
  wbPage.cover.style.display = 'flex';
}

(function checkWebGL2() {
  var probe = document.createElement('canvas');
  if (!probe.getContext('webgl2')) {
    wbPage.fill.parentNode.style.display = 'none';
    wbShow('This browser cannot run wildbite: it needs WebGL 2, which is off or missing here. ' +
           'Try a current Chrome, Firefox or Safari, with hardware acceleration on.');
    Module['noInitialRun'] = true;
    wbPage.blocked = true;
  }
})();

Module['canvas'] = document.getElementById('canvas');
Module['arguments'] = ['--data-dir', '/data'];
Module['print'] = function (text) { console.log(text); };
Module['printErr'] = function (text) { console.warn(text); };
Module['setStatus'] = function (text) {
  // "Downloading data... (12/34)" while the content arrives.
  var m = /\((\d+(\.\d+)?)\/(\d+)\)/.exec(text);
  if (m) {
    wbPage.fill.style.width = (100 * m[1] / m[3]).toFixed(1) + '%';
  }
};
Module['onAbort'] = function (what) {
  wbShow('wildbite stopped: ' + what);
};

// The first frame is on screen: the cover goes, and the time is kept for the benchmark.
Module['wbFirstFrame'] = function () {
  window.wbFirstFrameAt = performance.now();
  wbPage.cover.style.display = 'none';
  console.log('first frame after ' + Math.round(window.wbFirstFrameAt) + ' ms');
};

Module['wbDataWritten'] = function () {
  if (wbPage.syncing) {
    wbPage.again = true;
    return;
  }
  wbPage.syncing = true;
  FS.syncfs(false, function (error) {
    wbPage.syncing = false;
    if (error) {
      console.warn('saved progress: cannot write IndexedDB: ' + error);
    }
    if (wbPage.again) {
      wbPage.again = false;
      Module['wbDataWritten']();
    }
  });
};

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/data');
  FS.mkdir('/cache');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('saved progress');
  FS.syncfs(true, function (error) {
    if (error) {
      console.warn('saved progress: cannot read IndexedDB: ' + error);
    }
    removeRunDependency('saved progress');
  });
});

// Leaving or hiding the page writes back whatever is not yet in IndexedDB.
document.addEventListener('visibilitychange', function () {
  if (document.visibilityState === 'hidden' && typeof FS !== 'undefined') {
    Module['wbDataWritten']();
  }
});
window.addEventListener('pagehide', function () {
  if (typeof FS !== 'undefined') {
    Module['wbDataWritten']();
  }
});

// The first touch asks for full screen where the browser allows it (a gesture is needed);
// SDL resumes the sound on the same gesture.
function wbFirstTouch() {
  var root = document.documentElement;
  var ask = root.requestFullscreen || root.webkitRequestFullscreen;
  if (ask && !document.fullscreenElement && window.matchMedia('(pointer: coarse)').matches) {
    try {
      var asked = ask.call(root, { navigationUI: 'hide' });
      if (asked && asked.catch) {
        asked.catch(function () {});
      }
    } catch (e) {
    }
  }
  window.removeEventListener('touchend', wbFirstTouch);
}
window.addEventListener('touchend', wbFirstTouch);
