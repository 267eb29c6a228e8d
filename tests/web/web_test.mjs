// The browser test of the web build: the built pages served on free ports of 127.0.0.1 and
// played in Debian's headless Chromium as a phone (touch, two device pixels a CSS pixel). Most
// flows drive the test page (the player's page with the tests' hooks); the player's page itself is
// checked for having none, and its install and offline visits are tried. Each flow runs its steps
// in order and skips the rest of its steps after a failure. Exits 1 when a step failed, 2 when it
// could not start. Screenshots are written for people to look at.
//
//   node tests/web/web_test.mjs --page build/web/page --test-page build/web/test-page [--out DIR]
import { cp, mkdtemp, mkdir, readFile, rm, writeFile } from "node:fs/promises";
import { get as httpGet } from "node:http";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

import {
  Game, colourCount, firstScreenTime, kPhone, launch, launchPersistent, livingUnits, openGame,
  screenOpen, sleep,
} from "./browser.mjs";
import { kLayoutDevices, layoutSteps, writeLayoutPage } from "./layout_flow.mjs";
import { serve } from "./serve.mjs";
import { teachSteps } from "./teach_flow.mjs";

const kRepo = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const kStartingDiamonds = 500;  // what a new player holds (PlayerData's default)

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at >= 0 && process.argv[at + 1] ? process.argv[at + 1] : fallback;
}
// The player's page, and the test page: the same page with the tests' hooks.
const pageDir = resolve(option("--page", join(kRepo, "build/web/page")));
const testPageDir = resolve(option("--test-page", join(kRepo, "build/web/test-page")));
const outDir = resolve(option("--out", join(kRepo, "build/web/test-output")));

function expect(condition, message) {
  if (!condition) {
    throw new Error(message);
  }
}

// The "Gold" a level of type 1 pays, from the game's own level table.
async function levelGold(level) {
  const table = JSON.parse(await readFile(join(kRepo, "assets/Resources/Configs/Level.json")));
  const row = table.find((entry) => Number(entry.Level) === level);
  expect(row && Number(row.Type) === 1, `level ${level} is not a level of type 1`);
  return Number(row.Gold);
}

// Console lines of a page, kept for the checks.
function recordConsole(page) {
  const lines = [];
  page.on("console", (message) => lines.push({ type: message.type(), text: message.text() }));
  page.on("pageerror", (error) => lines.push({ type: "pageerror", text: String(error) }));
  return lines;
}

function errorsIn(lines) {
  return lines.filter((line) => line.type === "error" || line.type === "pageerror");
}

const results = [];

