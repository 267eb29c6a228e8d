// Stored settings in the browser's localStorage: one entry holding the same text as the desktop's
// prefs.json, so they survive reloads. A damaged entry is kept aside under another key and
// reported, and the game starts from defaults, as the file store does with a damaged file.
// Every tab of the page shares the entry. A save lays only the keys this tab changed over what the
// entry holds now, and what other tabs store is handed in (OnChangedElsewhere) when the browser
// reports the entry changed, so the last action wins key by key and an upgrade bought in one tab
// is not undone by a save in another. Owned by the Prefs facade; main thread only (the browser's
// storage events arrive between frames); the wall clock only stamps the keys of copies kept aside.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/prefs/prefs_changes.h"
#include "engine/prefs/prefs_store.h"

namespace engine {

class WebPrefsStore : public PrefsStore {
public:
    using ChangesHandler = std::function<void(const PrefsChanges&)>;

    explicit WebPrefsStore(std::string key = "inkhold.prefs");
    ~WebPrefsStore() override;
    WebPrefsStore(const WebPrefsStore&) = delete;
    WebPrefsStore& operator=(const WebPrefsStore&) = delete;

    // Who takes in the keys other tabs stored (the Prefs facade's TakeStoredChanges). Without one
    // they still reach the entry, and only this tab's own changes overwrite them.
    void OnChangedElsewhere(ChangesHandler handler) { onChangedElsewhere_ = std::move(handler); }

    // A missing entry is an empty map. A damaged one is copied to "<key>.damaged-YYYYMMDD-HHMMSS"
    // (UTC; "-1", "-2", ... added if taken), removed, reported as an error, and answered as an
    // empty map. Storage the page may not read (blocked, say) is reported once and answered the
    // same, and the run then keeps its settings in memory only (see MemoryOnlyReason). From the
    // first load on, this store hears of the entry's changes in other tabs.
    std::map<std::string, int32_t> Load() override;
    // Writes what the entry holds now with the keys changed since this tab's last load, save or
    // take-in replaced by `values`. Reports why when the browser refuses (storage full or blocked).
    // Writes nothing while the run is memory-only.
    bool Save(const std::map<std::string, int32_t>& values) override;
    std::string Describe() const override { return "browser storage \"" + key_ + "\""; }
    std::string MemoryOnlyReason() const override { return memoryOnlyReason_; }
    // Copies the entry to "<key>.<tag>-YYYYMMDD-HHMMSS" (a free key, as for a damaged entry).
    std::string KeepCopy(std::string_view tag) override;

    // Hands the keys another tab stored since this tab last saw the entry to OnChangedElsewhere.
    // An entry removed or damaged elsewhere (a damaged one is kept aside) is written again from
    // what this tab holds. Called when the browser reports the entry changed.
    void TakeInStored();

private:
    struct Entry;
    Entry read() const;
    bool write(const PrefsValues& values) const;
    void keepAside(const std::string& text, const std::string& problem,
                   const std::string& outcome) const;

    std::string key_;
    std::string memoryOnlyReason_;
    // What this tab's values were based on when it last loaded, saved or took in the entry.
    PrefsValues known_;
    ChangesHandler onChangedElsewhere_;
};

}  // namespace engine
