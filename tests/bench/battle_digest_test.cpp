// The benchmark battle's digest (bench/battle_field.h) is what shows that a speed-up plays every
// battle the same: it must change when a single blow lands anywhere, and must not change between
// two plays of the same battle. Its own program, since the benchmark battle boots the whole run
// itself. 1/60 s frames; main thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "bench/battle_field.h"
#include "game/battle/base_unit.h"
#include "game/battle/castal.h"
#include "game/battle/unit_manager.h"

namespace {

constexpr int kPerSide = 10;  // two of every fighting type a side

bench::BattleField smallBattle() {
    bench::BattleField field;
    field.perSide = kPerSide;
    return field;
}

uint64_t playedDigest() {
    bench::StartBattle(smallBattle());
    for (int frame = 0; frame < 30; ++frame) {
        bench::RunBattleFrame();
    }
    const uint64_t digest = bench::BattleDigest();
    bench::EndBattle();
    return digest;
}

TEST(BattleDigest, TwoPlaysOfTheSameBattleGiveTheSameDigest) {
    const uint64_t first = playedDigest();
    EXPECT_EQ(playedDigest(), first);
}

// The weakest blow in play (and a single point, weaker than any) on a unit of either side or on
// the castle, each in a battle of its own.
TEST(BattleDigest, ChangesWhenOneBlowLands) {
    struct Case {
        std::string target;
        bool weakest;  // the weakest attack among the fighters, else 1 point
    };
    for (const Case& c :
         {Case{"player unit", true}, Case{"player unit", false}, Case{"enemy unit", true},
          Case{"enemy unit", false}, Case{"castle", true}}) {
        SCOPED_TRACE(c.target + (c.weakest ? ", weakest attack" : ", 1 point"));
        bench::StartBattle(smallBattle());
        inkhold::UnitManager& units = inkhold::UnitManager::Instance();
        float weakest = 1e30f;
        for (const auto* registry : {&units.PlayerUnits, &units.EnemyUnits}) {
            for (const auto& [id, unit] : *registry) {
                if (unit && unit->UType != inkhold::UnitType::Castle) {
                    weakest = std::min(weakest, unit->Attack);
                }
            }
        }
        ASSERT_LT(weakest, 1e30f);
        inkhold::BaseUnit* target = nullptr;
        if (c.target == "castle") {
            target = inkhold::Castal::Instance.get();
        } else {
            const auto& registry = c.target == "enemy unit" ? units.EnemyUnits : units.PlayerUnits;
            target = std::prev(registry.end())->second.get();
        }
        ASSERT_NE(target, nullptr);
        const uint64_t before = bench::BattleDigest();
        target->OnDamage(c.weakest ? weakest : 1.0f);
        EXPECT_NE(bench::BattleDigest(), before);
        bench::EndBattle();
    }
}

}  // namespace
