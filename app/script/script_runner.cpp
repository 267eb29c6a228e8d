/*
 * Plays a parsed script against the game and turns the result into snapshots, an exit code and a
 * message. RunScriptFile reads the file, settles the folders and prints; RunScript starts the
 * session and gives the steps to a Runner, which has one run overload for each kind of step. The
 * Runner advances the game only through frame(), so a step that does not call it acts between two
 * frames. A step that cannot be done throws StepFailed, which skips the remaining steps and
 * becomes the outcome in RunScript.
 */
#include "app/script/script_runner.h"

#include <fstream>
#include <ostream>
#include <sstream>

#include "app/script/enum_text.h"
#include "app/script/object_path.h"
#include "app/script/object_tree_dump.h"
#include "app/script/script_conditions.h"
#include "app/script/script_folders.h"
#include "app/script/script_host.h"
#include "app/script/snapshot.h"
#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/host/host_bridge.h"
#include "engine/host/recording_services.h"
#include "engine/host/services.h"
#include "engine/input/pointer.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/runtime/frame_loop.h"
#include "engine/scene/scenes.h"
#include "engine/time/clock.h"
#include "engine/time/suspension.h"
#include "engine/ui/rect_transform.h"
#include "game/battle/base_unit.h"
#include "game/battle/unit_manager.h"
#include "game/core/game_controller.h"
#include "game/ui/ui_manager.h"

namespace app {
namespace {

// What the engine's suspension is held for while the app is in the background.
constexpr std::string_view kHiddenReason = "hidden";
// Frames in a row without its clock moving before a wait gives up (time scale 0 for game time, a
// suspended game for real time).
constexpr int kStillFrames = 600;
// Sums of frame times drift by far less than this; it keeps 2.5 s at 1/60 s to 150 frames.
constexpr double kTimeSlack = 1e-9;

// Carries a failure from Runner::fail to RunScript. It has no base class, so the EngineError
// handler in the PlaceUnit step lets it pass.
struct StepFailed {
    int exitCode;
    std::string message;
};

// Keeps references only, so the script, snapshots and outcome must outlive it. Frames and
// snapshots go into the outcome as they come, so those from before a failure are kept.
class Runner {
public:
    Runner(const Script& script, Snapshots& snapshots, ScriptOutcome& outcome)
        : script_(script), snapshots_(snapshots), outcome_(outcome) {}

    void Run() {
        for (const Step& step : script_.steps) {
            // Set before the action runs, because fail() and the default snapshot labels read the
            // step's number from it.
            step_ = &step;
            // The overload is chosen by the action's type, so a new kind of step needs its own
            // run() here.
            std::visit([this](const auto& action) { run(action); }, step.action);
        }
    }

private:
    // Never returns, which is why callers use a pointer right after the null check that calls
    // this.
    [[noreturn]] void fail(int exitCode, const std::string& problem) const {
        throw StepFailed{exitCode, "step " + std::to_string(step_->number) + " (" +
                                       std::string(StepKindName(step_->action)) + "): " + problem};
    }

    // All frames of the steps must go through here, as outcome_.frames is counted nowhere else.
    void frame(double frameTime) {
        engine::FrameLoop::RunFrame(frameTime);
        ++outcome_.frames;
    }
    double frameTimeOr(const std::optional<double>& own) const {
        return own.value_or(script_.frameTime);
    }

