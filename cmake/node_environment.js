// Linked before the program's JavaScript in the node build: the program reads the
// environment node was started with (WB_CONTENT_DIR, XDG_DATA_HOME, ...), not emscripten's
// made-up one.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  Object.assign(ENV, process.env);
});
