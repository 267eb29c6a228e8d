// MainUI: the screen of the main scene. Shows the diamonds, the ink and unit upgrade panels (paid,
// or free after a rewarded advertisement when the player cannot afford them), the strip of the
// ten levels of the current group, and the settings, trial and start buttons.
#pragma once

#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "game/ui/ui_base.h"

namespace inkhold {

class MainUI : public UIBase {
    ENGINE_COMPONENT(MainUI)
    // Sprite resource paths: [0] for levels of type 2, [1] for type 3.
    std::vector<std::string> SpecialLevelIcons;
    engine::Ref<engine::Text> MonneyTxt;
    engine::Ref<engine::Object> SettingBtn;
    engine::Ref<engine::Object> StartGameBtn;
    engine::Ref<engine::Object> InkUpgradeBtn;
    engine::Ref<engine::Object> UnitUpgradeBtn;
    engine::Ref<engine::Text> InkLevel;
    engine::Ref<engine::Text> InkCost;
    engine::Ref<engine::Object> InkMark;
    engine::Ref<engine::Text> UnitLevel;
    engine::Ref<engine::Text> UnitCost;
    engine::Ref<engine::Object> UnitMark;
    engine::Ref<engine::Object> InkFreeBtn;
    engine::Ref<engine::Text> InkFreeLevel;
    engine::Ref<engine::Object> UnitFreeBtn;
    engine::Ref<engine::Text> UnitFreeLevel;
    engine::Ref<engine::Object> GroupRoot;
    engine::Ref<engine::Object> GroupItem;
    engine::Ref<engine::Text> LevelTxt;
    engine::Ref<engine::Text> ProgressTxt;
    engine::Ref<engine::Object> MaxTestLevelBtn;

    void OnOpen(const std::vector<std::any>& param) override;

private:
    int mShownInkLevel = -1;
    int mShownUnitLevel = -1;
    void setMonney();
    void setInk();
    void setUnit();
    void setProgress();
    void redrawPanels();
    // A level risen since the panel last showed it (bought or earned) makes its panel celebrate.
    void celebrateRise(int& shown, int level, const engine::Ref<engine::Object>& button);
    void onSettingBtnClicked();
    void onStartGameBtnClicked();
    void onInkUpgradeBtnClicked();
    void onInkFreeBtnClicked();
    void onUnitUpgradeBtnClicked();
    void onUnitFreeBtnClicked();
    void onMaxTestLevelBtnClicked();
    void onInkAdsFinish(const std::string& num);
    void onUnitAdsFinish(const std::string& num);
    // Registers a handler of this screen on a button, reaching the screen only while it exists.
    void onClick(engine::Object& button, void (MainUI::*handler)());
};

}  // namespace inkhold
