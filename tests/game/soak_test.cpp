// A long run in one process: the bot plays level after level through the real screens, and each
// time the main screen comes back the run's size is sampled (scene objects, registered units,
// delayed calls and routines, resident memory). The second half of the run may hold no more than
// the first: nothing piles up from one level to the next. Every frame, the pools of effects and
// arrows are watched to make new objects only when none of theirs waits idle, so each stays
// bounded by the most of its objects ever in use at once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/bot/autoplay.h"
#include "engine/core/world.h"
#include "engine/routine/calls_by_name.h"
#include "engine/routine/routine.h"
#include "engine/scene/scenes.h"
#include "game/battle/arrow.h"
#include "game/battle/unit_manager.h"
#include "game/core/effect_pool.h"
#include "game/core/player_data.h"
#include "game/ui/ui_manager.h"
#include "support/game_test.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
#define INKHOLD_SOAK_UNDER_SANITIZERS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define INKHOLD_SOAK_UNDER_SANITIZERS 1
#endif
#endif

// Under the sanitizers a level costs about twenty-five times as much, so the run is shorter there
// (twenty levels, the second ten compared with the first).
#ifdef INKHOLD_SOAK_UNDER_SANITIZERS
constexpr int kLevels = 20;
#else
constexpr int kLevels = 200;
#endif

struct Sample {
    int level = 0;  // the level the main screen offers next
    size_t objects = 0;
    size_t units = 0;
    size_t delayedCalls = 0;
    size_t routines = 0;
    long residentKb = 0;
};

long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

Sample takeSample() {
    inkhold::UnitManager& units = inkhold::UnitManager::Instance();
    Sample s;
    s.level = inkhold::PlayerData::Instance().CurLevel();
    s.objects = engine::World::Get().ObjectCount();
    s.units = units.PlayerUnits.size() + units.EnemyUnits.size();
    s.delayedCalls = engine::DelayedCalls::PendingCount();
    s.routines = engine::Routines::RunningCount();
    s.residentKb = residentKb();
    return s;
}

// A pool makes an object only when none waits idle. Watched frame by frame: in a frame in which
// objects of a pooled kind were made, every one that was idle at the end of the frame before must
// have been handed out again. Objects idle when a level starts are left out: a new level empties
// the queues and leaves their objects where they are until the scene goes.
class PoolWatch {
public:
    // `belongs` tells the objects of this pool among the world's top-level objects.
    void Frame(const char* kind, const std::function<bool(const engine::Object&)>& belongs) {
        std::map<const engine::Object*, bool>& before = active_[kind];
        std::map<const engine::Object*, bool> now;
        size_t made = 0;
        for (const engine::Object* root : engine::World::Get().Roots()) {
            if (!belongs(*root)) {
                continue;
            }
            now[root] = root->ActiveSelf();
            made += before.count(root) == 0 ? 1 : 0;
        }
        size_t idleBefore = 0;
        size_t reused = 0;
        for (const auto& [object, wasActive] : before) {
            auto found = now.find(object);
            if (wasActive || found == now.end() || left_.count(object) != 0) {
                continue;
            }
            ++idleBefore;
            reused += found->second ? 1 : 0;
        }
        if (made > 0 && reused < idleBefore) {
            ++overruns_;
            ADD_FAILURE() << kind << ": " << made << " made while " << idleBefore - reused
                          << " waited idle";
        }
        before = std::move(now);
    }
    // The objects idle now belong to no queue any more.
    void NewLevel() {
        left_.clear();
        for (const auto& [kind, objects] : active_) {
            for (const auto& [object, active] : objects) {
                if (!active) {
                    left_.insert(object);
                }
            }
        }
    }
    int Overruns() const { return overruns_; }

private:
    std::map<std::string, std::map<const engine::Object*, bool>> active_;
    std::set<const engine::Object*> left_;
    int overruns_ = 0;
};

