// Which units the arrows strike, and in which frame: a crowded battle on the real content (Scene1,
// the unit templates, the ground and the castle) played at two frame rates, on Scene1's ground and
// on one wide enough to be tested after everything else, and once with five ranks of archers (more
// arrows in flight than the pool makes one by one), its log compared line by line with the one
// kept in arrow_hits.log. Archers of both sides shoot into melee units of
// every kind that crowd them (close pairs, overlapping capsules, a dragon dropped from the air);
// nobody but the archers deals damage, and every arrow deals one point, so that each point a unit
// loses is one arrow that struck it. Any change to how an arrow meets a unit shows as a changed
// line: a minute of battle a case, long enough that units standing 3.9 mm lower or a contact
// half a millimetre shorter already change a strike. Its own program, beside the benchmark
// battle, since it boots the whole run itself.
// Set INKHOLD_WRITE_ARROW_HITS to a path to write the log there instead of comparing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/battle_field.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/runtime/frame_loop.h"
#include "engine/runtime/runtime.h"
#include "game/battle/archer.h"
#include "game/battle/arrow.h"
#include "game/battle/unit_manager.h"
#include "game/core/game_controller.h"

namespace {

using inkhold::UnitType;

constexpr int kFrames = 3600;
constexpr float kArcherHP = 1e6f;
constexpr float kMeleeHP = 90;

struct Placement {
    bool enemy;
    UnitType type;
    engine::Vec3 at;
};

// Archers in two ranks at each side's back, melee units packed in front of them and into the
// other side's archers; some stand closer than their radii, one dragon starts 2 m up. With
// `volleys`, as many archers again four times over stand behind and between them: more arrows in
// flight at once than the arrow pool makes one by one.
std::vector<Placement> crowd(bool volleys) {
    std::vector<Placement> units;
    const UnitType melee[] = {UnitType::Giant, UnitType::Dragon, UnitType::Knight,
                              UnitType::Giant, UnitType::Dragon, UnitType::HopLite};
    const int ranks = volleys ? 5 : 1;
    for (int rank = 0; rank < ranks; ++rank) {
        const float between = 0.3f * static_cast<float>(rank % 2);
        const float behind = 0.45f * static_cast<float>(rank);
        for (int i = 0; i < 20; ++i) {
            units.push_back({false,
                             UnitType::Archer,
                             {-5.7f + 0.6f * i + between, 0, -6.0f - 0.9f * (i % 3) - behind}});
        }
        for (int i = 0; i < 12; ++i) {
            units.push_back({true,
                             UnitType::Archer,
                             {-5.5f + 1.0f * i + between, 0, 8.0f + 0.8f * (i % 2) + behind}});
        }
    }
    for (int i = 0; i < 32; ++i) {
        const float x = -5.0f + 0.32f * i;  // closer than two radii: the capsules overlap
        units.push_back({true, melee[i % 6], {x, 0, 1.5f + 0.5f * (i % 4)}});
    }
    for (int i = 0; i < 12; ++i) {
        units.push_back({false, melee[i % 6], {-4.0f + 0.7f * i, 0, 3.5f + 0.3f * (i % 2)}});
    }
    units.push_back({true, UnitType::Dragon, {0.3f, 2.0f, -4.0f}});
    units.push_back({true, UnitType::Knight, {0.3f, 0, -4.4f}});  // touching the dragon's shadow
    return units;
}

// The physics ground widened (the walkable ground stays as it is): wide enough, it is tested
// against the units after everything else, as in the benchmark battle.
void widenGround(float factor) {
    engine::Object* ground = engine::World::Get().Find("Ground");
    ASSERT_NE(ground, nullptr);
    auto* floor = ground->GetComponent<engine::BoxCollider>();
    ASSERT_NE(floor, nullptr);
    floor->size = {floor->size.x * factor, floor->size.y, floor->size.z * factor};
}

void startBattle(float groundWidening, bool volleys) {
    bench::LoadBattleScene(1e6f);
    widenGround(groundWidening);
    for (const Placement& p : crowd(volleys)) {
        inkhold::BaseUnit* unit = inkhold::UnitManager::Instance().CreateUnit(
            p.enemy, p.type, p.at, {0, 0, p.enemy ? -1.0f : 1.0f}, 1);
        const bool archer = p.type == UnitType::Archer;
        unit->Attack = archer ? 1.0f : 0.0f;
        unit->HP = archer ? kArcherHP : kMeleeHP;
    }
    inkhold::GameController::Instance().SetCurLevelState(inkhold::LevelState::Running);
}

std::string hex(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%a", static_cast<double>(v));
    return text;
}

// One line per unit struck in a frame (how many arrows), and one per arrow that went back to the
// pool (its number in order of first flight, its archer, where it ended).
// `arrowsSeen`: how many arrows the scene held by the end, in flight or idle.
std::vector<std::string> playedLog(double frameSeconds, float groundWidening, bool volleys,
                                   size_t& arrowsSeen) {
    startBattle(groundWidening, volleys);
    std::vector<std::string> log;
    std::map<int, float> hp;
    std::map<const inkhold::Arrow*, int> arrowNumbers;
    std::map<const inkhold::Arrow*, bool> wasActive;
    inkhold::UnitManager& units = inkhold::UnitManager::Instance();
    for (int frame = 0; frame < kFrames; ++frame) {
        engine::FrameLoop::RunFrame(frameSeconds);
        for (const auto* registry : {&units.PlayerUnits, &units.EnemyUnits}) {
            for (const auto& [id, ref] : *registry) {
                const inkhold::BaseUnit* unit = ref.get();
                if (unit == nullptr) {
                    continue;
                }
                auto [seen, fresh] = hp.try_emplace(id, unit->HP);
                if (!fresh && unit->HP != seen->second) {
                    log.push_back("frame " + std::to_string(frame) + " unit " + std::to_string(id) +
                                  " struck by " +
                                  std::to_string(static_cast<int>(seen->second - unit->HP)));
                    seen->second = unit->HP;
                }
            }
        }
        for (engine::Object* root : engine::World::Get().Roots()) {
            const auto* arrow = root->GetComponent<inkhold::Arrow>();
            if (arrow == nullptr) {
                continue;
            }
            const int number = arrowNumbers.try_emplace(arrow, arrowNumbers.size()).first->second;
            const bool active = root->ActiveSelf();
            if (wasActive[arrow] && !active) {
                const engine::Vec3 at = root->GetTransform().Position();
                const int archer = arrow->From ? arrow->From->ID : -1;
                log.push_back("frame " + std::to_string(frame) + " arrow " +
                              std::to_string(number) + " of archer " + std::to_string(archer) +
                              " back at " + hex(at.x) + " " + hex(at.y) + " " + hex(at.z));
            }
            wasActive[arrow] = active;
        }
    }
    arrowsSeen = arrowNumbers.size();
    engine::Runtime::ResetAll();
    return log;
}

std::vector<std::string> keptLog() {
    std::vector<std::string> lines;
    std::ifstream in(INKHOLD_ARROW_HITS_LOG);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(ArrowHits, ArrowsStrikeTheSameUnitsInTheSameFramesAsBefore) {
    std::string played;
    struct Case {
        double frameSeconds;
        float groundWidening;
        bool volleys;
    };
    for (const Case c :
         {Case{1.0 / 60, 1, false}, Case{1.0 / 25, 1, false}, Case{1.0 / 60, 4, false},
          Case{1.0 / 25, 4, false}, Case{1.0 / 60, 1, true}}) {
        const std::string name = "frames of " + std::to_string(c.frameSeconds) +
                                 " s, ground widened " + std::to_string(c.groundWidening) +
                                 " times" + (c.volleys ? ", five ranks of archers" : "");
        played += name + "\n";
        int hits = 0;
        size_t arrows = 0;
        for (const std::string& line :
             playedLog(c.frameSeconds, c.groundWidening, c.volleys, arrows)) {
            played += line + "\n";
            hits += line.find(" struck by ") != std::string::npos ? 1 : 0;
        }
        // The battle must be a real test: arrows strike often at either rate.
        EXPECT_GT(hits, 150) << name;
        if (c.volleys) {
            // Many more than the pool makes one by one (32), so that it made spares.
            EXPECT_GT(arrows, 64u) << name;
        }
    }
    if (const char* path = std::getenv("INKHOLD_WRITE_ARROW_HITS")) {
        std::ofstream(path) << played;
        GTEST_SKIP() << "wrote the log to " << path;
    }
    std::vector<std::string> kept = keptLog();
    ASSERT_FALSE(kept.empty()) << "no log at " << INKHOLD_ARROW_HITS_LOG;
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = played.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(played.substr(start, end - start));
    }
    for (size_t i = 0; i < std::max(lines.size(), kept.size()); ++i) {
        const std::string now = i < lines.size() ? lines[i] : "(end of log)";
        const std::string before = i < kept.size() ? kept[i] : "(end of log)";
        ASSERT_EQ(now, before) << "first difference at line " << i + 1;
    }
}

}  // namespace
