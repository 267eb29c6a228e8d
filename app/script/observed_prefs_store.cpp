/*
 * Forwards loading and saving to a wrapped settings store and remembers the values that last
 * passed through, each call replacing the whole map.
 */
#include "app/script/observed_prefs_store.h"

#include <utility>

namespace app {

ObservedPrefsStore::ObservedPrefsStore(std::unique_ptr<engine::PrefsStore> inner)
    : inner_(std::move(inner)) {}

std::map<std::string, int32_t> ObservedPrefsStore::Load() {
    values_ = inner_->Load();
    return values_;
}

bool ObservedPrefsStore::Save(const std::map<std::string, int32_t>& values) {
    values_ = values;
    return inner_->Save(values);
}

}  // namespace app
