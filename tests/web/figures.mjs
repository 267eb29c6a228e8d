// Figures of the web build for the release notes: the sizes of what a browser downloads (raw and
// gzip), the time from navigation to the first frame on localhost, and frames per second in
// headless Chromium (SwiftShader, no GPU) on the main screen, in a level, and with 200 units
// fighting. Measures only; it checks nothing.
//
//   node tests/web/figures.mjs --page build/web/page [--seconds 10]
import { readFile } from "node:fs/promises";
import { join, resolve } from "node:path";
import { gzipSync } from "node:zlib";

import { Game, kPhone, launch, openGame, screenOpen, sleep } from "./browser.mjs";
import { serve } from "./serve.mjs";

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at >= 0 && process.argv[at + 1] ? process.argv[at + 1] : fallback;
}
const pageDir = resolve(option("--page", "build/web/page"));
const seconds = Number(option("--seconds", "10"));
const kCrowdPerSide = 100;

const kib = (bytes) => `${(bytes / 1024).toFixed(bytes < 10240 ? 1 : 0)} KiB`;

async function sizes() {
  console.log("download sizes (raw / gzip -9):");
  let raw = 0;
  let packed = 0;
  for (const file of ["inkhold_web.wasm", "inkhold_web.js", "inkhold_web.data", "index.html",
                      "shell.js", "host.js", "style.css"]) {
    const bytes = await readFile(join(pageDir, file));
    const gzip = gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    packed += gzip;
    console.log(`  ${file.padEnd(18)} ${kib(bytes.length).padStart(9)} / ${kib(gzip).padStart(9)}`);
  }
  console.log(`  ${"all".padEnd(18)} ${kib(raw).padStart(9)} / ${kib(packed).padStart(9)}`);
}

// Frames the game ran per second of the page's clock, over `seconds`.
async function framesPerSecond(game) {
  const at = async () => [(await game.snapshot()).frame,
                          await game.page.evaluate(() => performance.now())];
  const [frame0, time0] = await at();
  await sleep(seconds * 1000);
  const [frame1, time1] = await at();
  return (frame1 - frame0) / ((time1 - time0) / 1000);
}

// Frames per second on the main screen, in level 1, and with the crowd added to level 1.
async function fpsSeries(browser, url, device) {
  const context = await browser.newContext(device);
  const page = await context.newPage();
  await openGame(page, url);
  const game = await Game.on(page);
  const { width, height } = device.viewport;
  const pixels = `${width * device.deviceScaleFactor} x ${height * device.deviceScaleFactor}`;
  console.log(`frames per second, headless Chromium ${browser.version()}, SwiftShader, ` +
              `${pixels} pixels, ${seconds} s each:`);
  await game.waitFor("the main screen", (s) => screenOpen(s, "MainUI"));
  console.log(`  main screen                 ${(await framesPerSecond(game)).toFixed(1)}`);
  await game.tap(await game.uiPoint("MainUI/StartGameBtn"));
  await game.waitFor("the battle", (s) => s.levelState === "Running", 20000);
  const level = await game.snapshot();
  console.log(`  level 1, ${String(level.units.length).padStart(3)} units           ` +
              `${(await framesPerSecond(game)).toFixed(1)}`);
  if (!(await page.evaluate((n) => window.inkhold.placeCrowd(n), kCrowdPerSide))) {
    throw new Error("the crowd could not be placed");
  }
  await sleep(2000);
  const crowd = await game.snapshot();
  console.log(`  level 1, ${String(crowd.units.length).padStart(3)} units fighting  ` +
              `${(await framesPerSecond(game)).toFixed(1)}`);
  await context.close();
}

async function main() {
  await sizes();
  const { server, url } = await serve(pageDir);
  const browser = await launch();
  try {
    const firstFrames = [];
    for (let run = 0; run < 3; run++) {
      const context = await browser.newContext(kPhone);
      const page = await context.newPage();
      firstFrames.push(await openGame(page, url));
      await context.close();
    }
    firstFrames.sort((a, b) => a - b);
    console.log(`time to first frame on localhost (fresh profile, 3 loads): median ` +
                `${firstFrames[1].toFixed(0)} ms (${firstFrames.map((ms) => ms.toFixed(0))})`);

    // Two device pixels a CSS pixel, as phones have, and one: the difference is SwiftShader
    // filling pixels on the CPU, which a phone's GPU does not.
    for (const deviceScaleFactor of [2, 1]) {
      await fpsSeries(browser, url, { ...kPhone, deviceScaleFactor });
    }
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((error) => {
  console.error(`figures: ${error.stack || error}`);
  process.exit(1);
});