async function flow(name, steps) {
  console.log(`${name}:`);
  let failed = false;
  for (const [stepName, body] of steps) {
    if (failed) {
      results.push({ name: `${name}: ${stepName}`, outcome: "skipped" });
      console.log(`  skip  ${stepName}`);
      continue;
    }
    const started = Date.now();
    try {
      await body();
      results.push({ name: `${name}: ${stepName}`, outcome: "passed" });
      console.log(`  ok    ${stepName} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
    } catch (error) {
      failed = true;
      results.push({ name: `${name}: ${stepName}`, outcome: "failed", error });
      console.log(`  FAIL  ${stepName}: ${error.message}`);
    }
  }
}

async function shoot(page, name) {
  const png = await page.locator("#canvas").screenshot();
  await writeFile(join(outDir, name), png);
  return colourCount(page, png);
}

// Plays on a phone in a persistent profile: main screen, input, a level drawn by touch and won
// by the bot, both roads of the rewarded advertisement, and the progress after a reload and
// after the browser itself restarted.
async function phoneFlow(url) {
  const profile = await mkdtemp(join(tmpdir(), "inkhold-profile-"));
  let context = await launchPersistent(profile);
  // Every vibration the game asks for, kept for the check (the browser may have none).
  await context.addInitScript(() => {
    window.inkholdVibrations = [];
    navigator.vibrate = (pattern) => {
      window.inkholdVibrations.push(pattern);
      return true;
    };
  });
  let page = context.pages()[0] || (await context.newPage());
  let consoleLines = recordConsole(page);
  let game;
  let progress;
  const gold1 = await levelGold(1);
  const gold2 = await levelGold(2);

  const winWithBot = async () => {
    await game.tap(await game.uiPoint("MainUI/StartGameBtn"));
    await game.waitFor("the level to start", (s) => screenOpen(s, "GameUI"), 20000);
    await page.evaluate(() => window.inkhold.autoplay(true, 3));
    const won = await game.waitFor("the win screen", (s) => screenOpen(s, "WinUI"), 240000);
    await page.evaluate(() => window.inkhold.autoplay(false));
    return won;
  };

  await flow("a phone", [
    ["the page loads and shows the main screen, full screen at the device's pixels", async () => {
      await openGame(page, url);
      game = await Game.on(page);
      const state = await game.waitFor("the main screen", (s) => screenOpen(s, "MainUI"));
      expect(state.scene === "Main", `the scene is ${state.scene}, not Main`);
      const layout = await page.evaluate(() => {
        const stage = document.getElementById("stage").getBoundingClientRect();
        const canvas = document.getElementById("canvas");
        const rect = canvas.getBoundingClientRect();
        const drawing = canvas.getContext("webgl2").getContextAttributes();
        return {
          stage: [stage.width, stage.height], css: [rect.width, rect.height],
          pixels: [canvas.width, canvas.height], ratio: window.devicePixelRatio,
          drawing: [drawing.alpha, drawing.antialias, drawing.depth, drawing.stencil],
        };
      });
      // The page makes the context before the game's window asks for it: it must be the one the
      // window asks for (alpha, no antialiasing, depth, stencil).
      expect(layout.drawing.join() === "true,false,true,true",
             `the canvas draws with alpha, antialias, depth, stencil = ${layout.drawing}`);
      const { width, height } = kPhone.viewport;
      expect(layout.stage[0] === width && layout.stage[1] === height,
             `the game covers ${layout.stage} of a ${width} x ${height} screen`);
      expect(layout.pixels[0] === Math.round(layout.css[0] * layout.ratio) &&
                 layout.pixels[1] === Math.round(layout.css[1] * layout.ratio),
             `the canvas draws ${layout.pixels} pixels for ${layout.css} CSS pixels at ` +
                 `${layout.ratio} device pixels each`);
      const picture = await shoot(page, "main-screen.png");
      expect(picture.colours > 500 && picture.commonestShare < 0.5,
             `the main screen looks blank: ${JSON.stringify(picture)}`);
      expect(errorsIn(consoleLines).length === 0,
             `the console has errors: ${JSON.stringify(errorsIn(consoleLines))}`);
    }],
    ["a touch and a mouse click each reach the game once, and the touch starts the sound",
     async () => {
       const title = await game.uiPoint("MainUI/Top/Title");
       const before = await game.presses();
       await game.tap(title);
       await sleep(200);
       const afterTouch = await game.presses();
       await page.mouse.click(title.x, title.y, { delay: 80 });
       await sleep(200);
       const afterMouse = await game.presses();
       expect(afterTouch - before === 1 && afterMouse - afterTouch === 1,
              `a tap gave ${afterTouch - before} presses, a click ${afterMouse - afterTouch}`);
       const sound = await page.evaluate(() => window.inkhold.soundStates());
       expect(sound.length > 0 && sound.every((state) => state === "running"),
              `the sound is ${JSON.stringify(sound)} after the first touch`);
     }],
    ["a tap on start and a touch stroke make soldiers appear; the page never scrolls or zooms",
     async () => {
       await game.tap(await game.uiPoint("MainUI/StartGameBtn"));
       await game.waitFor("the level to count down",
                          (s) => screenOpen(s, "GameUI") &&
                                 (s.levelState === "CountingDown" || s.levelState === "Running"));
       const path = [];
       for (let i = 0; i <= 16; i++) {
         path.push(await game.groundPoint(-5 + (10 * i) / 16, 0, -1));
       }
       const before = await game.presses();
       const drift = [];
       const watchPage = async () => drift.push(await page.evaluate(() => [
         window.scrollX, window.scrollY, window.visualViewport.scale,
         document.scrollingElement.scrollTop]));
       await game.touch("touchStart", [path[0]]);
       for (let i = 1; i < path.length; i++) {
         // A second finger pinches halfway through: neither a zoom nor a second pointer.
         const second = i >= 6 && i <= 10 ? [{ x: 60 + 20 * (i - 6), y: 120 - 15 * (i - 6), id: 1 }]
                                          : [];
         // The protocol presses and lifts the points that joined or left the list.
         await game.touch(i === 6 ? "touchStart" : "touchMove", [{ ...path[i], id: 0 }, ...second]);
         await sleep(30);
         await watchPage();
       }
       await game.touch("touchEnd", []);
       await sleep(300);
       await watchPage();
       const state = await game.snapshot();
       const soldiers = livingUnits(state, "player");
       expect(soldiers.length > 0, "no soldier appeared after the stroke");
       const presses = (await game.presses()) - before;
       expect(presses === 1, `the stroke reached the game as ${presses} presses`);
       expect(drift.every(([x, y, scale, top]) => x === 0 && y === 0 && scale === 1 && top === 0),
              `the page moved while drawing: ${JSON.stringify(drift)}`);
     }],
    ["a battle is drawn", async () => {
      await sleep(1500);
      const picture = await shoot(page, "battle.png");
      expect(picture.colours > 500 && picture.commonestShare < 0.5,
             `the battle looks blank: ${JSON.stringify(picture)}`);
    }],
    ["the battle bot wins the level; fallen units vibrate the phone", async () => {
      await page.evaluate(() => window.inkhold.autoplay(true, 3));
      await game.waitFor("the win screen", (s) => screenOpen(s, "WinUI"), 240000);
      await page.evaluate(() => window.inkhold.autoplay(false));
      await shoot(page, "win-screen.png");
      await sleep(500);
      await game.snapshot();
      const vibrations = await page.evaluate(() => window.inkholdVibrations);
      expect(game.reports.haptics.length > 0, "no haptic pulse while units fell");
      expect(vibrations.length === game.reports.haptics.length &&
                 vibrations.every((ms) => typeof ms === "number" && ms > 0),
             `${game.reports.haptics.length} pulses gave the vibrations ` +
                 JSON.stringify(vibrations));
    }],
    ["a rewarded advertisement watched to the end pays the reward twice", async () => {
      const before = (await game.snapshot()).prefs.Diamond ?? kStartingDiamonds;
      await page.evaluate(() => { window.inkholdHost.settings.RewardSeconds = 1.5; });
      await game.tap(await game.uiPoint("WinUI/Panel/AdsBtn"));
      await page.locator(".ad-rewarded").waitFor({ state: "visible", timeout: 5000 });
      await shoot(page, "rewarded-advertisement.png");
      await page.locator(".ad-rewarded").waitFor({ state: "detached", timeout: 10000 });
      const state = await game.waitFor("the main screen after the reward",
                                       (s) => screenOpen(s, "MainUI") && s.prefs.CurLevel === 2);
      expect(state.prefs.Diamond === before + 2 * gold1,
             `the diamonds went from ${before} to ${state.prefs.Diamond}, not by 2 x ${gold1}`);
    }],
    ["the settings screen's vibration switch turns it off", async () => {
      await game.tap(await game.uiPoint("MainUI/Top/SettingBtn"));
      await game.waitFor("the settings screen", (s) => screenOpen(s, "SettingUI"));
      await game.tap(await game.uiPoint("SettingUI/Panel/ShakeToggle"));
      await game.waitFor("vibration off", (s) => s.prefs.ActiveShake === 0);
      await game.tap(await game.uiPoint("SettingUI/Panel/ReturnBtn"));
      await game.waitFor("the settings screen to close", (s) => !screenOpen(s, "SettingUI"));
    }],
    ["a skipped rewarded advertisement pays the plain reward; no vibration while it is off",
     async () => {
      const before = (await game.snapshot()).prefs.Diamond;
      const vibrations = await page.evaluate(() => window.inkholdVibrations.length);
      await winWithBot();
      const after = await page.evaluate(() => window.inkholdVibrations.length);
      expect(after === vibrations, `${after - vibrations} vibrations with vibration off`);
      await page.evaluate(() => { window.inkholdHost.settings.RewardSeconds = 60; });
      await game.tap(await game.uiPoint("WinUI/Panel/AdsBtn"));
      const skip = page.locator(".ad-rewarded .ad-skip");
      await skip.waitFor({ state: "visible", timeout: 5000 });
      const box = await skip.boundingBox();
      await game.tap({ x: box.x + box.width / 2, y: box.y + box.height / 2 });
      await page.locator(".ad-rewarded").waitFor({ state: "detached", timeout: 5000 });
      const state = await game.waitFor("the main screen after the skip",
                                       (s) => screenOpen(s, "MainUI") && s.prefs.CurLevel === 3);
      expect(state.prefs.Diamond === before + gold2,
             `the diamonds went from ${before} to ${state.prefs.Diamond}, not by ${gold2}`);
      progress = state.prefs;
      expect(errorsIn(consoleLines).length === 0,
             `the console has errors: ${JSON.stringify(errorsIn(consoleLines))}`);
    }],
    ["the progress survives a reload and a restart of the browser", async () => {
      await openGame(page, url);
      const reloaded = await game.waitFor("the main screen", (s) => screenOpen(s, "MainUI"));
      expect(JSON.stringify(reloaded.prefs) === JSON.stringify(progress),
             `after a reload the settings are ${JSON.stringify(reloaded.prefs)}, not ` +
                 JSON.stringify(progress));
      await context.close();
      context = await launchPersistent(profile);
      page = context.pages()[0] || (await context.newPage());
      consoleLines = recordConsole(page);
      await openGame(page, url);
      game = await Game.on(page);
      const restarted = await game.waitFor("the main screen", (s) => screenOpen(s, "MainUI"));
      expect(JSON.stringify(restarted.prefs) === JSON.stringify(progress),
             `after a restart the settings are ${JSON.stringify(restarted.prefs)}, not ` +
                 JSON.stringify(progress));
    }],
  ]);
  await context.close();
  await rm(profile, { recursive: true, force: true });
}

// A desktop browser: no touch, a landscape window that the player resizes, the mouse.
async function desktopFlow(browser, url) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await context.newPage();
  const consoleLines = recordConsole(page);
  const stageNow = () => page.evaluate(() => {
    const rect = document.getElementById("stage").getBoundingClientRect();
    const canvas = document.getElementById("canvas");
    return { left: rect.left, width: rect.width, height: rect.height,
             pixels: [canvas.width, canvas.height] };
  });
  const near = (a, b) => Math.abs(a - b) < 1;
  let game;
  await flow("a desktop browser", [
    ["a landscape window shows a portrait column that follows the window's size", async () => {
      await openGame(page, url);
      game = await Game.on(page);
      await game.waitFor("the main screen", (s) => screenOpen(s, "MainUI"));
      let stage = await stageNow();
      expect(stage.height === 720 && near(stage.width, 405) && near(stage.left, (1280 - 405) / 2),
             `in 1280 x 720 the game is ${JSON.stringify(stage)}`);
      await page.setViewportSize({ width: 1000, height: 900 });
      await sleep(500);
      stage = await stageNow();
      expect(stage.height === 900 && near(stage.width, 506.25) && stage.pixels[0] === 506 &&
                 stage.pixels[1] === 900,
             `in 1000 x 900 the game is ${JSON.stringify(stage)}`);
      await writeFile(join(outDir, "desktop-window.png"), await page.screenshot());
      const start = await game.uiPoint("MainUI/StartGameBtn");
      expect(start.x > stage.left && start.x < stage.left + stage.width && start.y < 900,
             `the start button is at ${JSON.stringify(start)}, outside the game`);
    }],
    ["the mouse draws soldiers as a finger does, also when the drag ends beside the game",
     async () => {
       const start = await game.uiPoint("MainUI/StartGameBtn");
       await page.mouse.click(start.x, start.y, { delay: 80 });
       await game.waitFor("the level to count down",
                          (s) => s.levelState === "CountingDown" || s.levelState === "Running");
       const from = await game.groundPoint(-4, 0, -1);
       const to = await game.groundPoint(4, 0, -1);
       const before = await game.presses();
       await page.mouse.move(from.x, from.y);
       await page.mouse.down();
       await page.mouse.move(to.x, to.y, { steps: 12 });
       const stage = await stageNow();
       await page.mouse.move(stage.left + stage.width + 60, to.y, { steps: 4 });
       await page.mouse.up();
       await sleep(300);
       const soldiers = livingUnits(await game.snapshot(), "player");
       expect(soldiers.length > 0, "no soldier appeared after the drag");
       const presses = (await game.presses()) - before;
       expect(presses === 1, `the drag reached the game as ${presses} presses`);
       expect(errorsIn(consoleLines).length === 0,
              `the console has errors: ${JSON.stringify(errorsIn(consoleLines))}`);
     }],
  ]);
  await context.close();
}

// A phone whose player switches away mid-battle: the hidden page holds the game (its time stands,
// its sound is suspended) and lets the screen sleep; shown again, the battle goes on and the
// screen is kept awake. The browser's own page visibility is played by the test, so that frames
// keep coming while the page counts as hidden.
async function hiddenPageFlow(browser, url) {
  const context = await browser.newContext(kPhone);
  await context.addInitScript(() => {
    window.inkholdWakeLocks = { asked: 0, held: 0 };
    const locks = window.inkholdWakeLocks;
    Object.defineProperty(navigator, "wakeLock", {
      value: {
        request: async (type) => {
          if (type !== "screen") {
            throw new Error(`a wake lock of type ${type}`);
          }
          locks.asked++;
          locks.held++;
          let released = false;
          const sentinel = new EventTarget();
          sentinel.release = async () => {
            if (!released) {
              released = true;
              locks.held--;
              sentinel.dispatchEvent(new Event("release"));
            }
          };
          return sentinel;
        },
      },
    });
    window.inkholdSetHidden = (hidden) => {
      Object.defineProperty(document, "hidden", { configurable: true, get: () => hidden });
      Object.defineProperty(document, "visibilityState",
                            { configurable: true, get: () => (hidden ? "hidden" : "visible") });
      document.dispatchEvent(new Event("visibilitychange"));
    };
  });
  const page = await context.newPage();
  const consoleLines = recordConsole(page);
  const locks = () => page.evaluate(() => ({ ...window.inkholdWakeLocks }));
  const sound = () => page.evaluate(() => window.inkhold.soundStates());
  const setHidden = (hidden) => page.evaluate((h) => window.inkholdSetHidden(h), hidden);
  // Game time and frames over `ms` of the page's clock.
  const over = async (game, ms) => {
    const before = await game.snapshot();
    await sleep(ms);
    const after = await game.snapshot();
    return { frames: after.frame - before.frame, gameTime: after.gameTime - before.gameTime };
  };
  let game;
  await flow("a hidden page", [
    ["the screen is kept awake in a battle, not on the main screen", async () => {
      await openGame(page, url);
      game = await Game.on(page);
      await game.waitFor("the main screen", (s) => screenOpen(s, "MainUI"));
      await game.tap(await game.uiPoint("MainUI/Top/Title"));
      expect((await locks()).asked === 0, "the main screen asked to keep the screen awake");
      await game.tap(await game.uiPoint("MainUI/StartGameBtn"));
      await game.waitFor("the battle", (s) => s.levelState === "Running", 20000);
      const held = await locks();
      expect(held.asked === 1 && held.held === 1, `in battle the wake locks are ${JSON.stringify(held)}`);
      expect(await page.evaluate(() => window.inkhold.battleRunning()), "no battle runs");
      expect((await page.evaluate(() => window.inkhold.frameMs())) > 0,
             "the page has no figure of the program's time per frame");
    }],
    ["hidden, the game's time stands, its sound is suspended and the screen may sleep",
     async () => {
      const running = await sound();
      expect(running.length > 0 && running.every((state) => state === "running"),
             `the sound is ${JSON.stringify(running)} before the page is hidden`);
      await setHidden(true);
      await sleep(300);
      const held = await over(game, 1000);
      expect(held.frames > 0, "no frames ran while hidden (the test needs them to see the hold)");
      expect(held.gameTime === 0, `the game went on ${held.gameTime} s while hidden`);
      const states = await sound();
      expect(states.every((state) => state === "suspended"), `hidden, the sound is ${states}`);
      const lock = await locks();
      expect(lock.held === 0, `hidden, the wake locks are ${JSON.stringify(lock)}`);
      expect((await game.snapshot()).levelState === "Running", "the battle ended while hidden");
    }],
    ["shown again, the battle goes on with its sound and the screen is kept awake", async () => {
      await setHidden(false);
      await sleep(300);
      const resumed = await over(game, 1000);
      expect(resumed.gameTime > 0.5, `the game went on only ${resumed.gameTime} s when shown`);
      const states = await sound();
      expect(states.every((state) => state === "running"), `shown, the sound is ${states}`);
      const lock = await locks();
      expect(lock.asked === 2 && lock.held === 1, `shown, the wake locks are ${JSON.stringify(lock)}`);
    }],
    ["the blows of a battle write no info lines to the console", async () => {
      expect(await page.evaluate(() => window.inkhold.placeCrowd(10)), "no crowd was placed");
      await sleep(3000);
      const info = consoleLines.filter((line) => line.text.startsWith("[info]"));
      expect(info.length === 0, `the console has ${info.length} info lines, the first ` +
                                JSON.stringify(info[0]));
      expect(errorsIn(consoleLines).length === 0,
             `the console has errors: ${JSON.stringify(errorsIn(consoleLines))}`);
    }],
  ]);
  await context.close();
}

// Where the UI object at `path` is on a phone's page, as the test page says: the player's page
// lays out the same.
async function uiPointOnPhone(browser, testUrl, path) {
  const context = await browser.newContext(kPhone);
  const page = await context.newPage();
  await openGame(page, testUrl);
  const game = await Game.on(page);
  await game.waitFor("the main screen", (s) => screenOpen(s, "MainUI"));
  const point = await game.uiPoint(path);
  await context.close();
  return point;
}

// The player's page as an app: its manifest and icons, compressed answers, a second visit that
// starts and plays with no server at all, and a new build taken up on the visit after it
// appeared. Served from a copy of the player's page, so that the server can be stopped and the
// build changed; it has no test hooks, so the game is followed through its event log on the
// console.
async function installableFlow(browser, testUrl) {
  const copy = await mkdtemp(join(tmpdir(), "inkhold-page-"));
  await cp(pageDir, copy, { recursive: true });
  let { server, url } = await serve(copy);
  const port = new URL(url).port;
  const start = await uiPointOnPhone(browser, testUrl, "MainUI/StartGameBtn");
  const context = await browser.newContext(kPhone);
  const page = await context.newPage();
  const consoleLines = recordConsole(page);
  const cacheNames = () => page.evaluate(() => caches.keys());
  await flow("an installable page", [
    ["the manifest is valid (standalone, upright, named, coloured) and its icons load", async () => {
      await openGame(page, url);
      const cdp = await context.newCDPSession(page);
      const { errors, data } = await cdp.send("Page.getAppManifest");
      expect(errors.length === 0, `the manifest has errors: ${JSON.stringify(errors)}`);
      const manifest = JSON.parse(data);
      expect(manifest.name === "Inkhold" && manifest.short_name && manifest.display === "standalone" &&
                 manifest.orientation === "portrait" &&
                 /^#[0-9a-f]{6}$/i.test(manifest.theme_color) &&
                 /^#[0-9a-f]{6}$/i.test(manifest.background_color),
             `the manifest says ${data}`);
      const icons = [...manifest.icons, { src: await page.evaluate(() =>
        document.querySelector("link[rel=icon]").getAttribute("href")), sizes: "any" }];
      for (const size of ["192x192", "512x512"]) {
        expect(icons.some((icon) => icon.sizes === size && icon.type === "image/png"),
               `no ${size} icon of PNG`);
      }
      expect(icons.some((icon) => (icon.purpose || "").includes("maskable")), "no maskable icon");
      for (const icon of icons) {
        const drawn = await page.evaluate((src) => new Promise((done) => {
          const image = new Image();
          image.onload = () => done([image.naturalWidth, image.naturalHeight]);
          image.onerror = () => done(null);
          image.src = src;
        }), icon.src);
        expect(drawn && drawn[0] > 0 && (icon.sizes === "any" || drawn.join("x") === icon.sizes),
               `the icon ${icon.src} (${icon.sizes}) loads as ${JSON.stringify(drawn)}`);
      }
    }],
    ["the big files come compressed, with their types", async () => {
      for (const [file, type] of [["inkhold_web.wasm", "application/wasm"],
                                  ["inkhold_web.data", "application/octet-stream"],
                                  ["inkhold_web.js", "text/javascript; charset=utf-8"]]) {
        const answer = await fetch(url + file, { headers: { "Accept-Encoding": "gzip, br" } });
        const body = Buffer.from(await answer.arrayBuffer());
        const original = await readFile(join(copy, file));
        expect(answer.headers.get("content-type") === type && body.equals(original),
               `${file} came as ${answer.headers.get("content-type")}, ${body.length} bytes`);
        // Node's fetch unpacks what it gets: the headers are read from a plain request.
        const raw = await new Promise((done, failed) => {
          httpGet(url + file, { headers: { "Accept-Encoding": "gzip" } }, (response) => {
            response.resume();
            done(response.headers);
          }).on("error", failed);
        });
        expect(raw["content-encoding"] === "gzip" &&
                   Number(raw["content-length"]) < original.length * 0.7,
               `${file} asked for with gzip came ${JSON.stringify(raw)}`);
      }
    }],
    ["a second visit without the network starts and plays", async () => {
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
                                 { timeout: 30000 });
      server.close();
      server.closeAllConnections();
      await context.setOffline(true);
      await openGame(page, url);
      const levelStarted = () => consoleLines.some((line) => {
        try {
          const event = JSON.parse(line.text);
          return event.service === "app_events" && event.name === "level_start";
        } catch {
          return false;
        }
      });
      await (await Game.on(page)).tap(start);
      for (const ends = Date.now() + 20000; !levelStarted() && Date.now() < ends;) {
        await sleep(200);
      }
      expect(levelStarted(), "a tap on start began no level offline");
      expect(errorsIn(consoleLines).length === 0,
             `the console has errors: ${JSON.stringify(errorsIn(consoleLines))}`);
    }],
    ["a new build is taken up on the next visit, and the older cache removed", async () => {
      await context.setOffline(false);
      ({ server, url } = await serve(copy, { port: Number(port) }));
      const before = await cacheNames();
      expect(before.length === 1, `the caches are ${before}`);
      const marker = "/* a new build */";
      await writeFile(join(copy, "style.css"), (await readFile(join(copy, "style.css"))) + marker);
      const worker = await readFile(join(copy, "sw.js"), "utf8");
      await writeFile(join(copy, "sw.js"),
                      worker.replace(/const kVersion = "([^"]*)"/, 'const kVersion = "$1-new"'));
      await openGame(page, url);
      let names = before;
      for (const ends = Date.now() + 30000; Date.now() < ends; await sleep(200)) {
        names = await cacheNames();
        if (names.length === 1 && names[0] !== before[0]) {
          break;
        }
      }
      expect(names.length === 1 && names[0] !== before[0],
             `after the new build's visit the caches are ${names}, the old one ${before[0]}`);
      await openGame(page, url);
      const style = await page.evaluate(() => fetch("style.css").then((answer) => answer.text()));
      expect(style.endsWith(marker), "the third visit still has the old style sheet");
    }],
  ]);
  await context.close();
  server.close();
  await rm(copy, { recursive: true, force: true });
}

