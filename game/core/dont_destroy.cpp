/*
 * Makes the owning object persistent from the component's first-frame callback.
 */
#include "game/core/dont_destroy.h"

#include "engine/core/object.h"

namespace inkhold {

void DontDestroy::FirstFrame() {
    Owner().SetPersistent();
}

}  // namespace inkhold
