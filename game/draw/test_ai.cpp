#include "game/draw/test_ai.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/number_text.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/routine/calls_by_name.h"
#include "engine/time/clock.h"
#include "engine/ui/text.h"

namespace inkhold {
namespace {

// The shortest decimal text that reads back as the same number: "50", "59.99998".
std::string decimalText(float value) {
    return engine::ShortestText(value);
}

}  // namespace

engine::Ref<TestAI> TestAI::Instance;

void TestAI::Created() {
    if (Instance) {
        return;
    }
    engine::Time::SetTargetFrameRate(kTargetFrameRate);
    Instance = this;
    setFrame();
}

void TestAI::setFrame() {
    engine::DelayedCalls::Invoke(*this, "setFrame", kRefreshSeconds);
    engine::Object* canvas = engine::World::Get().Find("Canvas");
    engine::Text* text = canvas ? canvas->GetComponentInChildren<engine::Text>() : nullptr;
    if (text == nullptr) {
        engine::Log::Error(
            "TestAI: no text under a scene object \"Canvas\" to show the frame rate");
        return;
    }
    float frameTime = engine::Time::DeltaTime();
    // Before the first frame, or while the game is paused, there is no rate to measure.
    text->text = frameTime > 0 ? decimalText(1 / frameTime) : "0";
}

const engine::MethodTable* TestAI::Methods() const {
    static const engine::MethodTable table =
        engine::MethodTable().Add("setFrame", &TestAI::setFrame);
    return &table;
}

}  // namespace inkhold
