// The progress of something the engine does over several frames (an asynchronous scene load).
// Shared between the engine, which completes it, and whoever awaits it.
#pragma once

#include <memory>
#include <string>

namespace engine {

struct AsyncOperation {
    std::string what;  // e.g. the scene being loaded
    bool isDone = false;
    bool failed = false;
    float progress = 0;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

}  // namespace engine
