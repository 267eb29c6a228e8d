// Stored settings: integers by text key (the player's progress and switches), held in memory and
// written through to the store in use on every change, so nothing set is lost by a crash after
// the call returns. Changes that belong together are held by a Batch and saved once at its end,
// so a crash keeps all of them or none. The facade owns the store. Main thread only; no clock.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/prefs/prefs_changes.h"
#include "engine/prefs/prefs_store.h"

namespace engine::Prefs {

// Takes the store and loads everything from it at once; what was held before is dropped.
void UseStore(std::unique_ptr<PrefsStore> store);
// Until UseStore, and after Reset, the store is a fresh MemoryPrefsStore.
PrefsStore& Store();
// A fresh empty MemoryPrefsStore and no values: a new run for the test fixture.
void Reset();

int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
bool HasKey(std::string_view key);
// Everything held now, for state snapshots; valid until the next change.
const std::map<std::string, int32_t>& Values();

// Each change is saved at once (at the end of the outermost Batch while one is open); a change
// that changes nothing is not written. When a save fails (the store reports it) the value is
// still held and the next change writes everything again.
void SetInt(std::string_view key, int32_t value);
void DeleteKey(std::string_view key);
void DeleteAll();

// The store's KeepCopy: where a copy of what is stored now was kept, or empty.
std::string KeepCopy(std::string_view tag);

// While one lives, changes are held in memory (reads see them at once) and saved together, in one
// save, when the outermost batch ends; a batch that changed nothing saves nothing. Batches nest.
// Reset or UseStore while a batch is open drops what it held.
class Batch {
public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
};

// What another writer of the same store (a second tab of the page) stored, handed in by the store:
// held at once and not saved again, since the store already has it.
void TakeStoredChanges(const PrefsChanges& changes);

}  // namespace engine::Prefs
