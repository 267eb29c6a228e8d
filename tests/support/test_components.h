// Small components for engine tests: a behaviour that writes every hook it receives to a shared
// journal, and a component with references, for template and copy tests.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"

namespace testing_support {

// Every hook call as "<label>.<Hook>", in the order they happened.
std::vector<std::string>& Journal();

class Recorder : public engine::Behaviour {
    ENGINE_COMPONENT(Recorder)
    explicit Recorder(std::string label_ = "r") : label(std::move(label_)) {}
    std::string label;
    int ticks = 0;
    int calls = 0;
    std::string lastText;

    void Created() override { note("Created"); }
    void Enabled() override { note("Enabled"); }
    void FirstFrame() override { note("FirstFrame"); }
    void FrameTick() override {
        ++ticks;
        note("FrameTick");
    }
    void PhysicsTick() override { note("PhysicsTick"); }
    void LateFrameTick() override { note("LateFrameTick"); }
    void Disabled() override { note("Disabled"); }
    void Destroyed() override { note("Destroyed"); }

    void Ping() {
        ++calls;
        note("Ping");
    }
    void Say(std::string text) {
        lastText = std::move(text);
        note("Say");
    }
    const engine::MethodTable* Methods() const override;

private:
    void note(const char* hook) { Journal().push_back(label + "." + hook); }
};

class Linked : public engine::Behaviour {
    ENGINE_COMPONENT(Linked)
    float speed = 1.5f;
    int count = 0;
    std::string title;
    engine::Vec3 offset;
    engine::Color tint;
    bool flag = false;
    engine::Ref<engine::Object> target;
    engine::Ref<Recorder> recorder;
    std::vector<engine::Ref<engine::Object>> points;
};

// Registers the test components (idempotent).
void RegisterTestComponents();

// Entries of the journal that start with `label`.
std::vector<std::string> JournalOf(const std::string& label);

}  // namespace testing_support
