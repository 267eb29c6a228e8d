/*
 * Checks a script's condition against the running game and, when a wait fails, puts the condition
 * and the present state into words. ConditionHolds and DescribeCondition both switch on the kind
 * and read the game through the same helpers, so for texts, units and unit counts the message
 * comes from the same lookup as the check. Nothing is remembered here between calls: the only
 * history is the log capture that the caller passes in and clears between checks.
 */
#include "app/script/script_conditions.h"

#include "app/script/enum_text.h"
#include "app/script/json_out.h"
#include "app/script/object_path.h"
#include "engine/core/object.h"
#include "engine/scene/scenes.h"
#include "engine/time/clock.h"
#include "engine/ui/text.h"
#include "game/battle/unit_manager.h"
#include "game/core/game_controller.h"
#include "game/ui/ui_manager.h"

namespace app {
namespace {

// Sums of frame times drift by far less than this.
constexpr double kTimeSlack = 1e-9;

// Counts by state, not by hit points: a unit leaves the count once its CurState is Dead, even if
// it is still registered. Without a unitType, units of all types on the chosen side count.
int unitCount(const Condition& c) {
    const inkhold::UnitManager& units = inkhold::UnitManager::Instance();
    int count = 0;
    for (const auto& [id, ref] : c.enemy ? units.EnemyUnits : units.PlayerUnits) {
        const inkhold::BaseUnit* unit = ref.get();
        if (unit != nullptr && unit->CurState != inkhold::UnitState::Dead &&
            (!c.unitType || unit->UType == *c.unitType)) {
            ++count;
        }
    }
    return count;
}

// Before the UI manager exists no screen counts as open, so ScreenClosed holds that early and
// ScreenOpen does not.
bool screenOpen(const std::string& name) {
    return inkhold::UIManager::Exists() && inkhold::UIManager::Instance().IsUIOpened(name);
}

// The UI text at `path`, or nullopt while there is none there.
std::optional<std::string> uiText(const std::string& path) {
    engine::Object* root =
        inkhold::UIManager::Exists() ? inkhold::UIManager::Instance().UIRoot() : nullptr;
    // Each step hands a null on to the next, so a missing manager, root, object or Text component
    // all end as nullopt. A Text that is there but empty gives an empty string instead, which is a
    // different answer.
    engine::Object* object = root ? FindUnder(*root, path).object : nullptr;
    auto* text = object ? object->GetComponent<engine::Text>() : nullptr;
    return text ? std::optional<std::string>(text->text) : std::nullopt;
}

}  // namespace

// Looks through the player's units first, then the enemy's, and goes on past an entry whose
// reference gives null. State is not checked, so a Dead unit that is still registered is returned;
// a caller that needs a living one must check for itself.
inkhold::BaseUnit* RegisteredUnit(int id) {
    const inkhold::UnitManager& units = inkhold::UnitManager::Instance();
    for (const auto* side : {&units.PlayerUnits, &units.EnemyUnits}) {
        auto found = side->find(id);
        if (found != side->end() && found->second.get() != nullptr) {
            return found->second.get();
        }
    }
    return nullptr;
}

bool ConditionHolds(const Condition& c, const engine::LogCapture& log) {
    switch (c.kind) {
        case Condition::Kind::Text: {
            const std::optional<std::string> text = uiText(c.path);
            // A missing text fails both comparisons, even against an empty c.text. With contains,
            // an empty c.text matches whatever text is there, as find then returns 0.
            return text && (c.contains ? text->find(c.text) != std::string::npos : *text == c.text);
        }
        case Condition::Kind::Log:
            return log.Contains(c.text);
        case Condition::Kind::GameTime:
            // The slack accepts a sum of frame times that ends a hair short: for 2.5 s a clock at
            // 2.4999999999 passes, since the bound is 2.499999999.
            return engine::Time::GameTime() >= c.seconds - kTimeSlack;
        case Condition::Kind::RealTime:
            return engine::Time::RealTimeSinceStartup() >= c.seconds - kTimeSlack;
        case Condition::Kind::Unit: {
            const inkhold::BaseUnit* unit = RegisteredUnit(c.unitId);
            // A given unitState decides alone; hit points are compared only without one. A unit
            // that is no longer registered fulfils neither, not even "at most 0 hit points".
            return unit != nullptr &&
                   (c.unitState ? unit->CurState == *c.unitState : unit->HP <= c.hp);
        }
        case Condition::Kind::LoadPending:
            return engine::Scenes::PendingLoadName() == c.text;
        case Condition::Kind::LevelState:
            return inkhold::GameController::Instance().CurLevelState() == c.levelState;
        case Condition::Kind::ScreenOpen:
            return screenOpen(c.screen);
        case Condition::Kind::ScreenClosed:
            return !screenOpen(c.screen);
        case Condition::Kind::Units: {
            const int count = unitCount(c);
            // With three units counted and c.count at 2, AtLeast holds while AtMost and the exact
            // comparison do not.
            return c.compare == Condition::Compare::AtLeast  ? count >= c.count
                   : c.compare == Condition::Compare::AtMost ? count <= c.count
                                                             : count == c.count;
        }
    }
    // Each case above returns, so only a kind without a case gets here; a wait for it would run
    // until it gives up.
    return false;
}

// Reads the game afresh, so it should be called before another frame runs; then the state in
// brackets is the one that failed the check.
std::string DescribeCondition(const Condition& c) {
    switch (c.kind) {
        case Condition::Kind::Text: {
            const std::optional<std::string> text = uiText(c.path);
            return "the text at " + c.path + (c.contains ? " containing \"" : " reading \"") +
                   c.text + "\" (" + (text ? "it reads \"" + *text + "\"" : "there is none") + ")";
        }
        case Condition::Kind::Log:
            return "a log line with \"" + c.text + "\"";
        case Condition::Kind::GameTime:
            return "game time " + JsonOut::Fixed(c.seconds).Compact() + " s (it is " +
                   JsonOut::Fixed(engine::Time::GameTime()).Compact() + " s)";
        case Condition::Kind::RealTime:
            return "real time " + JsonOut::Fixed(c.seconds).Compact() + " s";
        case Condition::Kind::Unit: {
            const inkhold::BaseUnit* unit = RegisteredUnit(c.unitId);
            const std::string now = unit == nullptr
                                        ? "there is no such unit"
                                        : "it is " + EnumText(unit->CurState) + " with " +
                                              JsonOut::Fixed(unit->HP).Compact() + " hit points";
            return "unit " + std::to_string(c.unitId) +
                   (c.unitState ? " in state " + EnumText(*c.unitState)
                                : " at most " + JsonOut::Fixed(c.hp).Compact() + " hit points") +
                   " (" + now + ")";
        }
        case Condition::Kind::LoadPending: {
            // An empty name means that no load waits, hence the separate wording below.
            const std::string pending = engine::Scenes::PendingLoadName();
            return "a load of scene \"" + c.text + "\" waiting (" +
                   (pending.empty() ? std::string("no load waits")
                                    : "the load of \"" + pending + "\" waits") +
                   ")";
        }
        case Condition::Kind::LevelState:
            return "level state " + EnumText(c.levelState) + " (it is " +
                   EnumText(inkhold::GameController::Instance().CurLevelState()) + ")";
        case Condition::Kind::ScreenOpen:
            return "screen " + c.screen + " open";
        case Condition::Kind::ScreenClosed:
            return "screen " + c.screen + " closed";
        case Condition::Kind::Units:
            return std::string(c.enemy ? "enemy" : "player") + " units" +
                   (c.unitType ? " of type " + EnumText(*c.unitType) : std::string()) +
                   (c.compare == Condition::Compare::AtLeast  ? " at least "
                    : c.compare == Condition::Compare::AtMost ? " at most "
                                                              : " exactly ") +
                   std::to_string(c.count) + " (there are " + std::to_string(unitCount(c)) + ")";
    }
    return {};
}

}  // namespace app
