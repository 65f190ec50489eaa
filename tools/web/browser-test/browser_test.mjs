// The browser test: the page that `bash tools/web.sh build` made, served on loopback and
// played in headless Chromium as a player would, on a phone held upright (390 × 844 CSS
// pixels at a pixel ratio of 2, touch) and in a 1280 × 720 window (the mouse).
//
//   node tools/web/browser-test/browser_test.mjs [--pictures DIR]
//
// `bash tools/web.sh test` installs the driver (npm ci) and runs it. With --pictures, the
// phone's menu and level in play are kept as DIR/web_menu.png and DIR/web_level.png (the
// README's pictures: --pictures docs).
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { GamePage, laptop, launch, newProfile, phone, serveBuild } from './game_page.mjs';

const at = process.argv.indexOf('--pictures');
const pictures = at > 0 ? path.resolve(process.argv[at + 1]) : null;

let served;
before(async () => {
  served = await serveBuild();
});
after(() => served.server.close());

function distance(a, b) {
  return Math.hypot(a[0] - b[0], a[2] - b[2]);
}

// Waits until the snake has gone further than `metres` from where it was when asked.
async function moves(game, what, metres = 1) {
  const from = await game.playerPosition();
  await game.until(what, async () => distance(await game.playerPosition(), from) > metres);
}

async function scene(game) {
  return (await game.command('scene')).replace(/^scene = \d+ /, '');
}

for (const [name, device] of [
  ['a phone held upright', phone],
  ['a 1280 × 720 window', laptop],
]) {
  test(`${name}: the first frame, a tap past the intro, PLAY, a level and the stick`, async () => {
    const context = await launch(newProfile(), device);
    try {
      const game = await GamePage.open(context, served.url, device);
      const shown = await game.picture();
      assert.ok(shown.colours >= 24 && shown.commonest < 0.9,
                `the first frame looks empty: ${shown.colours} colours, the commonest on ` +
                `${Math.round(100 * shown.commonest)}% of it`);

      // The intro says a tap anywhere skips it.
      assert.equal(await scene(game), 'Intro');
      await game.tap(device.width / 2, device.height / 2);
      await game.until('the menu', async () => (await scene(game)) === 'Menu' &&
                                               (await game.active('/Canvas/Home/Play')));
      // Upright, PLAY stands under the snake in the lower half; in a wide window, in the
      // upper half beside it.
      const play = await game.rect('/Canvas/Home/Play');
      if (device.height > device.width) {
        assert.ok(play.cy > device.height / 2, `PLAY at ${play.cy} of ${device.height}: not portrait`);
      } else {
        assert.ok(play.cy < device.height / 2, `PLAY at ${play.cy} of ${device.height}: not landscape`);
      }
      if (pictures && device === phone) {
        await game.page.waitForTimeout(1500);  // the menu's snake has come in
        await game.screenshot(path.join(pictures, 'web_menu.png'));
      }

      // Level 2 has every control from the start.
      await game.command('pref unlocklevel 2');
      await game.tapObject('/Canvas/Home/Play');
      await game.until('the level list', () => game.active('/Canvas/Levels/Level2'));
      await game.tapObject('/Canvas/Levels/Level2');
      await game.until('the level list\'s PLAY', () => game.active('/Canvas/Levels/Play'));
      await game.tapObject('/Canvas/Levels/Play');
      await game.until('level 2\'s start panel', async () => (await scene(game)) === 'Level2' &&
                                                          (await game.active('/LevelUI/Start/Box/Go')));
      await game.tapObject('/LevelUI/Start/Box/Go');
      await game.until('play', () => game.active('/LevelUI/Play/Controls'));

      // The stick pushed forward moves the snake.
      const stick = await game.rect('/LevelUI/Touch/Stick');
      const forward = [stick.cx, stick.cy - stick.h * 0.45];
      await game.press(stick.cx, stick.cy);
      await game.move(...forward);
      await moves(game, 'the snake to move with the stick held forward');

      if (device.hasTouch) {
        // A second finger on the run button while the first holds the stick: both count.
        const run = await game.rect('/LevelUI/Play/Controls/Run/Layout1');
        const running = async () =>
          (await game.get('/LevelUI/Play/Controls/Run/Layout1', 'runbutton.run')) === 'true';
        await game.fingers({ 0: forward, 1: [run.cx, run.cy] });
        await game.until('the run button held by the second finger', running);
        await moves(game, 'the snake to go on moving with two fingers down');
        if (pictures) {
          await game.screenshot(path.join(pictures, 'web_level.png'));
        }
        await game.fingers({ 0: forward });
        await game.until('the run button let go', async () => !(await running()));
        await moves(game, 'the snake to go on moving with the stick alone');
      }
      await game.lift();
      assert.deepEqual(game.errors, [], 'the page\'s console shows errors');
    } finally {
      await context.close();
    }
  });
}

