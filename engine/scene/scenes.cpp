/*
 * Queues scene loads and carries out at most one per EndOfFrame, in the order they were asked for.
 * Load and LoadAsync only add to the queue; EndOfFrame applies the hold, gives an asynchronous
 * load its frame of waiting, then calls LoadNow, which can also be called directly. The queue, the
 * hold and the active name live in one static state.
 */
#include "engine/scene/scenes.h"

#include <deque>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/json/json.h"
#include "engine/scene/resources.h"
#include "engine/scene/template_loader.h"

namespace engine::Scenes {
namespace {
struct PendingLoad {
    std::string name;
    AsyncOperationPtr operation;  // null for a plain load
    bool waitedAFrame = false;
};
struct LoadHold {
    bool active = false;
    std::optional<int> framesLeft;  // nullopt: until released
};
struct SceneState {
    std::string active;
    std::deque<PendingLoad> pending;
    LoadHold hold;
};
SceneState& state() {
    static SceneState s;
    return s;
}

std::filesystem::path sceneFile(std::string_view name) {
    return Resources::AssetsRoot() / "Scenes" / (std::string(name) + ".json");
}
}  // namespace

bool Exists(std::string_view name) {
    std::error_code error;
    // The tests on the name come first, so the disk is not asked about an empty name or one
    // holding a slash or "..". The error_code overload gives false instead of throwing.
    return !name.empty() && name.find('/') == std::string_view::npos &&
           name.find("..") == std::string_view::npos &&
           std::filesystem::is_regular_file(sceneFile(name), error);
}

bool LoadNow(const std::string& name) {
    if (!Exists(name)) {
        Log::Error(Str("scene \"", name, "\" not found: ", sceneFile(name).string()));
        return false;
    }
    std::filesystem::path file = sceneFile(name);
    std::optional<std::string> text = Resources::ReadFile(file);
    if (!text) {
        return false;
    }
    std::vector<std::unique_ptr<Object>> objects;
    try {
        json::Document doc = json::Document::Parse(*text, file.string());
        objects = BuildScene(doc.Root(), file.string());
    } catch (const EngineError& e) {
        Log::Error(Str("scene \"", name, "\" is damaged, the current scene stays: ", e.what()));
        return false;
    }
    // The new scene is fully built before the old one goes, so a damaged file loses nothing.
    World& world = World::Get();
    world.DestroyNonPersistent();
    // Set before the trees are adopted, so that Created() code asking for ActiveName gets the new
    // scene.
    state().active = name;
    for (auto& object : objects) {
        world.AdoptTree(std::move(object), nullptr, Placement::KeepLocal);
    }
    return true;
}

void Load(std::string name) {
    state().pending.push_back({std::move(name), nullptr});
}

AsyncOperationPtr LoadAsync(std::string name) {
    auto operation = std::make_shared<AsyncOperation>();
    // Copied first, because the push below moves `name` away.
    operation->what = name;
    state().pending.push_back({std::move(name), operation});
    return operation;
}

const std::string& ActiveName() {
    return state().active;
}

void HoldLoads(std::optional<int> frames) {
    state().hold = {true, frames};
}

void ReleaseLoads() {
    state().hold = {};
}

bool LoadsHeld() {
    return state().hold.active;
}

std::string PendingLoadName() {
    return state().pending.empty() ? std::string() : state().pending.front().name;
}

void EndOfFrame() {
    auto& pending = state().pending;
    if (pending.empty()) {
        return;
    }
    LoadHold& hold = state().hold;
    if (hold.active) {
        // Only ends of frame with a load pending get this far. HoldLoads(2) counts 2 to 1, then 1
        // to 0, holding both times; the third call ends the hold and goes on. With 0 frames
        // nothing is held.
        if (!hold.framesLeft || *hold.framesLeft > 0) {
            if (hold.framesLeft) {
                --*hold.framesLeft;
            }
            // A held asynchronous load has had its frame of waiting: released, it completes.
            if (pending.front().operation) {
                pending.front().waitedAFrame = true;
                pending.front().operation->progress = 0.5f;
            }
            return;
        }
        hold = {};
    }
    PendingLoad& next = pending.front();
    if (next.operation && !next.waitedAFrame) {
        next.waitedAFrame = true;
        next.operation->progress = 0.5f;
        return;
    }
    // Taken off the queue before LoadNow, since code started by the new scene may queue loads or
    // ask for PendingLoadName. After the pop `next` refers to nothing.
    PendingLoad load = std::move(next);
    pending.pop_front();
    bool loaded = LoadNow(load.name);
    if (load.operation) {
        // A failed load ends with progress 0, isDone false and failed true.
        load.operation->progress = loaded ? 1.0f : 0.0f;
        load.operation->isDone = loaded;
        load.operation->failed = !loaded;
    }
}

void Reset() {
    state() = SceneState{};
}

}  // namespace engine::Scenes