// A damaged stored entry and bad host settings in the address: reported, kept, defaults used.
async function badInputFlow(browser, url) {
  const context = await browser.newContext(kPhone);
  const page = await context.newPage();
  const consoleLines = recordConsole(page);
  const damaged = '{"CurLevel": 7, "Diamond": "lots"}';
  let game;
  await flow("bad input", [
    ["a damaged stored entry is kept aside, reported, and the game starts from defaults",
     async () => {
       await openGame(page, url);
       await page.evaluate((text) => window.localStorage.setItem("inkhold.prefs", text), damaged);
       await openGame(page, url);
       game = await Game.on(page);
       const state = await game.waitFor("the main screen", (s) => screenOpen(s, "MainUI"));
       expect(JSON.stringify(state.prefs) === "{}",
              `the game started from ${JSON.stringify(state.prefs)}`);
       const kept = await page.evaluate(() => Object.keys(window.localStorage)
         .filter((key) => key.startsWith("inkhold.prefs.damaged-"))
         .map((key) => [key, window.localStorage.getItem(key)]));
       expect(kept.length === 1 && kept[0][1] === damaged,
              `the damaged text was kept as ${JSON.stringify(kept)}`);
       const reported = errorsIn(consoleLines).filter((line) => line.text.includes("damaged") &&
                                                               line.text.includes(kept[0][0]));
       expect(reported.length === 1, `the console said ${JSON.stringify(consoleLines)}`);
     }],
    ["the host's settings come from the address; a bad one is reported and keeps its default",
     async () => {
       consoleLines.length = 0;
       await openGame(page, url + "?IsNetworkActive=false&RewardSeconds=soon&Colour=red");
       const settings = await page.evaluate(() => ({
         network: window.inkholdHost.flag("IsNetworkActive"),
         interstitial: window.inkholdHost.flag("HasInterstitialVideo"),
         rewardSeconds: window.inkholdHost.settings.RewardSeconds,
       }));
       expect(settings.network === false && settings.interstitial === true &&
                  settings.rewardSeconds === 5,
              `the host settled on ${JSON.stringify(settings)}`);
       const errors = errorsIn(consoleLines).map((line) => line.text);
       expect(errors.length === 2 && errors.some((text) => text.includes('"RewardSeconds"')) &&
                  errors.some((text) => text.includes('"Colour"')),
              `the console said ${JSON.stringify(errors)}`);
     }],
  ]);
  await context.close();
}

