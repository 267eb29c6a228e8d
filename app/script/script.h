// A script: steps that drive the game headless through its real input and its host, run one
// after the other (for replays, bug reports and balance checks). Read from JSON text here, run by
// script_runner.h. Plain values; frames run on the script's frame time (1/60 s unless set).
//
// The format is described in docs/scripts.md; the steps a script may take are the alternatives
// of StepAction below, each naming its "do" kind(s) with a usage line, and saying how it is read
// (Read, from a StepReader that refuses fields it did not take) and written back (Write, the fields
// after "do"). Parsing, the kind names, recording and the reference's step list all come from
// there; running a step is the runner's overload for its type.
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
    enum class Kind { Screen, Ground, UI, Object };
    Kind kind = Kind::Screen;
    engine::Vec2 screen;
    engine::Vec3 ground;
    std::string path;  // UI: under the UI root; Object: from the scene's top-level objects
};

// An object a step names: by a path under the UI root, or from the scene's top-level objects, or
// a registered unit's object by the unit's id. "Name[n]" in a path picks the n-th (from 0) of
// several children called Name.
struct ObjectPath {
    bool inScene = false;
    std::string path;
    std::optional<int> unitId;  // when set, the path is not used
};

struct Condition {
    enum class Kind {
        LevelState,
        ScreenOpen,
        ScreenClosed,
        Units,
        Text,
        Log,
        GameTime,
        RealTime,
        Unit,
        LoadPending
    };
    enum class Compare { AtLeast, AtMost, Exactly };
    Kind kind = Kind::LevelState;
    inkhold::LevelState levelState = inkhold::LevelState::Waitting;
    std::string screen;
    bool enemy = false;
    std::optional<inkhold::UnitType> unitType;
    Compare compare = Compare::Exactly;
    int count = 0;
    // Text: the UI text at `path` equals `text` (or contains it); Log: a line written since the
    // wait began contains `text`; LoadPending: the scene load due next is of scene `text`.
    std::string path;
    std::string text;
    bool contains = false;
    double seconds = 0;  // GameTime, RealTime: the clock has reached it
    // Unit: the unit with this id is in `unitState`, or its hit points are at most `hp`.
    int unitId = 0;
    std::optional<inkhold::UnitState> unitState;
    float hp = 0;
};

enum class AdKind { Reward, Interstitial };

class StepReader;  // step_reader.h

// One "do" kind of step as the reference lists it: its name and its usage, one example per line
// with what the fields mean after it.
struct StepKind {
    std::string_view name;
    std::string_view usage;
};

