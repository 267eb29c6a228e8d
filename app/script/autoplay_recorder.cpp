/*
 * Plays levels with the bot and turns what it did into a script. While the bot runs, a Recorder
 * hooks the input step and the host's message poster and collects actions stamped with frame
 * counts. Steps then turns the gaps between the stamps into waits. RecordAutoplayRun adds the
 * seed, the stored settings and a final snapshot, and RecordAutoplay writes the files and chooses
 * the exit code.
 */
#include "app/script/autoplay_recorder.h"

#include <fstream>
#include <ostream>
#include <utility>
#include <vector>

#include "app/script/observed_prefs_store.h"
#include "app/script/script_runner.h"
#include "app/script/snapshot.h"
#include "engine/core/log.h"
#include "engine/host/host_bridge.h"
#include "engine/input/pointer.h"
#include "engine/prefs/prefs.h"
#include "engine/routine/calls_by_name.h"
#include "engine/time/clock.h"
#include "game/battle/unit_manager.h"

namespace app {
namespace {

// Hands host answers to the game's message queue, as the run's reset sets it up.
void deliverAnswer(std::string objectName, std::string method, std::string text) {
    engine::Messages::Send(std::move(objectName), std::move(method), std::move(text));
}

// Watches one autoplay run. Every action is stamped with the number of frames done before it
// takes effect, which is where the replay does it: between that frame and the next.
class Recorder {
public:
    // Both hooks capture this, so the recorder must stay at one address while they are set; that
    // is why copying is deleted.
    Recorder() : selectedAfterFrame_(inkhold::UnitManager::Instance().SelectedUnitType) {
        engine::Pointer::SetInputStepWatcher(
            [this](const std::vector<engine::RawPointerEvent>& events) { inputStep(events); });
        engine::Host::SetMessagePoster(
            [this](std::string objectName, std::string method, std::string text) {
                // Recording comes before delivery because the strings are moved away on the next
                // line.
                answered(objectName, method, text);
                deliverAnswer(std::move(objectName), std::move(method), std::move(text));
            });
    }
    // Leaves no hook pointing at the dead recorder: the watcher is emptied and answers go straight
    // to the queue again.
    ~Recorder() {
        engine::Pointer::SetInputStepWatcher({});
        engine::Host::SetMessagePoster(deliverAnswer);
    }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Between frames, after the bot's frame and before it decides on the next.
    void AfterFrame() {
        // Selection changes made during the frame are absorbed here, so inputStep sees only those
        // made between frames.
        selectedAfterFrame_ = inkhold::UnitManager::Instance().SelectedUnitType;
        inFrame_ = false;
    }

    // The steps, with waits between the actions and up to the last frame run.
    std::vector<Step> Steps() const {
        // Actions stamped 3, 3 and 10 in a run of 12 frames become wait 3, action, action, wait 7,
        // action, wait 2, numbered from 1 to 6.
        std::vector<Step> steps;
        int64_t at = 0;
        auto add = [&](StepAction action) {
            steps.push_back({static_cast<int>(steps.size()) + 1, std::move(action)});
        };
        auto waitUntil = [&](int64_t frames) {
            if (frames > at) {
                add(WaitFrames{static_cast<int>(frames - at)});
                at = frames;
            }
        };
        for (const auto& [frames, action] : actions_) {
            waitUntil(frames);
            add(action);
        }
        waitUntil(engine::Time::FrameCount());
        return steps;
    }

private:
    void inputStep(const std::vector<engine::RawPointerEvent>& events) {
        inFrame_ = true;
        // The running frame is already counted at the input step, so one is taken off to get the
        // frames done before it.
        const int64_t before = engine::Time::FrameCount() - 1;
        // The bot picks the type of its next stroke between frames, so it shows here first.
        const inkhold::UnitType selected = inkhold::UnitManager::Instance().SelectedUnitType;
        // The selection goes in ahead of the frame's pointer events, so the replay has the right
        // type when the stroke begins.
        if (selected != selectedAfterFrame_) {
            actions_.emplace_back(before, SelectUnit{selected});
        }
        for (const engine::RawPointerEvent& event : events) {
            PointerStep step;
            step.action = event.kind == engine::RawPointerKind::Press  ? PointerStep::Action::Down
                          : event.kind == engine::RawPointerKind::Move ? PointerStep::Action::Move
                                                                       : PointerStep::Action::Up;
            step.at.kind = PointerTarget::Kind::Screen;
            step.at.screen = event.position;
            actions_.emplace_back(before, step);
        }
    }

