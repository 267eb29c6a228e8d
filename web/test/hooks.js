// The browser tests' way into the game (window.inkhold), on the test page only: the player's page
// has neither this script nor the program's functions it calls (app/web_hooks.cpp). Loaded before
// web/shell.js, so that it sees every sound context the game makes. Runs on the browser's event
// loop, between the game's frames.
"use strict";

(function () {
  // The page's sound contexts, in the order they were made.
  const audioContexts = [];
  const BrowserAudioContext = window.AudioContext || window.webkitAudioContext;
  if (BrowserAudioContext) {
    const Counted = class extends BrowserAudioContext {
      constructor(...args) {
        super(...args);
        audioContexts.push(this);
      }
    };
    window.AudioContext = Counted;
    window.webkitAudioContext = Counted;
  }

  function call(name, returns, types, args) {
    return Module.ccall(name, returns, types || [], args || []);
  }

  // A screen point of the game (pixels, origin bottom-left) as page coordinates (CSS pixels).
  function onPage(answer) {
    const point = JSON.parse(answer);
    if (point.error) {
      throw new Error(point.error);
    }
    const canvas = document.getElementById("canvas");
    const rect = canvas.getBoundingClientRect();
    return {
      x: rect.left + point.x * rect.width / canvas.width,
      y: rect.top + (canvas.height - point.y) * rect.height / canvas.height,
    };
  }

  window.inkhold = {
    // The game's state now and what it reported since the previous snapshot.
    snapshot: () => JSON.parse(call("inkhold_snapshot", "string")),
    // Where the centre of a UI object ("MainUI/StartGameBtn") is on the page; throws if none.
    uiPoint: (path) => onPage(call("inkhold_ui_point", "string", ["string"], [path])),
    // Where a ground point of the battlefield is on the page; throws if off camera.
    groundPoint: (x, y, z) => onPage(call("inkhold_ground_point", "string",
                                          ["number", "number", "number"], [x, y, z])),
    // The battle bot plays while on: it draws strokes whenever a level counts down or runs.
    autoplay: (on, seed) => call("inkhold_autoplay", null, ["number", "number"],
                                 [on ? 1 : 0, seed || 1]),
    // What the game's layout audit finds on the screen now, within the safe area a test knows
    // the device to have ({left, top, right, bottom} in canvas pixels): a list of texts.
    layoutProblems: (insets) => JSON.parse(call(
        "inkhold_layout_problems", "string", ["number", "number", "number", "number"],
        [insets.left, insets.top, insets.right, insets.bottom])),
    // Presses that reached the game since the page loaded, touch and mouse alike.
    presses: () => call("inkhold_presses", "number"),
    // A steady crowd of perSide units on each side of the running level; false outside a level.
    placeCrowd: (perSide) => call("inkhold_place_crowd", "number", ["number"], [perSide]) === 1,
    // The states of the page's sound ("suspended" until the first touch or click, "running").
    soundStates: () => audioContexts.map((context) => context.state),
    // The program's own milliseconds per frame, averaged over the latest frames.
    frameMs: () => call("inkhold_frame_ms", "number"),
    // Whether a battle runs, not suspended (the screen is kept awake meanwhile).
    battleRunning: () => call("inkhold_battle_running", "number") === 1,
  };
})();
