// Unit searches through the spatial index (its tree, and its plain array walked by brute force)
// against the reference walk over the registry: the same nearest unit (ties, skipped states, units
// moved, made, removed or cleared since the last search, units below a moving parent), the same
// area candidates, and whole battles on the real content that play identically frame by frame
// with every search.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/script/script_runner.h"
#include "app/script/script_session.h"
#include "app/script/snapshot.h"
#include "battle_fixture.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/runtime/frame_loop.h"
#include "engine/scene/scenes.h"
#include "game/battle/castal.h"
#include "game/battle/fighting_unit.h"
#include "game/battle/unit_manager.h"
#include "game/core/config.h"
#include "game/core/game_controller.h"
#include "support/game_test.h"

namespace {

using engine::Vec3;
using inkhold::BaseUnit;
using inkhold::UnitManager;
using inkhold::UnitState;
using inkhold::UnitType;

// A small deterministic generator: the same layout on every platform.
class Lcg {
public:
    explicit Lcg(uint64_t seed) : state_(seed * 2862933555777941757ull + 3037000493ull) {}
    int Below(int n) {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int>((state_ >> 33) % static_cast<uint64_t>(n));
    }
    // On a half-unit lattice, so that many units stand exactly as far from a point as others.
    float Lattice(float lo, float hi) {
        const int steps = static_cast<int>((hi - lo) * 2);
        return lo + 0.5f * static_cast<float>(Below(steps + 1));
    }

private:
    uint64_t state_;
};

class UnitSearchTest : public testing_support::BattleTest {
protected:
    void TearDown() override {
        UnitManager::SetReferenceSearch(false);
        inkhold::UnitSpatialIndex::SetPlainWalk(false);
        BattleTest::TearDown();
    }
    BaseUnit& Enemy(Vec3 at, UnitState state = UnitState::Waiting) {
        BaseUnit& unit = Make(true, UnitType::Knight, at);
        unit.CurState = state;
        return unit;
    }
    static BaseUnit* Nearest(bool reference, Vec3 from, const BaseUnit* likely = nullptr) {
        UnitManager::SetReferenceSearch(reference);
        BaseUnit* found = UnitManager::Instance().NearestUnit(true, from, likely);
        UnitManager::SetReferenceSearch(false);
        return found;
    }
    // The index walking its plain array of positions instead of its tree.
    static BaseUnit* PlainNearest(Vec3 from, const BaseUnit* likely) {
        inkhold::UnitSpatialIndex::SetPlainWalk(true);
        BaseUnit* found = UnitManager::Instance().NearestUnit(true, from, likely);
        inkhold::UnitSpatialIndex::SetPlainWalk(false);
        return found;
    }
    // Both searches from a spread of points in and far around the field; the index also when
    // told to expect each registered unit in turn.
    static void ExpectSameNearestEverywhere(const std::string& when) {
        std::vector<const BaseUnit*> likely{nullptr};
        for (const auto& [id, unit] : UnitManager::Instance().EnemyUnits) {
            likely.push_back(unit.get());
        }
        size_t turn = 0;
        for (float x = -30; x <= 30; x += 1.25f) {
            for (float z = -30; z <= 30; z += 1.75f) {
                const Vec3 from{x, 0.25f * (x - z) / 30, z};
                BaseUnit* expected = Nearest(true, from);
                for (const BaseUnit* hint : {likely[0], likely[++turn % likely.size()]}) {
                    for (const bool plain : {false, true}) {
                        BaseUnit* found =
                            plain ? PlainNearest(from, hint) : Nearest(false, from, hint);
                        ASSERT_EQ(found, expected)
                            << when << (plain ? ", plain walk" : ", tree") << ", from " << x << ", "
                            << z << " expecting " << (hint ? hint->ID : -1) << ": found "
                            << (found ? found->ID : -1) << ", expected "
                            << (expected ? expected->ID : -1);
                    }
                }
            }
        }
    }
};

TEST_F(UnitSearchTest, OfEquallyNearUnitsTheFirstRegisteredExistingOneOutOfStateNoneWins) {
    BaseUnit& east = Enemy({2, 0, 0});
    BaseUnit& north = Enemy({0, 0, 2});
    BaseUnit& west = Enemy({-2, 0, 0});
    Enemy({0, 2, 0});  // as near, above: the distance is taken in 3D
    EXPECT_EQ(Nearest(false, {}), &east);
    east.CurState = UnitState::None;
    EXPECT_EQ(Nearest(false, {}), &north);
    north.CurState = UnitState::Dead;  // a corpse is still a candidate
    EXPECT_EQ(Nearest(false, {}), &north);
    north.Owner().Destroy();  // it stays in the world, and a candidate, until the frame's end
    EXPECT_EQ(Nearest(false, {}), &north);
    Step();
    EXPECT_EQ(Nearest(false, {}), &west);
    Enemy({0, 0, -1.99f});
    EXPECT_EQ(Nearest(false, {})->GetTransform().Position(), Vec3(0, 0, -1.99f));
}

TEST_F(UnitSearchTest, AUnitExpectedToBeNearestNeverChangesTheAnswer) {
    BaseUnit& east = Enemy({2, 0, 0});
    BaseUnit& north = Enemy({0, 0, 2});  // as near as east, registered later
    BaseUnit& far = Enemy({9, 0, 9});
    BaseUnit& hidden = Enemy({1, 0, 0}, UnitState::None);
    BaseUnit& player = Make(false, UnitType::Knight, {0.5f, 0, 0});
    struct Case {
        const char* what;
        const BaseUnit* likely;
    };
    const Case cases[] = {{"none given", nullptr},
                          {"the answer itself", &east},
                          {"an equally near later one", &north},
                          {"a farther one", &far},
                          {"one in state None, nearer than all", &hidden},
                          {"a unit of the other side, nearer than all", &player}};
    for (const Case& c : cases) {
        EXPECT_EQ(UnitManager::Instance().NearestUnit(true, {}, c.likely), &east) << c.what;
    }
    north.CurState = UnitState::Dead;
    east.Owner().Destroy();
    Step();  // east has left the registry; a stale reference to it starts nothing
    EXPECT_EQ(UnitManager::Instance().NearestUnit(true, {}, &north), &north);
    EXPECT_EQ(UnitManager::Instance().NearestUnit(true, {}, &far), &north);
}

TEST_F(UnitSearchTest, AFieldAnswersAsTheWalkAfterMovesArrivalsRemovalsAndClearing) {
    Lcg random(7);
    std::vector<BaseUnit*> units;
    for (int i = 0; i < 120; ++i) {
        const UnitState state = i % 11 == 0  ? UnitState::None
                                : i % 7 == 0 ? UnitState::Dead
                                             : UnitState::Waiting;
        units.push_back(&Enemy({random.Lattice(-12, 12), 0, random.Lattice(-6, 18)}, state));
    }
    ExpectSameNearestEverywhere("placed");

    // Moved since the last search, with no frame in between: the far corner unit now stands
    // next to a point whose nearest it was not.
    const Vec3 probe{25, 0, -25};
    BaseUnit* before = Nearest(false, probe);
    BaseUnit& mover = *units[1];
    ASSERT_NE(before, &mover);
    mover.GetTransform().SetPosition({24.5f, 0, -25});
    EXPECT_EQ(Nearest(false, probe), &mover);
    for (int i = 0; i < 30; ++i) {
        units[static_cast<size_t>(random.Below(120))]->GetTransform().SetPosition(
            {random.Lattice(-20, 20), 0, random.Lattice(-20, 20)});
    }
    ExpectSameNearestEverywhere("moved");

    for (int i = 0; i < 20; ++i) {
        units.push_back(&Enemy({random.Lattice(-25, 25), 0, random.Lattice(-25, 25)}));
    }
    ExpectSameNearestEverywhere("more made");

    for (int i = 0; i < 40; ++i) {
        BaseUnit& doomed = *units[static_cast<size_t>(i * 3)];
        if (doomed.CurState != UnitState::Dead) {
            doomed.CurState = UnitState::Dead;
            UnitManager::Instance().RemoveUnit(doomed);
        }
    }
    StepSeconds(1.1);  // the corpses leave the registry
    ExpectSameNearestEverywhere("removed");

    UnitManager::Instance().ClearUnits();
    EXPECT_EQ(Nearest(false, {}), nullptr);
    BaseUnit& alone = Enemy({40, 0, 40});
    EXPECT_EQ(Nearest(false, {}), &alone);
}

TEST_F(UnitSearchTest, MovesBeforeARemovalOrAReusedPlaceAreTakenInAsTheyStand) {
    Lcg random(11);
    std::vector<BaseUnit*> units;
    for (int i = 0; i < 40; ++i) {
        units.push_back(&Enemy({random.Lattice(-10, 10), 0, random.Lattice(-10, 10)}));
    }
    ExpectSameNearestEverywhere("placed");
    // Moved several times, then gone before any search: its place is taken by a newcomer that
    // moves in turn, all between two searches.
    for (int i = 0; i < 10; ++i) {
        BaseUnit& unit = *units[static_cast<size_t>(i)];
        unit.GetTransform().SetPosition({random.Lattice(-20, 20), 0, random.Lattice(-20, 20)});
        unit.GetTransform().SetPosition({random.Lattice(-20, 20), 0, random.Lattice(-20, 20)});
        unit.CurState = UnitState::Dead;
        UnitManager::Instance().RemoveUnit(unit);
    }
    StepSeconds(1.1);
    for (int i = 0; i < 10; ++i) {
        BaseUnit& newcomer = Enemy({random.Lattice(-10, 10), 0, random.Lattice(-10, 10)});
        newcomer.GetTransform().SetPosition({random.Lattice(-25, 25), 0, random.Lattice(-25, 25)});
    }
    ExpectSameNearestEverywhere("replaced and moved");
}

TEST_F(UnitSearchTest, AUnitBelowAMovingParentIsFoundWhereItIsNow) {
    Enemy({0, 0, 5});
    BaseUnit& carried = Enemy({0, 0, 20});
    engine::Object& cart = engine::World::Get().CreateObject("Cart");
    carried.Owner().SetParent(&cart, engine::Placement::KeepWorld);
    EXPECT_NE(Nearest(false, {}), &carried);
    cart.GetTransform().SetPosition({0, 0, -19});  // the unit now stands at z = 1
    EXPECT_EQ(Nearest(false, {}), &carried);
    ExpectSameNearestEverywhere("carried");
}

TEST_F(UnitSearchTest, ACrowdMovingBetweenSearchesIsFoundWhereItIsNow) {
    // Many more moves than units, searches in between: the grid is laid out anew on the way
    // (cells sized to the crowd as it gathers and scatters) and must answer as the walk does.
    Lcg random(5);
    std::vector<BaseUnit*> units;
    for (int i = 0; i < 90; ++i) {
        units.push_back(&Enemy({random.Lattice(-8, 8), 0, random.Lattice(-8, 8)}));
    }
    for (int step = 0; step < 1500; ++step) {
        BaseUnit& mover = *units[static_cast<size_t>(random.Below(90))];
        // Gathering for a while (a dense knot), then scattering far out.
        const float spread = step < 700 ? 1.5f : 40.0f;
        mover.GetTransform().SetPosition(
            {random.Lattice(-spread, spread), 0, random.Lattice(-spread, spread)});
        const Vec3 from{random.Lattice(-45, 45), 0, random.Lattice(-45, 45)};
        const BaseUnit* likely = units[static_cast<size_t>(random.Below(90))];
        ASSERT_EQ(Nearest(false, from, likely), Nearest(true, from)) << "step " << step;
    }
    ExpectSameNearestEverywhere("after many moves");
}

TEST_F(UnitSearchTest, UnitsFarOutOrNowhereAreFoundAsTheWalkFindsThem) {
    BaseUnit& nowhere = Enemy({0, 0, 0});
    Enemy({3, 0, 3});
    Enemy({-3, 0, 3});
    // Not-a-number distances compare false: the walk keeps the first it met, and so must we.
    nowhere.GetTransform().SetPosition({std::nanf(""), 0, 0});
    ExpectSameNearestEverywhere("one unit at not-a-number");
    EXPECT_EQ(Nearest(false, {100, 0, 100}), &nowhere);
    nowhere.GetTransform().SetPosition({3e9f, 0, 0});
    ExpectSameNearestEverywhere("one unit far beyond the field");
    nowhere.GetTransform().SetPosition({0, 0, 1});
    EXPECT_EQ(Nearest(false, {}), &nowhere);
    EXPECT_EQ(Nearest(false, {std::nanf(""), 0, 0}), Nearest(true, {std::nanf(""), 0, 0}));
    EXPECT_EQ(Nearest(false, {1e30f, 0, 0}), Nearest(true, {1e30f, 0, 0}));
}

TEST_F(UnitSearchTest, AreaCandidatesHoldEveryUnitInReachInRegistryOrder) {
    Lcg random(11);
    for (int i = 0; i < 150; ++i) {
        Enemy({random.Lattice(-10, 10), random.Lattice(0, 1), random.Lattice(-10, 10)},
              i % 9 == 0 ? UnitState::None : UnitState::Waiting);
    }
    UnitManager& units = UnitManager::Instance();
    std::vector<BaseUnit*> candidates;
    for (const bool plain : {false, true}) {
        SCOPED_TRACE(plain ? "plain walk" : "tree");
        inkhold::UnitSpatialIndex::SetPlainWalk(plain);
        for (const float radius : {0.0f, 0.5f, 2.0f, 3.5f, 9.0f, 40.0f}) {
            for (const Vec3 center : {Vec3{0, 0, 0}, Vec3{9.5f, 0.5f, -3}, Vec3{-14, 0, 14}}) {
                units.UnitsNear(true, center, radius, candidates);
                std::vector<int> inReach;
                std::vector<int> ids;
                for (BaseUnit* unit : candidates) {
                    ids.push_back(unit->ID);
                }
                EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end())) << radius;
                for (const auto& [id, ref] : units.EnemyUnits) {
                    if (engine::Distance(center, ref->GetTransform().Position()) <= radius) {
                        inReach.push_back(id);
                    }
                }
                std::vector<int> found;
                std::set_intersection(ids.begin(), ids.end(), inReach.begin(), inReach.end(),
                                      std::back_inserter(found));
                EXPECT_EQ(found, inReach) << "radius " << radius << " at " << center.x;
            }
        }
    }
}

