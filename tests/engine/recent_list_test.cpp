// Lists that keep the latest entries and count all of them: the bound, the mark a reader sets to
// keep everything after a point, and the log capture built on them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/recent_list.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::RecentList;
using testing::ElementsAre;
using testing::IsEmpty;

TEST(RecentListTest, KeepsTheLatestAndCountsAll) {
    RecentList<int> list(3);
    for (int i = 0; i < 10; ++i) {
        list.Add(i);
    }
    EXPECT_THAT(list.Kept(), ElementsAre(7, 8, 9));
    EXPECT_EQ(list.Total(), 10u);
    // Positions count from the first entry ever added: ten were added and three are kept, so the
    // oldest kept is number 7.
    EXPECT_EQ(list.FirstKept(), 7u);
}

TEST(RecentListTest, AMarkKeepsEverythingAfterItUntilItMoves) {
    RecentList<int> list(2);
    for (int i = 0; i < 5; ++i) {
        list.Add(i);
    }
    // Five entries were added, so position 5 is the next one to come. From there nothing is
    // dropped, and seven entries pile up against a bound of 2.
    list.KeepFrom(5);
    for (int i = 5; i < 12; ++i) {
        list.Add(i);
    }
    EXPECT_THAT(list.Kept(), ElementsAre(5, 6, 7, 8, 9, 10, 11)) << "past the bound, not one lost";
    EXPECT_EQ(list.FirstKept(), 5u);

    // Moving the mark trims at once, without waiting for the next Add.
    list.KeepFrom(12);
    EXPECT_THAT(list.Kept(), ElementsAre(10, 11)) << "what was read falls back under the bound";
    for (int i = 12; i < 15; ++i) {
        list.Add(i);
    }
    EXPECT_THAT(list.Kept(), ElementsAre(12, 13, 14)) << "entries after the mark stay, older go";
}

TEST(RecentListTest, ACaptureThatKeepsNoLinesStillCountsThem) {
    LogCapture counts(0);
    LogCapture all;
    // The console switch is global, so it is turned back on below; the captures still receive the
    // records meanwhile.
    engine::Log::SetConsoleEnabled(false);
    for (int i = 0; i < 4; ++i) {
        engine::Log::Error("record 1, field \"KnightAttack\": missing");
        engine::Log::Info("hit");
    }
    engine::Log::Warning("slow");
    all.Clear();
    engine::Log::SetConsoleEnabled(true);

    // A limit of 0 keeps no text, but the count for each level still rises.
    EXPECT_THAT(counts.Lines(), IsEmpty());
    EXPECT_EQ(counts.Total(LogLevel::Error), 4);
    EXPECT_EQ(counts.Total(LogLevel::Info), 4);
    EXPECT_EQ(counts.Total(LogLevel::Warning), 1);
    EXPECT_THAT(all.Lines(), IsEmpty());
    EXPECT_EQ(all.Total(LogLevel::Error), 4) << "clearing the lines keeps the counts";
}

}  // namespace
