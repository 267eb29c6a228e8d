// The voices' clock that both mixers share: voices found by id whatever order their ids were
// started in, stopped from the middle, and ended in the order they were started.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/voice_clock.h"

namespace {

using engine::AudioClip;
using engine::AudioClipPtr;
using engine::VoiceClock;
using engine::VoiceId;
using engine::VoiceSettings;

AudioClipPtr clipOf(double seconds) {
    constexpr int kRate = 100;
    return std::make_shared<const AudioClip>(
        "Tone", kRate, 1, std::vector<float>(static_cast<size_t>(seconds * kRate), 0.0f));
}

struct IdOrder {
    const char* name;
    std::vector<VoiceId> ids;  // started in this order, clips of 1, 2, 3, ... seconds
};

void PrintTo(const IdOrder& order, std::ostream* out) {
    *out << order.name;
}

class VoiceClockTest : public testing::TestWithParam<IdOrder> {};

TEST_P(VoiceClockTest, VoicesAreFoundStoppedAndEndedInTheOrderStarted) {
    const std::vector<VoiceId>& ids = GetParam().ids;
    VoiceClock clock;
    for (size_t i = 0; i < ids.size(); ++i) {
        clock.Start(ids[i], clipOf(static_cast<double>(i + 1)), {});
    }
    EXPECT_FALSE(clock.IsPlaying(999));
    EXPECT_FALSE(clock.Stop(999));
    clock.Advance(0.5);
    for (VoiceId id : ids) {
        EXPECT_TRUE(clock.IsPlaying(id)) << id;
        EXPECT_DOUBLE_EQ(clock.PlaybackTime(id), 0.5) << id;
    }

    // The second voice stopped, the fourth at triple speed: after 1.5 s more the first (1 s) and
    // the fourth (4 s, 5 s in) have ended, and are reported in the order started.
    EXPECT_TRUE(clock.Stop(ids[1]));
    EXPECT_FALSE(clock.IsPlaying(ids[1]));
    clock.Change(ids[3], {false, 1, 3});
    const std::vector<VoiceId> ended = clock.Advance(1.5);
    EXPECT_EQ(ended, (std::vector<VoiceId>{ids[0], ids[3]}));
    EXPECT_EQ(clock.Count(), ids.size() - 3);
    EXPECT_DOUBLE_EQ(clock.PlaybackTime(ids[2]), 2.0);
    EXPECT_DOUBLE_EQ(clock.PlaybackTime(ids[0]), 0.0);

    // Started again under the same id: from the beginning, now the last of the voices, and so
    // reported after the fifth (5 s, 2 s in, sped up to end on the same step).
    clock.Start(ids[2], clipOf(0.25), {});
    EXPECT_DOUBLE_EQ(clock.PlaybackTime(ids[2]), 0.0);
    clock.Change(ids[4], {false, 1, 6});
    EXPECT_EQ(clock.Advance(0.5), (std::vector<VoiceId>{ids[4], ids[2]}));
    for (size_t i = 5; i < ids.size(); ++i) {
        EXPECT_DOUBLE_EQ(clock.PlaybackTime(ids[i]), 2.5) << ids[i];
    }
}

INSTANTIATE_TEST_SUITE_P(IdOrders, VoiceClockTest,
                         testing::Values(IdOrder{"Rising", {1, 2, 3, 4, 5, 6, 7}},
                                         IdOrder{"RisingWithGaps", {3, 10, 11, 40, 41, 90, 200}},
                                         IdOrder{"OutOfOrder", {7, 3, 5, 1, 6, 2, 4}},
                                         IdOrder{"FallingLate", {1, 2, 3, 4, 5, 7, 6}}),
                         [](const testing::TestParamInfo<IdOrder>& info) {
                             return std::string(info.param.name);
                         });

TEST(VoiceClockLoopTest, LoopingVoicesWrapAndStopAllForgetsEveryVoice) {
    VoiceClock clock;
    clock.Start(5, clipOf(1), {true, 1, 1});
    clock.Start(2, clipOf(1), {});
    EXPECT_EQ(clock.Advance(1.25), (std::vector<VoiceId>{2}));
    EXPECT_DOUBLE_EQ(clock.PlaybackTime(5), 0.25);
    clock.StopAll();
    EXPECT_EQ(clock.Count(), 0u);
    EXPECT_FALSE(clock.IsPlaying(5));
    clock.Start(1, clipOf(1), {});
    clock.Start(9, clipOf(2), {});
    EXPECT_TRUE(clock.Stop(1));
    EXPECT_TRUE(clock.IsPlaying(9));
    EXPECT_EQ(clock.Count(), 1u);
}

}  // namespace
