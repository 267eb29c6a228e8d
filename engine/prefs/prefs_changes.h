// Per-key differences between two sets of stored settings, for stores shared by more than one
// writer (two tabs of the page on one browser storage): what one writer changed is laid over what
// the other stored, so the later action wins key by key and neither overwrites the other's keys
// wholesale. Pure functions; no clock.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace engine {

using PrefsValues = std::map<std::string, int32_t>;
// Each key's new value, or nullopt where the key was deleted.
using PrefsChanges = std::map<std::string, std::optional<int32_t>>;

// The keys whose value in `after` differs from `before`, deleted ones included.
PrefsChanges PrefsChangesBetween(const PrefsValues& before, const PrefsValues& after);

void ApplyPrefsChanges(PrefsValues& values, const PrefsChanges& changes);

// What to store when this writer moved from `base` to `mine` while another writer stored
// `theirs`: theirs, with every key this writer changed since base taken from mine.
PrefsValues MergeStoredPrefs(const PrefsValues& base, const PrefsValues& mine,
                             const PrefsValues& theirs);

}  // namespace engine
