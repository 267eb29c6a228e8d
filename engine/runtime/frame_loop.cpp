#include "engine/runtime/frame_loop.h"

#include <array>
#include <exception>
#include <optional>

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/pointer.h"
#include "engine/routine/calls_by_name.h"
#include "engine/routine/routine.h"
#include "engine/scene/scenes.h"
#include "engine/time/clock.h"

namespace engine {

const char* StageName(FrameStage stage) {
    switch (stage) {
        case FrameStage::Physics:
            return "Physics";
        case FrameStage::UiPointer:
            return "UiPointer";
        case FrameStage::WorldPointer:
            return "WorldPointer";
        case FrameStage::Agents:
            return "Agents";
        case FrameStage::Animators:
            return "Animators";
        case FrameStage::Particles:
            return "Particles";
        case FrameStage::Trails:
            return "Trails";
        case FrameStage::AudioMix:
            return "AudioMix";
        case FrameStage::Draw:
            return "Draw";
    }
    return "?";
}

namespace FrameLoop {
namespace {
constexpr size_t kStageCount = static_cast<size_t>(FrameStage::Draw) + 1;

struct Frame {
    std::array<std::function<void()>, kStageCount> stages;
    bool running = false;
    // The stage whose system runs now, for the message of a change made meanwhile.
    std::optional<FrameStage> inStage;
};
Frame& frame() {
    static Frame f;
    return f;
}

std::function<void()>& slot(FrameStage stage) {
    return frame().stages[static_cast<size_t>(stage)];
}

// A system may be running, and would be destroyed under itself; a hook may be in the middle of
// a stage that a later stage reads. Either way the frame would no longer be the written one.
void refuseDuringFrame(const char* call, FrameStage stage) {
    const Frame& f = frame();
    if (!f.running) {
        return;
    }
    std::string during = f.inStage ? Str("the ", StageName(*f.inStage), " stage") : "a frame";
    throw EngineError(Str("FrameLoop::", call, "(", StageName(stage), ") called during ", during,
                          ": a frame's systems change only between frames"));
}

// Marks the frame as running for as long as RunFrame is on the stack, exceptions included.
class RunningFrame {
public:
    RunningFrame() { frame().running = true; }
    ~RunningFrame() {
        frame().running = false;
        frame().inStage.reset();
    }
    RunningFrame(const RunningFrame&) = delete;
    RunningFrame& operator=(const RunningFrame&) = delete;
};

void runStage(FrameStage stage) {
    const std::function<void()>& system = slot(stage);
    if (!system) {
        return;
    }
    frame().inStage = stage;
    try {
        system();
    } catch (const std::exception& e) {
        Log::Error(Str("frame stage ", StageName(stage), " failed: ", e.what()));
    }
    frame().inStage.reset();
}
}  // namespace

void SetSystem(FrameStage stage, std::function<void()> system) {
    refuseDuringFrame("SetSystem", stage);
    slot(stage) = std::move(system);
}

void ClearSystem(FrameStage stage) {
    refuseDuringFrame("ClearSystem", stage);
    slot(stage) = nullptr;
}

bool HasSystem(FrameStage stage) {
    return static_cast<bool>(slot(stage));
}

void RunFrame(double realDelta) {
    World& world = World::Get();
    RunningFrame running;

    // 1. Clocks.
    Time::BeginFrame(realDelta);

    // 2. Input: every reader in this frame sees the same pointer.
    Pointer::BeginFrame();

    // A suspended game stands still: only its UI takes the pointer (the pause screen's buttons),
    // audio stays paused and the frame is drawn; no tick, call or routine runs, so that resuming
    // goes on exactly where it stopped.
    if (Time::Suspended()) {
        runStage(FrameStage::UiPointer);
        runStage(FrameStage::AudioMix);
        runStage(FrameStage::Draw);
        world.FlushDestroyed();
        Scenes::EndOfFrame();
        return;
    }

    // 3. Physics catches up with game time in fixed steps (a capped number a frame, see
    //    clock.h); collisions are detected after the behaviours have moved their bodies.
    while (Time::BeginPhysicsStep()) {
        world.TickPhysics();
        runStage(FrameStage::Physics);  // bodies move, contacts begin (physics time)
        Time::EndPhysicsStep();
    }

    // 4. Pointer dispatch, before the ticks, so that handlers and ticks agree on the frame.
    runStage(FrameStage::UiPointer);     // the UI first: what it captures the world never sees
    runStage(FrameStage::WorldPointer);  // presses, releases and clicks on colliders

    // 5. Frame ticks. Behaviours made from here on start next frame.
    world.AdmitNewBehaviours();
    world.TickFrame();

    // 6. Calls by name (host messages, then delayed calls) and stepped routines.
    Messages::DeliverQueued();
    DelayedCalls::FireDue();
    Routines::ResumeDue();

    // 7. Movement and animation, on game time.
    runStage(FrameStage::Agents);     // agents move toward their destinations
    runStage(FrameStage::Animators);  // controllers advance, raising their events
    runStage(FrameStage::Particles);  // after the events, so that an effect they start steps now

    // 8. Late ticks see everything where it ends up this frame.
    world.TickLate();

    // 9. Output.
    runStage(FrameStage::Trails);    // ribbons follow where objects ended up (game time)
    runStage(FrameStage::AudioMix);  // voices take their sources' settings (real time)
    runStage(FrameStage::Draw);      // the renderer, last of what reads the frame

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

}  // namespace FrameLoop
}  // namespace engine
