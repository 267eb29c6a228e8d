// Figures of the web build for the release notes: the sizes of what a browser downloads of the
// player's page (raw, gzip and Brotli), the time from navigation to its first screen on localhost
// and over throttled networks (Chromium's network emulation, answers compressed) with where that
// time went, and frames per second with the program's own milliseconds per frame in headless
// Chromium (SwiftShader, no GPU) on two phones, on the main screen and in a level with 10, 100 and
// 300 units (on the test page, whose hooks place the units). Measures only; it checks nothing.
//
//   node tests/web/figures.mjs --page build/web/page --test-page build/web/test-page
//                              [--seconds 10] [--loads 3] [--no-frames]
import { readdir, readFile } from "node:fs/promises";
import { join, resolve } from "node:path";
import { brotliCompressSync, constants as zlib, gzipSync } from "node:zlib";

import { Game, kPhone, launch, openGame, screenOpen, sleep } from "./browser.mjs";
import { serve } from "./serve.mjs";

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at >= 0 && process.argv[at + 1] ? process.argv[at + 1] : fallback;
}
const pageDir = resolve(option("--page", "build/web/page"));
const testPageDir = resolve(option("--test-page", "build/web/test-page"));
const seconds = Number(option("--seconds", "10"));
const loads = Math.max(1, Number(option("--loads", "3")));
const withFrames = !process.argv.includes("--no-frames");
const kCrowds = [10, 100, 300];  // units in the level, both sides together
const kPhones = [{ width: 360, height: 800 }, { width: 390, height: 844 }];
// Download speed in bits a second and latency in milliseconds.
const kNetworks = [{ name: "10 Mbit/s, 70 ms", bits: 10e6, latency: 70 },
                   { name: "1.6 Mbit/s, 150 ms", bits: 1.6e6, latency: 150 }];

const kib = (bytes) => `${(bytes / 1024).toFixed(bytes < 10240 ? 1 : 0)} KiB`;

async function sizes() {
  console.log("download sizes (raw / gzip -9 / Brotli 11; PNGs as they are):");
  const all = [0, 0, 0];
  for (const file of (await readdir(pageDir)).sort()) {
    const bytes = await readFile(join(pageDir, file));
    const picture = file.endsWith(".png");
    const row = [bytes.length,
                 picture ? bytes.length : gzipSync(bytes, { level: 9 }).length,
                 picture ? bytes.length : brotliCompressSync(bytes, {
                   params: { [zlib.BROTLI_PARAM_QUALITY]: 11 } }).length];
    row.forEach((size, i) => { all[i] += size; });
    console.log(`  ${file.padEnd(22)} ${row.map((size) => kib(size).padStart(9)).join(" / ")}`);
  }
  console.log(`  ${"all".padEnd(22)} ${all.map((size) => kib(size).padStart(9)).join(" / ")}`);
}

// The steps of a load, in ms since navigation: the page itself, each of the big files from asking
// to its last byte, and the marks the page sets as the game starts.
async function timeline(page) {
  return page.evaluate(() => {
    const at = (ms) => Math.round(ms);
    const steps = [];
    const html = performance.getEntriesByType("navigation")[0];
    steps.push(["index.html", at(html.startTime), at(html.responseEnd)]);
    for (const entry of performance.getEntriesByType("resource")) {
      const name = entry.name.split("/").pop();
      if (name.startsWith("inkhold_web.")) {
        steps.push([name, at(entry.startTime), at(entry.responseEnd)]);
      }
    }
    for (const mark of performance.getEntriesByType("mark")) {
      if (mark.name.startsWith("inkhold-")) {
        steps.push([mark.name.slice("inkhold-".length), at(mark.startTime)]);
      }
    }
    return steps.map(([what, from, to]) => (to === undefined ? `${what} ${from}`
                                                             : `${what} ${from}-${to}`));
  });
}

// The first screen of a fresh profile, over an emulated network when one is given (the answers
// compressed), with its timeline.
async function firstScreen(browser, url, network) {
  const context = await browser.newContext(kPhone);
  const page = await context.newPage();
  if (network) {
    const cdp = await context.newCDPSession(page);
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions", {
      offline: false,
      latency: network.latency,
      downloadThroughput: network.bits / 8,
      uploadThroughput: network.bits / 8,
    });
  }
  const ms = await openGame(page, url, 120000);
  const steps = await timeline(page);
  await context.close();
  return { ms, steps };
}

// The median of `loads` loads, and the timeline of that one.
async function firstScreens(browser, url, network, where) {
  const runs = [];
  for (let run = 0; run < loads; run++) {
    runs.push(await firstScreen(browser, url, network));
  }
  const all = runs.map((run) => run.ms.toFixed(0));
  runs.sort((a, b) => a.ms - b.ms);
  const median = runs[Math.floor(runs.length / 2)];
  console.log(`time to the first screen ${where} (fresh profile, ${loads} loads): median ` +
              `${median.ms.toFixed(0)} ms (${all})`);
  console.log(`  the median load: ${median.steps.join(", ")}`);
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

// Frames per second and the program's milliseconds per frame on the main screen and in level 1
// with crowds of kCrowds units (each crowd added to the level's own units until it is reached).
async function fpsSeries(browser, url, device) {
  const context = await browser.newContext(device);
  const page = await context.newPage();
  await openGame(page, url);
  const game = await Game.on(page);
  const { width, height } = device.viewport;
  const pixels = `${width * device.deviceScaleFactor} x ${height * device.deviceScaleFactor}`;
  console.log(`frames per second / program ms a frame, headless Chromium ${browser.version()}, ` +
              `SwiftShader, ${width} x ${height} CSS at ${pixels} pixels, ${seconds} s each:`);
  const report = async (what) => {
    const fps = await framesPerSecond(game);
    const ms = await page.evaluate(() => window.inkhold.frameMs());
    console.log(`  ${what.padEnd(28)} ${fps.toFixed(1).padStart(5)} / ${ms.toFixed(1).padStart(5)}`);
  };
  await game.waitFor("the main screen", (s) => screenOpen(s, "MainUI"));
  await report("main screen");
  await game.tap(await game.uiPoint("MainUI/StartGameBtn"));
  await game.waitFor("the battle", (s) => s.levelState === "Running", 20000);
  for (const units of kCrowds) {
    const now = (await game.snapshot()).units.length;
    const perSide = Math.floor((units - now) / 2);
    if (perSide > 0 && !(await page.evaluate((n) => window.inkhold.placeCrowd(n), perSide))) {
      throw new Error("the crowd could not be placed");
    }
    await sleep(2000);
    await report(`level 1, ${(await game.snapshot()).units.length} units`);
  }
  await context.close();
}

async function main() {
  await sizes();
  const { server, url } = await serve(pageDir);
  const test = await serve(testPageDir);
  const browser = await launch();
  try {
    await firstScreens(browser, url, null, "on localhost");
    for (const network of kNetworks) {
      await firstScreens(browser, url, network, `at ${network.name}, compressed`);
    }

    // Two device pixels a CSS pixel, as phones have: SwiftShader fills them on the CPU, which a
    // phone's GPU does not, so the frame rates here are a floor.
    for (const viewport of withFrames ? kPhones : []) {
      await fpsSeries(browser, test.url, { ...kPhone, viewport });
    }
  } finally {
    await browser.close();
    server.close();
    test.server.close();
  }
}

main().catch((error) => {
  console.error(`figures: ${error.stack || error}`);
  process.exit(1);
});
