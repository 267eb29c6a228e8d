// Where stored settings live: a whole map of key -> integer is loaded once and saved whole after
// every change. The Prefs facade owns the store in use; implementations keep no copy the facade
// relies on. Main thread only; no clock.
#pragma once

#include <cstdint>
#include <map>
#include <string>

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
};

}  // namespace engine
