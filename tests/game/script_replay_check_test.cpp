// A bot run checked frame by frame: after every frame, each unit in the snapshot must read as the
// game has it, taken straight from the unit registry and the units' components (not through the
// snapshot's writer), and the snapshot must list every registered unit once. The first difference
// fails the run with its frame, unit and field.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "app/bot/autoplay.h"
#include "app/script/enum_text.h"
#include "app/script/script_session.h"
#include "app/script/snapshot.h"
#include "engine/json/json.h"
#include "engine/time/clock.h"
#include "game/battle/base_unit.h"
#include "game/battle/unit_manager.h"
#include "support/game_test.h"

namespace {

using engine::json::View;

// Snapshots write numbers to four decimals.
constexpr double kWrittenPrecision = 0.00006;

class ScriptReplayCheck : public testing_support::GameTest {};

struct Difference {
    std::string unit;
    std::string field;
    std::string detail;
};

std::optional<Difference> compareNumber(const std::string& unit, const std::string& field,
                                        const View& written, double actual) {
    if (!written.IsNumber() || std::abs(written.AsDouble() - actual) > kWrittenPrecision) {
        std::ostringstream detail;
        detail << "reads " << written.Dump() << ", the game has " << actual;
        return Difference{unit, field, detail.str()};
    }
    return std::nullopt;
}

std::optional<Difference> compareText(const std::string& unit, const std::string& field,
                                      const View& written, const std::string& actual) {
    if (!written.IsString() || written.AsString() != actual) {
        return Difference{unit, field, "reads " + written.Dump() + ", the game has " + actual};
    }
    return std::nullopt;
}

// The written unit against the registered one; `ref` may no longer hold a unit.
std::optional<Difference> compareUnit(const View& written, bool enemy,
                                      const engine::Ref<inkhold::BaseUnit>& ref,
                                      const std::string& name) {
    std::optional<Difference> found;
    auto field = [&](const char* key) -> std::optional<View> {
        std::optional<View> value = written.Find(key);
        if (!value && !found) {
            found = Difference{name, key, "is missing"};
        }
        return value;
    };
    if (auto side = field("side"); side && !found) {
        found = compareText(name, "side", *side, enemy ? "enemy" : "player");
    }
    if (auto alive = field("alive");
        alive && !found && (!alive->IsBool() || alive->AsBool() != ref.alive())) {
        found = Difference{
            name, "alive",
            "reads " + alive->Dump() + ", the game has " + (ref.alive() ? "true" : "false")};
    }
    const inkhold::BaseUnit* unit = ref.get();
    if (unit == nullptr) {
        if (!found && written.Find("hp")) {
            found = Difference{name, "hp", "is written for a unit that is gone"};
        }
        return found;
    }
    const engine::Transform& t = unit->Owner().GetTransform();
    const engine::Vec3 position = t.Position();
    auto number = [&](const char* key, double actual) {
        if (auto value = field(key); value && !found) {
            found = compareNumber(name, key, *value, actual);
        }
    };
    if (auto type = field("type"); type && !found) {
        found = compareText(name, "type", *type, app::EnumText(unit->UType));
    }
    if (auto state = field("state"); state && !found) {
        found = compareText(name, "state", *state, app::EnumText(unit->CurState));
    }
    number("hp", unit->HP);
    number("attack", unit->Attack);
    number("scaleZ", t.LocalScale().z);
    if (auto at = field("position"); at && !found) {
        if (!at->IsArray() || at->Size() != 3) {
            found = Difference{name, "position", "is not a point: " + at->Dump()};
        } else {
            const double actual[3] = {position.x, position.y, position.z};
            for (size_t i = 0; i < 3 && !found; ++i) {
                found =
                    compareNumber(name, "position[" + std::to_string(i) + "]", (*at)[i], actual[i]);
            }
        }
    }
    return found;
}

// Every written unit against the registries, and every registered unit written once.
std::optional<Difference> firstDifference(const View& units) {
    const inkhold::UnitManager& manager = inkhold::UnitManager::Instance();
    std::map<std::pair<bool, int64_t>, int> seen;
    for (size_t i = 0; i < units.Size(); ++i) {
        const View written = units[i];
        std::optional<View> id = written.Find("id");
        std::optional<View> side = written.Find("side");
        const std::string name = "units[" + std::to_string(i) + "]";
        if (!id || !id->IsInteger() || !side || !side->IsString()) {
            return Difference{name, "id", "has no id and side: " + written.Dump()};
        }
        const bool enemy = side->AsString() == "enemy";
        const auto& registry = enemy ? manager.EnemyUnits : manager.PlayerUnits;
        const std::string unitName = side->AsString() + " unit " + std::to_string(id->AsInteger());
        auto registered = registry.find(static_cast<int>(id->AsInteger()));
        if (registered == registry.end()) {
            return Difference{unitName, "id", "is not registered"};
        }
        if (++seen[{enemy, id->AsInteger()}] > 1) {
            return Difference{unitName, "id", "is written twice"};
        }
        if (std::optional<Difference> d =
                compareUnit(written, enemy, registered->second, unitName)) {
            return d;
        }
    }
    for (const auto* registry : {&manager.PlayerUnits, &manager.EnemyUnits}) {
        for (const auto& [id, ref] : *registry) {
            const bool enemy = registry == &manager.EnemyUnits;
            if (seen.count({enemy, id}) == 0) {
                return Difference{
                    std::string(enemy ? "enemy" : "player") + " unit " + std::to_string(id), "id",
                    "is registered but not written"};
            }
        }
    }
    return std::nullopt;
}

TEST_F(ScriptReplayCheck, EveryFrameOfABotLevelSnapshotsTheUnitsAsTheGameHasThem) {
    app::SessionOptions session;
    session.assetsRoot = INKHOLD_ASSETS_DIR;
    session.seed = 3;
    app::Snapshots snapshots(app::SessionPathNames(session));
    ASSERT_EQ(app::StartSession(session), "");

    std::optional<std::string> failure;
    int framesChecked = 0;
    int mostUnits = 0;
    std::ostringstream bot;
    const inkhold::AutoplayReport report = inkhold::RunAutoplay(1, 3, bot, [&] {
        const std::string text = snapshots.Take("frame").Compact();
        const engine::json::Document document = engine::json::Document::Parse(text, "snapshot");
        const View units = *document.Root().Find("units");
        mostUnits = std::max(mostUnits, static_cast<int>(units.Size()));
        ++framesChecked;
        if (std::optional<Difference> d = firstDifference(units)) {
            failure = "frame " + std::to_string(engine::Time::FrameCount()) + ": " + d->unit +
                      ": " + d->field + " " + d->detail;
            return false;
        }
        return true;
    });
    ASSERT_FALSE(failure) << *failure;
    EXPECT_FALSE(report.stalled) << bot.str();
    EXPECT_EQ(report.levelsPlayed, 1) << bot.str();
    // The check means something only over a battle with both sides on the field.
    EXPECT_GT(framesChecked, 600);
    EXPECT_GT(mostUnits, 5);
}

}  // namespace
