/*
 * Connects the engine's modules to the run by registration: component types, one system for each
 * frame stage except Draw, reset hooks, a settings reader and content checks. The frame loop,
 * ResetAll and LoadProjectSettings then reach the modules through what is registered here.
 */
#include "engine/runtime/engine_install.h"

#include "engine/anim/anim_controller.h"
#include "engine/anim/animation.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_clips.h"
#include "engine/nav/navigation.h"
#include "engine/physics/physics.h"
#include "engine/physics/pointer_dispatch.h"
#include "engine/render/materials.h"
#include "engine/render/rendering.h"
#include "engine/runtime/frame_loop.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/validate.h"
#include "engine/time/clock.h"
#include "engine/ui/event_system.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui.h"

namespace engine::Runtime {
namespace {

void installComponents() {
    Ui::Install();
    Physics::Install();
    Navigation::Install();
    Animation::Install();
    Rendering::Install();
    Audio::Install();
}

// Which clock each system runs on is read here, where it is put in its stage.
void installSystems() {
    // The loop runs this stage once per fixed step, so a frame that catches up three steps calls
    // it three times, each with the fixed delta. The clock is read inside the lambda, at call
    // time; a value taken at installation would stay frozen.
    FrameLoop::SetSystem(FrameStage::Physics, [] { Physics::Step(Time::FixedDeltaTime()); });
    FrameLoop::SetSystem(FrameStage::UiPointer, Ui::DispatchPointer);
    FrameLoop::SetSystem(FrameStage::WorldPointer, PointerDispatch3D::Run);
    FrameLoop::SetSystem(FrameStage::Agents, [] { Navigation::MoveAgents(Time::DeltaTime()); });
    FrameLoop::SetSystem(FrameStage::Animators,
                         [] { Animation::AdvanceAnimators(Time::DeltaTime()); });
    FrameLoop::SetSystem(FrameStage::Particles,
                         [] { Rendering::StepParticles(Time::DeltaTime()); });
    // Trails get the current game time, not a delta as the stages above do.
    FrameLoop::SetSystem(FrameStage::Trails, [] { Rendering::SampleTrails(Time::GameTime()); });
    // The unscaled delta keeps the mixer's pace independent of the game's time scale.
    FrameLoop::SetSystem(FrameStage::AudioMix, [] { Audio::Mix(Time::UnscaledDeltaTime()); });
}

// The resets run in this order, after the engine's own state (runtime.cpp).
void installResets() {
    // The name is the key: installing again replaces the hook in its old position instead of
    // adding a second one.
    OnReset("ui", Ui::Reset);
    OnReset("physics", Physics::Reset);
    OnReset("navigation", Navigation::Reset);
    OnReset("animation", Animation::Reset);
    OnReset("render", Rendering::Reset);
    OnReset("audio", Audio::Reset);
}

void installContentChecks() {
    // Without this reader, a "physics" member in the project settings would be refused as an
    // unknown setting.
    OnProjectSetting("physics", Physics::ReadSettings);
    AddContentCheck("ui.sprites", [] { return Sprites::CheckAll(); });
    AddContentCheck("animation.controllers", [] { return AnimControllers::CheckAll(); });
    AddContentCheck("render.materials", [] { return Materials::CheckAll(); });
    AddContentCheck("audio.clips", [] { return AudioClips::CheckAll(); });
}

}  // namespace

// Call it between frames only: SetSystem throws while a frame is running.
void InstallEngineModules() {
    installComponents();
    installSystems();
    installResets();
    installContentChecks();
}

}  // namespace engine::Runtime
