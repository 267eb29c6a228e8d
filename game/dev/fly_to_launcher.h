// FlyToLauncher: sends a handful of coins through an AutoFlyTo from a start object, when its own
// object is clicked and every Interval seconds of real time, and counts the arrivals in a text.
// For gallery pages and test scenes that show the fly-to effect on its own.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/text.h"
#include "game/draw/auto_fly_to.h"

namespace inkhold {

class FlyToLauncher : public engine::Behaviour, public engine::PointerHandler {
    ENGINE_COMPONENT(FlyToLauncher)
    engine::Ref<AutoFlyTo> Fly;
    engine::Ref<engine::Object> From;
    engine::Ref<engine::Text> Counter;  // shows how many coins have arrived; may be empty
    int Count = 5;
    float Spread = 120;  // start points spread this far either side of From
    float Interval = 4;  // seconds of real time between launches; 0 or less: on clicks only

    void Launch();
    int Arrived() const { return mArrived; }

    void FirstFrame() override;
    void FrameTick() override;
    engine::PointerEvents HandledPointerEvents() const override {
        return engine::PointerEvents::Click;
    }
    void PointerClick(const engine::PointerEvent&) override { Launch(); }

private:
    void showCount();

    int mArrived = 0;
    double mNextLaunch = 0;
};

}  // namespace inkhold
