// Draw: while a level counts down or runs, the finger's path over the battlefield ground is laid
// out as a chain of line pieces; when the finger lifts, soldiers of the selected unit type stand
// at even spacing along the path, each paid with ink, and the pieces vanish. A stroke still in
// progress when its level ends or another level is placed is dropped. Driven only by its frame
// tick (frame clock); line pieces are pooled and never destroyed.
#pragma once

#include <deque>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace inkhold {

class Draw : public engine::Behaviour {
    ENGINE_COMPONENT(Draw)
    engine::Ref<engine::Object> LineRoot;
    engine::Ref<engine::Object> LineItem;
    engine::Ref<engine::Object> Ground;
    engine::Ref<engine::Object> SoldierItem;
    float ItemSize = 2;

    void FrameTick() override;

    // The recorded stroke, for tests and the battle bot's checks.
    const std::vector<engine::Vec3>& LinePoints() const { return mLinePoints; }
    size_t LineCount() const { return mLines.size(); }
    size_t PooledLineCount() const { return mLinePool.size(); }

private:
    float getItemSize() const;
    engine::Object* getLine();
    void returnLine(engine::Object* line);
    void releaseLines();
    void setFormation();
    void setSoldierPos(engine::Vec3 pos);
    // Forgets the stroke in progress: no soldier, pieces back to the pool, points cleared.
    void dropStroke();
    // Where a screen point meets the Ground object, if it does.
    bool groundPoint(engine::Vec2 screen, engine::Vec3& point) const;

    engine::Vec3 mLastMousePos;
    bool mDraging = false;
    std::deque<engine::Ref<engine::Object>> mLinePool;
    std::vector<engine::Ref<engine::Object>> mLines;
    std::vector<engine::Vec3> mLinePoints;
    // The level (GameController::PlacedLevels) the stroke in progress belongs to.
    int mStrokeLevel = -1;
};

}  // namespace inkhold
