/*
 * Connects navigation to the engine. Install tells the component registry which fields templates
 * can set on agents and grounds; the per-frame move and the reset go straight to Crowd, so no
 * state is kept here.
 */
#include "engine/nav/navigation.h"

#include "engine/nav/crowd.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_ground.h"
#include "engine/scene/component_registry.h"

namespace engine::Navigation {

void Install() {
    auto& registry = ComponentRegistry::Get();
    registry.Register<NavAgent>()
        .Field("speed", &NavAgent::speed)
        .Field("acceleration", &NavAgent::acceleration)
        .Field("angularSpeed", &NavAgent::angularSpeed)
        .Field("stoppingDistance", &NavAgent::stoppingDistance)
        .Field("radius", &NavAgent::radius)
        .Field("isStopped", &NavAgent::isStopped);
    // The elements of the two blocked lists have their own FieldCodec specialisations, which check
    // their members.
    registry.Register<NavGround>()
        .Field("min", &NavGround::min)
        .Field("max", &NavGround::max)
        .Field("height", &NavGround::height)
        .Field("blockedBoxes", &NavGround::blockedBoxes)
        .Field("blockedCircles", &NavGround::blockedCircles);
}

void MoveAgents(float deltaTime) {
    Crowd::Step(deltaTime);
}

void Reset() {
    Crowd::Reset();
}

}  // namespace engine::Navigation
