// A script: steps that drive the game headless through its real input and its host, run one
// after the other (for replays, bug reports and balance checks). Read from JSON text here, run by
// script_runner.h. Plain values; frames run on the script's frame time (1/60 s unless set).
//
// [SECTION] Format
// {
//   "seed": 3,                      optional: the run's random seed (--seed wins over it)
//   "frameTime": 0.0166667,         optional: seconds of real time per frame (default 1/60),
//                                   from kMinFrameTime to kMaxFrameTime like a step's
//   "prefs": {"CurLevel": 4, "Diamond": null},
//                                   optional: stored settings set (whole numbers) or cleared
//                                   (null) before the first frame (see script_session.h)
//   "steps": [ {"do": KIND, ...}, ... ]
// }
// Step kinds (fields not listed are refused, so that a typo fails instead of doing nothing):
//   {"do": "wait", "frames": 30}
//   {"do": "wait", "seconds": 2.5, "clock": "game" | "real", "frameTime": 0.02}
//       clock defaults to game time; frameTime to the script's
//   {"do": "waitUntil", "until": CONDITION, "timeout": 60, "frameTime": 0.02}
//       checked before each frame; fails the run after `timeout` seconds of real time. CONDITION:
//       {"levelState": "Waitting" | "CountingDown" | "Running" | "Win" | "Lose"}
//       {"screenOpen": "WinUI"}   {"screenClosed": "LoseUI"}
//       {"units": "player" | "enemy", "type": "Knight", "atLeast" | "atMost" | "exactly": 3}
//         counts registered units whose object lives and that are not dead; type is optional
//   {"do": "pointerDown" | "pointerMove" | "pointerUp", TARGET}
//       queues one raw event for the next frame; runs no frame. TARGET is one of
//       "screen": [x, y]      pixels, origin bottom-left
//       "ground": [x, y, z]   a world point, seen through the main camera
//       "ui": "MainUI/StartGameBtn"   the centre of the object at that path under the UI root
//   {"do": "drag", "ground": [[x, y, z], ...], "frames": 20}
//       press at the first point (a frame), move along the path in `frames` even steps (a frame
//       each), release at the last point (a frame)
//   {"do": "click", "ui": "WinUI/Panel/NextBtn"}   press (a frame), release (a frame)
//   {"do": "answer", "ad": "reward" | "interstitial", "text": "2", "when": "pending" | "nextCall"}
//       answers the advertisement the game asked the host for; "pending" (the default) answers
//       the oldest waiting one now (it fails when none waits; the game reads the answer in the
//       next frame), "nextCall" answers the next one the moment the game asks, as a host whose
//       advertisement closes at once does. text defaults to "".
//   {"do": "flag", "name": "HasInterstitialVideo" | "IsNetworkActive" | "IsInterstitialFailed",
//    "value": true}   what the host answers from now on
//   {"do": "timeScale", "value": 0.5}   from 0 to engine::Time::kMaxTimeScale
//   {"do": "select", "unit": "Archer"}   the unit type strokes place, as the selection row sets
//       it (which picks its first toggle 0.1 s into a level, undoing an earlier select)
//   {"do": "snapshot", "label": "after the first stroke"}   one dump line; label optional
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/math.h"
#include "game/battle/unit_types.h"
#include "game/core/level_state.h"

namespace app {

class JsonOut;

constexpr double kScriptFrameTime = 1.0 / 60.0;
// A frame time outside these would make a wait of a few seconds run for ever (a thousandth of a
// millisecond a frame) or skip what a frame shows.
constexpr double kMinFrameTime = 0.001;
constexpr double kMaxFrameTime = 1;

// Where a pointer step points.
struct PointerTarget {
    enum class Kind { Screen, Ground, UI };
    Kind kind = Kind::Screen;
    engine::Vec2 screen;
    engine::Vec3 ground;
    std::string uiPath;
};

struct Condition {
    enum class Kind { LevelState, ScreenOpen, ScreenClosed, Units };
    enum class Compare { AtLeast, AtMost, Exactly };
    Kind kind = Kind::LevelState;
    inkhold::LevelState levelState = inkhold::LevelState::Waitting;
    std::string screen;
    bool enemy = false;
    std::optional<inkhold::UnitType> unitType;
    Compare compare = Compare::Exactly;
    int count = 0;
};

enum class AdKind { Reward, Interstitial };

struct WaitFrames {
    int frames = 0;
};
struct WaitSeconds {
    double seconds = 0;
    bool realClock = false;
    std::optional<double> frameTime;
};
struct WaitUntil {
    Condition until;
    double timeout = 0;
    std::optional<double> frameTime;
};
struct PointerStep {
    enum class Action { Down, Move, Up };
    Action action = Action::Down;
    PointerTarget at;
};
struct Drag {
    std::vector<engine::Vec3> ground;
    int frames = 1;
};
struct Click {
    std::string uiPath;
};
struct Answer {
    AdKind ad = AdKind::Reward;
    std::string text;
    bool onNextCall = false;
};
struct SetFlag {
    std::string name;
    bool value = false;
};
struct SetTimeScale {
    float value = 1;
};
struct SelectUnit {
    inkhold::UnitType unit = inkhold::UnitType::Knight;
};
struct TakeSnapshot {
    std::string label;
};

using StepAction = std::variant<WaitFrames, WaitSeconds, WaitUntil, PointerStep, Drag, Click,
                                Answer, SetFlag, SetTimeScale, SelectUnit, TakeSnapshot>;

struct Step {
    int number = 0;  // 1-based place in the script, for messages
    StepAction action;
};

struct Script {
    std::optional<uint64_t> seed;
    double frameTime = kScriptFrameTime;
    // In the order given; nullopt clears the setting.
    std::vector<std::pair<std::string, std::optional<int32_t>>> prefs;
    std::vector<Step> steps;
};

// A script that cannot be read, or a step that cannot be done. `step` is the 1-based step
// number, 0 for the script as a whole; what() names it.
class ScriptError : public std::runtime_error {
public:
    ScriptError(int step, const std::string& what);
    int StepNumber() const { return step_; }

private:
    int step_;
};

// Throws ScriptError for text that is not JSON, an unknown step kind or field, a missing field or
// one of the wrong type or range.
Script ParseScript(std::string_view text, const std::string& sourceName);

// The script as ParseScript reads it back (the recorder writes its runs this way).
JsonOut ScriptToJson(const Script& script);

// "wait", "drag", ...: the kind as the "do" field names it.
std::string_view StepKindName(const StepAction& action);
// The names used by scripts and snapshots.
std::string_view AdCallMethod(AdKind ad);    // "ShowRewardVideo", "ShowInterstitialVideo"
std::string_view AdAnswerMethod(AdKind ad);  // "OnRewardVideoFinish", "OnInterstitialFinish"
// The object that receives advertisement answers.
inline constexpr std::string_view kAdsObject = "AdsManager";

}  // namespace app