using CastleSearchTest = testing_support::GameTest;

TEST_F(CastleSearchTest, ACastleRegisteredAtTwoCountdownsIsFollowedByBothEntries) {
    inkhold::Config::Instance().LoadAll();
    ASSERT_TRUE(engine::Scenes::LoadNow("Scene1"));
    inkhold::Castal& castle = *inkhold::Castal::Instance.get();
    UnitManager& units = UnitManager::Instance();
    // Without a restart in between the castle is held twice; both entries must follow it.
    units.AddCastle(castle);
    units.AddCastle(castle);
    ASSERT_EQ(units.PlayerUnits.size(), 2u);
    auto nearestPlayer = [&](bool reference, Vec3 from) {
        UnitManager::SetReferenceSearch(reference);
        BaseUnit* found = units.NearestUnit(false, from);
        UnitManager::SetReferenceSearch(false);
        return found;
    };
    BaseUnit* knight = units.CreateUnit(false, UnitType::Knight, {0, 0, 5}, {0, 0, 1}, 1);
    castle.GetTransform().SetPosition({0, 0, 9});
    EXPECT_EQ(nearestPlayer(false, {0, 0, 10}), &castle);
    EXPECT_EQ(nearestPlayer(false, {0, 0, 4}), knight);
    castle.GetTransform().SetPosition({0, 0, 3});
    EXPECT_EQ(nearestPlayer(false, {0, 0, 4}), &castle);
    // Its removal takes the entry under its current (second) ID; the first still follows it.
    units.RemoveUnit(castle);
    StepSeconds(1.1);
    ASSERT_EQ(units.PlayerUnits.size(), 2u);  // the first entry and the knight
    castle.GetTransform().SetPosition({0, 0, 12});
    EXPECT_EQ(nearestPlayer(false, {0, 0, 11}), &castle);
    // A registry changed behind the manager's back is caught up with at the next search.
    units.PlayerUnits.erase(units.PlayerUnits.begin());
    EXPECT_EQ(nearestPlayer(false, {0, 0, 11}), knight);
}

