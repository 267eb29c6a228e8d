// A running battle, once its pools are warm, allocates nothing on the heap in a frame. The battle
// of the benchmarks (bench/battle_field.h: every fighting type on both sides, a million hit points,
// so the crowd stays the same) is played, then every heap allocation of the next frames is
// counted. bench/counting_allocator replaces the global operator new to count them, which is why
// this is a program of its own. 1/60 s frames; main thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "bench/battle_field.h"
#include "bench/counting_allocator.h"
#include "engine/core/world.h"
#include "game/core/effect_pool.h"
#include "game/core/music_manager.h"

namespace {

// The pools count as warm once this many frames in a row made no new scene object: longer than
// an effect is shown (2 s) and than any sound is kept (its clip's length plus 1 s).
constexpr int kQuietFrames = 1800;
constexpr int kMaxWarmFrames = 12000;  // 200 s of battle
constexpr int kMeasuredFrames = 600;

size_t activeSounds() {
    const engine::Object* root = inkhold::MusicManager::Instance().SoundRoot();
    const auto& sounds = root->GetTransform().Children();
    return static_cast<size_t>(std::count_if(
        sounds.begin(), sounds.end(), [](const auto* sound) { return sound->ActiveSelf(); }));
}

struct MeasuredFrame {
    size_t allocations = 0;
    bool madeObjects = false;  // a pool grew: more effects, arrows or sounds out than ever before
};

struct Measurement {
    std::vector<MeasuredFrame> frames;
    // The frames were a fight: hit effects went out and came back, hits were heard.
    bool hitEffectsCirculated = false;
    bool soundsPlayed = false;
};

// Runs kMeasuredFrames frames of the battle, counting each frame's allocations.
Measurement measureFrames() {
    Measurement m;
    // Filled before counting, so that the record itself allocates nothing in a measured frame.
    m.frames.resize(kMeasuredFrames);
    size_t fewestIdleHits = SIZE_MAX;
    size_t mostIdleHits = 0;
    for (MeasuredFrame& frame : m.frames) {
        const size_t objectsBefore = engine::World::Get().ObjectCount();
        const size_t before = bench::CountingAllocator::Allocations();
        bench::CountingAllocator::SetCounting(true);
        bench::RunBattleFrame();
        bench::CountingAllocator::SetCounting(false);
        frame.allocations = bench::CountingAllocator::Allocations() - before;
        frame.madeObjects = engine::World::Get().ObjectCount() > objectsBefore;
        const size_t idleHits = inkhold::EffectPool::Instance().HitQueueSize();
        fewestIdleHits = std::min(fewestIdleHits, idleHits);
        mostIdleHits = std::max(mostIdleHits, idleHits);
        m.soundsPlayed = m.soundsPlayed || activeSounds() > 0;
    }
    m.hitEffectsCirculated = fewestIdleHits < mostIdleHits;
    return m;
}

// "frame 3: 12 (a pool grew);" for each frame that allocated.
std::string allocatingFrames(const Measurement& m) {
    std::ostringstream out;
    for (size_t i = 0; i < m.frames.size(); ++i) {
        const MeasuredFrame& frame = m.frames[i];
        if (frame.allocations != 0) {
            out << " frame " << i << ": " << frame.allocations
                << (frame.madeObjects ? " (a pool grew);" : ";");
        }
    }
    return out.str();
}

// 50 a side, ten of each fighting type, whose pools stop growing after about half a minute:
// played until they have, then not one allocation is allowed. (Larger crowds keep reaching new
// peaks of hits at once for minutes, and each new peak grows the pools and the buffers behind
// them; that growth is all they allocate.)
TEST(SteadyFrameAllocations, AWarmBattleFrameAllocatesNothing) {
    bench::BattleField field;
    field.perSide = 50;
    bench::StartBattle(field);
    int warmFrames = 0;
    int quietFrames = 0;
    size_t mostObjects = engine::World::Get().ObjectCount();
    while (quietFrames < kQuietFrames && warmFrames < kMaxWarmFrames) {
        bench::RunBattleFrame();
        ++warmFrames;
        const size_t objects = engine::World::Get().ObjectCount();
        quietFrames = objects > mostObjects ? 0 : quietFrames + 1;
        mostObjects = std::max(mostObjects, objects);
    }
    ASSERT_EQ(quietFrames, kQuietFrames)
        << "the pools still grew after " << warmFrames << " frames of battle";

    const Measurement m = measureFrames();
    bench::EndBattle();
    EXPECT_TRUE(m.hitEffectsCirculated);
    EXPECT_TRUE(m.soundsPlayed);
    EXPECT_EQ(allocatingFrames(m), "") << "after " << warmFrames << " warm frames";
}

}  // namespace
