#include "engine/anim/animation.h"
#include "engine/audio/audio.h"
#include "engine/nav/navigation.h"
#include "engine/physics/physics.h"
#include "engine/render/rendering.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui.h"

namespace engine::Runtime {

void InstallEngineModules() {
    // The UI takes the pointer before the 3D world does: its dispatch is registered first.
    Ui::Install();
    Physics::Install();
    Navigation::Install();
    Animation::Install();
    Rendering::Install();
    Audio::Install();
}

}  // namespace engine::Runtime