test('coins the game has acknowledged survive a reload, a tab closed at once and the browser closed at once', async () => {
  const profile = newProfile();
  let context = await launch(profile, phone);
  let game = await GamePage.open(context, served.url, phone);
  const pages = [game];
  const reopen = async () => {
    game = await GamePage.open(context, served.url, phone);
    pages.push(game);
  };
  const ways = [
    ['a reload', () => game.reload()],
    ['the tab closed', async () => {
      await game.page.close();
      await reopen();
    }],
    ['the browser closed', async () => {
      await context.close();
      context = await launch(profile, phone);
      await reopen();
    }],
  ];
  try {
    let coins = 4100;
    for (const [way, leave] of ways) {
      coins += 37;
      // The answer comes once the store has the value: the game has acknowledged it.
      assert.equal(await game.command(`pref coins ${coins}`), `pref coins = ${coins}`);
      await leave();
      assert.equal(await game.command('pref coins'), `pref coins = ${coins}`, `after ${way}`);
    }
    for (const page of pages) {
      assert.deepEqual(page.errors, [], 'the page\'s console shows errors');
    }
  } finally {
    await context.close();
  }
});

test('IndexedDB holds the progress alone: the caches stay in the page\'s memory, and those of earlier builds go', async () => {
  const context = await launch(newProfile(), phone);
  try {
    let game = await GamePage.open(context, served.url, phone);
    const stored = () => game.page.evaluate(() => new Promise((resolve, reject) => {
      const open = indexedDB.open('/data');
      open.onsuccess = () => {
        const keys = open.result.transaction(['FILE_DATA']).objectStore('FILE_DATA').getAllKeys();
        keys.onsuccess = () => resolve(keys.result);
        keys.onerror = () => reject(keys.error);
      };
      open.onerror = () => reject(open.error);
    }));
    // A mesh that an earlier build kept beside the progress.
    await game.page.evaluate(() => new Promise((resolve, reject) => {
      const open = indexedDB.open('/data');
      open.onsuccess = () => {
        const transaction = open.result.transaction(['FILE_DATA'], 'readwrite');
        const store = transaction.objectStore('FILE_DATA');
        store.put({ timestamp: new Date(), mode: 0o40777 }, '/data/walkable');
        store.put({ timestamp: new Date(), mode: 0o100666, contents: new Uint8Array(64) },
                  '/data/walkable/walkable-0000000000000000.mesh');
        transaction.oncomplete = resolve;
        transaction.onerror = () => reject(transaction.error);
      };
    }));
    await game.reload();
    // Level 4's animals walk: loading it builds its walkable mesh, kept in the cache folder.
    await game.command('load Level4');
    const files = (folder) => game.page.evaluate((f) => {
      try {
        return FS.readdir(f).filter((n) => n !== '.' && n !== '..');
      } catch {
        return [];
      }
    }, folder);
    await game.until('level 4\'s walkable mesh', async () =>
      (await files('/cache/walkable')).some((name) => name.endsWith('.mesh')));
    assert.deepEqual(await files('/data/walkable'), [], 'an earlier build\'s cache was read back');
    await game.command('pref coins 5');
    const kept = await stored();
    assert.ok(kept.includes('/data/prefs.db'), `no progress in IndexedDB: ${kept}`);
    assert.deepEqual(kept.filter((key) => !/^\/data\/prefs\.db(-wal|-shm)?$/.test(key)), [],
                     'IndexedDB holds more than the progress');
    assert.deepEqual(game.errors, [], 'the page\'s console shows errors');
  } finally {
    await context.close();
  }
});

test('the server refuses a path no file can have (a NUL byte) and goes on serving', { timeout: 10000 }, async () => {
  const refused = await fetch(`${served.url}wildbite%00.html`);
  assert.equal(refused.status, 400);
  const page = await fetch(served.url);
  assert.equal(page.status, 200);
});