// The simulated interstitial: it closes itself or on a click, and the game hears of it each time.
async function interstitialFlow(browser, url) {
  const context = await browser.newContext(kPhone);
  const page = await context.newPage();
  const consoleLines = recordConsole(page);
  const answers = () => consoleLines.filter((line) => {
    try {
      const event = JSON.parse(line.text);
      return event.service === "host" && event.kind === "answer" &&
             event.method === "OnInterstitialFinish" && event.object === "AdsManager";
    } catch {
      return false;
    }
  }).length;
  const show = (seconds) => page.evaluate((s) => {
    window.inkholdHost.settings.InterstitialSeconds = s;
    window.inkholdHost.call("ShowInterstitialVideo", []);
  }, seconds);
  const overlay = page.locator(".ad-interstitial");
  await flow("the simulated interstitial", [
    ["closes itself after its seconds and answers the game", async () => {
      await openGame(page, url);
      await show(0.5);
      await overlay.waitFor({ state: "visible", timeout: 2000 });
      await overlay.waitFor({ state: "detached", timeout: 3000 });
      await sleep(200);
      expect(answers() === 1, `${answers()} answers reached the game`);
    }],
    ["closes on a tap, which the game under it does not get, and answers the game once",
     async () => {
      await show(60);
      await overlay.waitFor({ state: "visible", timeout: 2000 });
      const box = await overlay.boundingBox();
      const game = await Game.on(page);
      const presses = await game.presses();
      await game.tap({ x: box.x + box.width / 2, y: box.y + box.height / 2 });
      await overlay.waitFor({ state: "detached", timeout: 2000 });
      await sleep(200);
      expect(answers() === 2, `${answers()} answers reached the game in all`);
      expect((await game.presses()) === presses, "the tap on the advertisement reached the game");
    }],
    ["is not shown when the host says it failed, and the game still hears the end", async () => {
      await page.evaluate(() => { window.inkholdHost.settings.IsInterstitialFailed = true; });
      await show(60);
      await sleep(300);
      expect((await overlay.count()) === 0, "an interstitial showed although it failed");
      expect(answers() === 3, `${answers()} answers reached the game in all`);
      expect(errorsIn(consoleLines).length === 0,
             `the console has errors: ${JSON.stringify(errorsIn(consoleLines))}`);
    }],
  ]);
  await context.close();
}

