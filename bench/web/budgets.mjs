// The browser build against its budgets: what a player downloads, the time from navigation
// to the first frame on loopback under headless Chromium, and memory while the levels play.
//
//   bash tools/web.sh bench [ROUNDS]        builds, installs the driver, then runs this
//   node bench/web/budgets.mjs [--rounds N] [BUILD_DIR]
//
// Sizes: each file of build/web/app as served and gzipped (level 9). First frame: the page's
// own mark, in a phone's viewport (390 × 844 at a pixel ratio of 2, touch) and a 1280 × 720
// one, on a first visit (an empty profile: nothing cached, nothing compiled, no saved
// progress) and on the visit after it (a reload: the files revalidated, V8's compiled code
// kept), with where the time went: the downloads done, the runtime ready (code compiled,
// content unpacked, progress read), then main() up to the first frame. Memory: the phone
// page through levels 1 to 7, each loaded and left to run: the game's wasm memory and
// JavaScript heap, and the page's renderer process (the busiest renderer of this run's
// browser) and the GPU process that draws its WebGL under the software renderer, from
// /proc.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

import {
  GamePage, laptop, launch, newProfile, phone, serveBuild,
} from '../../tools/web/browser-test/game_page.mjs';

const args = process.argv.slice(2);
let rounds = 5;
let folder = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../build/web/app');
for (let i = 0; i < args.length; ++i) {
  if (args[i] === '--rounds') {
    rounds = Number(args[++i]);
  } else {
    folder = path.resolve(args[i]);
  }
}
if (!Number.isInteger(rounds) || rounds < 1) {
  console.error('usage: node bench/web/budgets.mjs [--rounds N] [BUILD_DIR]');
  process.exit(2);
}

// Downloads in MB (10^6 bytes), memory in MiB (2^20 bytes).
const MB = 1e6;
const MiB = 1024 * 1024;
const mb = (bytes) => `${(bytes / MB).toFixed(2)} MB`;
const mib = (bytes) => `${(bytes / MiB).toFixed(1)} MiB`;
const verdict = (ok) => (ok ? 'met' : 'NOT MET');
const median = (list) => [...list].sort((a, b) => a - b)[Math.floor((list.length - 1) / 2)];

function sizes() {
  const limits = { 'wildbite.wasm': [5 * MB, 1.6 * MB] };
  for (const name of ['wildbite.wasm', 'wildbite.js', 'wildbite.data', 'wildbite.html']) {
    const bytes = fs.readFileSync(path.join(folder, name));
    const gzipped = zlib.gzipSync(bytes, { level: 9 }).length;
    let line = `size ${name}: ${mb(bytes.length)}, ${mb(gzipped)} gzipped`;
    if (limits[name]) {
      const [raw, packed] = limits[name];
      line += ` (budget ${mb(raw)}, ${mb(packed)} gzipped): ` +
              verdict(bytes.length <= raw && gzipped <= packed);
    }
    console.log(line);
  }
}

// The way to the first frame of the page as it stands, in ms from navigation.
async function timeline(game) {
  await game.firstFrame();
  return game.page.evaluate(() => {
    const at = (name) => performance.getEntriesByName(name)[0].startTime;
    const files = performance.getEntriesByType('resource')
                      .filter((e) => /wildbite\.(js|wasm|data)$/.test(e.name));
    return {
      downloaded: Math.max(...files.map((e) => e.responseEnd)),
      ready: at('wildbite: ready'),
      first: at('wildbite: first frame'),
    };
  });
}

function report(what, runs) {
  const firsts = runs.map((r) => r.first);
  const under = firsts.filter((t) => t <= 1000).length;
  const m = (key) => Math.round(median(runs.map((r) => r[key])));
  console.log(`first frame, ${what}: median ${m('first')} ms (${Math.round(Math.min(...firsts))} to ` +
              `${Math.round(Math.max(...firsts))} over ${runs.length}); downloads done at ` +
              `${m('downloaded')}, runtime ready at ${m('ready')}, main() to the first frame ` +
              `${Math.round(median(runs.map((r) => r.first - r.ready)))} ms (budget 1000 ms: ` +
              `${under} of ${runs.length} rounds within it)`);
}

