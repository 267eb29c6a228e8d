// Stored settings kept in memory only: the default store, and the store tests use to see what the
// game saved. Owned by the Prefs facade (or the test that made it). Main thread only; no clock.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/prefs/prefs_store.h"

namespace engine {

class MemoryPrefsStore : public PrefsStore {
public:
    // `seed` is what Load answers before the first save, as if left by an earlier run.
    explicit MemoryPrefsStore(std::map<std::string, int32_t> seed = {});

    std::map<std::string, int32_t> Load() override;
    bool Save(const std::map<std::string, int32_t>& values) override;
    std::string Describe() const override { return "memory"; }

    int SaveCount() const { return saveCount_; }
    // What the last save wrote (the seed while nothing was saved).
    const std::map<std::string, int32_t>& LastSaved() const { return stored_; }

private:
    std::map<std::string, int32_t> stored_;
    int saveCount_ = 0;
};

}  // namespace engine
