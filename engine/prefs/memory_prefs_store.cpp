/*
 * Save replaces the held map and counts the call, so Load answers the latest saved values, or the
 * seed before that.
 */
#include "engine/prefs/memory_prefs_store.h"

#include <utility>

namespace engine {

MemoryPrefsStore::MemoryPrefsStore(std::map<std::string, int32_t> seed)
    : stored_(std::move(seed)) {}

std::map<std::string, int32_t> MemoryPrefsStore::Load() {
    return stored_;
}

bool MemoryPrefsStore::Save(const std::map<std::string, int32_t>& values) {
    stored_ = values;
    ++saveCount_;
    return true;
}

}  // namespace engine
