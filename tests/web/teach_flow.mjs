// A fresh player's first battle on a phone: the drawing hint shows until the first stroke
// places soldiers, the stroke's markers and the battle are drawn, and the pause button holds the
// whole battle (no clock moves) until Resume. Screenshots go to the output folder.
import { writeFile } from "node:fs/promises";
import { join } from "node:path";

import { Game, kPhone, livingUnits, openGame, screenOpen, sleep } from "./browser.mjs";

function expect(condition, message) {
  if (!condition) {
    throw new Error(message);
  }
}

const kHintText = "GameUI/DrawHint/Content/HintTxt";

// Steps for flow() in web_test.mjs.
export async function teachSteps(browser, url, outDir) {
  const context = await browser.newContext({
    viewport: kPhone.viewport, deviceScaleFactor: kPhone.deviceScaleFactor, hasTouch: true,
    isMobile: true,
  });
  const page = await context.newPage();
  let game;
  const shot = async (name) =>
    writeFile(join(outDir, name), await page.locator("#canvas").screenshot());
  // The page's uiPoint throws for an object that is not active.
  const shown = async (path) => game.uiPoint(path).then(() => true, () => false);
  const steps = [
    ["a fresh player's first level shows the drawing hint", async () => {
      game = await Game.on(page);
      await openGame(page, url);
      await game.waitFor("the main screen", (s) => screenOpen(s, "MainUI"));
      await game.tap(await game.uiPoint("MainUI/StartGameBtn"));
      await game.waitFor("the countdown", (s) => screenOpen(s, "GameUI"), 20000);
      await sleep(400);
      expect(await shown(kHintText), "no drawing hint on a fresh player's first level");
      await shot("teach-hint.png");
    }],
    ["a stroke held shows its markers; its lift places soldiers and the hint goes for good",
     async () => {
       const path = [];
       for (let i = 0; i <= 12; i++) {
         path.push(await game.groundPoint(-5 + (10 * i) / 12, 0, -1));
       }
       await game.touch("touchStart", [path[0]]);
       for (let i = 1; i < path.length; i++) {
         await game.touch("touchMove", [path[i]]);
         await sleep(30);
       }
       await sleep(100);
       await shot("teach-markers.png");
       await game.touch("touchEnd", []);
       const placed = await game.waitFor("soldiers", (s) => livingUnits(s, "player").length > 0);
       expect(placed.prefs.HasPlacedSoldier === 1,
              `the first placed soldier is not stored: ${JSON.stringify(placed.prefs)}`);
       await sleep(300);
       expect(!(await shown(kHintText)), "the hint is still shown after soldiers were placed");
     }],
    ["the pause button holds every clock until Resume", async () => {
      await game.waitFor("the level to run", (s) => s.levelState === "Running", 20000);
      await game.tap(await game.uiPoint("GameUI/PauseBtn"));
      const held = await game.waitFor("the pause screen", (s) => screenOpen(s, "PauseUI"));
      await sleep(1000);
      const later = await game.snapshot();
      expect(later.realTime === held.realTime && later.gameTime === held.gameTime,
             `the clocks moved while paused: ${held.realTime} -> ${later.realTime}, ` +
                 `${held.gameTime} -> ${later.gameTime}`);
      await shot("teach-paused.png");
      await game.tap(await game.uiPoint("PauseUI/Panel/ResumeBtn"));
      await game.waitFor("the pause screen to close", (s) => !screenOpen(s, "PauseUI"));
      await sleep(500);
      const resumed = await game.snapshot();
      expect(resumed.gameTime > later.gameTime, "the battle did not go on after Resume");
    }],
  ];
  return { steps, close: () => context.close() };
}