// Two tabs of the game in one browser share its storage: what the player buys in one is held in
// the other at once, and neither tab's save undoes the other's purchase, even when the second tab
// saves before it has heard of the first one's.
async function twoTabsFlow(browser, url) {
  const context = await browser.newContext(kPhone);
  const [pageA, pageB] = [await context.newPage(), await context.newPage()];
  // Tab B can hold back the browser's news of the other tab's writes, as a busy tab hears late.
  await pageB.addInitScript(() => {
    const held = [];
    window.inkholdHoldStorage = false;
    window.inkholdReleaseStorage = () => {
      window.inkholdHoldStorage = false;
      held.splice(0).forEach((deliver) => deliver());
    };
    const listen = window.addEventListener;
    window.addEventListener = function (type, listener, ...rest) {
      if (type !== "storage") {
        return listen.call(this, type, listener, ...rest);
      }
      return listen.call(this, type, (event) => {
        if (window.inkholdHoldStorage) {
          held.push(() => listener(event));
        } else {
          listener(event);
        }
      }, ...rest);
    };
  });
  const consoleA = recordConsole(pageA);
  const consoleB = recordConsole(pageB);
  let tabA;
  let tabB;
  const stored = () => pageA.evaluate(() => JSON.parse(window.localStorage.getItem("inkhold.prefs")));
  const holds = (expected) => (s) => Object.entries(expected).every(([key, value]) =>
    s.prefs[key] === value);
  const upgrade = async (tab, panel) => {
    await tab.tap(await tab.uiPoint(`MainUI/${panel}Panel/${panel}UpgradeBtn`));
  };
  await flow("two tabs", [
    ["both tabs show the main screen", async () => {
      await openGame(pageA, url);
      await openGame(pageB, url);
      tabA = await Game.on(pageA);
      tabB = await Game.on(pageB);
      await tabA.waitFor("the main screen in tab A", (s) => screenOpen(s, "MainUI"));
      await tabB.waitFor("the main screen in tab B", (s) => screenOpen(s, "MainUI"));
    }],
    ["a unit upgrade bought in one tab is held in the other, whose ink upgrade keeps it",
     async () => {
      const afterUnit = { Diamond: kStartingDiamonds - 100, UnitLevel: 2 };
      await upgrade(tabA, "Unit");
      await tabA.waitFor("the unit upgrade in tab A", holds(afterUnit));
      await tabB.waitFor("tab B to hear of the unit upgrade", holds(afterUnit));
      await upgrade(tabB, "Ink");
      const both = { Diamond: kStartingDiamonds - 100 - 100, UnitLevel: 2, InkLevel: 2 };
      await tabB.waitFor("the ink upgrade in tab B", holds(both));
      await tabA.waitFor("tab A to hear of the ink upgrade", holds(both));
      const entry = await stored();
      expect(holds(both)({ prefs: entry }), `the storage holds ${JSON.stringify(entry)}`);
    }],
    ["a tab that saves before it heard of the other's purchase keeps that purchase", async () => {
      await pageB.evaluate(() => { window.inkholdHoldStorage = true; });
      await upgrade(tabA, "Unit");
      await tabA.waitFor("the second unit upgrade in tab A", holds({ UnitLevel: 3 }));
      const before = (await tabB.snapshot()).prefs;
      expect(before.UnitLevel === 2, `tab B heard early: ${JSON.stringify(before)}`);
      await upgrade(tabB, "Ink");
      // The later action wins the diamonds; neither level is lost.
      const merged = { Diamond: before.Diamond - 120, UnitLevel: 3, InkLevel: 3 };
      await tabB.waitFor("tab B to keep tab A's upgrade beside its own", holds(merged));
      await tabA.waitFor("tab A to hear of the ink upgrade", holds(merged));
      const entry = await stored();
      expect(holds(merged)({ prefs: entry }), `the storage holds ${JSON.stringify(entry)}`);
      await pageB.evaluate(() => window.inkholdReleaseStorage());
      await sleep(300);
      const late = (await tabB.snapshot()).prefs;
      expect(holds(merged)({ prefs: late }), `the late news left tab B at ${JSON.stringify(late)}`);
      const errors = [...errorsIn(consoleA), ...errorsIn(consoleB)];
      expect(errors.length === 0, `the consoles have errors: ${JSON.stringify(errors)}`);
    }],
    ["an entry removed or damaged by another tab is stored again from what a tab holds",
     async () => {
      const progress = JSON.stringify((await tabB.snapshot()).prefs);
      const restored = async (what) => {
        let text;
        for (const ends = Date.now() + 5000; Date.now() < ends; await sleep(100)) {
          text = await pageA.evaluate(() => window.localStorage.getItem("inkhold.prefs"));
          try {
            if (JSON.stringify(JSON.parse(text)) === progress) {
              return;
            }
          } catch {
            // still the damaged text
          }
        }
        throw new Error(`after ${what} the storage holds ${text}, not ${progress}`);
      };
      await pageA.evaluate(() => window.localStorage.removeItem("inkhold.prefs"));
      await restored("a removal");
      const damaged = '{"Diamond": 1';
      await pageA.evaluate((text) => window.localStorage.setItem("inkhold.prefs", text), damaged);
      await restored("damage");
      const kept = await pageA.evaluate(() => Object.keys(window.localStorage)
        .filter((key) => key.startsWith("inkhold.prefs.damaged-"))
        .map((key) => window.localStorage.getItem(key)));
      expect(kept.length === 1 && kept[0] === damaged, `the damaged text was kept as ${kept}`);
      const states = [(await tabA.snapshot()).prefs, (await tabB.snapshot()).prefs];
      expect(states.every((prefs) => JSON.stringify(prefs) === progress),
             `the tabs hold ${JSON.stringify(states)}`);
    }],
  ]);
  await context.close();
}