    void answered(const std::string& objectName, const std::string& method,
                  const std::string& text) {
        // Only an advertisement's answer that arrives during a frame is recorded. Any other is
        // logged as an error, which RecordAutoplay later turns into a failing exit code, but it
        // still reaches the game.
        for (AdKind ad : {AdKind::Reward, AdKind::Interstitial}) {
            if (objectName == kAdsObject && method == AdAnswerMethod(ad) && inFrame_) {
                // The simulated host answers inside the game's call, during this frame.
                actions_.emplace_back(engine::Time::FrameCount() - 1, Answer{ad, text, true});
                return;
            }
        }
        engine::Log::Error(engine::Str("autoplay recorder: the host answer ", objectName, ".",
                                       method, "(\"", text, "\") cannot be replayed"));
    }

    std::vector<std::pair<int64_t, StepAction>> actions_;
    inkhold::UnitType selectedAfterFrame_;
    bool inFrame_ = false;
};

bool writeText(const std::filesystem::path& file, const std::string& text, std::ostream& out) {
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream << text;
    // Buffered text may fail only when it is flushed, so the flush precedes the test. A file that
    // did not open fails the same test.
    stream.flush();
    if (!stream) {
        out << "inkhold: " << file.string() << " cannot be written\n";
        return false;
    }
    return true;
}

}  // namespace

RecordedRun RecordAutoplayRun(int levels, uint64_t seed, SessionOptions session,
                              std::ostream& out) {
    RecordedRun run;
    session.seed = seed;
    Snapshots snapshots(SessionPathNames(session));
    // Starts before the boot so that errors logged there count as well.
    const engine::LogCapture errors(0);
    run.error = StartSession(session);
    if (!run.error.empty()) {
        return run;
    }
    run.script.seed = seed;
    auto* store = dynamic_cast<ObservedPrefsStore*>(&engine::Prefs::Store());
    if (store != nullptr) {
        // The settings are copied before the bot plays, as the replay must start from them and not
        // from what the run stores later.
        for (const auto& [key, value] : store->Values()) {
            run.script.prefs.emplace_back(key, value);
        }
    }
    {
        // The block ends the recorder, and with it the hooks, before the final snapshot is taken.
        Recorder recorder;
        run.report = inkhold::RunAutoplay(levels, seed, out, [&recorder] {
            recorder.AfterFrame();
            return true;
        });
        run.script.steps = recorder.Steps();
    }
    run.finalSnapshot = snapshots.Take("end");
    run.errorsLogged = errors.Total(engine::LogLevel::Error);
    return run;
}

int RecordAutoplay(const RecordFileOptions& options, std::ostream& out) {
    RecordedRun run = RecordAutoplayRun(options.levels, options.seed, options.session, out);
    if (!run.error.empty()) {
        out << "inkhold: " << run.error << "\n";
        return kScriptBadStep;
    }
    bool written = writeText(options.scriptFile, ScriptToJson(run.script).Pretty() + "\n", out);
    if (!options.dumpFile.empty()) {
        // writeText stands first so that the dump is tried even when the script could not be
        // written.
        written = writeText(options.dumpFile, run.finalSnapshot.Compact() + "\n", out) && written;
    }
    if (!written) {
        return kScriptOtherError;
    }
    out << "inkhold: recorded " << run.report.levelsPlayed << " levels in "
        << run.script.steps.size() << " steps to " << options.scriptFile.string() << "\n";
    // Logged errors outrank a stall: a run with both returns kScriptContentError.
    if (run.errorsLogged > 0) {
        out << "inkhold: " << run.errorsLogged << " errors logged during the run\n";
        return kScriptContentError;
    }
    return run.report.stalled ? kScriptOtherError : kScriptDone;
}

}  // namespace app
