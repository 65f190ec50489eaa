// The served game in headless Chromium, driven through its DevTools protocol (playwright-core
// with the chromium found on PATH, never a browser of its own): shared by the browser test
// (browser_test.mjs) and the page's benchmark (bench/web/budgets.mjs).
//
// The game is read and steered as a player and a developer would: fingers through the
// DevTools protocol's touch events, answers through the page's command hook
// (Module.wbCommand, app/windowed/page_commands.hpp), which runs one runner command.
import { chromium } from 'playwright-core';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { serve } from '../serve.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');

// The phone the game is made for, held upright, and a laptop's window.
export const phone = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
export const laptop = { width: 1280, height: 720, deviceScaleFactor: 1, isMobile: false, hasTouch: false };

// Chromium on this machine's closed network: nothing of its own goes out (no updates, no
// sync, no QUIC probes), and the GPU is the software one.
const flags = [
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

// WB_CHROMIUM, else the first chromium on PATH.
export function findChromium() {
  if (process.env.WB_CHROMIUM) {
    return process.env.WB_CHROMIUM;
  }
  for (const folder of (process.env.PATH ?? '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const file = path.join(folder, name);
      try {
        fs.accessSync(file, fs.constants.X_OK);
        return file;
      } catch {
        // not here
      }
    }
  }
  throw new Error('no chromium on PATH (bash tools/web.sh installs Debian\'s; or set WB_CHROMIUM)');
}

// Serves the browser build (build/web/app) on a free loopback port: {server, url}.
export async function serveBuild(folder = path.join(root, 'build/web/app')) {
  if (!fs.existsSync(path.join(folder, 'wildbite.html'))) {
    throw new Error(`no browser build in ${folder} (bash tools/web.sh build)`);
  }
  const server = await serve(folder, { port: 0 });
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

// A browser with a profile folder of its own (empty when new): its IndexedDB outlives the
// browser, so a second launch on the same folder sees what the first one saved. The
// sandbox stays on but for root, whom Chromium refuses it.
export async function launch(profile, device) {
  return chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    headless: true,
    args: flags,
    chromiumSandbox: process.getuid?.() !== 0,
    viewport: { width: device.width, height: device.height },
    deviceScaleFactor: device.deviceScaleFactor,
    isMobile: device.isMobile,
    hasTouch: device.hasTouch,
  });
}

export function newProfile() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'wildbite-browser-'));
}

// One open page of the game.
export class GamePage {
  constructor(page, cdp, device) {
    this.page = page;
    this.cdp = cdp;
    this.touch = device.hasTouch;  // fingers, else the mouse
    this.errors = [];  // what went wrong in the page: console errors, uncaught exceptions
    page.on('console', (message) => {
      if (message.type() === 'error') {
        this.errors.push(message.text());
      }
    });
    page.on('pageerror', (error) => this.errors.push(`uncaught: ${error.message}`));
    page.on('crash', () => this.errors.push('the page crashed'));
  }

  // Opens the game in a new tab of `context` (made for `device`) and waits for its first
  // frame.
  static async open(context, url, device) {
    const page = await context.newPage();
    const game = new GamePage(page, await context.newCDPSession(page), device);
    await game.goto(url);
    return game;
  }

  async goto(url) {
    await this.page.goto(url);
    await this.firstFrame();
  }

  async reload() {
    await this.page.reload();
    await this.firstFrame();
  }

  // Milliseconds from navigation to the first frame (the page's own mark).
  async firstFrame(timeout = 60000) {
    const frame = () => performance.getEntriesByName('wildbite: first frame')[0]?.startTime;
    await this.page.waitForFunction(frame, null, { timeout });
    return this.page.evaluate(frame);
  }

  // Runs one runner command; its printed lines, joined by newlines.
  async command(line) {
    const answer = await this.page.evaluate((l) => Module.wbCommand(l), line);
    if (/^error: /m.test(answer)) {
      throw new Error(`${line}: ${answer}`);
    }
    return answer;
  }

  // The value `get T FIELD` prints ("T FIELD = VALUE").
  async get(target, field) {
    const answer = await this.command(`get ${target} ${field}`);
    return answer.slice(answer.indexOf(' = ') + 3);
  }

  async active(target) {
    return (await this.command(`active ${target}`)).endsWith('= true');
  }

