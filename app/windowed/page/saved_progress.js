// The saved progress of the page (linked before the program's JavaScript): the data folder
// /data, in the page's memory while it runs, kept in IndexedDB.
//
// Reading: the page asks IndexedDB for the folder as soon as it loads, while the game is
// still downloading, and the game's main() waits for the answer, so the store opens on
// what was saved. Writing: after each write the store acknowledged (Module.wbDataWritten,
// which the program calls before the write returns) and whenever the page is hidden or
// left, every file of the folder that differs from what IndexedDB was last handed goes into
// one transaction, made and committed at once: once the game has answered, a closed tab
// cannot stop the write from being sent. Nothing else goes there: the caches live in the
// page's memory (page.js), and earlier builds' caches in the data folder are dropped.
//
// The records are IDBFS's (a database named after the folder, one record per file and
// folder keyed by its path: {timestamp, mode, contents}), so progress saved by earlier
// builds of the page, which used IDBFS, reads back.

var wbSaved = {
  root: '/data',
  database: { version: 21, store: 'FILE_DATA' },
  db: null,     // the open database, once the folder has been read
  read: null,   // {error} or {paths, records} once IndexedDB has answered
  waiting: null,  // called when it does
  handed: {},   // path -> the bytes last handed to IndexedDB (null for a folder)
  unsure: new Uint8Array(0),  // in `handed`: a removal that may not have reached it
  // Folders of caches that earlier builds kept in the data folder: not read back, and gone
  // from IndexedDB at the first write.
  caches: ['walkable', 'content-check'],
};

(function wbReadSaved() {
  var answer = function (read) {
    wbSaved.read = read;
    if (wbSaved.waiting) {
      wbSaved.waiting();
    }
  };
  var request;
  try {
    request = indexedDB.open(wbSaved.root, wbSaved.database.version);
  } catch (e) {
    answer({ error: e });
    return;
  }
  request.onupgradeneeded = function () {
    var db = request.result;
    var store = db.objectStoreNames.contains(wbSaved.database.store)
                    ? request.transaction.objectStore(wbSaved.database.store)
                    : db.createObjectStore(wbSaved.database.store);
    if (!store.indexNames.contains('timestamp')) {
      store.createIndex('timestamp', 'timestamp', { unique: false });
    }
  };
  request.onerror = function (event) {
    event.preventDefault();
    answer({ error: request.error });
  };
  request.onsuccess = function () {
    var db = request.result;
    var store = db.transaction([wbSaved.database.store], 'readonly')
                    .objectStore(wbSaved.database.store);
    var keys = store.getAllKeys();
    var values = store.getAll();
    values.onsuccess = function () {
      wbSaved.db = db;
      answer({ paths: keys.result, records: values.result });
    };
    values.onerror = keys.onerror = function (event) {
      event.preventDefault();
      answer({ error: event.target.error });
    };
  };
})();

// Every file and folder under the data folder: path -> {stat, bytes (null for a folder)}.
function wbDataFiles() {
  var found = {};
  var open = [wbSaved.root];
  while (open.length) {
    var folder = open.pop();
    FS.readdir(folder).forEach(function (name) {
      if (name === '.' || name === '..') {
        return;
      }
      var path = folder + '/' + name;
      var stat = FS.stat(path);
      if (FS.isDir(stat.mode)) {
        open.push(path);
        found[path] = { stat: stat, bytes: null };
      } else if (FS.isFile(stat.mode)) {
        found[path] = { stat: stat, bytes: FS.readFile(path) };
      }
    });
  }
  return found;
}

function wbSameBytes(a, b) {
  if (b === wbSaved.unsure) {
    return false;
  }
  if (a === null || b === null) {
    return a === b;
  }
  if (a.length !== b.length) {
    return false;
  }
  for (var i = 0; i < a.length; ++i) {
    if (a[i] !== b[i]) {
      return false;
    }
  }
  return true;
}

function wbIsCache(path) {
  return wbSaved.caches.some(function (cache) {
    var folder = wbSaved.root + '/' + cache;
    return path === folder || path.indexOf(folder + '/') === 0;
  });
}

// The folder as IndexedDB had it, written into the page's memory before main() runs.
function wbRestoreSaved() {
  var read = wbSaved.read;
  if (read.error) {
    console.error('saved progress: cannot read IndexedDB (' + read.error +
                  '); this visit\'s progress will not be kept');
    return;
  }
  var order = read.paths.map(function (path, i) { return i; });
  // Folders before what they hold.
  order.sort(function (a, b) { return read.paths[a] < read.paths[b] ? -1 : 1; });
  order.forEach(function (i) {
    var path = read.paths[i];
    var record = read.records[i];
    if (path.indexOf(wbSaved.root + '/') !== 0 || wbIsCache(path)) {
      wbSaved.handed[path] = wbSaved.unsure;
      return;
    }
    if (FS.isDir(record.mode)) {
      FS.mkdirTree(path, record.mode);
      wbSaved.handed[path] = null;
    } else if (FS.isFile(record.mode)) {
      FS.writeFile(path, record.contents, { canOwn: true });
      wbSaved.handed[path] = FS.readFile(path);
    } else {
      return;
    }
    FS.chmod(path, record.mode);
    FS.utime(path, record.timestamp, record.timestamp);
  });
}

// Hands IndexedDB every difference between the data folder and what it was last handed, in
// one transaction made and committed now. Comparing the bytes, not the times, catches two
// writes within one millisecond.
Module['wbDataWritten'] = function () {
  if (!wbSaved.db) {
    return;  // IndexedDB could not be read: nothing of this visit is kept
  }
  var files = wbDataFiles();
  var puts = Object.keys(files).filter(function (path) {
    return !(path in wbSaved.handed) || !wbSameBytes(files[path].bytes, wbSaved.handed[path]);
  });
  var gone = Object.keys(wbSaved.handed).filter(function (path) { return !(path in files); });
  if (puts.length === 0 && gone.length === 0) {
    return;
  }
  var failed = function (what) {
    console.error('saved progress: cannot write IndexedDB: ' + what);
    // Handed again at the next write: a file as new, a removal as a file that differs.
    puts.forEach(function (path) { delete wbSaved.handed[path]; });
    gone.forEach(function (path) { wbSaved.handed[path] = wbSaved.unsure; });
  };
  try {
    var transaction = wbSaved.db.transaction([wbSaved.database.store], 'readwrite');
    var store = transaction.objectStore(wbSaved.database.store);
    transaction.onabort = function () { failed(transaction.error || 'the write was abandoned'); };
    puts.forEach(function (path) {
      var file = files[path];
      var record = { timestamp: file.stat.mtime, mode: file.stat.mode };
      if (file.bytes !== null) {
        record.contents = file.bytes;
      }
      store.put(record, path);
      wbSaved.handed[path] = file.bytes;
    });
    gone.forEach(function (path) {
      store.delete(path);
      delete wbSaved.handed[path];
    });
    // Sent now rather than when this task ends.
    if (transaction.commit) {
      transaction.commit();
    }
  } catch (e) {
    failed(e);
  }
};

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir(wbSaved.root);
  if (wbSaved.read) {
    wbRestoreSaved();
    return;
  }
  addRunDependency('saved progress');
  wbSaved.waiting = function () {
    wbRestoreSaved();
    removeRunDependency('saved progress');
  };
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
