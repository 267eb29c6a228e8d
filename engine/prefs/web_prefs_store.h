// Stored settings in the browser's localStorage: one entry holding the same text as the desktop's
// prefs.json, so they survive reloads. A damaged entry is kept aside under another key and
// reported, and the game starts from defaults, as the file store does with a damaged file. Owned
// by the Prefs facade; main thread only; the wall clock only stamps the keys of copies kept aside.
#pragma once

#include <string>
#include <string_view>

#include "engine/prefs/prefs_store.h"

namespace engine {

class WebPrefsStore : public PrefsStore {
public:
    explicit WebPrefsStore(std::string key = "inkhold.prefs");

    // A missing entry is an empty map. A damaged one is copied to "<key>.damaged-YYYYMMDD-HHMMSS"
    // (UTC; "-1", "-2", ... added if taken), removed, reported as an error, and answered as an
    // empty map. Storage the page may not read (blocked, say) is reported once and answered the
    // same, and the run then keeps its settings in memory only (see MemoryOnlyReason).
    std::map<std::string, int32_t> Load() override;
    // Reports why when the browser refuses (storage full or blocked). Writes nothing while the run
    // is memory-only.
    bool Save(const std::map<std::string, int32_t>& values) override;
    std::string Describe() const override { return "browser storage \"" + key_ + "\""; }
    std::string MemoryOnlyReason() const override { return memoryOnlyReason_; }
    // Copies the entry to "<key>.<tag>-YYYYMMDD-HHMMSS" (a free key, as for a damaged entry).
    std::string KeepCopy(std::string_view tag) override;

private:
    void keepAside(const std::string& text, const std::string& problem) const;

    std::string key_;
    std::string memoryOnlyReason_;
};

}  // namespace engine