// What a frame leaves behind, exactly: every unit's ID, state, hit points, placement and target,
// as bit patterns, after the snapshot's own text (which rounds numbers for people).
std::string exactState() {
    std::ostringstream out;
    auto bits = [&](float value) {
        uint32_t raw = 0;
        std::memcpy(&raw, &value, sizeof raw);
        out << std::hex << raw << std::dec << ' ';
    };
    UnitManager& units = UnitManager::Instance();
    for (const UnitManager::Registry* side : {&units.PlayerUnits, &units.EnemyUnits}) {
        for (const auto& [id, ref] : *side) {
            out << id << ':';
            if (BaseUnit* unit = ref.get()) {
                out << static_cast<int>(unit->CurState) << ' ';
                bits(unit->HP);
                const engine::Transform& t = unit->GetTransform();
                for (const Vec3 v : {t.Position(), t.Forward()}) {
                    bits(v.x);
                    bits(v.y);
                    bits(v.z);
                }
                if (auto* fighter = dynamic_cast<inkhold::FightingUnit*>(unit)) {
                    BaseUnit* target = fighter->CurTarget.get();
                    out << "->" << (target ? target->ID : -1);
                }
            }
            out << ';';
        }
    }
    return out.str();
}

// Where two runs part: the first frame whose text differs, and the texts around the first
// difference.
std::string firstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    if (a.size() != b.size()) {
        return "frames: " + std::to_string(a.size()) + " against " + std::to_string(b.size());
    }
    for (size_t frame = 0; frame < a.size(); ++frame) {
        if (a[frame] == b[frame]) {
            continue;
        }
        size_t at = 0;
        while (at < a[frame].size() && at < b[frame].size() && a[frame][at] == b[frame][at]) {
            ++at;
        }
        const size_t from = at > 200 ? at - 200 : 0;
        return "frame " + std::to_string(frame) + ":\n  reference " + a[frame].substr(from, 400) +
               "\n  indexed   " + b[frame].substr(from, 400);
    }
    return {};
}

