// What the browser test and the figures share: Debian's Chromium started headless through
// playwright-core (no browser of Playwright's own), a phone to emulate, and the ways a test reads
// and drives the game on the page (window.inkhold, touches through the DevTools protocol).
import { chromium } from "playwright-core";

export const kChromium = process.env.INKHOLD_CHROMIUM || "/usr/bin/chromium";

// Headless Chromium has no GPU: WebGL2 runs on SwiftShader, which it allows only when asked.
// Sound starts suspended until a gesture, as on a phone.
export const kChromiumFlags = [
  "--use-angle=swiftshader",
  "--enable-unsafe-swiftshader",
  "--ignore-gpu-blocklist",
  "--autoplay-policy=user-gesture-required",
];

// A phone held upright: 360 x 740 CSS pixels at two device pixels each, with touch.
export const kPhone = {
  viewport: { width: 360, height: 740 },
  deviceScaleFactor: 2,
  hasTouch: true,
  isMobile: true,
};

export function launch() {
  return chromium.launch({ executablePath: kChromium, headless: true, args: kChromiumFlags });
}

// A profile kept in userDataDir, so that localStorage outlives the browser.
export function launchPersistent(userDataDir, options = kPhone) {
  return chromium.launchPersistentContext(userDataDir, {
    executablePath: kChromium,
    headless: true,
    args: kChromiumFlags,
    ...options,
  });
}

export function sleep(ms) {
  return new Promise((done) => setTimeout(done, ms));
}

// Loads the page and waits for the game's first screen (the one after the start scene). Answers
// the page's time of it (ms since navigation, its "inkhold-first-screen" mark). Fails with the
// page's own message when it shows a failure. Works on the player's page and the test page alike.
export async function openGame(page, url, timeoutMs = 60000) {
  await page.goto(url);
  await page.waitForFunction(
    () => document.getElementById("loading").hidden || !document.getElementById("failure").hidden,
    null, { timeout: timeoutMs });
  const failure = await page.evaluate(() => {
    const shown = !document.getElementById("failure").hidden;
    return shown ? document.getElementById("failure-text").textContent : null;
  });
  if (failure !== null) {
    throw new Error(`the page failed: ${failure}`);
  }
  return firstScreenTime(page);
}

// The page's time of its first screen, once drawn.
export async function firstScreenTime(page, timeoutMs = 60000) {
  const mark = "inkhold-first-screen";
  await page.waitForFunction((name) => performance.getEntriesByName(name).length > 0, mark,
                             { timeout: timeoutMs });
  return page.evaluate((name) => performance.getEntriesByName(name)[0].startTime, mark);
}

// The game on one page: snapshots (their reports gathered across calls), waits, and touches.
export class Game {
  constructor(page, cdp) {
    this.page = page;
    this.cdp = cdp;
    this.reports = { appEvents: [], hostCalls: [], analytics: [], haptics: [], log: [] };
  }

  static async on(page) {
    return new Game(page, await page.context().newCDPSession(page));
  }

  async snapshot() {
    const taken = await this.page.evaluate(() => window.inkhold.snapshot());
    for (const [kind, list] of Object.entries(taken.events)) {
      this.reports[kind].push(...list);
    }
    return taken;
  }

  // Polls the snapshot until `test` holds; fails naming `what` with the last state seen.
  async waitFor(what, test, timeoutMs = 20000) {
    const ends = Date.now() + timeoutMs;
    let last;
    for (;;) {
      last = await this.snapshot();
      if (test(last)) {
        return last;
      }
      if (Date.now() > ends) {
        throw new Error(`timed out after ${timeoutMs / 1000} s waiting for ${what}; last seen: ` +
                        describe(last));
      }
      await sleep(200);
    }
  }

  uiPoint(path) {
    return this.page.evaluate((at) => window.inkhold.uiPoint(at), path);
  }

  groundPoint(x, y, z) {
    return this.page.evaluate(([px, py, pz]) => window.inkhold.groundPoint(px, py, pz), [x, y, z]);
  }

  presses() {
    return this.page.evaluate(() => window.inkhold.presses());
  }

  // fingers: [{x, y, id}] in page coordinates; type touchStart, touchMove, touchEnd.
  touch(type, fingers) {
    return this.cdp.send("Input.dispatchTouchEvent", {
      type,
      touchPoints: fingers.map(({ x, y, id = 0 }) => ({ x, y, id })),
    });
  }

  // A finger down and up a few frames later, as a player taps.
  async tap(point) {
    await this.touch("touchStart", [point]);
    await sleep(80);
    await this.touch("touchEnd", []);
    await sleep(80);
  }
}

export function screenOpen(snapshot, name) {
  return snapshot.screens.some((screen) => screen.name === name);
}

export function livingUnits(snapshot, side, exceptType = "Castle") {
  return snapshot.units.filter((unit) => unit.side === side && unit.alive &&
                                         unit.type !== exceptType && unit.state !== "Dead");
}

export function describe(snapshot) {
  return JSON.stringify({
    scene: snapshot.scene,
    levelState: snapshot.levelState,
    screens: snapshot.screens.map((screen) => screen.name),
    prefs: snapshot.prefs,
    units: snapshot.units.length,
  });
}

// How many colours a PNG shows and what share of its pixels the commonest one covers, measured
// by the browser itself (no image library needed here).
export function colourCount(page, png) {
  return page.evaluate(async (base64) => {
    const blob = await (await fetch("data:image/png;base64," + base64)).blob();
    const bitmap = await createImageBitmap(blob);
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext("2d");
    context.drawImage(bitmap, 0, 0);
    const pixels = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const counts = new Map();
    for (let i = 0; i < pixels.length; i += 4) {
      const key = (pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2];
      counts.set(key, (counts.get(key) || 0) + 1);
    }
    const commonest = Math.max(...counts.values());
    return { colours: counts.size, commonestShare: commonest / (pixels.length / 4) };
  }, png.toString("base64"));
}