// A download of the game's files that fails (an HTTP error, a connection cut before or during the
// answer, nothing arriving) shows a message for players with a Retry button; a tap on it loads
// the game. Played on a phone with three device pixels a CSS pixel.
async function downloadFailureFlow(browser, url) {
  // No service worker: it would answer from its cache what the test makes fail.
  const context = await browser.newContext({ ...kPhone, deviceScaleFactor: 3,
                                             serviceWorkers: "block" });
  await context.addInitScript(() => { window.inkholdStallSeconds = 2; });
  const program = await readFile(join(pageDir, "inkhold_web.wasm"));
  const cases = [
    ["the content answers 404", "inkhold_web.data",
     (route) => route.fulfill({ status: 404, contentType: "text/plain", body: "not found" })],
    ["the connection is refused for the program", "inkhold_web.wasm",
     (route) => route.abort("connectionreset")],
    ["the connection breaks off halfway through the program", "inkhold_web.wasm",
     (route) => route.fulfill({
       status: 200, contentType: "application/wasm",
       headers: { "Content-Length": String(program.length) },
       body: program.subarray(0, program.length >> 1),
     })],
    ["nothing arrives for the content", "inkhold_web.data", () => {}],
    ["the script answers 404", "inkhold_web.js",
     (route) => route.fulfill({ status: 404, contentType: "text/plain", body: "not found" })],
  ];
  // Each case is a flow of its own, so that one failing does not skip the others.
  for (const [index, [name, file, fail]] of cases.entries()) {
    await flow(`a failed download: ${name}`, [
      ["the player is told and a tap on Retry loads the game",
       () => failThenRetry(context, url, file, fail, index === 0)],
    ]);
  }
  await context.close();
}