class SearchReplayTest : public testing_support::GameTest {
protected:
    void TearDown() override {
        UnitManager::SetReferenceSearch(false);
        inkhold::UnitSpatialIndex::SetPlainWalk(false);
        GameTest::TearDown();
    }
    static app::SessionOptions Session(uint64_t seed, bool reference) {
        app::SessionOptions session;
        session.assetsRoot = INKHOLD_ASSETS_DIR;
        session.seed = seed;
        session.referenceSearch = reference;
        // Level 4 is a coin-box level in Scene1: the coin boxes take their hit points from it.
        session.prefs.push_back({"CurLevel", 4});
        return session;
    }

    // A battle in Scene1 on the real content: both sides of every fighting type on a lattice
    // (exact ties), coin boxes among the enemies, units out of play (state None), the castle, and
    // real hit points, so that units die and their corpses leave a second later. A snapshot and
    // the exact state at every frame.
    static std::vector<std::string> PlayBattle(uint64_t seed, bool reference, int frames) {
        const app::SessionOptions session = Session(seed, reference);
        app::Snapshots snapshots(app::SessionPathNames(session));
        const std::string error = app::StartSession(session);
        EXPECT_EQ(error, "");
        inkhold::Config::Instance().LoadAll();
        EXPECT_TRUE(engine::Scenes::LoadNow("Scene1"));
        inkhold::GameController::Instance().SetCurLevelState(inkhold::LevelState::CountingDown);
        const UnitType fighters[] = {UnitType::Knight, UnitType::Archer, UnitType::HopLite,
                                     UnitType::Dragon, UnitType::Giant};
        Lcg random(seed);
        UnitManager& units = UnitManager::Instance();
        for (int i = 0; i < 70; ++i) {
            const bool enemy = i % 2 == 1;
            const float z = enemy ? random.Lattice(3, 12) : random.Lattice(-8, -1);
            BaseUnit* unit =
                units.CreateUnit(enemy, fighters[random.Below(5)], {random.Lattice(-6, 6), 0, z},
                                 {0, 0, enemy ? -1.0f : 1.0f}, 1);
            if (i % 23 == 5) {
                unit->CurState = UnitState::None;
            }
        }
        for (int i = 0; i < 3; ++i) {
            units.CreateUnit(true, UnitType::CoinBox, {random.Lattice(-5, 5), 0, 2}, {0, 0, -1}, 1);
        }
        inkhold::GameController::Instance().SetCurLevelState(inkhold::LevelState::Running);
        std::vector<std::string> texts;
        for (int frame = 0; frame < frames; ++frame) {
            engine::FrameLoop::RunFrame(1.0 / 60);
            texts.push_back(snapshots.Take("frame").Compact() + exactState());
        }
        return texts;
    }
};

