// The page around the game (linked before the program's JavaScript): the loading bar until
// the first frame, a clear message where WebGL 2 is missing or the game has ended, the
// game's log on the page's console, full screen on the first touch. The saved progress is
// saved_progress.js; the command hook, app/windowed/page_commands.hpp.

var wbPage = {
  cover: document.getElementById('cover'),
  fill: document.getElementById('fill'),
  message: document.getElementById('message'),
  failure: '',  // the program's last "wildbite: ..." line
};

function wbShow(text) {
  wbPage.fill.parentNode.style.display = 'none';
  wbPage.message.textContent = text;
  wbPage.cover.style.display = 'flex';
}

var wbNoWebGL2 = 'This browser cannot run wildbite: it needs WebGL 2, which is off or missing ' +
                 'here. Try a current Chrome, Firefox or Safari, with hardware acceleration on.';

// A browser without WebGL 2 at all is told at once; one that has it but cannot make a
// context (a refused graphics driver) is found out when the game cannot open its window,
// so a working browser does not pay for a trial context at every start.
if (typeof WebGL2RenderingContext === 'undefined') {
  wbShow(wbNoWebGL2);
  Module['noInitialRun'] = true;
}

Module['canvas'] = document.getElementById('canvas');
// Progress in /data, kept in IndexedDB (saved_progress.js); the caches in /cache, which
// lives in the page's memory only: they are made again at each visit, never saved.
Module['arguments'] = ['--data-dir', '/data', '--cache-dir', '/cache'];
Module['print'] = function (text) { console.log(text); };
// The game's log on standard error: its errors and warnings say so at the start
// ("error: ..."), and show as such on the page's console.
Module['printErr'] = function (text) {
  if (/^wildbite: /.test(text)) {
    wbPage.failure = text.slice('wildbite: '.length);
  }
  if (/^error: /.test(text) || /^wildbite: /.test(text)) {
    console.error(text);
  } else if (/^warning: /.test(text)) {
    console.warn(text);
  } else {
    console.log(text);
  }
};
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
// The game ends (its EXIT button) or could not start.
Module['onExit'] = function (code) {
  if (code === 0) {
    wbShow('wildbite has ended. Reload the page to play again.');
  } else if (!document.createElement('canvas').getContext('webgl2')) {
    wbShow(wbNoWebGL2);
  } else {
    wbShow('wildbite could not start: ' + (wbPage.failure || 'exit code ' + code));
  }
};

// The way to the first frame, on the page's performance timeline (bench/web/budgets.mjs
// reads it): the code compiled, the content unpacked and the progress read, then main().
Module['onRuntimeInitialized'] = function () {
  performance.mark('wildbite: ready');
};
// The first frame is drawn: the cover goes.
Module['wbFirstFrame'] = function () {
  var mark = performance.mark('wildbite: first frame');
  wbPage.cover.style.display = 'none';
  console.log('first frame after ' + Math.round(mark.startTime) + ' ms');
};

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
