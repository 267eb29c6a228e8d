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
    int openBatches = 0;
    // A change was made inside the open batches and waits for the outermost one to end.
    bool batchChanged = false;
};

State& state() {
    static State instance;
    return instance;
}

void save() {
    State& s = state();
    s.storeBehind = !s.store->Save(s.values);
}

void writeThrough() {
    State& s = state();
    if (s.openBatches > 0) {
        s.batchChanged = true;
        return;
    }
    save();
}

}  // namespace

void UseStore(std::unique_ptr<PrefsStore> store) {
    State& s = state();
    s.store = std::move(store);
    s.values = s.store->Load();
    s.storeBehind = false;
    s.batchChanged = false;
}

PrefsStore& Store() {
    return *state().store;
}

void Reset() {
    // An open batch outlives the reset; its end then finds nothing to save.
    int openBatches = state().openBatches;
    state() = State{};
    state().openBatches = openBatches;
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

std::string KeepCopy(std::string_view tag) {
    return state().store->KeepCopy(tag);
}

Batch::Batch() {
    ++state().openBatches;
}

Batch::~Batch() {
    State& s = state();
    if (--s.openBatches > 0 || !s.batchChanged) {
        return;
    }
    s.batchChanged = false;
    save();
}

void TakeStoredChanges(const PrefsChanges& changes) {
    ApplyPrefsChanges(state().values, changes);
}

}  // namespace engine::Prefs
