// Draw: while a level counts down or runs, the finger's path over the battlefield ground is laid
// out as a chain of line pieces; when the finger lifts, soldiers of the selected unit type stand
// at even spacing along the path, each paid with ink, and the pieces vanish. A stroke still in
// progress when its level ends or another level is placed is dropped. While the finger moves,
// markers show where the soldiers would stand on a lift now (updated in the late tick, after the
// ink refill of the frame, so that they are what the next frame's lift places); a lift that places
// nobody tells the screens why. Driven by its frame and late ticks (frame clock); line pieces and
// markers are pooled and never destroyed.
#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/core/game_controller.h"
#include "game/draw/stroke_preview.h"

namespace inkhold {

class Draw : public engine::Behaviour {
    ENGINE_COMPONENT(Draw)
    engine::Ref<engine::Object> LineRoot;
    engine::Ref<engine::Object> LineItem;
    engine::Ref<engine::Object> Ground;
    engine::Ref<engine::Object> SoldierItem;
    float ItemSize = 2;
    // Templates of the preview's markers: a place the ink pays for, and one it does not.
    engine::Ref<engine::Object> MarkerItem;
    engine::Ref<engine::Object> UnpaidMarkerItem;

    void FrameTick() override;
    void LateFrameTick() override;

    // The recorded stroke, for tests and the battle bot's checks.
    const std::vector<engine::Vec3>& LinePoints() const { return mLinePoints; }
    size_t LineCount() const { return mLines.size(); }
    size_t PooledLineCount() const { return mLinePool.size(); }
    // The markers on the field now: every place, and the paid ones among them.
    size_t PreviewPlaceCount() const { return mPreview.ShownPlaces(); }
    size_t PreviewPaidCount() const { return mPreview.ShownPaid(); }
    // The latest lifts of live strokes (a few hundred): the paid markers shown just before it, the
    // soldiers placed, and why it placed nobody (when it did not, and the press was not the UI's).
    struct Lift {
        size_t shownPaid = 0;
        size_t placed = 0;
        std::optional<StrokeRefusal> refused;
    };
    const std::vector<Lift>& Lifts() const { return mLifts; }

private:
    float getItemSize() const;
    engine::Object* getLine();
    void returnLine(engine::Object* line);
    void releaseLines();
    struct Formation {
        size_t places = 0;
        size_t placed = 0;
    };
    // Places and pays the stroke's soldiers.
    Formation setFormation();
    void updatePreview();
    int selectedInkCost() const;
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
    // Whether the press of the stroke in progress met the ground, and whether the UI took it.
    bool mPressOnGround = false;
    bool mPressOnUI = false;
    StrokePreview mPreview;
    std::vector<Lift> mLifts;
};

}  // namespace inkhold