    // [SECTION] Where the pointer goes
    engine::Vec2 onScreen(engine::Vec3 ground) const {
        engine::Camera* camera = engine::Camera::Main();
        if (camera == nullptr) {
            fail(kScriptBadStep, "no main camera to see a ground point through");
        }
        engine::Vec3 p = camera->WorldToScreenPoint(ground);
        // A point at or behind the camera's plane has no meaningful place on the screen, so its x
        // and y must not be used.
        if (p.z <= 0) {
            fail(kScriptBadStep, engine::Str("the ground point [", ground.x, ", ", ground.y, ", ",
                                             ground.z, "] is behind the main camera"));
        }
        return {p.x, p.y};
    }
    engine::Object& uiRoot(const std::string& uiPath) const {
        engine::Object* root =
            inkhold::UIManager::Exists() ? inkhold::UIManager::Instance().UIRoot() : nullptr;
        if (root == nullptr) {
            fail(kScriptBadStep, "there is no UI root yet for \"" + uiPath + "\"");
        }
        return *root;
    }
    engine::Object& object(const ObjectPath& at) const {
        // A unit id takes precedence; the path is not looked at then.
        if (at.unitId) {
            inkhold::BaseUnit* unit = RegisteredUnit(*at.unitId);
            if (unit == nullptr) {
                fail(kScriptBadStep, "there is no registered unit " + std::to_string(*at.unitId));
            }
            return unit->Owner();
        }
        const PathLookup found =
            at.inScene ? FindInScene(at.path) : FindUnder(uiRoot(at.path), at.path);
        if (found.object == nullptr) {
            fail(kScriptBadStep,
                 "no " + std::string(at.inScene ? "scene" : "UI") + " object at \"" + at.path +
                     "\"" + (at.inScene ? "" : " under the UI root") + ": " + found.problem);
        }
        return *found.object;
    }
    // The centre of the object's rectangle on the screen, or of its position through the main
    // camera when it has no rectangle (a scene object).
    engine::Vec2 onScreen(const ObjectPath& at) const {
        engine::Object* target = &object(at);
        const std::string what =
            std::string(at.inScene ? "the object \"" : "the UI object \"") + at.path + "\"";
        if (!target->ActiveInHierarchy()) {
            fail(kScriptBadStep, what + " is not active");
        }
        auto* rect = target->GetComponent<engine::RectTransform>();
        // Only a scene object may fall back to its position. A UI object without a rectangle goes
        // on to the size check and fails there.
        if (rect == nullptr && at.inScene) {
            return onScreen(target->GetTransform().Position());
        }
        engine::UiRect screen = rect ? rect->ScreenRect() : engine::UiRect{};
        // Written as negated "greater than" so that NaN is refused along with empty and inverted
        // rectangles: min.x 10 with max.x 10 fails.
        if (rect == nullptr || !(screen.max.x > screen.min.x) || !(screen.max.y > screen.min.y)) {
            fail(kScriptBadStep, what + " has no size on the screen");
        }
        return screen.Center();
    }
    engine::Vec2 onScreen(const PointerTarget& at) const {
        switch (at.kind) {
            case PointerTarget::Kind::Ground:
                return onScreen(at.ground);
            case PointerTarget::Kind::UI:
                return onScreen(ObjectPath{false, at.path, std::nullopt});
            case PointerTarget::Kind::Object:
                return onScreen(ObjectPath{true, at.path, std::nullopt});
            case PointerTarget::Kind::Screen:
                break;
        }
        // A screen point is passed on as given, with no check against the screen's size.
        return at.screen;
    }

    ScriptHost& host() const {
        // Looked up anew for each step that needs it, since the bridge in place may no longer be a
        // ScriptHost; the cast then gives null.
        auto* host = dynamic_cast<ScriptHost*>(&engine::Host::Bridge());
        if (host == nullptr) {
            fail(kScriptBadStep, "the host is no longer the script's own");
        }
        return *host;
    }

