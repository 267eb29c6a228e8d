/*
 * Builds one JSON object from what the game holds now and what its recorders gathered since the
 * last call. Take writes the clocks and the level's state itself, gets settings, screens and units
 * from the helpers, and ends with AddWorldSections. events() goes through the recorders and the
 * object's own log capture, each with a counter that since() moves forward before trimming the
 * list. Reading the events therefore uses them up, while the state is read afresh.
 */
#include "app/script/snapshot.h"

#include <algorithm>
#include <deque>

#include "app/script/enum_text.h"
#include "app/script/observed_prefs_store.h"
#include "app/script/world_sections.h"
#include "engine/host/host_bridge.h"
#include "engine/host/recording_host.h"
#include "engine/host/recording_services.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scenes.h"
#include "engine/time/clock.h"
#include "game/battle/unit_manager.h"
#include "game/core/game_controller.h"
#include "game/ui/ui_manager.h"

namespace app {
namespace {

// With a store that is not the observing kind the cast gives null and the values come from Prefs
// itself. The map is sorted by key, so the order in which settings were written does not show.
JsonOut prefs() {
    JsonOut out = JsonOut::Object();
    auto* observed = dynamic_cast<ObservedPrefsStore*>(&engine::Prefs::Store());
    const std::map<std::string, int32_t>& values =
        observed ? observed->Values() : engine::Prefs::Values();
    for (const auto& [key, value] : values) {
        out.Add(key, JsonOut::Int(value));
    }
    return out;
}

JsonOut screens() {
    JsonOut out = JsonOut::Array();
    if (!inkhold::UIManager::Exists()) {
        return out;
    }
    inkhold::UIManager& ui = inkhold::UIManager::Instance();
    for (const std::string& name : ui.OpenScreenNames()) {
        inkhold::UIBase* screen = ui.GetUI(name);
        // A name for which GetUI returns no screen is still listed, with a null depth.
        out.Add(JsonOut::Object()
                    .Add("name", JsonOut::Text(name))
                    .Add("depth", screen ? JsonOut::Int(screen->Depth()) : JsonOut::Null()));
    }
    return out;
}

void addUnits(JsonOut& out, const inkhold::UnitManager::Registry& registry, const char* side) {
    for (const auto& [id, ref] : registry) {
        JsonOut unit = JsonOut::Object();
        unit.Add("id", JsonOut::Int(id));
        unit.Add("side", JsonOut::Text(side));
        // An entry whose reference yields no unit is still listed, but with id, side and alive
        // alone, as there is nothing to read the rest from.
        if (inkhold::BaseUnit* u = ref.get()) {
            const engine::Transform& t = u->GetTransform();
            unit.Add("type", JsonOut::Text(EnumText(u->UType)))
                .Add("state", JsonOut::Text(EnumText(u->CurState)))
                .Add("hp", JsonOut::Fixed(u->HP))
                .Add("attack", JsonOut::Fixed(u->Attack))
                .Add("position", JsonOut::Fixed(t.Position()))
                .Add("scaleZ", JsonOut::Fixed(t.LocalScale().z));
        }
        unit.Add("alive", JsonOut::Bool(ref.alive()));
        out.Add(std::move(unit));
    }
}

JsonOut units() {
    inkhold::UnitManager& manager = inkhold::UnitManager::Instance();
    JsonOut out = JsonOut::Array();
    addUnits(out, manager.PlayerUnits, "player");
    addUnits(out, manager.EnemyUnits, "enemy");
    return out;
}

JsonOut texts(const std::vector<std::string>& values) {
    JsonOut out = JsonOut::Array();
    for (const std::string& value : values) {
        out.Add(JsonOut::Text(value));
    }
    return out;
}

JsonOut appEvent(const engine::AppEventReport& report) {
    using Kind = engine::AppEventReport::Kind;
    JsonOut out = JsonOut::Object();
    if (report.kind != Kind::Event) {
        return out.Add("kind",
                       JsonOut::Text(report.kind == Kind::Initialize ? "initialize" : "activate"));
    }
    JsonOut parameters = JsonOut::Object();
    for (const auto& [name, value] : report.parameters) {
        parameters.Add(name, JsonOut::Text(value));
    }
    // An event without a value gets null, which keeps it apart from one whose value is 0.
    return out.Add("kind", JsonOut::Text("event"))
        .Add("name", JsonOut::Text(report.name))
        .Add("value", report.value ? JsonOut::Fixed(*report.value) : JsonOut::Null())
        .Add("parameters", std::move(parameters));
}

JsonOut analyticsReport(const engine::AnalyticsReport& report) {
    using Kind = engine::AnalyticsReport::Kind;
    JsonOut out = JsonOut::Object();
    switch (report.kind) {
        case Kind::Initialize:
            return out.Add("kind", JsonOut::Text("initialize"));
        case Kind::Progression:
            return out.Add("kind", JsonOut::Text("progression"))
                .Add("status", JsonOut::Text(engine::ToText(report.status)))
                .Add("name", JsonOut::Text(report.name));
        case Kind::Design:
            return out.Add("kind", JsonOut::Text("design"))
                .Add("name", JsonOut::Text(report.name))
                .Add("value", JsonOut::Fixed(report.value));
    }
    // Reached when kind is none of the cases above; the report keeps its place in the list as an
    // empty object.
    return out;
}

const char* levelName(engine::LogLevel level) {
    switch (level) {
        case engine::LogLevel::Info:
            return "info";
        case engine::LogLevel::Warning:
            return "warning";
        case engine::LogLevel::Error:
            return "error";
    }
    return "info";
}

// The entries of `all` from number `seen` on, and `seen` moved past them. The list then keeps
// everything after them for the next snapshot, and lets go of what this one wrote.
template <typename T, typename Write>
JsonOut since(engine::RecentList<T>& all, size_t& seen, Write write) {
    JsonOut out = JsonOut::Array();
    // A sink replaced during the run starts over; what it held is gone.
    if (seen > all.Total()) {
        // With seen at 12 and a new list whose total is 3, keeping 12 would skip all three new
        // entries.
        seen = 0;
    }
    const std::deque<T>& kept = all.Kept();
    // Entry numbers count from the list's start, but kept is indexed from 0. With FirstKept 4,
    // seen 6 and five entries kept, i starts at 2 and entries 6, 7 and 8 are written. With seen 2,
    // max picks 4 and i starts at 0; without max the unsigned subtraction would wrap to a huge
    // index and nothing would be written.
    for (size_t i = std::max(seen, all.FirstKept()) - all.FirstKept(); i < kept.size(); ++i) {
        out.Add(write(kept[i]));
    }
    seen = all.Total();
    // Trimming waits until the loop is done, because kept refers to the list's own entries.
    all.KeepFrom(seen);
    return out;
}

}  // namespace

Snapshots::Snapshots(std::vector<std::pair<std::string, std::string>> scrub)
    : scrub_(std::move(scrub)), log_(0) {
    // Every line until the first snapshot; from then on, those since the last one.
    log_.Recent().KeepFrom(0);
}

// Not a pure read: a second Take with nothing reported in between repeats the state but has empty
// event lists.
JsonOut Snapshots::Take(const std::string& label) {
    inkhold::GameController& game = inkhold::GameController::Instance();
    JsonOut out = JsonOut::Object();
    out.Add("label", JsonOut::Text(label))
        .Add("frame", JsonOut::Int(engine::Time::FrameCount()))
        .Add("gameTime", JsonOut::Fixed(engine::Time::GameTime()))
        .Add("realTime", JsonOut::Fixed(engine::Time::RealTimeSinceStartup()))
        .Add("physicsTime", JsonOut::Fixed(engine::Time::PhysicsTime()))
        .Add("timeScale", JsonOut::Fixed(engine::Time::TimeScale()))
        .Add("scene", JsonOut::Text(engine::Scenes::ActiveName()))
        .Add("levelState", JsonOut::Text(EnumText(game.CurLevelState())))
        .Add("inkRest", JsonOut::Int(game.InkRest))
        .Add("rewardThisLevel", JsonOut::Fixed(game.RewardThisLevel))
        .Add("isTestMaxLevel", JsonOut::Bool(game.IsTestMaxLevel))
        .Add("selectedUnitType",
             JsonOut::Text(EnumText(inkhold::UnitManager::Instance().SelectedUnitType)))
        .Add("prefs", prefs())
        .Add("screens", screens())
        .Add("units", units())
        .Add("events", events());
    AddWorldSections(out);
    return out;
}

// The services are looked up on each call, so a recorder installed later is picked up. If the
// installed one is not the recording kind, its field is an empty array and its counter stays put,
// so the keys do not change.
JsonOut Snapshots::events() {
    JsonOut out = JsonOut::Object();
    auto* app = dynamic_cast<engine::RecordingAppEvents*>(&engine::Services::AppEvents());
    out.Add("appEvents",
            app ? since(app->ReportLog(), appEventsSeen_, appEvent) : JsonOut::Array());
    auto* host = dynamic_cast<engine::RecordingHost*>(&engine::Host::Bridge());
    out.Add("hostCalls", host ? since(host->CallLog(), hostSeen_,
                                      [](const engine::HostCall& call) {
                                          return JsonOut::Object()
                                              .Add("method", JsonOut::Text(call.method))
                                              .Add("args", texts(call.args));
                                      })
                              : JsonOut::Array());
    auto* analytics = dynamic_cast<engine::RecordingAnalytics*>(&engine::Services::Analytics());
    out.Add("analytics", analytics ? since(analytics->ReportLog(), analyticsSeen_, analyticsReport)
                                   : JsonOut::Array());
    auto* haptics = dynamic_cast<engine::RecordingHaptics*>(&engine::Services::Haptic());
    out.Add("haptics", haptics ? since(haptics->PulseLog(), hapticsSeen_,
                                       [](engine::HapticKind kind) {
                                           return JsonOut::Text(engine::ToText(kind));
                                       })
                               : JsonOut::Array());
    out.Add("log", since(log_.Recent(), logSeen_, [this](const engine::LogLine& line) {
                return JsonOut::Object()
                    .Add("level", JsonOut::Text(levelName(line.level)))
                    .Add("text", JsonOut::Text(scrubbed(line.text)));
            }));
    return out;
}

// Pairs are applied in the order given, each to the result of the one before, so a longer path
// must come before its own beginning. With "/home" as "H" first, "/home/me/x" becomes "H/me/x" and
// a later pair for "/home/me" finds nothing.
std::string Snapshots::scrubbed(std::string text) const {
    for (const auto& [from, to] : scrub_) {
        // An empty text is found at every position, so the loop below would insert without end.
        if (from.empty()) {
            continue;
        }
        // The search resumes behind the inserted text, so a replacement that contains its own from
        // does not loop: with "a" as "aa", the next search starts at 2.
        for (size_t at = text.find(from); at != std::string::npos;
             at = text.find(from, at + to.size())) {
            text.replace(at, from.size(), to);
        }
    }
    return text;
}

}  // namespace app
