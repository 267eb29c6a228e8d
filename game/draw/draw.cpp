/*
 * Turns a pointer stroke into soldiers. The frame tick records ground points and lays a line piece
 * for each, and on the lift setFormation spaces places along the points, pays for as many as the
 * ink allows and creates the units. The late tick runs the same spacing and payment sums without
 * spending, to show markers. Strokes are tied to the level count, and both the end of play and a
 * new level clear them. Line pieces move between mLines and mLinePool.
 */
#include "game/draw/draw.h"

#include <vector>

#include "engine/core/layers.h"
#include "engine/input/pointer.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/scene/instantiate.h"
#include "game/battle/unit_manager.h"
#include "game/core/config.h"
#include "game/core/game_controller.h"
#include "game/core/player_data.h"
#include "game/draw/first_stroke.h"
#include "game/draw/formation.h"

namespace inkhold {
namespace {
constexpr float kRayLength = 100;
constexpr float kMinPieceLength = 0.5f;
// Enough for every stroke of a level; a long replayed session keeps only the latest.
constexpr size_t kKeptLifts = 256;
}  // namespace

void Draw::FrameTick() {
    GameController& game = GameController::Instance();
    LevelState state = game.CurLevelState();
    // A stroke belongs to the level it was drawn in: one still held when that level ends, or
    // when another is placed, is dropped without a soldier, so its lift (often the tap that
    // replays) cannot place the old stroke in the new level.
    if (state != LevelState::CountingDown && state != LevelState::Running) {
        if (mDraging || !mLines.empty() || !mLinePoints.empty()) {
            dropStroke();
        }
        return;
    }
    // Checked before the pointer is read, so a press in the same tick already belongs to the new
    // level.
    if (mStrokeLevel != game.PlacedLevels()) {
        mStrokeLevel = game.PlacedLevels();
        dropStroke();
    }
    const engine::PointerState& pointer = engine::Pointer::Current();
    if (pointer.wentDown) {
        mDraging = true;
        mLastMousePos = {pointer.position.x, pointer.position.y, 0};
        engine::Vec3 ground;
        mPressOnGround = groundPoint(pointer.position, ground);
        mPressOnUI = engine::Pointer::CapturedByUI();
    }
    if (pointer.wentUp) {
        // These two are read before the lines below clear the flag, spend the ink and hide the
        // markers. A lift after a dropped stroke is not live and leaves no record.
        const bool live = mDraging;
        const size_t shownPaid = mPreview.ShownPaid();
        // The spacing is twice the item size: 3 for a Knight, 2 for an Archer, 4 for a Giant.
        // LateFrameTick uses the same sum, and the two must change together or the markers will
        // not match the soldiers.
        ItemSize = getItemSize() * 2;
        mDraging = false;
        const Formation formation = setFormation();
        releaseLines();
        mPreview.Hide();
        if (live) {
            Lift lift{shownPaid, formation.placed, std::nullopt};
            if (formation.placed == 0 && !mPressOnUI) {
                // The order matters: a press off the ground also yields no places, so it is tested
                // first. Places without a soldier leave only the ink as the cause.
                lift.refused = !mPressOnGround         ? StrokeRefusal::OffTheField
                               : formation.places == 0 ? StrokeRefusal::TooShort
                                                       : StrokeRefusal::NoInk;
                game.NotifyStrokeRefused(*lift.refused);
            }
            // At the limit the oldest lift makes room, so the list never exceeds kKeptLifts.
            if (mLifts.size() == kKeptLifts) {
                mLifts.erase(mLifts.begin());
            }
            mLifts.push_back(lift);
        }
    }
    if (!mDraging) {
        return;
    }
    engine::Vec3 last;
    // The last point is kept in screen units and cast again each frame, so both ends of a piece
    // are seen through the same camera view.
    bool hasLast = groundPoint({mLastMousePos.x, mLastMousePos.y}, last);
    engine::Vec3 current;
    if (!groundPoint(pointer.position, current)) {
        return;
    }
    float distance = engine::Distance(last, current);
    // The last point advances only when a piece is laid, so small moves add up: steps of 0.2 along
    // a line give a piece at 0.6. After a press off the ground hasLast stays false while the view
    // is still, and nothing is recorded.
    if (hasLast && distance > kMinPieceLength) {
        mLastMousePos = {pointer.position.x, pointer.position.y, 0};
        engine::Object* line = getLine();
        engine::Transform& t = line->GetTransform();
        t.SetPosition(last);
        engine::Vec3 scale = t.LocalScale();
        // Only z is replaced, so a pooled piece keeps its width and loses its former length.
        t.SetLocalScale({scale.x, scale.y, distance});
        t.SetForward(engine::Normalize(current - last));
        line->SetParent(LineRoot.get(), engine::Placement::KeepWorld);
        // The start of the piece is recorded, not its end, so there is one point for each piece.
        mLinePoints.push_back(last);
        mLines.emplace_back(line);
    }
}

bool Draw::groundPoint(engine::Vec2 screen, engine::Vec3& point) const {
    engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr) {
        return false;
    }
    std::optional<engine::RaycastHit> hit = engine::Physics::Raycast(
        camera->ScreenPointToRay(screen), kRayLength, engine::Layers::Mask({"Ground"}));
    // Another object hit on the Ground layer counts as a miss. The output point is left untouched
    // on failure, so callers must check the result.
    if (!hit || hit->object != Ground.get()) {
        return false;
    }
    point = hit->point;
    return true;
}

