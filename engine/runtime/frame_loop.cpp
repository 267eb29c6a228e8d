#include "engine/runtime/frame_loop.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/pointer.h"
#include "engine/routine/calls_by_name.h"
#include "engine/routine/routine.h"
#include "engine/scene/scenes.h"
#include "engine/time/clock.h"

namespace engine::FrameLoop {
namespace {
struct System {
    FrameStage stage;
    std::string name;
    std::function<void()> run;
};
std::vector<System>& systems() {
    static std::vector<System> list;
    return list;
}

void runStage(FrameStage stage) {
    for (const System& system : systems()) {
        if (system.stage != stage) {
            continue;
        }
        try {
            system.run();
        } catch (const std::exception& e) {
            Log::Error(Str("system ", system.name, " failed: ", e.what()));
        }
    }
}
}  // namespace

void AddSystem(FrameStage stage, std::string name, std::function<void()> system) {
    RemoveSystem(name);
    systems().push_back({stage, std::move(name), std::move(system)});
}

void RemoveSystem(const std::string& name) {
    auto& list = systems();
    list.erase(
        std::remove_if(list.begin(), list.end(), [&](const System& s) { return s.name == name; }),
        list.end());
}

void RunFrame(double realDelta) {
    World& world = World::Get();

    // 1. Clocks.
    Time::BeginFrame(realDelta);

    // 2. Input: every reader in this frame sees the same pointer.
    Pointer::BeginFrame();

    // 3. Physics catches up with game time in fixed steps (a capped number a frame, see
    //    clock.h); collisions are detected after the behaviours have moved their bodies.
    while (Time::BeginPhysicsStep()) {
        world.TickPhysics();
        runStage(FrameStage::PhysicsStep);
        Time::EndPhysicsStep();
    }

    // 4. Pointer dispatch, before the ticks, so that handlers and ticks agree on the frame.
    runStage(FrameStage::PointerDispatch);

    // 5. Frame ticks. Behaviours made from here on start next frame.
    world.AdmitNewBehaviours();
    world.TickFrame();

    // 6. Calls by name (host messages, then delayed calls) and stepped routines.
    Messages::DeliverQueued();
    DelayedCalls::FireDue();
    Routines::ResumeDue();

    // 7. Agents move and animation controllers advance (raising their events).
    runStage(FrameStage::AgentsAndAnimation);

    // 8. Late ticks see everything where it ends up this frame.
    world.TickLate();

    // 9. Render.
    runStage(FrameStage::Render);

    // 10. Deletions last, because anything processed before may expect the object to be there;
    //     then the scene change, which may delete more.
    world.FlushDestroyed();
    Scenes::EndOfFrame();
}

void RunFrames(int frames, double realDelta) {
    for (int i = 0; i < frames; ++i) {
        RunFrame(realDelta);
    }
}

}  // namespace engine::FrameLoop