  // The world position of the snake ("x y z" of the object that carries its mover).
  async playerPosition() {
    return (await this.get('tag:Player', 'CharacterMover.position')).split(/\s+/).map(Number);
  }

  // Where a UI object lies, in the page's CSS pixels: {x, y, w, h, cx, cy}.
  async rect(target) {
    const [x, y, w, h] = (await this.get(target, 'UiRect.screen_rect')).split(/\s+/).map(Number);
    // The UI's screen is the canvas's drawing buffer; fingers land in CSS pixels.
    const scale = await this.page.evaluate(() => {
      const canvas = document.getElementById('canvas');
      return canvas.getBoundingClientRect().width / canvas.width;
    });
    const r = { x: x * scale, y: y * scale, w: w * scale, h: h * scale };
    return { ...r, cx: r.x + r.w / 2, cy: r.y + r.h / 2 };
  }

  // Polls `probe` until it returns something true, or fails after `timeout` ms saying `what`.
  async until(what, probe, timeout = 20000) {
    const end = Date.now() + timeout;
    for (;;) {
      const value = await probe();
      if (value) {
        return value;
      }
      if (Date.now() > end) {
        throw new Error(`timed out waiting for ${what}`);
      }
      await this.page.waitForTimeout(50);
    }
  }

  // The fingers on the screen: each call says where every finger now is (id -> [x, y] in
  // CSS pixels). Fingers that have gone since the last call are lifted (Chromium's touchEnd
  // lifts the points it names), those that have come are pressed, then every finger moves
  // to where it now is.
  async fingers(points) {
    const now = Object.entries(points).map(([id, [x, y]]) => ({ id: Number(id), x, y }));
    const before = this.down ?? [];
    const has = (list, p) => list.some((q) => q.id === p.id);
    const lifted = before.filter((p) => !has(now, p));
    const pressed = now.filter((p) => !has(before, p));
    const send = (type, touchPoints) =>
      this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
    if (lifted.length > 0) {
      await send('touchEnd', lifted);
    }
    if (pressed.length > 0) {
      await send('touchStart', [...before.filter((p) => has(now, p)), ...pressed]);
    }
    if (now.length > 0) {
      await send('touchMove', now);
    }
    this.down = now;
  }

  // One finger (or the mouse's button) down at a point, moved, lifted.
  async press(x, y) {
    if (this.touch) {
      await this.fingers({ 0: [x, y] });
    } else {
      await this.page.mouse.move(x, y);
      await this.page.mouse.down();
    }
  }

  async move(x, y) {
    if (this.touch) {
      const others = (this.down ?? []).map((p) => [p.id, [p.x, p.y]]);
      await this.fingers({ ...Object.fromEntries(others), 0: [x, y] });
    } else {
      await this.page.mouse.move(x, y, { steps: 4 });
    }
  }

  async lift() {
    if (this.touch) {
      await this.fingers({});
    } else {
      await this.page.mouse.up();
    }
  }

  async tap(x, y) {
    await this.press(x, y);
    await this.page.waitForTimeout(80);
    await this.lift();
  }

  // Taps the middle of a UI object.
  async tapObject(target) {
    const r = await this.rect(target);
    await this.tap(r.cx, r.cy);
  }

  async screenshot(file) {
    return this.page.screenshot(file ? { path: file } : {});
  }

  // What the page shows, told apart from an empty one: the number of distinct colours (at
  // 4 bits a channel) and the share of the commonest, over every 4th pixel of a screenshot.
  async picture() {
    const png = (await this.screenshot()).toString('base64');
    return this.page.evaluate(async (data) => {
      const image = new Image();
      image.src = 'data:image/png;base64,' + data;
      await image.decode();
      const canvas = new OffscreenCanvas(image.width, image.height);
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      const pixels = context.getImageData(0, 0, image.width, image.height).data;
      const counts = new Map();
      let samples = 0;
      for (let i = 0; i < pixels.length; i += 16) {
        const key = ((pixels[i] >> 4) << 8) | ((pixels[i + 1] >> 4) << 4) | (pixels[i + 2] >> 4);
        counts.set(key, (counts.get(key) ?? 0) + 1);
        ++samples;
      }
      return { colours: counts.size, commonest: Math.max(...counts.values()) / samples };
    }, png);
  }
}