// Every step type: `kKinds`, the kinds it is read from; `Read(in, kind)`, the step from its fields
// (a type whose kind another shares also has `Reads(kind, in)`, saying which of them reads it);
// `Write(out)`, its fields after "do"; `Kind()` when it has more than one kind.
struct WaitFrames {
    static constexpr StepKind kKinds[] = {
        {"wait", R"({"do": "wait", "frames": 30, "frameTime": 0.02})"
                 "\n    frameTime (each frame's) defaults to the script's"}};
    static bool Reads(std::string_view kind, const StepReader& in);
    static WaitFrames Read(StepReader& in, std::string_view kind);
    void Write(JsonOut& out) const;
    int frames = 0;
    std::optional<double> frameTime = std::nullopt;
};
struct WaitSeconds {
    static constexpr StepKind kKinds[] = {
        {"wait", R"({"do": "wait", "seconds": 2.5, "clock": "game" | "real", "frameTime": 0.02})"
                 "\n    clock defaults to game time; frameTime to the script's"}};
    static bool Reads(std::string_view kind, const StepReader& in);
    static WaitSeconds Read(StepReader& in, std::string_view kind);
    void Write(JsonOut& out) const;
    double seconds = 0;
    bool realClock = false;
    std::optional<double> frameTime;
};
struct WaitUntil {
    static constexpr StepKind kKinds[] = {
        {"waitUntil",
         R"({"do": "waitUntil", "until": CONDITION, "timeout": 60, "frameTime": 0.02})"
         "\n    checked before each frame; fails the run after `timeout` seconds of real time"}};
    static WaitUntil Read(StepReader& in, std::string_view kind);
    void Write(JsonOut& out) const;
    Condition until;
    double timeout = 0;
    std::optional<double> frameTime;
};
struct PointerStep {
    static constexpr StepKind kKinds[] = {
        {"pointerDown", R"({"do": "pointerDown", TARGET})"
                        "\n    queues one raw press for the next frame; runs no frame"},
        {"pointerMove", R"({"do": "pointerMove", TARGET})"
                        "\n    queues one raw move for the next frame; runs no frame"},
        {"pointerUp", R"({"do": "pointerUp", TARGET})"
                      "\n    queues one raw release for the next frame; runs no frame"}};
    static PointerStep Read(StepReader& in, std::string_view kind);
    void Write(JsonOut& out) const;
    std::string_view Kind() const;
    enum class Action { Down, Move, Up };
    Action action = Action::Down;
    PointerTarget at;
};
struct Drag {
    static constexpr StepKind kKinds[] = {
        {"drag", R"({"do": "drag", "ground": [[x, y, z], ...], "frames": 20})"
                 "\n    press at the first point (a frame), move along the path in `frames` even"
                 "\n    steps (a frame each), release at the last point (a frame)"}};
    static Drag Read(StepReader& in, std::string_view kind);
    void Write(JsonOut& out) const;
    std::vector<engine::Vec3> ground;
    int frames = 1;
};
struct Click {
    static constexpr StepKind kKinds[] = {
        {"click",
         R"({"do": "click", "ui": "WinUI/Panel/NextBtn" | "object": "GalleryCanvas/Tabs/EffectsTab"})"
         "\n    press (a frame), release (a frame) at the object's centre on the screen"}};
    static Click Read(StepReader& in, std::string_view kind);
    void Write(JsonOut& out) const;
    ObjectPath at;
};
struct Answer {
    static constexpr StepKind kKinds[] = {
        {"answer",
         R"({"do": "answer", "ad": "reward" | "interstitial", "text": "2", "when": "pending" | "nextCall"})"
         "\n    answers the advertisement the game asked the host for; \"pending\" (the default)"
         "\n    answers the oldest waiting one now, \"nextCall\" the next one the moment the game"
         "\n    asks; text defaults to \"\""}};
    static Answer Read(StepReader& in, std::string_view kind);
    void Write(JsonOut& out) const;
    AdKind ad = AdKind::Reward;
    std::string text;
    bool onNextCall = false;
};
struct SetFlag {
    static constexpr StepKind kKinds[] = {
        {"flag",
         R"({"do": "flag", "name": "HasInterstitialVideo" | "IsNetworkActive" | "IsInterstitialFailed", "value": true})"
         "\n    what the host answers from now on"}};
    static SetFlag Read(StepReader& in, std::string_view kind);
    void Write(JsonOut& out) const;
    std::string name;
    bool value = false;
};
struct SetTimeScale {
    static constexpr StepKind kKinds[] = {{"timeScale",
                                           R"({"do": "timeScale", "value": 0.5})"
                                           "\n    from 0 to the engine's largest time scale"}};
    static SetTimeScale Read(StepReader& in, std::string_view kind);
    void Write(JsonOut& out) const;
    float value = 1;
};
struct SelectUnit {
    static constexpr StepKind kKinds[] = {
        {"select", R"({"do": "select", "unit": "Archer"})"
                   "\n    the unit type strokes place, as the selection row sets it"}};
    static SelectUnit Read(StepReader& in, std::string_view kind);
    void Write(JsonOut& out) const;
    inkhold::UnitType unit = inkhold::UnitType::Knight;
};
struct TakeSnapshot {
    static constexpr StepKind kKinds[] = {
        {"snapshot", R"({"do": "snapshot", "label": "after the first stroke"})"
                     "\n    one dump line; label optional"}};
    static TakeSnapshot Read(StepReader& in, std::string_view kind);
    void Write(JsonOut& out) const;
    std::string label;
};

struct Inspect {
    static constexpr StepKind kKinds[] = {
        {"inspect",
         R"({"do": "inspect", "ui": "MainUI/LevelTxt" | "object": "LogicRoot" | "unit": 7, "depth": 2, "label": "level text"})"
         "\n    one dump line: a snapshot with the object's subtree under \"inspect\"; depth"
         "\n    (levels of children, default all) and label optional"}};
    static Inspect Read(StepReader& in, std::string_view kind);
    void Write(JsonOut& out) const;
    ObjectPath at;
    int depth = -1;  // all
    std::string label;
};

