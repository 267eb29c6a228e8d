// Stored settings in the browser's localStorage: one entry holding the same text as the desktop's
// prefs.json, so they survive reloads. A damaged entry is kept aside under another key and
// reported, and the game starts from defaults, as the file store does with a damaged file. Owned
// by the Prefs facade; main thread only; the wall clock only stamps the damaged entry's key.
#pragma once

#include <string>

#include "engine/prefs/prefs_store.h"

namespace engine {

class WebPrefsStore : public PrefsStore {
public:
    explicit WebPrefsStore(std::string key = "inkhold.prefs");

    // A missing entry is an empty map. A damaged one is copied to "<key>.damaged-YYYYMMDD-HHMMSS"
    // (UTC; "-1", "-2", ... added if taken), removed, reported as an error, and answered as an
    // empty map. Storage the page may not use (blocked, say) is reported and answered the same.
    std::map<std::string, int32_t> Load() override;
    // Reports why when the browser refuses (storage full or blocked).
    bool Save(const std::map<std::string, int32_t>& values) override;
    std::string Describe() const override { return "browser storage \"" + key_ + "\""; }

private:
    void keepAside(const std::string& text, const std::string& problem) const;

    std::string key_;
};

}  // namespace engine
