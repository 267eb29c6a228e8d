#include "game/effects/rotater.h"

#include "engine/core/object.h"
#include "engine/time/clock.h"

namespace inkhold {

void Rotater::FrameTick() {
    engine::Transform& transform = GetTransform();
    // The step is multiplied on the right, which applies it in the object's own axes; Speed 90
    // over a 0.02 s tick turns it 1.8 degrees.
    transform.SetLocalRotation(transform.LocalRotation() *
                               engine::Quat::AngleAxis(Speed * engine::Time::DeltaTime(), Around));
}

}  // namespace inkhold
