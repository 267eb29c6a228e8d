/*
 * Draws the main screen from the player data and the tables, and turns its buttons into upgrades
 * or the start of a battle. The ink and unit panels each show one of two buttons: the paid one
 * when the diamonds cover the price, otherwise the one that plays a rewarded video. Upgrades go
 * through GameManager and are followed by redrawPanels, because diamonds spent on one panel can
 * change which button the other shows. The row of levels is built on opening and is not part of
 * that redraw.
 */
#include "game/ui/main_ui.h"

#include <climits>
#include <cstdint>

#include "engine/core/error.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/counter_text.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/core/ads_manager.h"
#include "game/core/config.h"
#include "game/core/game_controller.h"
#include "game/core/game_manager.h"
#include "game/core/player_data.h"
#include "game/ui/ui_manager.h"
#include "game/ui/upgrade_celebration.h"
#include "game/widgets/click_listener.h"

namespace inkhold {
namespace {
// The tables mark the top level with a negative price; the player reads "MAX" there (pressing
// the button still only logs "already max level").
std::string priceText(int cost) {
    return cost < 0 ? "MAX" : engine::CounterText(cost);
}

constexpr int kLevelsPerGroup = 10;

// Tolerates a reference that the scene leaves empty.
void show(const engine::Ref<engine::Object>& object, bool visible) {
    if (object) {
        object->SetActive(visible);
    }
}

void showChild(engine::Object& item, const char* path, bool visible) {
    if (engine::Object* child = item.GetTransform().Find(path)) {
        child->SetActive(visible);
    }
}
}  // namespace

void MainUI::onClick(engine::Object& button, void (MainUI::*handler)()) {
    engine::Ref<MainUI> self = this;
    ClickListener::AddCallBack(button,
                               [self, handler](engine::Object&, const std::any&) {
                                   if (self) {
                                       (self.get()->*handler)();
                                   }
                               },
                               {});
}

void MainUI::OnOpen(const std::vector<std::any>& param) {
    UIBase::OnOpen(param);
    onClick(*SettingBtn, &MainUI::onSettingBtnClicked);
    onClick(*StartGameBtn, &MainUI::onStartGameBtnClicked);
    onClick(*MaxTestLevelBtn, &MainUI::onMaxTestLevelBtnClicked);
    setMonney();
    setInk();
    setUnit();
    setProgress();
}

void MainUI::setMonney() {
    MonneyTxt->text = engine::CounterText(PlayerData::Instance().Diamond());
}

void MainUI::setInk() {
    PlayerData& player = PlayerData::Instance();
    const JsonRecord* ink = Config::Instance().GetInkConfig(std::to_string(player.InkLevel()));
    if (ink == nullptr) {
        throw engine::ContentError("Configs/Ink", "record " + std::to_string(player.InkLevel()),
                                   "missing");
    }
    int cost = ink->Int("UpgradeCost");
    std::string level = "LV." + engine::CounterText(player.InkLevel());
    // Called before the buttons are switched, and it compares with the level drawn last, so it
    // must run on each redraw.
    celebrateRise(mShownInkLevel, player.InkLevel(), InkUpgradeBtn);
    // Having exactly the price is enough. The negative price of the top level is below any balance
    // from 0 up, so that level lands on the paid button with "MAX" and never offers a video.
    if (player.Diamond() < cost) {
        show(InkUpgradeBtn, false);
        show(InkFreeBtn, true);
        InkFreeLevel->text = level;
        onClick(*InkFreeBtn, &MainUI::onInkFreeBtnClicked);
    } else {
        show(InkUpgradeBtn, true);
        show(InkFreeBtn, false);
        InkLevel->text = level;
        InkCost->text = priceText(cost);
        onClick(*InkUpgradeBtn, &MainUI::onInkUpgradeBtnClicked);
    }
}

void MainUI::setUnit() {
    PlayerData& player = PlayerData::Instance();
    int cost = Config::Instance().RequireUnitData(player.UnitLevel()).Int("UpgradeCost");
    std::string level = "LV." + engine::CounterText(player.UnitLevel());
    celebrateRise(mShownUnitLevel, player.UnitLevel(), UnitUpgradeBtn);
    // The same choice as in setInk, with the price taken from the unit table.
    if (player.Diamond() < cost) {
        show(UnitUpgradeBtn, false);
        show(UnitFreeBtn, true);
        UnitFreeLevel->text = level;
        onClick(*UnitFreeBtn, &MainUI::onUnitFreeBtnClicked);
    } else {
        show(UnitUpgradeBtn, true);
        show(UnitFreeBtn, false);
        UnitLevel->text = level;
        UnitCost->text = priceText(cost);
        show(UnitMark, true);
        onClick(*UnitUpgradeBtn, &MainUI::onUnitUpgradeBtnClicked);
    }
}

void MainUI::setProgress() {
    Config& config = Config::Instance();
    const int current = PlayerData::Instance().CurLevel();
    // The first level of the current group of ten. Subtracting 1 before the remainder keeps level
    // 10 in the group that starts at 1: 10 - 9 = 1, while 11 gives 11 and 23 gives 21.
    const int first = current - ((current - 1) % kLevelsPerGroup);
    GroupItem->SetActive(true);
    for (int i = 0; i < kLevelsPerGroup; ++i) {
        // In the last group of the largest stored level some items lie past any level there can
        // be: they are drawn as levels not reached, without a record.
        const int64_t a = static_cast<int64_t>(first) + i;
        engine::Object& item = engine::Instantiate(*GroupItem);
        item.GetOrAddComponent<engine::RectTransform>()->SetParent(GroupRoot.get(),
                                                                   engine::Placement::KeepLocal);
        // The current level counts as filled and is the only one that is marked.
        showChild(item, "Full", a <= current);
        showChild(item, "Mark", a == current);
        // Levels past the table show the records they are played with.
        const JsonRecord* record =
            a <= INT_MAX ? config.GetPlayableLevelData(static_cast<int>(a)) : nullptr;
        // An item without a record gets type 0 and skips both branches, keeping the model's look.
        int type = record ? record->Int("Type") : 0;
        if (type == 1) {
            showChild(item, "Special", false);
        } else if (type == 2 || type == 3) {
            // A special level carries its mark inside "Special", so the plain one set above is
            // taken back and "Special/Mark" shows the current level instead.
            showChild(item, "Mark", false);
            showChild(item, "Special", true);
            engine::Object* special = item.GetTransform().Find("Special");
            auto* picture = special ? special->GetComponent<engine::Image>() : nullptr;
            // Type 2 uses the first icon and type 3 the second; with a shorter list the model's
            // picture stays.
            size_t icon = type == 2 ? 0 : 1;
            if (picture != nullptr && icon < SpecialLevelIcons.size()) {
                picture->sprite = SpecialLevelIcons[icon];
            }
            showChild(item, "Special/Mark", a == current);
        }
    }
    GroupItem->SetActive(false);
    LevelTxt->text = "LV." + engine::CounterText(current);
}

// Plays only when the level is above the one drawn last: from 3 to 4 it plays, and the next redraw
// at 4 is silent. A negative shown counts as nothing drawn yet, so that draw only records the
// level. The effect sits on the button's parent because the button itself may be hidden by the
// same redraw.
void MainUI::celebrateRise(int& shown, int level, const engine::Ref<engine::Object>& button) {
    const bool rose = shown >= 0 && level > shown;
    shown = level;
    engine::Object* panel = button ? button->GetTransform().Parent() : nullptr;
    if (rose && panel != nullptr) {
        panel->GetOrAddComponent<UpgradeCelebration>()->Play();
    }
}

void MainUI::redrawPanels() {
    setMonney();
    setInk();
    setUnit();
}

void MainUI::onSettingBtnClicked() {
    UIManager::Instance().Open("SettingUI", {});
}

void MainUI::onMaxTestLevelBtnClicked() {
    UIManager::Instance().Open("TestMaxLevelUI", {});
}

// OnSetLevel receives the ink level, not the number of the battle level, and runs before GameUI
// opens, which reads the ink supply at once. GameUI may open while the scene still loads, as it
// hides its canvas until the castle is there.
void MainUI::onStartGameBtnClicked() {
    PlayerData& player = PlayerData::Instance();
    const JsonRecord& level = Config::Instance().RequirePlayableLevelData(player.CurLevel());
    std::string sceneName = level.Text("Scene");
    std::string levelName = level.Text("Prefab");
    GameController::Instance().OnSetLevel(player.InkLevel());
    GameManager::Instance().LoadLevel(sceneName, levelName);
    UIManager::Instance().Close("MainUI", {});
    UIManager::Instance().Open("GameUI", {});
}

// Does not check the price; GameManager decides. If the level did not rise, the redraw shows the
// old values and no celebration.
void MainUI::onInkUpgradeBtnClicked() {
    GameManager::Instance().UpgradeInk();
    redrawPanels();
}

void MainUI::onUnitUpgradeBtnClicked() {
    GameManager::Instance().UpgradeUnit();
    redrawPanels();
}

// The click alone grants nothing; the upgrade waits for the video's answer.
void MainUI::onInkFreeBtnClicked() {
    engine::Ref<MainUI> self = this;
    AdsManager::Instance->ShowRewardVideo([self](const std::string& num) {
        if (self) {
            self->onInkAdsFinish(num);
        }
    });
}

void MainUI::onUnitFreeBtnClicked() {
    engine::Ref<MainUI> self = this;
    AdsManager::Instance->ShowRewardVideo([self](const std::string& num) {
        if (self) {
            self->onUnitAdsFinish(num);
        }
    });
}

void MainUI::onInkAdsFinish(const std::string& num) {
    std::optional<int32_t> result = ParseRewardResult(num);
    // An unreadable answer and the answer 1 both mean that nothing was earned. Other numbers all
    // give the same single upgrade call, whatever their size: here the answer is a yes or no,
    // while WinUI multiplies by it.
    if (!result || *result == 1) {
        return;
    }
    GameManager::Instance().UpgradeInkFree();
    redrawPanels();
}

void MainUI::onUnitAdsFinish(const std::string& num) {
    std::optional<int32_t> result = ParseRewardResult(num);
    // The same rule as in onInkAdsFinish.
    if (!result || *result == 1) {
        return;
    }
    GameManager::Instance().UpgradeUnitFree();
    redrawPanels();
}

}  // namespace inkhold