class SearchReplayBySeed : public SearchReplayTest, public testing::WithParamInterface<uint64_t> {};

// A seed a ctest entry, so that the three battles (snapshots at every frame) run side by side.
TEST_P(SearchReplayBySeed, BattlesPlayTheSameFrameByFrameWithEverySearch) {
    const uint64_t seed = GetParam();
    const std::vector<std::string> reference = PlayBattle(seed, true, 1200);
    const std::vector<std::string> indexed = PlayBattle(seed, false, 1200);
    EXPECT_EQ(firstDifference(reference, indexed), "") << "seed " << seed;
    inkhold::UnitSpatialIndex::SetPlainWalk(true);
    const std::vector<std::string> plain = PlayBattle(seed, false, 1200);
    inkhold::UnitSpatialIndex::SetPlainWalk(false);
    EXPECT_EQ(firstDifference(reference, plain), "") << "seed " << seed << ", plain walk";
    // The battle was a real one: units fell and left, and some are still in state None.
    EXPECT_THAT(reference.back(), testing::HasSubstr("\"state\":\"None\""));
    EXPECT_LT(
        UnitManager::Instance().PlayerUnits.size() + UnitManager::Instance().EnemyUnits.size(), 74u)
        << "seed " << seed;
}

INSTANTIATE_TEST_SUITE_P(Seeds, SearchReplayBySeed, testing::Values(1u, 2u, 3u));

TEST_F(SearchReplayTest, TheExampleScriptsGiveTheSameSnapshotsWithEitherSearch) {
    const std::filesystem::path folder =
        std::filesystem::path(INKHOLD_ASSETS_DIR) / ".." / "examples" / "scripts";
    int scripts = 0;
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        const std::string name = file.path().filename().string();
        if (name.find(".expected.") != std::string::npos) {
            continue;
        }
        std::ifstream in(file.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const app::Script script = app::ParseScript(text.str(), name);
        std::vector<std::string> dumps[2];
        for (const bool reference : {true, false}) {
            app::SessionOptions session = Session(0, reference);
            session.seed.reset();
            const app::ScriptOutcome outcome = app::RunScript(script, session);
            EXPECT_EQ(outcome.error, "") << name;
            for (const app::JsonOut& snapshot : outcome.snapshots) {
                dumps[reference ? 0 : 1].push_back(snapshot.Compact());
            }
        }
        EXPECT_EQ(firstDifference(dumps[0], dumps[1]), "") << name;
        ++scripts;
    }
    EXPECT_GE(scripts, 4);
}

}  // namespace
