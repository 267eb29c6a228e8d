/*
 * Checks how two sets of preferences are compared and merged, and how the Prefs facade takes in
 * changes made elsewhere. A change set maps a key to its new value, or to nullopt when the key was
 * deleted. The merge and comparison tests work on plain maps, while the facade test uses static
 * Prefs state and so resets it at both ends.
 */
#include "engine/prefs/prefs_changes.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "engine/prefs/memory_prefs_store.h"
#include "engine/prefs/prefs.h"

namespace engine {
namespace {

// Two tabs start from `base`; this one moves to `mine` while the other stores `theirs`.
struct MergeCase {
    const char* name;
    PrefsValues base;
    PrefsValues mine;
    PrefsValues theirs;
    // Expected merge result: `theirs` with the differences from `base` to `mine` applied on top.
    // With Diamond 500 in `base`, 420 in `mine` and 400 in `theirs`, it is 420; had `mine` kept
    // 500, it would be 400.
    PrefsValues stored;
};

TEST(PrefsChangesTest, AMergedSaveKeepsEveryKeyTheOtherWriterChangedAndThisOneDidNot) {
    const MergeCase cases[] = {
        {"no other writer",
         {{"Diamond", 500}},
         {{"Diamond", 400}},
         {{"Diamond", 500}},
         {{"Diamond", 400}}},
        {"a purchase there, a setting here",
         {{"Diamond", 500}},
         {{"Diamond", 500}, {"ActiveShake", 0}},
         {{"Diamond", 400}, {"UnitLevel", 2}},
         {{"ActiveShake", 0}, {"Diamond", 400}, {"UnitLevel", 2}}},
        {"both changed one key: this later save wins it",
         {{"Diamond", 500}, {"UnitLevel", 1}},
         {{"Diamond", 420}, {"UnitLevel", 1}, {"InkLevel", 2}},
         {{"Diamond", 400}, {"UnitLevel", 2}},
         {{"Diamond", 420}, {"InkLevel", 2}, {"UnitLevel", 2}}},
        {"a key deleted there and untouched here",
         {{"CurLevel", 3}, {"Diamond", 1}},
         {{"CurLevel", 3}, {"Diamond", 2}},
         {{"Diamond", 1}},
         {{"Diamond", 2}}},
        {"a key deleted here and changed there", {{"CurLevel", 3}}, {}, {{"CurLevel", 4}}, {}},
    };
    for (const MergeCase& c : cases) {
        EXPECT_EQ(MergeStoredPrefs(c.base, c.mine, c.theirs), c.stored) << c.name;
    }
}

TEST(PrefsChangesTest, ChangesNameNewChangedAndDeletedKeysOnly) {
    PrefsChanges changes =
        PrefsChangesBetween({{"Diamond", 500}, {"CurLevel", 2}, {"InkLevel", 1}},
                            {{"Diamond", 400}, {"InkLevel", 1}, {"UnitLevel", 2}});
    // InkLevel is 1 on both sides, so it must not appear; CurLevel exists only on the old side, so
    // it becomes nullopt.
    PrefsChanges expected = {{"CurLevel", std::nullopt}, {"Diamond", 400}, {"UnitLevel", 2}};
    EXPECT_EQ(changes, expected);
}

TEST(PrefsChangesTest, TheFacadeHoldsChangesHandedInWithoutSavingThem) {
    Prefs::Reset();
    auto owned = std::make_unique<MemoryPrefsStore>(PrefsValues{{"Diamond", 500}, {"CurLevel", 2}});
    // Taken before the move below empties `owned`; the store itself stays at the same address, now
    // owned through Prefs.
    MemoryPrefsStore& store = *owned;
    Prefs::UseStore(std::move(owned));

    Prefs::TakeStoredChanges({{"Diamond", 400}, {"UnitLevel", 2}, {"CurLevel", std::nullopt}});
    EXPECT_EQ(Prefs::GetInt("Diamond"), 400);
    EXPECT_EQ(Prefs::GetInt("UnitLevel"), 2);
    EXPECT_FALSE(Prefs::HasKey("CurLevel"));
    EXPECT_EQ(store.SaveCount(), 0);

    // The next change of this run writes what was handed in along with it.
    Prefs::SetInt("ActiveShake", 0);
    // The save carries the full set of values, so the deleted CurLevel shows up only by its
    // absence.
    PrefsValues expected = {{"ActiveShake", 0}, {"Diamond", 400}, {"UnitLevel", 2}};
    EXPECT_EQ(store.LastSaved(), expected);
    Prefs::Reset();
}

}  // namespace
}  // namespace engine