std::function<bool(const engine::Object&)> effectOf(inkhold::EffectType type) {
    return [type](const engine::Object& object) {
        const auto* effect = object.GetComponent<inkhold::AutoHideEffect>();
        return effect != nullptr && effect->Type == type;
    };
}

template <typename Field>
auto maxOver(const std::vector<Sample>& samples, size_t from, size_t to, Field field) {
    auto best = samples[from].*field;
    for (size_t i = from; i < to; ++i) {
        best = std::max(best, samples[i].*field);
    }
    return best;
}

class SoakTest : public testing_support::GameTest {};

TEST_F(SoakTest, ManyLevelsInOneRunHoldNothingOver) {
    ASSERT_TRUE(engine::Scenes::LoadNow("Entry"));
    std::vector<Sample> samples;
    PoolWatch pools;
    bool onMain = false;
    bool inBattle = false;
    std::ostringstream out;
    // One sample each time the main screen is back (after every win; a loss is replayed at once).
    inkhold::AutoplayReport report = inkhold::RunAutoplay(kLevels * 2, 11, out, [&] {
        inkhold::UIManager& screens = inkhold::UIManager::Instance();
        bool nowOnMain = screens.IsUIOpened("MainUI") && !screens.IsUIOpened("GameUI");
        if (nowOnMain && !onMain) {
            samples.push_back(takeSample());
            log.Clear();  // the captured log is the test's, not the game's
        }
        onMain = nowOnMain;
        // A level starts, or starts again after a loss, when the battle screen opens.
        bool nowInBattle = screens.IsUIOpened("GameUI") && !screens.IsUIOpened("LoseUI");
        if (nowInBattle && !inBattle) {
            pools.NewLevel();
        }
        inBattle = nowInBattle;
        pools.Frame("hit effects", effectOf(inkhold::EffectType::Hit));
        pools.Frame("death effects", effectOf(inkhold::EffectType::Die));
        pools.Frame("arrows", [](const engine::Object& o) {
            return o.GetComponent<inkhold::Arrow>() != nullptr;
        });
        return samples.size() <= static_cast<size_t>(kLevels) && pools.Overruns() < 5;
    });
    ASSERT_FALSE(report.stalled) << out.str();
    ASSERT_EQ(samples.size(), static_cast<size_t>(kLevels) + 1) << out.str();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0);

    // samples[0] is the first visit, before any level; samples[n] follows the n-th level won.
    // The first half is samples[1, half), the second [half, end).
    const size_t half = kLevels / 2 + 1;
    const size_t end = samples.size();
    auto expectFlat = [&](const char* what, auto field) {
        EXPECT_LE(maxOver(samples, half, end, field), maxOver(samples, 1, half, field)) << what;
    };
    expectFlat("scene objects", &Sample::objects);
    expectFlat("delayed calls", &Sample::delayedCalls);
    expectFlat("routines", &Sample::routines);
    for (const Sample& s : samples) {
        // Back on the main screen the battle's units are gone from the registry.
        EXPECT_EQ(s.units, 0u) << "after level " << s.level - 1;
    }
#ifndef INKHOLD_SOAK_UNDER_SANITIZERS
    // Resident memory may wobble by what the allocator keeps in hand; growth beyond this is a
    // leak. The address sanitizer holds freed memory back (its quarantine) and so grows by
    // design; the leak checker watches memory there instead.
    constexpr long kResidentAllowanceKb = 4096;
    EXPECT_LE(maxOver(samples, half, end, &Sample::residentKb),
              maxOver(samples, 1, half, &Sample::residentKb) + kResidentAllowanceKb);
#endif

    std::printf(
        "soak: %d levels won; resident memory %ld kB after level 1, %ld kB after level "
        "%zu, %ld kB after level %zu; %zu scene objects on the main screen\n",
        kLevels, samples[1].residentKb, samples[half - 1].residentKb, half - 1,
        samples[end - 1].residentKb, end - 1, samples[end - 1].objects);
}

}  // namespace