float Draw::getItemSize() const {
    switch (UnitManager::Instance().SelectedUnitType) {
        case UnitType::Knight:
            return 1.5f;
        case UnitType::Archer:
        case UnitType::HopLite:
            return 1.0f;
        case UnitType::Dragon:
        case UnitType::Giant:
            return 2.0f;
        default:
            return 0;
    }
}

engine::Object* Draw::getLine() {
    engine::Object* line = nullptr;
    // Pieces destroyed while idle give null and are dropped from the pool; a new one is made only
    // when the pool runs out.
    while (line == nullptr && !mLinePool.empty()) {
        line = mLinePool.front().get();
        mLinePool.pop_front();
    }
    if (line == nullptr) {
        line = &engine::Instantiate(*LineItem);
    }
    line->SetActive(true);
    return line;
}

void Draw::returnLine(engine::Object* line) {
    line->SetActive(false);
    mLinePool.emplace_back(line);
}

void Draw::releaseLines() {
    for (const engine::Ref<engine::Object>& line : mLines) {
        if (line) {
            returnLine(line.get());
        }
    }
    mLines.clear();
}

Draw::Formation Draw::setFormation() {
    std::vector<engine::Vec3> places = FormationPoints(mLinePoints, ItemSize);
    mLinePoints.clear();
    // A type without a spacing (anything but the five fighters) places nobody and costs nothing.
    if (places.empty()) {
        return {};
    }
    GameController& game = GameController::Instance();
    const int cost = selectedInkCost();
    // Counted once, before the loop lowers InkRest. With 5 places, 2 of them paid at cost 3, the
    // first two get soldiers, ink falls from 8 to 2, and the result is {5, 2}.
    const size_t paid = PaidPlaceCount(places.size(), game.InkRest, cost);
    for (size_t i = 0; i < paid; ++i) {
        setSoldierPos(places[i]);
        game.InkRest -= cost;
        // Sent once per soldier, after the ink is lowered, so listeners that read InkRest see the
        // new amount.
        game.NotifyInkSpent();
    }
    // A stroke that placed nobody does not count as the first one.
    if (paid > 0) {
        FirstStroke::MarkDone();
    }
    return {places.size(), paid};
}

int Draw::selectedInkCost() const {
    return Config::Instance().GetInkCost(UnitTypeName(UnitManager::Instance().SelectedUnitType));
}

void Draw::LateFrameTick() {
    if (!mDraging || mLinePoints.empty()) {
        mPreview.Hide();
        return;
    }
    // Spacing and payment as the lift will take them, from the frame's last ink.
    std::vector<engine::Vec3> places = FormationPoints(mLinePoints, getItemSize() * 2);
    // With no places the cost is not looked up, as in setFormation, which returns before asking
    // for it.
    size_t paid = places.empty() ? 0
                                 : PaidPlaceCount(places.size(), GameController::Instance().InkRest,
                                                  selectedInkCost());
    mPreview.Show(places, paid, LineRoot.get(), MarkerItem.get(), UnpaidMarkerItem.get());
}

void Draw::dropStroke() {
    // Ends the press as well as the stroke: a finger still down lays no more pieces until it is
    // pressed again.
    mDraging = false;
    mPreview.Hide();
    mLinePoints.clear();
    releaseLines();
}

void Draw::setSoldierPos(engine::Vec3 pos) {
    // The level is read for each soldier as it is placed, with the test switch taking the
    // configured maximum over the player's own level.
    int level = GameController::Instance().IsTestMaxLevel ? Config::Instance().GetUnitMaxLevel()
                                                          : PlayerData::Instance().UnitLevel();
    UnitManager::Instance().CreateUnit(false, UnitManager::Instance().SelectedUnitType, pos,
                                       {0, 0, 1}, level);
}

}  // namespace inkhold
