#include "engine/runtime/runtime.h"

namespace engine::Runtime {

void InstallEngineModules() {}

}  // namespace engine::Runtime
