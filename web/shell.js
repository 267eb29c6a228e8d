// The page around the game: checks what the page's head found the browser to have, sizes the
// canvas (the whole screen in portrait, a 9:16 column on a landscape screen; its backing store in
// device pixels), downloads the game's files and fills the loading screen's bar as they arrive,
// shows failures in words a player understands (with a Retry button; the details go to the
// console), resumes sound on the first touch or click, keeps the page from scrolling, zooming or
// selecting, and starts inkhold_web.js. Polite to a phone: sound is suspended while the page is
// hidden, the screen is kept awake while a battle runs, and the first touch asks for full screen
// held upright where the browser allows it. Its steps are performance marks, for whoever measures
// the start: "inkhold-compiled", "inkhold-downloaded", "inkhold-first-frame" (of the start scene)
// and "inkhold-first-screen" (the one after it). Runs on the browser's event loop; the game's
// frames run on its animation frames.
"use strict";

(function () {
  const kAspect = 9 / 16;  // width over height of the game's reference layout
  const kMostPixelRatio = 2;
  // The program still on its way this long after the start, the page prepares its graphics.
  const kPrepareGraphicsAfterMs = 100;
  const stage = document.getElementById("stage");
  const canvas = document.getElementById("canvas");
  const loading = document.getElementById("loading");
  const loadingText = document.getElementById("loading-text");
  const loadingBar = document.getElementById("loading-bar");
  const loadingFill = document.getElementById("loading-fill");
  const failure = document.getElementById("failure");
  const failureText = document.getElementById("failure-text");
  const retryButton = document.getElementById("retry");
  let started = false;  // from the first frame on, the game's window owns the canvas size

  // `text` is for the player; `details`, for whoever reads the console, say what went wrong.
  // Without `retry` the page offers no button (trying again would not help).
  let retryAction = null;
  function showFailure(text, details, retry) {
    loading.hidden = true;
    failure.hidden = false;
    failureText.textContent = text;
    retryAction = retry || null;
    retryButton.hidden = !retry;
    console.error(details ? text + " (" + details + ")" : text);
  }
  retryButton.addEventListener("click", () => {
    const action = retryAction;
    retryAction = null;
    if (action) {
      failure.hidden = true;
      loading.hidden = false;
      action();
    }
  });
  const kCouldNotLoad = "Inkhold could not finish loading. Check your internet connection and " +
                        "try again.";
  const kStopped = "Something went wrong and Inkhold had to stop. Try again to restart it.";
  const reloadPage = () => window.location.reload();

  // A phone in portrait gets the whole screen, as the app would; the layout adapts to its shape.
  // A landscape screen gets a portrait column, since the game is made to be held upright.
  function fit() {
    const width = window.innerWidth;
    const height = window.innerHeight;
    const cssWidth = width <= height ? width : height * kAspect;
    const cssHeight = height;
    stage.style.width = cssWidth + "px";
    stage.style.height = cssHeight + "px";
    // Beyond two device pixels a CSS pixel the picture looks no sharper, and costs the GPU more.
    const ratio = Math.min(kMostPixelRatio, window.devicePixelRatio || 1);
    const pixelsWide = Math.max(1, Math.round(cssWidth * ratio));
    const pixelsHigh = Math.max(1, Math.round(cssHeight * ratio));
    passSafeInsets(ratio);
    if (canvas.width === pixelsWide && canvas.height === pixelsHigh) {
      return;
    }
    if (started) {
      Module.setCanvasSize(pixelsWide, pixelsHigh);  // GLFW tells the engine the new screen size
    } else {
      canvas.width = pixelsWide;
      canvas.height = pixelsHigh;
    }
  }

  // The safe area: what a notch, rounded corners or a home indicator take from each edge of the
  // screen (CSS env(safe-area-inset-*), read through a probe that style.css pads with them). The
  // game keeps its controls and counters clear of the part of them that covers the canvas, in
  // canvas pixels; its backgrounds still fill the canvas.
  const safeAreaProbe = document.createElement("div");
  safeAreaProbe.className = "safe-area-probe";
  document.body.appendChild(safeAreaProbe);
  function passSafeInsets(ratio) {
    if (!started) {
      return;
    }
    const style = getComputedStyle(safeAreaProbe);
    const rect = stage.getBoundingClientRect();
    const cover = (inset, gap) => Math.max(0, (parseFloat(inset) || 0) - gap) * ratio;
    call("inkhold_set_safe_insets", null, ["number", "number", "number", "number"], [
      cover(style.paddingLeft, rect.left),
      cover(style.paddingTop, rect.top),
      cover(style.paddingRight, window.innerWidth - rect.right),
      cover(style.paddingBottom, window.innerHeight - rect.bottom),
    ]);
  }

  // Browsers start WebAudio suspended until the player touches the page; emscripten's OpenAL
  // makes its context when the game starts, so every context made is remembered here.
  const audioContexts = [];
  const BrowserAudioContext = window.AudioContext || window.webkitAudioContext;
  if (BrowserAudioContext) {
    const Remembered = class extends BrowserAudioContext {
      constructor(...args) {
        super(...args);
        audioContexts.push(this);
      }
    };
    window.AudioContext = Remembered;
    window.webkitAudioContext = Remembered;
  }
  function resumeSound() {
    for (const context of audioContexts) {
      if (context.state === "suspended") {
        context.resume().catch((error) => console.warn("sound could not resume: " + error));
      }
    }
  }
  // touchstart does not count as the player's gesture for WebAudio; touchend does.
  for (const type of ["touchend", "mousedown", "keydown"]) {
    window.addEventListener(type, resumeSound, {capture: true});
  }

  // A hidden page is silent: the game holds itself (see web_main.cpp), but the browser's mix
  // would play on what was last queued. Only the contexts suspended here are resumed.
  const suspendedWhileHidden = new Set();
  document.addEventListener("visibilitychange", () => {
    if (document.hidden) {
      for (const context of audioContexts) {
        if (context.state === "running") {
          suspendedWhileHidden.add(context);
          context.suspend().catch((error) => console.warn("sound could not suspend: " + error));
        }
      }
    } else {
      for (const context of suspendedWhileHidden) {
        context.resume().catch((error) => console.warn("sound could not resume: " + error));
      }
      suspendedWhileHidden.clear();
    }
  });

  // The screen stays awake while a battle runs (the game says when); the browser drops the lock
  // when the page is hidden, and the game, held then, says so too.
  let battleRunning = false;
  let wakeLock = null;
  function keepScreenAwake() {
    const wanted = battleRunning && !document.hidden;
    if (wanted && wakeLock === null && navigator.wakeLock) {
      const asked = navigator.wakeLock.request("screen");
      wakeLock = asked;
      asked.then((sentinel) => {
        sentinel.addEventListener("release", () => {
          if (wakeLock === asked) {
            wakeLock = null;  // released by the browser
          }
        });
        if (!battleRunning || document.hidden) {
          keepScreenAwake();
        }
      }, (error) => {
        if (wakeLock === asked) {
          wakeLock = null;
        }
        console.warn("the screen may sleep: " + error);
      });
    } else if (!wanted && wakeLock !== null) {
      const held = wakeLock;
      wakeLock = null;
      held.then((sentinel) => sentinel.release()).catch(() => {});  // a refusal was told above
    }
  }
  document.addEventListener("visibilitychange", keepScreenAwake);

  // On a phone's first touch the game asks for the whole screen, held upright; browsers that do
  // not allow it (Safari on the iPhone, desktops) are left as they are.
  function fullScreenOnce() {
    window.removeEventListener("touchend", fullScreenOnce, {capture: true});
    const root = document.documentElement;
    if (document.fullscreenElement || !root.requestFullscreen ||
        window.matchMedia("(display-mode: standalone)").matches) {
      return;
    }
    root.requestFullscreen({navigationUI: "hide"}).then(() => {
      if (screen.orientation && screen.orientation.lock) {
        return screen.orientation.lock("portrait").catch(
            (error) => console.info("the screen stays free to turn: " + error));
      }
    }, (error) => console.info("no full screen: " + error));
  }
  window.addEventListener("touchend", fullScreenOnce, {capture: true});

  // No page scrolling, pinching or long-press menus while playing. The game's own touches on the
  // canvas are taken (and their defaults prevented) by the engine before GLFW sees them.
  document.addEventListener("touchmove", (event) => event.preventDefault(), {passive: false});
  document.addEventListener("gesturestart", (event) => event.preventDefault());
  document.addEventListener("contextmenu", (event) => event.preventDefault());
  document.addEventListener("selectstart", (event) => event.preventDefault());
  // GLFW hears the mouse on the canvas only: a drag that leaves it would never be released.
  // Capturing the mouse's pointer keeps its moves and its release on the canvas.
  canvas.addEventListener("pointerdown", (event) => {
    if (event.pointerType === "mouse") {
      canvas.setPointerCapture(event.pointerId);
    }
  });
  window.addEventListener("resize", fit);
  if (window.visualViewport) {
    window.visualViewport.addEventListener("resize", fit);
  }

  const kTryAnother = "Try a current Chrome, Firefox, Safari (15.2 or later) or Edge";
  if (!window.inkholdSupport.webGl2) {
    showFailure("Inkhold needs WebGL2, which this browser does not offer or has turned off. " +
                kTryAnother + ", with hardware acceleration on.");
    return;
  }
  if (!window.inkholdSupport.exceptions) {
    showFailure("Inkhold needs a newer browser than this one. " + kTryAnother + ".");
    return;
  }
  fit();
  setTimeout(() => {
    if (programModule === null) {
      prepareGraphics();
    }
  }, kPrepareGraphicsAfterMs);

  // The canvas's WebGL2 context is made and its extensions switched on while the game's files
  // download, rather than in the first steps of the program, where they held the first frame back
  // by some 25 to 150 ms (switching an extension on recompiles the browser's shader translator).
  // The game's window (GLFW) later asks for the same context and is handed this one: the
  // attributes are the ones it asks for (no antialiasing; depth, stencil and alpha), and the
  // extensions the ones it would switch on itself (all but the debug and lose-context ones), so
  // that nothing it draws changes. A few at a time, so that the loading bar keeps moving, and only
  // while the program is still on its way: when the files come at once (from the service
  // worker's cache, say) there is no wait to fill, and the program switches on what is left.
  function prepareGraphics() {
    const gl = canvas.getContext("webgl2", {antialias: false, alpha: true, depth: true,
                                            stencil: true});
    if (!gl) {
      return;  // the game says so when its window cannot open
    }
    const waiting = (gl.getSupportedExtensions() || []).filter(
        (name) => !name.includes("lose_context") && !name.includes("debug"));
    const kSliceMs = 8;
    const enableSome = () => {
      const start = performance.now();
      while (waiting.length > 0 && performance.now() - start < kSliceMs) {
        gl.getExtension(waiting.shift());
      }
      if (waiting.length > 0 && programModule === null) {
        setTimeout(enableSome, 0);
      }
    };
    enableSome();
  }

  // The game's two big files are downloaded here rather than by inkhold_web.js, which would wait
  // forever when one fails: a failed or stalled download is shown with a Retry button, and a retry
  // fetches only what is still missing. The program is compiled as soon as it has arrived.
  const kData = "inkhold_web.data";
  const kProgram = "inkhold_web.wasm";
  const kScript = "inkhold_web.js";
  // No byte for this long and the connection counts as lost (tests shorten it).
  const kStallSeconds = Number(window.inkholdStallSeconds) > 0 ? Number(window.inkholdStallSeconds)
                                                               : 20;
  const downloads = {};  // name -> {loaded, total} of the download under way or done
  const kFileSizes = window.inkholdFileSizes || {};
  let dataBuffer = null;  // the packed content, until inkhold_web.js takes it
  let programModule = null;  // the compiled program, once it has arrived

  function showLoaded(percent) {
    loadingFill.style.width = percent + "%";
    loadingBar.setAttribute("aria-valuenow", String(percent));
  }

  function showProgress() {
    let loaded = 0;
    let total = 0;
    for (const name of [kData, kProgram]) {
      loaded += downloads[name] ? downloads[name].loaded : 0;
      total += downloads[name] ? Math.max(downloads[name].total, downloads[name].loaded) : 0;
    }
    const percent = total > 0 ? Math.min(99, Math.floor(100 * loaded / total)) : 0;
    showLoaded(percent);
    loadingText.textContent = "Loading… " + percent + "%";
  }

  // Answers the file's bytes, handing each piece to `onPiece` (when given) as it arrives; fails
  // with what went wrong (an HTTP status, a lost connection, a file that ended early, or nothing
  // arriving for kStallSeconds).
  async function download(name, onPiece) {
    const controller = new AbortController();
    let stalled = false;
    let timer = 0;
    const watch = () => {
      clearTimeout(timer);
      timer = setTimeout(() => {
        stalled = true;
        controller.abort();
      }, kStallSeconds * 1000);
    };
    const progress = {loaded: 0, total: 0};
    downloads[name] = progress;
    watch();
    try {
      const response = await fetch(name, {signal: controller.signal, credentials: "same-origin"});
      if (!response.ok) {
        throw new Error("HTTP " + response.status + " " + response.statusText);
      }
      // A compressed answer's length counts its compressed bytes, not the ones read here; the
      // build wrote down the files' own sizes (files.js) for that case.
      const compressed = response.headers.has("Content-Encoding");
      const expected = Number(response.headers.get("Content-Length")) || 0;
      progress.total = compressed ? Number(kFileSizes[name]) || 0 : expected;
      const reader = response.body.getReader();
      const chunks = [];
      for (;;) {
        const {done, value} = await reader.read();
        if (done) {
          break;
        }
        chunks.push(value);
        if (onPiece) {
          onPiece(value);
        }
        progress.loaded += value.length;
        showProgress();
        watch();
      }
      if (!compressed && expected > 0 && progress.loaded !== expected) {
        throw new Error("ended after " + progress.loaded + " of " + expected + " bytes");
      }
      const bytes = new Uint8Array(progress.loaded);
      let at = 0;
      for (const chunk of chunks) {
        bytes.set(chunk, at);
        at += chunk.length;
      }
      return bytes;
    } catch (error) {
      throw new Error(name + ": " + (stalled ? "nothing arrived for " + kStallSeconds + " s"
                                             : error.message || String(error)));
    } finally {
      clearTimeout(timer);
    }
  }

  async function fetchData() {
    if (dataBuffer === null) {
      dataBuffer = (await download(kData)).buffer;
    }
  }

  // The browser compiles the program while it arrives, where it can.
  async function fetchProgram() {
    if (programModule !== null) {
      return;
    }
    let compiling;
    let onPiece;
    let pieces;
    if (WebAssembly.compileStreaming) {
      const stream = new ReadableStream({start: (controller) => { pieces = controller; }});
      compiling = WebAssembly.compileStreaming(
          new Response(stream, {headers: {"Content-Type": "application/wasm"}}));
      // A failed download is the failure to report; the compiler's is read only after a good one.
      compiling.catch(() => {});
      onPiece = (piece) => pieces.enqueue(piece);
    }
    let bytes;
    try {
      bytes = await download(kProgram, onPiece);
      pieces?.close();
    } catch (error) {
      pieces?.error(error);
      throw error;
    }
    try {
      programModule = await (compiling || WebAssembly.compile(bytes));
      performance.mark("inkhold-compiled");
    } catch (error) {
      // Whatever arrived is not the game's program (a proxy's error page, say).
      throw new Error(kProgram + " does not compile: " + error.message);
    }
  }

  function startScript() {
    const script = document.createElement("script");
    script.src = kScript;
    script.onerror = () => {
      script.remove();
      showFailure(kCouldNotLoad, kScript + " could not be downloaded", startScript);
    };
    document.body.appendChild(script);
  }

  async function loadGame() {
    showProgress();
    // Both downloads run to their end, so that a retry need not repeat the one that arrived.
    const outcomes = await Promise.allSettled([fetchData(), fetchProgram()]);
    const failed = outcomes.filter((outcome) => outcome.status === "rejected");
    if (failed.length > 0) {
      showFailure(kCouldNotLoad, failed.map((outcome) => outcome.reason.message).join("; "),
                  loadGame);
      return;
    }
    showLoaded(100);
    loadingText.textContent = "Starting…";
    performance.mark("inkhold-downloaded");
    startScript();
  }

  // The engine's log comes on stderr as "[info] ...", "[warning] ...", "[error] ...".
  function printLog(text) {
    if (text.startsWith("[info] ")) {
      console.info(text);
    } else if (text.startsWith("[warning] ")) {
      console.warn(text);
    } else {
      console.error(text);
    }
  }

  window.Module = {
    canvas: canvas,
    print: (text) => console.log(text),  // the event log, one JSON line each
    printErr: printLog,
    // The packed content this page downloaded, handed over once.
    getPreloadedPackage: () => {
      const buffer = dataBuffer;
      dataBuffer = null;
      return buffer;
    },
    // The program this page compiled; inkhold_web.js hands in what it links against.
    instantiateWasm: (imports, receiveInstance) => {
      WebAssembly.instantiate(programModule, imports).then(
        (instance) => receiveInstance(instance, programModule),
        (error) => showFailure(kStopped, "the program could not be started: " + error,
                               reloadPage));
      return {};
    },
    // From the first frame on the game's window owns the canvas; the loading notice stays over
    // it until the first screen past the start one is drawn, so that no empty frame shows.
    inkholdFirstFrame: () => {
      performance.mark("inkhold-first-frame");
      started = true;
      fit();
    },
    inkholdFirstScreenShown: () => {
      loading.hidden = true;
      performance.mark("inkhold-first-screen");
      keepForOffline();
    },
    inkholdBattleRunning: (running) => {
      battleRunning = running;
      keepScreenAwake();
    },
    inkholdFailed: (what) => showFailure(kStopped, "the game could not start: " + what,
                                         reloadPage),
    onAbort: (what) => showFailure(kStopped, "the game stopped: " + what, reloadPage),
  };

  // Once the game runs, the service worker (sw.js) is asked to keep the page for visits without
  // the network; registered only then, so that its downloads never compete with the first ones.
  function keepForOffline() {
    if (!("serviceWorker" in navigator)) {
      return;
    }
    navigator.serviceWorker.register("sw.js", {updateViaCache: "none"}).catch(
        (error) => console.warn("the game will not start offline: " + error));
  }

  function call(name, returns, types, args) {
    return Module.ccall(name, returns, types || [], args || []);
  }

  loadGame();
})();
