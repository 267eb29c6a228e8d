/*
 * A merge is a diff followed by an apply: this writer's changes since base are replayed over a
 * copy of theirs, deletions included.
 */
#include "engine/prefs/prefs_changes.h"

namespace engine {

PrefsChanges PrefsChangesBetween(const PrefsValues& before, const PrefsValues& after) {
    PrefsChanges changes;
    for (const auto& [key, value] : after) {
        auto was = before.find(key);
        if (was == before.end() || was->second != value) {
            changes.emplace(key, value);
        }
    }
    for (const auto& [key, value] : before) {
        if (after.count(key) == 0) {
            changes.emplace(key, std::nullopt);
        }
    }
    return changes;
}

void ApplyPrefsChanges(PrefsValues& values, const PrefsChanges& changes) {
    for (const auto& [key, value] : changes) {
        if (value) {
            values[key] = *value;
        } else {
            values.erase(key);
        }
    }
}

PrefsValues MergeStoredPrefs(const PrefsValues& base, const PrefsValues& mine,
                             const PrefsValues& theirs) {
    PrefsValues merged = theirs;
    // With base {a:1, b:2}, mine {a:5, b:2} and theirs {a:3, b:7}, only a=5 is replayed, giving
    // {a:5, b:7}.
    ApplyPrefsChanges(merged, PrefsChangesBetween(base, mine));
    return merged;
}

}  // namespace engine
