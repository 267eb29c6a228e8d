// The frame: one straight function that runs every step of a frame in a fixed order (see
// frame_loop.cpp). Systems outside the core (physics, pointer dispatch, agents and animation,
// rendering) hook into their step by registering a callback once at start-up.
#pragma once

#include <functional>
#include <string>

namespace engine {

enum class FrameStage {
    PhysicsStep,      // after the behaviours' PhysicsTick(), once per fixed step
    PointerDispatch,  // UI graphics and 3D colliders receive the pointer
    AgentsAndAnimation,
    Render,
};

namespace FrameLoop {
// Systems run in the order they were added within their stage. They stay across run resets.
void AddSystem(FrameStage stage, std::string name, std::function<void()> system);
void RemoveSystem(const std::string& name);
// Runs one frame that took `realDelta` seconds of real time.
void RunFrame(double realDelta);
// Runs `frames` frames of `realDelta` each.
void RunFrames(int frames, double realDelta);
}  // namespace FrameLoop

}  // namespace engine