async function failThenRetry(context, url, file, fail, screenshot) {
  const page = await context.newPage();
  const consoleLines = recordConsole(page);
  const asked = [];
  page.on("request", (request) => asked.push(new URL(request.url()).pathname));
  const pattern = `**/${file}`;
  await page.route(pattern, fail);
  await page.goto(url);
  const message = page.locator("#failure-text");
  await message.waitFor({ state: "visible", timeout: 15000 });
  const text = await message.textContent();
  expect(text.includes("could not finish loading") && text.includes("internet connection"),
         `the page says "${text}"`);
  expect(!/inkhold_web|\.wasm|\.data|\.js\b|HTTP|\d{3}|error|fetch/i.test(text),
         `the message has a developer's words: "${text}"`);
  const told = errorsIn(consoleLines).map((line) => line.text);
  expect(told.some((line) => line.includes(file)),
         `the console does not say which file failed: ${JSON.stringify(told)}`);
  if (screenshot) {
    await writeFile(join(outDir, "download-failure-phone.png"), await page.screenshot());
  }
  await page.unroute(pattern);
  const box = await page.locator("#retry").boundingBox();
  expect(box && box.width >= 44 && box.height >= 44,
         `the Retry button is ${JSON.stringify(box)}, too small for a thumb`);
  const game = await Game.on(page);
  await game.tap({ x: box.x + box.width / 2, y: box.y + box.height / 2 });
  await firstScreenTime(page);  // the game's functions exist from then on
  await game.waitFor("the main screen after Retry", (s) => screenOpen(s, "MainUI"), 60000);
  const hidden = await page.evaluate(() => [document.getElementById("failure").hidden,
                                            document.getElementById("loading").hidden]);
  expect(hidden[0] && hidden[1], `after Retry the notices are hidden: ${hidden}`);
  // Three device pixels a CSS pixel are drawn as two.
  const sizes = await page.evaluate(() => {
    const canvas = document.getElementById("canvas");
    const rect = canvas.getBoundingClientRect();
    return [canvas.width, canvas.height, Math.round(rect.width * 2), Math.round(rect.height * 2)];
  });
  expect(sizes[0] === sizes[2] && sizes[1] === sizes[3],
         `the canvas draws ${sizes.slice(0, 2)} pixels, not twice its CSS size ${sizes.slice(2)}`);
  // What had arrived is not downloaded again.
  for (const name of ["inkhold_web.data", "inkhold_web.wasm"]) {
    const times = asked.filter((path) => path === `/${name}`).length;
    const expected = name === file ? 2 : 1;
    expect(times === expected, `${name} was asked for ${times} times, not ${expected}`);
  }
  await page.close();
}