struct PlaceUnit {
    static constexpr StepKind kKinds[] = {
        {"place",
         R"({"do": "place", "side": "player" | "enemy", "unit": "Knight", "level": 3, "at": [x, y, z], "facing": [0, 0, 1]})"
         "\n    creates a unit as the game does, at that world point; level defaults to 1,"
         "\n    facing to the side's own ([0, 0, 1] for the player, [0, 0, -1] for the enemy)"}};
    static PlaceUnit Read(StepReader& in, std::string_view kind);
    void Write(JsonOut& out) const;
    bool enemy = false;
    inkhold::UnitType unit = inkhold::UnitType::Knight;
    int level = 1;
    engine::Vec3 at;
    engine::Vec3 facing;
};
struct DamageUnit {
    static constexpr StepKind kKinds[] = {
        {"damage", R"({"do": "damage", "unit": 7, "amount": 25})"
                   "\n    hits the registered unit with this id as an attack would"},
        {"kill", R"({"do": "kill", "unit": 7})"
                 "\n    hits it with all its hit points"}};
    static DamageUnit Read(StepReader& in, std::string_view kind);
    void Write(JsonOut& out) const;
    std::string_view Kind() const { return kKinds[kill ? 1 : 0].name; }
    int unit = 0;
    bool kill = false;
    float amount = 0;  // damage only
};
struct SetValue {
    static constexpr StepKind kKinds[] = {
        {"set", R"({"do": "set", "game": "InkRest" | "RewardThisLevel", "value": 40})"
                "\n    a value of the game controller, now"},
        {"set", R"({"do": "set", "pref": "Diamond", "value": 3 | null})"
                "\n    a stored setting set (a whole number) or cleared (null), now"}};
    static SetValue Read(StepReader& in, std::string_view kind);
    void Write(JsonOut& out) const;
    bool pref = false;
    std::string name;
    std::optional<double> value;  // nullopt: a stored setting cleared
};
struct AppVisibility {
    static constexpr StepKind kKinds[] = {
        {"appHidden", R"({"do": "appHidden"})"
                      "\n    the app goes to the background: the app-event logger reports the game"
                      "\n    hidden and the game is suspended as a page out of sight is"},
        {"appShown",
         R"({"do": "appShown"})"
         "\n    the app comes back: the logger reports the game shown, the suspension ends"}};
    static AppVisibility Read(StepReader& in, std::string_view kind);
    void Write(JsonOut&) const {}
    std::string_view Kind() const { return kKinds[shown ? 1 : 0].name; }
    bool shown = false;
};

struct FailHostCalls {
    static constexpr StepKind kKinds[] = {
        {"hostFails",
         R"({"do": "hostFails", "method": "ShowRewardVideo", "times": 1})"
         "\n    the next `times` calls of that host method fail (times defaults to 1);"
         "\n    the host's failure is logged as an error, so the run ends with exit 2"}};
    static FailHostCalls Read(StepReader& in, std::string_view kind);
    void Write(JsonOut& out) const;
    std::string method;
    int times = 1;
};

struct SceneLoadHold {
    static constexpr StepKind kKinds[] = {
        {"holdSceneLoad",
         R"({"do": "holdSceneLoad", "frames": 30})"
         "\n    holds the next scene load (or the one waiting) for `frames` ends of frame;"
         "\n    without frames, until releaseSceneLoad; runs no frame"},
        {"releaseSceneLoad",
         R"({"do": "releaseSceneLoad"})"
         "\n    ends the hold: a held load goes on at the end of the next frame"}};
    static SceneLoadHold Read(StepReader& in, std::string_view kind);
    void Write(JsonOut& out) const;
    std::string_view Kind() const { return kKinds[release ? 1 : 0].name; }
    bool release = false;
    std::optional<int> frames;  // hold only; nullopt: until released
};

// The steps a script may take; the order is the reference's.
using StepAction =
    std::variant<WaitFrames, WaitSeconds, WaitUntil, PointerStep, Drag, Click, Answer, SetFlag,
                 SetTimeScale, SelectUnit, TakeSnapshot, Inspect, PlaceUnit, DamageUnit, SetValue,
                 AppVisibility, FailHostCalls, SceneLoadHold>;

struct Step {
    int number = 0;  // 1-based place in the script, for messages
    StepAction action;
};

struct Script {
    std::optional<uint64_t> seed;
    // The scene the run starts in (a --scene flag wins over it); empty: the content's first.
    std::string scene;
    // The content folder and the data folder (stored settings, event log) the run needs, as the
    // header gives them: relative to the script's own folder, resolved by script_folders.h;
    // empty: none named. --assets and --data-dir win over them.
    std::string assets;
    std::string dataDir;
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
// Every kind of step once, in the order of StepAction, with the usage lines of all the step types
// read from it.
struct StepKindUsage {
    std::string_view name;
    std::vector<std::string_view> usage;
};
std::vector<StepKindUsage> StepKinds();
// The names used by scripts and snapshots.
std::string_view AdCallMethod(AdKind ad);    // "ShowRewardVideo", "ShowInterstitialVideo"
std::string_view AdAnswerMethod(AdKind ad);  // "OnRewardVideoFinish", "OnInterstitialFinish"
// The object that receives advertisement answers.
inline constexpr std::string_view kAdsObject = "AdsManager";

}  // namespace app
