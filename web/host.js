// The game's host on the page (window.inkholdHost): what the game asks of an ad network, answered
// with simulated advertisements drawn over the game. An interstitial closes after its seconds or
// on a click and answers "OnInterstitialFinish"; a rewarded one counts down and answers
// "OnRewardVideoFinish" with "2" when watched to the end or "1" when skipped. Answers go back
// into the game through inkhold_host_message (the engine's Host::PostMessage). The settings, as
// the desktop's desktop-host.json, come from window.inkholdHostSettings (set before this script
// runs; tests shorten the seconds), then from the page's address
// (?IsNetworkActive=false&RewardSeconds=2). The advertisements count real time on the page's
// timers.
"use strict";

(function () {
  const settings = {
    HasInterstitialVideo: true,
    IsNetworkActive: true,
    IsInterstitialFailed: false,
    InterstitialSeconds: 3,
    RewardSeconds: 5,
    AnswerObject: "AdsManager",
  };

  // A value of the default's kind, or undefined. Addresses give text: "true"/"false", numbers.
  function valueFor(key, given) {
    const kind = typeof settings[key];
    if (typeof given === "string" && kind !== "string") {
      if (kind === "boolean" && (given === "true" || given === "false")) {
        given = given === "true";
      } else if (kind === "number" && given.trim() !== "") {
        given = Number(given);
      }
    }
    if (typeof given !== kind) {
      return undefined;
    }
    if (kind === "number" && !(Number.isFinite(given) && given >= 0)) {
      return undefined;
    }
    return given;
  }

  // Every unknown key or value of the wrong kind is reported and keeps its default.
  function take(entries, where) {
    for (const [key, given] of entries) {
      if (!Object.prototype.hasOwnProperty.call(settings, key)) {
        console.error(`inkholdHost: unknown setting "${key}" in ${where}; known: ` +
                      Object.keys(settings).join(", "));
        continue;
      }
      const value = valueFor(key, given);
      if (value === undefined) {
        console.error(`inkholdHost: ${where} sets "${key}" to ${JSON.stringify(given)}, not a ` +
                      `${typeof settings[key] === "number" ? "number of 0 or more" :
                        typeof settings[key]}; it stays ${JSON.stringify(settings[key])}`);
        continue;
      }
      settings[key] = value;
    }
  }
  take(Object.entries(window.inkholdHostSettings || {}), "window.inkholdHostSettings");
  take(new URLSearchParams(window.location.search).entries(), "the page's address");

  const kRewardWatched = "2";
  const kRewardSkipped = "1";

  function answer(method, text) {
    Module.ccall("inkhold_host_message", null, ["string", "string", "string"],
                 [settings.AnswerObject, method, text]);
  }

  // One advertisement shows at a time. A request of the kind showing joins it (a second tap on
  // "watch for a reward" shows no second one); one of the other kind waits its turn. Every
  // request is answered once.
  let showing = null;
  const waiting = [];

  function request(kind) {
    if (showing && showing.kind === kind) {
      showing.requests += 1;
      return;
    }
    const queued = waiting.find((ad) => ad.kind === kind);
    if (queued) {
      queued.requests += 1;
      return;
    }
    const ad = {kind: kind, requests: 1};
    if (showing) {
      waiting.push(ad);
    } else {
      show(ad);
    }
  }

  function finish(ad, watched) {
    ad.overlay.remove();
    clearInterval(ad.timer);
    showing = null;
    for (let i = 0; i < ad.requests; i++) {
      if (ad.kind === "interstitial") {
        answer("OnInterstitialFinish", "");
      } else {
        answer("OnRewardVideoFinish", watched ? kRewardWatched : kRewardSkipped);
      }
    }
    if (waiting.length > 0) {
      show(waiting.shift());
    }
  }

  function element(tag, className, text) {
    const made = document.createElement(tag);
    made.className = className;
    if (text !== undefined) {
      made.textContent = text;
    }
    return made;
  }

  function show(ad) {
    showing = ad;
    const rewarded = ad.kind === "rewarded";
    const seconds = Math.max(0, rewarded ? settings.RewardSeconds : settings.InterstitialSeconds);
    const ends = performance.now() + seconds * 1000;
    ad.overlay = element("div", "ad " + (rewarded ? "ad-rewarded" : "ad-interstitial"));
    ad.overlay.appendChild(element("div", "ad-title", "Advertisement"));
    const countdown = element("div", "ad-countdown");
    ad.overlay.appendChild(countdown);
    if (rewarded) {
      ad.overlay.appendChild(element("div", "ad-hint", "Watch to the end for the reward"));
      const skip = element("button", "ad-skip", "Skip");
      skip.addEventListener("click", (event) => {
        event.stopPropagation();
        finish(ad, false);
      });
      ad.overlay.appendChild(skip);
    } else {
      ad.overlay.appendChild(element("div", "ad-hint", "Tap to close"));
      ad.overlay.addEventListener("click", () => finish(ad, true));
    }
    const tick = () => {
      const left = Math.max(0, Math.ceil((ends - performance.now()) / 1000));
      countdown.textContent = rewarded ? "Reward in " + left + " s" : "Closes in " + left + " s";
      if (performance.now() >= ends) {
        finish(ad, true);
      }
    };
    tick();
    if (showing === ad) {
      ad.timer = setInterval(tick, 100);
      document.getElementById("stage").appendChild(ad.overlay);
    }
  }

  function interstitialAvailable() {
    return settings.HasInterstitialVideo && settings.IsNetworkActive &&
           !settings.IsInterstitialFailed;
  }

  window.inkholdHost = {
    settings: settings,
    call(method, args) {
      if (method === "ShowInterstitialVideo") {
        if (interstitialAvailable()) {
          request("interstitial");
        } else {
          answer("OnInterstitialFinish", "");
        }
      } else if (method === "ShowRewardVideo") {
        if (settings.IsNetworkActive) {
          request("rewarded");
        } else {
          answer("OnRewardVideoFinish", kRewardSkipped);
        }
      }
      // Anything else (the game's analytics calls) is only written to the event log.
    },
    flag(method, args) {
      if (method === "HasInterstitialVideo" || method === "IsNetworkActive" ||
          method === "IsInterstitialFailed") {
        return Boolean(settings[method]);
      }
      return false;
    },
    // The advertisement showing now: "interstitial", "rewarded" or null.
    showing: () => (showing ? showing.kind : null),
  };
})();