    // [SECTION] Steps
    void run(const WaitFrames& wait) {
        const double dt = frameTimeOr(wait.frameTime);
        for (int i = 0; i < wait.frames; ++i) {
            frame(dt);
        }
    }
    void run(const WaitSeconds& wait) {
        const double dt = frameTimeOr(wait.frameTime);
        auto now = [&] {
            return wait.realClock ? engine::Time::RealTimeSinceStartup() : engine::Time::GameTime();
        };
        // The wait is measured from here on the chosen clock, not from the start of the run.
        const double start = now();
        int still = 0;
        // Time is checked before each frame, so a wait of 0 seconds runs none: 0 is not below
        // -1e-9.
        while (now() - start < wait.seconds - kTimeSlack) {
            const double before = now();
            frame(dt);
            // Any advance of the clock starts the count again, so a slow clock never trips the
            // limit, only one that stands still for kStillFrames frames in a row.
            still = now() > before ? 0 : still + 1;
            if (still >= kStillFrames) {
                fail(kScriptWaitFailed, "game time stood still for " +
                                            std::to_string(kStillFrames) +
                                            " frames (time scale 0?)");
            }
        }
    }
    void run(const WaitUntil& wait) {
        const double dt = frameTimeOr(wait.frameTime);
        // The timeout runs on real time even when the condition is about game time, so a time
        // scale of 0 cannot hold it up.
        const double start = engine::Time::RealTimeSinceStartup();
        // Lines are kept only from one check to the next.
        engine::LogCapture log;
        int still = 0;
        // Checked before the first frame, so a condition that holds already costs no frame. It is
        // also checked ahead of the timeout, so one that comes true in the very last frame still
        // counts as met.
        while (!ConditionHolds(wait.until, log)) {
            log.Clear();
            if (engine::Time::RealTimeSinceStartup() - start >= wait.timeout - kTimeSlack) {
                fail(kScriptWaitFailed, DescribeCondition(wait.until) + " did not come within " +
                                            JsonOut::Fixed(wait.timeout).Compact() + " s");
            }
            // A suspended game (paused, or the app hidden) holds real time too: the timeout
            // would never come.
            if (still >= kStillFrames) {
                fail(kScriptWaitFailed, "real time stood still for " +
                                            std::to_string(kStillFrames) + " frames (the game " +
                                            "is suspended?) waiting for " +
                                            DescribeCondition(wait.until));
            }
            const double before = engine::Time::RealTimeSinceStartup();
            frame(dt);
            still = engine::Time::RealTimeSinceStartup() > before ? 0 : still + 1;
        }
    }
    void run(const PointerStep& step) {
        // The target is turned into a screen point now, so it does not follow a camera or object
        // that moves later. No frame runs in this step: the queued event waits for the frames of a
        // later step.
        const engine::Vec2 at = onScreen(step.at);
        switch (step.action) {
            case PointerStep::Action::Down:
                engine::Pointer::QueuePress(at);
                break;
            case PointerStep::Action::Move:
                engine::Pointer::QueueMove(at);
                break;
            case PointerStep::Action::Up:
                engine::Pointer::QueueRelease(at);
                break;
        }
    }
    void run(const Drag& drag) {
        // Even steps along the ground, each seen through the camera: on a slanted view even
        // steps on the screen would not be even on the ground.
        std::vector<float> along{0};
        // Holds the distance from the start to each point of the path. For (0,0), (3,0), (3,1) on
        // the ground it becomes 0, 3, 4.
        for (size_t i = 1; i < drag.ground.size(); ++i) {
            along.push_back(along.back() + engine::Distance(drag.ground[i - 1], drag.ground[i]));
        }
        // Finds the piece of the path that holds the distance and interpolates within it. With
        // distances 0, 3, 4 and four frames, the first move is at 1, a third along the first
        // piece, and the third at 3, exactly its end. The path needs two points or more, as
        // along[1] is read unchecked.
        auto pointAt = [&](float distance) {
            size_t piece = 1;
            while (piece + 1 < drag.ground.size() && along[piece] < distance) {
                ++piece;
            }
            const float length = along[piece] - along[piece - 1];
            // A point given twice makes a piece of length 0; taking its end avoids a division by
            // zero.
            const float t = length > 0 ? (distance - along[piece - 1]) / length : 1;
            return drag.ground[piece - 1] + (drag.ground[piece] - drag.ground[piece - 1]) * t;
        };
        // All points are worked out before the press, so one that cannot be seen fails the step
        // while no button is down. It also means that a camera moving during the drag does not
        // change them.
        std::vector<engine::Vec2> points{onScreen(drag.ground.front())};
        for (int i = 1; i <= drag.frames; ++i) {
            // The last point is taken from the path itself, so rounding cannot leave the drag
            // short of its end.
            points.push_back(onScreen(i == drag.frames
                                          ? drag.ground.back()
                                          : pointAt(along.back() * static_cast<float>(i) /
                                                    static_cast<float>(drag.frames))));
        }
        // Press, each move and release get a frame of their own, so a drag over 10 frames runs 12.
        engine::Pointer::QueuePress(points.front());
        frame(script_.frameTime);
        for (size_t i = 1; i < points.size(); ++i) {
            engine::Pointer::QueueMove(points[i]);
            frame(script_.frameTime);
        }
        engine::Pointer::QueueRelease(points.back());
        frame(script_.frameTime);
    }
    void run(const Click& click) {
        const engine::Vec2 at = onScreen(click.at);
        // Press and release are queued in separate frames, so the game sees the pointer held for
        // one frame; a click takes two frames in all.
        engine::Pointer::QueuePress(at);
        frame(script_.frameTime);
        engine::Pointer::QueueRelease(at);
        frame(script_.frameTime);
    }
    void run(const Answer& answer) {
        const std::string method(AdCallMethod(answer.ad));
        // Arming always succeeds here: if the call never comes, this step does not fail and the
        // text just stays armed.
        if (answer.onNextCall) {
            host().AnswerNextCall(method, answer.text);
            return;
        }
        // Unlike arming, this needs a call that is already waiting; false means there was none.
        if (!host().AnswerPending(method, answer.text)) {
            fail(kScriptBadStep, std::string("no ") +
                                     (answer.ad == AdKind::Reward ? "rewarded" : "interstitial") +
                                     " advertisement waits for an answer");
        }
    }
    void run(const SetFlag& flag) { host().SetFlag(flag.name, flag.value); }
    void run(const FailHostCalls& failing) { host().FailNextCalls(failing.method, failing.times); }
    void run(const SetTimeScale& scale) { engine::Time::SetTimeScale(scale.value); }
    void run(const SelectUnit& select) {
        inkhold::UnitManager::Instance().SelectedUnitType = select.unit;
    }
    void run(const TakeSnapshot& snapshot) {
        // An unlabelled snapshot is named by its step, such as "step 4".
        outcome_.snapshots.push_back(snapshots_.Take(
            snapshot.label.empty() ? "step " + std::to_string(step_->number) : snapshot.label));
    }

