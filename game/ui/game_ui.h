// GameUI: the screen over the battle. Shows the level, the diamonds and the ink supply, counts
// 3, 2, 1 and a start text (real time) and then sets the level running, refills ink while it runs
// (game time), offers the level's unit types as toggles and, in coin-box levels, shows the reward
// gathered so far. SetInk runs after every soldier the drawing pays for.
#pragma once

#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/battle/unit_types.h"
#include "game/ui/ui_base.h"

namespace inkhold {

class GameUI : public UIBase {
    ENGINE_COMPONENT(GameUI)
    // Sprite resource paths, by unit type value (0 Knight ... 4 Giant).
    std::vector<std::string> UnitCut;
    engine::Ref<engine::Text> LevelTxt;
    engine::Ref<engine::Text> MonneyTxt;
    engine::Ref<engine::Text> CountDownTxt;
    engine::Ref<engine::Text> StartTxt;
    engine::Ref<engine::Image> InkProgress1;
    engine::Ref<engine::Image> InkProgress2;
    engine::Ref<engine::Text> InkProgressTxt;
    engine::Ref<engine::Object> Reward;
    engine::Ref<engine::Object> SelectionRoot1;
    engine::Ref<engine::Object> SelectionRoot2;
    engine::Ref<engine::Object> SelectionItem;
    // What is left to beat: the enemies (coin boxes included) not yet fallen.
    engine::Ref<engine::Text> EnemiesLeftTxt;
    // Holds the battle on the pause screen.
    engine::Ref<engine::Object> PauseBtn;

    void OnOpen(const std::vector<std::any>& param) override;
    void SetInk();
    void FrameTick() override;

private:
    void showDountDown(int n);
    void inkAutoPlus();
    void onAddReward(float damage);
    void setSelection();
    void onSelectionValueChanged(engine::Object& trans, const std::any& param, bool v);
    void showEnemiesLeft();
    // The ink one soldier of that type costs, on the toggle's badge.
    void showInkCost(engine::Object& toggle, UnitType type);

    double mInkPlusCount = 0;  // double: twelve steps of 5/60 must make a whole unit
    int mInkPluPerSecond = 0;
    int mInkMax = 0;
    int mShownEnemiesLeft = -1;
};

}  // namespace inkhold
