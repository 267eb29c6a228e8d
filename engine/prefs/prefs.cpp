#include "engine/prefs/prefs.h"

#include <map>
#include <string>
#include <utility>

#include "engine/prefs/memory_prefs_store.h"

namespace engine::Prefs {
namespace {

struct State {
    std::unique_ptr<PrefsStore> store = std::make_unique<MemoryPrefsStore>();
    std::map<std::string, int32_t> values;
    // The last save failed: the store is behind, so the next change must write even if it
    // changes nothing by itself.
    bool storeBehind = false;
};

State& state() {
    static State instance;
    return instance;
}

void writeThrough() {
    State& s = state();
    s.storeBehind = !s.store->Save(s.values);
}

}  // namespace

void UseStore(std::unique_ptr<PrefsStore> store) {
    State& s = state();
    s.store = std::move(store);
    s.values = s.store->Load();
    s.storeBehind = false;
}

PrefsStore& Store() {
    return *state().store;
}

void Reset() {
    state() = State{};
}

int32_t GetInt(std::string_view key, int32_t defaultValue) {
    const auto& values = state().values;
    auto found = values.find(std::string(key));
    return found == values.end() ? defaultValue : found->second;
}

bool HasKey(std::string_view key) {
    return state().values.count(std::string(key)) > 0;
}

const std::map<std::string, int32_t>& Values() {
    return state().values;
}

void SetInt(std::string_view key, int32_t value) {
    State& s = state();
    auto [entry, added] = s.values.try_emplace(std::string(key), value);
    if (!added && entry->second == value && !s.storeBehind) {
        return;
    }
    entry->second = value;
    writeThrough();
}

void DeleteKey(std::string_view key) {
    State& s = state();
    if (s.values.erase(std::string(key)) == 0 && !s.storeBehind) {
        return;
    }
    writeThrough();
}

void DeleteAll() {
    State& s = state();
    if (s.values.empty() && !s.storeBehind) {
        return;
    }
    s.values.clear();
    writeThrough();
}

void TakeStoredChanges(const PrefsChanges& changes) {
    ApplyPrefsChanges(state().values, changes);
}

}  // namespace engine::Prefs
