// A stored-settings store that passes everything to another store and keeps the values last
// loaded or saved, so that a snapshot can list every stored setting without reading the disk.
// Owned by the Prefs facade; whoever installs it keeps a pointer for reading. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/prefs/prefs_store.h"

namespace app {

class ObservedPrefsStore : public engine::PrefsStore {
public:
    explicit ObservedPrefsStore(std::unique_ptr<engine::PrefsStore> inner);

    std::map<std::string, int32_t> Load() override;
    // The values are kept even when the inner store fails: they are what the game now holds.
    bool Save(const std::map<std::string, int32_t>& values) override;
    std::string Describe() const override { return inner_->Describe(); }

    const std::map<std::string, int32_t>& Values() const { return values_; }

private:
    std::unique_ptr<engine::PrefsStore> inner_;
    std::map<std::string, int32_t> values_;
};

}  // namespace app