async function firstFrames(url) {
  for (const [name, device] of [['phone', phone], ['1280 × 720', laptop]]) {
    const first = [];
    const again = [];
    for (let round = 0; round < rounds; ++round) {
      const context = await launch(newProfile(), device);
      try {
        const game = await GamePage.open(context, url, device);
        first.push(await timeline(game));
        await game.page.reload();
        again.push(await timeline(game));
      } finally {
        await context.close();
      }
    }
    report(`${name}, first visit`, first);
    report(`${name}, the visit after`, again);
  }
}

// This program's descendants (the browser it started and its helpers): {type, cpu (clock
// ticks), rss, pss, own (private: what would come back if it ended), in bytes}, from /proc.
function processes() {
  const found = new Map();
  const visit = (pid) => {
    let children = '';
    try {
      for (const task of fs.readdirSync(`/proc/${pid}/task`)) {
        children += ' ' + fs.readFileSync(`/proc/${pid}/task/${task}/children`, 'utf8');
      }
    } catch {
      return;  // gone meanwhile
    }
    for (const child of children.trim().split(/\s+/).filter(Boolean)) {
      try {
        const command = fs.readFileSync(`/proc/${child}/cmdline`, 'utf8').replace(/\0/g, ' ');
        const stat = fs.readFileSync(`/proc/${child}/stat`, 'utf8');
        const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
        const rollup = fs.readFileSync(`/proc/${child}/smaps_rollup`, 'utf8');
        const kb = (key) => Number((new RegExp(`^${key}:\\s+(\\d+)`, 'm').exec(rollup) ?? [0, 0])[1]) * 1024;
        found.set(child, {
          type: (/--type=(\S+)/.exec(command) ?? [0, 'browser'])[1],
          cpu: Number(fields[11]) + Number(fields[12]),
          rss: kb('Rss'),
          pss: kb('Pss'),
          own: kb('Private_Clean') + kb('Private_Dirty'),
        });
      } catch {
        // gone meanwhile, or not ours to read
      }
      visit(child);
    }
  };
  visit(process.pid);
  return [...found.values()];
}

async function memory(url) {
  if (!fs.existsSync('/proc/self/smaps_rollup')) {
    console.log('memory: not measured (no /proc/PID/smaps_rollup here)');
    return;
  }
  const context = await launch(newProfile(), phone);
  const peak = { wasm: 0, js: 0, own: 0, pss: 0, rss: 0, gpu: 0 };
  try {
    const game = await GamePage.open(context, url, phone);
    const sample = async () => {
      const heap = await game.page.evaluate(() => ({
        wasm: HEAP8.buffer.byteLength,
        js: performance.memory.usedJSHeapSize,
      }));
      const list = processes();
      const renderer = list.filter((p) => p.type === 'renderer').sort((a, b) => b.cpu - a.cpu)[0];
      const gpu = list.find((p) => p.type === 'gpu-process');
      peak.wasm = Math.max(peak.wasm, heap.wasm);
      peak.js = Math.max(peak.js, heap.js);
      for (const key of ['own', 'pss', 'rss']) {
        peak[key] = Math.max(peak[key], renderer?.[key] ?? 0);
      }
      peak.gpu = Math.max(peak.gpu, gpu?.pss ?? 0);
    };
    await sample();
    for (let level = 1; level <= 7; ++level) {
      await game.command(`load Level${level}`);
      for (let second = 0; second < 4; ++second) {
        await game.page.waitForTimeout(1000);
        await sample();
      }
    }
  } finally {
    await context.close();
  }
  console.log(`memory, phone, levels 1 to 7, peaks: the game ${mib(peak.wasm + peak.js)} (wasm ` +
              `memory ${mib(peak.wasm)}, JavaScript heap ${mib(peak.js)}); the page's renderer ` +
              `process ${mib(peak.own)} of its own (budget 128 MiB: ` +
              `${verdict(peak.own <= 128 * MiB)}), ${mib(peak.pss)} with its share of what it ` +
              `shares with the browser's other processes (Chromium's code), ${mib(peak.rss)} ` +
              `resident; the GPU process ${mib(peak.gpu)} with its share (software WebGL: the ` +
              `canvas's buffers and textures)`);
}

const { server, url } = await serveBuild(folder);
try {
  sizes();
  await firstFrames(url);
  await memory(url);
} finally {
  server.close();
}
