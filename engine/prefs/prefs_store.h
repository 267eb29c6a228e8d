// Where stored settings live: a whole map of key -> integer is loaded once and saved whole after
// every change. The Prefs facade owns the store in use; implementations keep no copy the facade
// relies on. Main thread only; no clock.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class PrefsStore {
public:
    virtual ~PrefsStore() = default;

    // Everything stored. Problems (a damaged file) are reported by the store itself, which then
    // answers with what it could keep, so the game starts from defaults rather than failing.
    virtual std::map<std::string, int32_t> Load() = 0;
    // Replaces everything stored. False (after reporting why) when the values could not be kept;
    // what was stored before is then still there.
    virtual bool Save(const std::map<std::string, int32_t>& values) = 0;
    // For log lines: "file /home/me/.local/share/inkhold/prefs.json", "memory".
    virtual std::string Describe() const = 0;

    // Why this run keeps its settings in memory only, or empty while saves reach the store. Set
    // by a Load that found something stored but could not read it: that store is never written
    // in the run, so a later run that can read it finds the player's progress, and every Save
    // answers false without a further message (the Load reported it once).
    virtual std::string MemoryOnlyReason() const { return {}; }

    // Keeps a copy of what is stored now beside it, under a name with `tag` and the time, before
    // the caller overwrites values it found wrong. Answers where the copy is (for log lines), or
    // empty when there is nothing to copy or the copy failed (reported by the store).
    virtual std::string KeepCopy(std::string_view /*tag*/) { return {}; }
};

}  // namespace engine