    void run(const Inspect& inspect) {
        // Resolved before the snapshot is taken, so a target that is not there fails the step
        // without leaving a half-filled snapshot in the outcome.
        const engine::Object& target = object(inspect.at);
        JsonOut snapshot = snapshots_.Take(
            inspect.label.empty() ? "step " + std::to_string(step_->number) : inspect.label);
        JsonOut where = JsonOut::Object();
        if (inspect.at.unitId) {
            where.Add("unit", JsonOut::Int(*inspect.at.unitId));
        } else {
            where.Add(inspect.at.inScene ? "object" : "ui", JsonOut::Text(inspect.at.path));
        }
        where.Add("tree", DumpObjectTree(target, inspect.depth));
        snapshot.Add("inspect", std::move(where));
        outcome_.snapshots.push_back(std::move(snapshot));
    }

    void run(const PlaceUnit& place) {
        try {
            // A null result and a thrown EngineError both fail the step; the facing is normalized
            // here, so a script may give it at any length.
            if (inkhold::UnitManager::Instance().CreateUnit(place.enemy, place.unit, place.at,
                                                            engine::Normalize(place.facing),
                                                            place.level) == nullptr) {
                fail(kScriptBadStep, "the game made no " + EnumText(place.unit));
            }
        } catch (const engine::EngineError& e) {
            fail(kScriptBadStep,
                 std::string("cannot place a ") + EnumText(place.unit) + ": " + e.what());
        }
    }
    void run(const DamageUnit& damage) {
        inkhold::BaseUnit* unit = RegisteredUnit(damage.unit);
        if (unit == nullptr) {
            fail(kScriptBadStep, "there is no registered unit " + std::to_string(damage.unit));
        }
        // Both are checked because hit points and state are separate fields: a unit at 0 hit
        // points is refused even if its state is not Dead yet.
        if (unit->CurState == inkhold::UnitState::Dead || unit->HP <= 0) {
            fail(kScriptBadStep, "unit " + std::to_string(damage.unit) + " is dead already");
        }
        // A kill is damage equal to the hit points left, so the death goes through OnDamage like
        // any other hit and the state is not set by hand.
        unit->OnDamage(damage.kill ? unit->HP : damage.amount);
    }
    void run(const SetValue& set) {
        inkhold::GameController& game = inkhold::GameController::Instance();
        if (!set.pref) {
            // Each name other than "InkRest" ends up in RewardThisLevel, so another game value
            // needs its own branch. Both read set.value unchecked: only a pref may come without
            // one.
            if (set.name == "InkRest") {
                game.InkRest = static_cast<int>(*set.value);
            } else {
                game.RewardThisLevel = static_cast<float>(*set.value);
            }
        } else if (set.value) {
            engine::Prefs::SetInt(set.name, static_cast<int32_t>(*set.value));
        } else {
            // A pref without a value means that the key is removed, which is not the same as
            // storing 0.
            engine::Prefs::DeleteKey(set.name);
        }
    }
    void run(const SceneLoadHold& hold) {
        if (hold.release) {
            if (!engine::Scenes::LoadsHeld()) {
                fail(kScriptBadStep,
                     "no scene load is held (a hold for frames ends once they have passed)");
            }
            engine::Scenes::ReleaseLoads();
            return;
        }
        // Holds do not nest: a second one is refused, so that one release is enough to let the
        // loads go on.
        if (engine::Scenes::LoadsHeld()) {
            fail(kScriptBadStep, "scene loads are held already: release them first");
        }
        engine::Scenes::HoldLoads(hold.frames);
    }
    void run(const AppVisibility& visibility) {
        auto* logger = dynamic_cast<engine::RecordingAppEvents*>(&engine::Services::AppEvents());
        // The logger is told first and the suspension is touched only if that worked, so the two
        // cannot disagree about whether the app is shown.
        if (logger == nullptr || !logger->ShowGame(visibility.shown)) {
            fail(kScriptBadStep,
                 "the app-event logger has not been started, so nothing hears "
                 "that the app is " +
                     std::string(visibility.shown ? "shown" : "hidden"));
        }
        if (visibility.shown) {
            engine::Suspension::Release(kHiddenReason);
        } else {
            // Hold and release must use the same reason. Until the release, real time stands still
            // too, so a WaitUntil in between ends after kStillFrames frames unless its condition
            // comes.
            engine::Suspension::Hold(kHiddenReason);
        }
    }

