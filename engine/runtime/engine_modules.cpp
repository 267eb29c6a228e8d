#include "engine/anim/animation.h"
#include "engine/nav/navigation.h"
#include "engine/runtime/runtime.h"

namespace engine::Runtime {

void InstallEngineModules() {
    Navigation::Install();
    Animation::Install();
}

}  // namespace engine::Runtime
