// Presses on a panel over the game stay off the engine's pointer with their releases, wherever
// those land; presses elsewhere go through whole, even when released over the panel.
#include <gtest/gtest.h>

#include "engine/input/pointer.h"
#include "engine/input/press_gate.h"
#include "support/engine_test.h"

namespace {

using engine::Vec2;

class PressGateTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gate.SetHolds([](Vec2 at) { return at.x > 500; });  // the panel: the right of the screen
    }
    // The pointer's state of the frame that follows.
    engine::PointerState Frame() {
        Step();
        return engine::Pointer::Current();
    }
    engine::PressGate gate;
};

TEST_F(PressGateTest, APressOnThePanelIsHeldWithItsReleaseAndOthersPassWhole) {
    struct Case {
        const char* what;
        Vec2 press;
        Vec2 release;
        bool seen;
    };
    for (const Case& c : {Case{"on the panel", {700, 100}, {700, 100}, false},
                          Case{"from the panel onto the game", {700, 100}, {100, 100}, false},
                          Case{"on the game", {100, 100}, {100, 100}, true},
                          Case{"from the game onto the panel", {100, 100}, {700, 100}, true}}) {
        SCOPED_TRACE(c.what);
        gate.Press(c.press);
        const engine::PointerState pressed = Frame();
        EXPECT_EQ(pressed.wentDown, c.seen);
        EXPECT_EQ(pressed.held, c.seen);
        gate.Release(c.release);
        const engine::PointerState released = Frame();
        EXPECT_EQ(released.wentUp, c.seen);
        EXPECT_FALSE(released.held);
    }
    // Without a panel everything passes.
    gate.SetHolds(nullptr);
    gate.Press({700, 100});
    EXPECT_TRUE(Frame().wentDown);
}

}  // namespace