    const Script& script_;
    Snapshots& snapshots_;
    ScriptOutcome& outcome_;
    const Step* step_ = nullptr;
};

// Reads in binary, so the parser gets the bytes as they are on disk. Nullopt means the file could
// not be opened; an empty file gives an empty string.
std::optional<std::string> readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// Takes the session by value because it fills in the gaps from the script. Prefs always come from
// the script, while the caller's seed and first scene win over the script's.
ScriptOutcome RunScript(const Script& script, SessionOptions session) {
    ScriptOutcome outcome;
    session.prefs = script.prefs;
    if (!session.seed) {
        session.seed = script.seed;
    }
    if (session.firstScene.empty()) {
        session.firstScene = script.scene;
    }
    Snapshots snapshots(SessionPathNames(session));
    // Made before the session starts, so that errors logged during the start count as well.
    const engine::LogCapture errors(0);
    // A failed start returns before any snapshot is taken, so outcome.snapshots is empty in this
    // case.
    if (std::string error = StartSession(session); !error.empty()) {
        outcome.exitCode = kScriptBadStep;
        outcome.error = error;
        return outcome;
    }
    std::string label = "end";
    try {
        Runner(script, snapshots, outcome).Run();
    } catch (const StepFailed& failed) {
        outcome.exitCode = failed.exitCode;
        outcome.error = failed.message;
        label = "failed: " + failed.message;
    }
    // Taken after a failure too, so the last snapshot shows the state in which the run ended.
    outcome.snapshots.push_back(snapshots.Take(label));
    outcome.errorsLogged = errors.Total(engine::LogLevel::Error);
    // The log says what went wrong; the exit code must not say the run was fine.
    if (outcome.exitCode == kScriptDone && outcome.errorsLogged > 0) {
        outcome.exitCode = kScriptContentError;
        outcome.error = std::to_string(outcome.errorsLogged) + " errors logged during the run";
    }
    return outcome;
}

int RunScriptFile(const ScriptFileOptions& options, std::ostream& out) {
    const std::string name = options.script.filename().string();
    std::optional<std::string> text = readFile(options.script);
    if (!text) {
        out << "inkhold: the script " << options.script.string() << " cannot be read\n";
        return kScriptBadStep;
    }
    Script script;
    try {
        script = ParseScript(*text, name);
    } catch (const ScriptError& e) {
        // Errors of the script as a whole name the file already.
        out << "inkhold: script " << (e.StepNumber() > 0 ? name + ": " : std::string()) << e.what()
            << "\n";
        return kScriptBadStep;
    }
    SessionOptions session = options.session;
    try {
        // Resolved even when the options name both folders, so a bad folder in the header always
        // stops the run before it starts.
        const ScriptFolders folders = ResolveScriptFolders(script, options.script);
        if (session.assetsRoot.empty()) {
            // The order is the caller's option, then the script's folder, then the default. The
            // data directory has no default here and stays empty if neither names one.
            session.assetsRoot = folders.assets.empty() ? options.defaultAssets : folders.assets;
        }
        if (session.dataDirectory.empty()) {
            session.dataDirectory = folders.data;
        }
    } catch (const ScriptError& e) {
        out << "inkhold: script " << e.what() << "\n";
        return kScriptBadStep;
    }
    ScriptOutcome outcome = RunScript(script, session);
    // Written for failed runs as well, one snapshot after another, each ended by a line break.
    if (!options.dump.empty()) {
        std::ofstream dump(options.dump, std::ios::binary | std::ios::trunc);
        for (const JsonOut& snapshot : outcome.snapshots) {
            dump << snapshot.Compact() << "\n";
        }
        // Flushed before the check, because a write error may show only once the buffer goes out.
        dump.flush();
        if (!dump) {
            out << "inkhold: the dump " << options.dump.string() << " cannot be written\n";
            // A dump that cannot be written changes the exit code only of a run that went well; a
            // failed script keeps its own code, though its message is not printed then.
            return outcome.exitCode == kScriptDone ? kScriptOtherError : outcome.exitCode;
        }
    }
    if (outcome.exitCode != kScriptDone) {
        out << "inkhold: script " << name << ": " << outcome.error << "\n";
        // Empty when the session did not start, and back() on an empty vector is undefined.
        if (!outcome.snapshots.empty()) {
            out << outcome.snapshots.back().Compact() << "\n";
        }
        return outcome.exitCode;
    }
    out << "inkhold: script " << name << ": " << script.steps.size() << " steps in "
        << outcome.frames << " frames\n";
    if (options.dump.empty()) {
        // Needs no check for empty: an outcome of kScriptDone has passed the final snapshot in
        // RunScript.
        out << outcome.snapshots.back().Compact() << "\n";
    }
    return kScriptDone;
}

}  // namespace app