// The functions of the program that the test page's hooks call (web/test/hooks.js).
async function hookFunctions() {
  const script = await readFile(join(testPageDir, "hooks.js"), "utf8");
  return [...new Set([...script.matchAll(/call\(\s*"(inkhold_\w+)"/g)].map((found) => found[1]))];
}

// The program's functions a page's script reaches: its glue names each one (the program's own
// export names are shortened).
async function programFunctions(dir) {
  const glue = await readFile(join(dir, "inkhold_web.js"), "utf8");
  return new Set([...glue.matchAll(/Module\["_(inkhold_\w+)"\]/g)].map((found) => found[1]));
}

// The player's page plays without the tests' hooks: neither their script, nor window.inkhold,
// nor the program's functions behind them (which the test page has). Its loading screen, on a
// phone over a slow network, is written to loading-phone.png.
async function playerPageFlow(browser) {
  const { server, url } = await serve(pageDir);
  const context = await browser.newContext(kPhone);
  const page = await context.newPage();
  const requested = [];
  page.on("request", (request) => requested.push(new URL(request.url()).pathname));
  await flow("the player's page", [
    ["has no test hooks", async () => {
      const hooks = await hookFunctions();
      const [testProgram, playerProgram] = await Promise.all([programFunctions(testPageDir),
                                                              programFunctions(pageDir)]);
      expect(hooks.length >= 5 && hooks.every((name) => testProgram.has(name)),
             `the test page's program lacks some of its hooks ${hooks}`);
      const shipped = hooks.filter((name) => playerProgram.has(name));
      expect(shipped.length === 0, `the player's program has the test hooks ${shipped}`);
      expect(playerProgram.has("inkhold_set_safe_insets"),
             "the player's program lacks what its own page calls");
      await openGame(page, url);
      const onPage = await page.evaluate((names) => ({
        hooks: typeof window.inkhold,
        functions: names.filter((name) => typeof Module["_" + name] !== "undefined"),
        scripts: [...document.scripts].map((script) => script.src.split("/").pop()),
      }), hooks);
      expect(onPage.hooks === "undefined",
             `window.inkhold is ${onPage.hooks} on the player's page`);
      expect(onPage.functions.length === 0, `the player's page offers ${onPage.functions}`);
      expect(!onPage.scripts.includes("hooks.js") && !requested.includes("/hooks.js"),
             `the player's page loads ${onPage.scripts}`);
    }],
    ["on a slow network its loading bar fills as the files arrive, held until the main screen",
     async () => {
       const phone = await browser.newContext({ ...kPhone, viewport: { width: 390, height: 844 },
                                                deviceScaleFactor: 3 });
       // Every value the bar shows, and whether the first screen was drawn when it went away.
       await phone.addInitScript(() => {
         window.inkholdLoading = { shown: [], hiddenAfterFirstScreen: null };
         document.addEventListener("DOMContentLoaded", () => {
           const loading = document.getElementById("loading");
           const bar = document.getElementById("loading-bar");
           new MutationObserver(() => {
             const shown = window.inkholdLoading.shown;
             const now = Number(bar.getAttribute("aria-valuenow"));
             if (shown[shown.length - 1] !== now) {
               shown.push(now);
             }
             if (loading.hidden && window.inkholdLoading.hiddenAfterFirstScreen === null) {
               window.inkholdLoading.hiddenAfterFirstScreen =
                   performance.getEntriesByName("inkhold-first-screen").length > 0;
             }
           }).observe(loading, { attributes: true, subtree: true });
         });
       });
       const slow = await phone.newPage();
       const cdp = await phone.newCDPSession(slow);
       await cdp.send("Network.enable");
       await cdp.send("Network.emulateNetworkConditions", {
         offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 1.6e6 / 8,
       });
       await slow.goto(url);
       await slow.waitForFunction(() => {
         const now = Number(document.getElementById("loading-bar")?.getAttribute("aria-valuenow"));
         return now >= 30 && now < 90;
       }, null, { timeout: 30000 });
       await writeFile(join(outDir, "loading-phone.png"), await slow.screenshot());
       await firstScreenTime(slow);
       const { shown, hiddenAfterFirstScreen } = await slow.evaluate(() => window.inkholdLoading);
       await phone.close();
       expect(shown.every((value, i) => i === 0 || value >= shown[i - 1]) &&
                  shown.filter((value) => value > 0 && value < 100).length >= 3 &&
                  shown[shown.length - 1] === 100,
              `the bar showed ${shown}`);
       expect(hiddenAfterFirstScreen === true,
              `the loading screen went away ${hiddenAfterFirstScreen ? "after" : "before"} the ` +
                  "first screen was drawn");
     }],
  ]);
  await context.close();
  server.close();
}

// A browser without what the game needs gets a message on the page, not a game that cannot run:
// without WebGL2 (not a game on WebGL1), or without WebAssembly's own exceptions (an older one).
const kMissing = [
  {
    name: "WebGL2",
    says: "WebGL2",
    take: () => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        window.inkholdContextsAsked.push(kind);
        return kind === "webgl2" ? null : getContext.call(this, kind, ...rest);
      };
    },
  },
  {
    name: "WebAssembly's own exceptions",
    says: "newer browser",
    take: () => {
      const validate = WebAssembly.validate;
      // The page's check is the one module made of so few bytes.
      WebAssembly.validate = (bytes) => bytes.length > 64 && validate(bytes);
    },
  },
];

async function missingFeatureFlow(browser, url, missing) {
  const context = await browser.newContext(kPhone);
  await context.addInitScript(`window.inkholdContextsAsked = []; (${missing.take})();`);
  const page = await context.newPage();
  const requested = [];
  page.on("request", (request) => requested.push(new URL(request.url()).pathname));
  await flow(`a browser without ${missing.name}`, [
    ["the page says so and does not start the game", async () => {
      await page.goto(url);
      const message = page.locator("#failure-text");
      await message.waitFor({ state: "visible", timeout: 10000 });
      const text = await message.textContent();
      expect(text.includes(missing.says), `the page says "${text}"`);
      await sleep(500);
      const asked = await page.evaluate(() => window.inkholdContextsAsked);
      expect(!requested.includes("/inkhold_web.js"), "the game was loaded anyway");
      expect(asked.every((kind) => kind === "webgl2"), `contexts asked for: ${asked}`);
    }],
  ]);
  await context.close();
}

async function main() {
  for (const dir of [pageDir, testPageDir]) {
    try {
      await readFile(join(dir, "inkhold_web.wasm"));
    } catch {
      console.error(`web test: ${dir} holds no built game (build the web preset first)`);
      return 2;
    }
  }
  await mkdir(outDir, { recursive: true });
  const { server, url } = await serve(testPageDir);
  console.log(`web test: ${url} in ${process.env.INKHOLD_CHROMIUM || "/usr/bin/chromium"}`);
  const started = Date.now();
  try {
    await phoneFlow(url);
    const browser = await launch();
    try {
      await hiddenPageFlow(browser, url);
      await playerPageFlow(browser);
      await installableFlow(browser, url);
      await desktopFlow(browser, url);
      await interstitialFlow(browser, url);
      await badInputFlow(browser, url);
      await twoTabsFlow(browser, url);
      await downloadFailureFlow(browser, url);
      for (const missing of kMissing) {
        await missingFeatureFlow(browser, url, missing);
      }
      for (const device of kLayoutDevices) {
        const { steps, close } = await layoutSteps(browser, url, device, outDir);
        try {
          await flow(`the layout on ${device.name}`, steps);
        } finally {
          await close();
        }
      }
      await writeLayoutPage(outDir);
      const teach = await teachSteps(browser, url, outDir);
      try {
        await flow("a first battle on a phone", teach.steps);
      } finally {
        await teach.close();
      }
    } finally {
      await browser.close();
    }
  } finally {
    server.close();
  }
  const count = (outcome) => results.filter((result) => result.outcome === outcome).length;
  console.log(`web test: ${count("passed")} passed, ${count("failed")} failed, ` +
              `${count("skipped")} skipped in ${((Date.now() - started) / 1000).toFixed(0)} s; ` +
              `screenshots in ${outDir}`);
  return count("failed") === 0 && count("skipped") === 0 ? 0 : 1;
}

main().then((code) => process.exit(code), (error) => {
  console.error(`web test: could not run: ${error.stack || error}`);
  process.exit(2);
});
