// The layout check of the page: the game on a 390 x 844 phone at three device pixels a point
// with a notch and a home indicator, a 360 x 800 phone, a phone on its side and a 1024 x 768
// tablet. On each the main screen, the settings and the trial offers, and a level counting down
// and running must pass the game's own layout audit (no text or control off the screen or its
// safe area, crossing another or wrapping), and the canvas must be the page's portrait column.
import { writeFile } from "node:fs/promises";
import { join } from "node:path";

import { Game, openGame, screenOpen, sleep } from "./browser.mjs";

// Insets in CSS pixels, as the phone's browser reports them through env(safe-area-inset-*).
export const kLayoutDevices = [
  { name: "phone-notch-390x844", viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
    insets: { top: 59, bottom: 34, left: 0, right: 0 } },
  { name: "phone-360x800", viewport: { width: 360, height: 800 }, deviceScaleFactor: 2 },
  { name: "phone-landscape-844x390", viewport: { width: 844, height: 390 }, deviceScaleFactor: 3,
    insets: { top: 0, bottom: 21, left: 47, right: 47 } },
  { name: "tablet-1024x768", viewport: { width: 1024, height: 768 }, deviceScaleFactor: 2 },
];

function expect(condition, message) {
  if (!condition) {
    throw new Error(message);
  }
}

// The device's insets where they cover the canvas, in canvas pixels: what the game must keep
// its controls out of, worked out here and not taken from the page.
async function expectFits(page, device, what) {
  const insets = await page.evaluate((given) => {
    const rect = document.getElementById("canvas").getBoundingClientRect();
    const ratio = document.getElementById("canvas").width / rect.width;
    const cover = (inset, gap) => Math.max(0, (inset || 0) - gap) * ratio;
    return {
      left: cover(given.left, rect.left), top: cover(given.top, rect.top),
      right: cover(given.right, window.innerWidth - rect.right),
      bottom: cover(given.bottom, window.innerHeight - rect.bottom),
    };
  }, device.insets || {});
  const problems = await page.evaluate((within) => window.inkhold.layoutProblems(within), insets);
  expect(problems.length === 0, `${what}: ${problems.length} layout problems: ` +
                                    JSON.stringify(problems.slice(0, 8)));
}

// Steps for flow() in web_test.mjs, one device per call; screenshots go to outDir.
export async function layoutSteps(browser, url, device, outDir) {
  const context = await browser.newContext({
    viewport: device.viewport, deviceScaleFactor: device.deviceScaleFactor,
    hasTouch: true, isMobile: true,
  });
  const page = await context.newPage();
  let game;
  const shot = async (state) => {
    await writeFile(join(outDir, `layout-${device.name}-${state}.png`),
                    await page.screenshot({ scale: "css" }));
  };
  const tapOn = async (path) => game.tap(await game.uiPoint(path));
  const steps = [
    ["the page loads with the device's safe area, the canvas a portrait column", async () => {
      game = await Game.on(page);
      if (device.insets) {
        await game.cdp.send("Emulation.setSafeAreaInsetsOverride", { insets: device.insets });
      }
      await openGame(page, url);
      await game.waitFor("the main screen", (s) => screenOpen(s, "MainUI"));
      const box = await page.evaluate(() => {
        const rect = document.getElementById("canvas").getBoundingClientRect();
        return { width: rect.width, height: rect.height };
      });
      const { width, height } = device.viewport;
      const wide = width > height;
      expect(Math.abs(box.height - height) < 1 &&
                 Math.abs(box.width - (wide ? height * 9 / 16 : width)) < 1,
             `the canvas is ${box.width} x ${box.height} on a ${width} x ${height} page`);
      await sleep(300);
      await expectFits(page, device, "the main screen");
      await shot("main");
    }],
    ["the settings and the trial offer fit", async () => {
      await tapOn("MainUI/Top/SettingBtn");
      await game.waitFor("the settings", (s) => screenOpen(s, "SettingUI"));
      await sleep(200);
      await expectFits(page, device, "the settings");
      await shot("settings");
      await tapOn("SettingUI/Panel/ReturnBtn");
      await game.waitFor("the settings to close", (s) => !screenOpen(s, "SettingUI"));
      await tapOn("MainUI/MaxTestLevelBtn");
      await game.waitFor("the trial offer", (s) => screenOpen(s, "TestMaxLevelUI"));
      await sleep(200);
      await expectFits(page, device, "the trial offer");
      await shot("trial");
      await tapOn("TestMaxLevelUI/Panel/CloseBtn");
      await game.waitFor("the offer to close", (s) => !screenOpen(s, "TestMaxLevelUI"));
    }],
    ["a level fits while it counts down and while it runs", async () => {
      await tapOn("MainUI/StartGameBtn");
      await game.waitFor("the countdown", (s) => screenOpen(s, "GameUI") &&
                                                  s.levelState === "CountingDown", 20000);
      await sleep(500);
      await expectFits(page, device, "the countdown");
      await shot("battle-countdown");
      await game.waitFor("the level to run", (s) => s.levelState === "Running", 20000);
      await sleep(500);
      await expectFits(page, device, "the running level");
      await shot("battle-running");
    }],
  ];
  return { steps, close: () => context.close() };
}

// A page showing the pictures the layout steps took, one row per device, for docs/layout/.
export async function writeLayoutPage(outDir) {
  const states = ["main", "settings", "trial", "battle-countdown", "battle-running"];
  let page = "<!doctype html>\n<meta charset=\"utf-8\">\n<title>Inkhold in the browser at " +
             "every size</title>\n<style>body{font-family:sans-serif;background:#222;" +
             "color:#eee}figure{display:inline-block;margin:4px;vertical-align:top}" +
             "img{height:320px}figcaption{font-size:12px}</style>\n" +
             "<h1>Inkhold in the browser at every size</h1>\n<p>Made by the web page's layout " +
             "check (scripts/web --test), in headless Chromium; notched phones with their " +
             "safe-area insets. <a href=\"index.html\">The desktop window's sheet</a>.</p>\n";
  for (const device of kLayoutDevices) {
    page += `<h2>${device.name}</h2>\n`;
    for (const state of states) {
      const file = `layout-${device.name}-${state}.png`;
      page += `<figure><img src="${file}" alt="${state}"><figcaption>${state}</figcaption>` +
              "</figure>\n";
    }
  }
  await writeFile(join(outDir, "web.html"), page);
}
