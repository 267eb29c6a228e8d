/*
 * Offers a trial of the current level in return for a rewarded advertisement. The button asks
 * AdsManager for the video and logs the request; the video's result comes back as text in
 * onRewardVideoFinished. A result that earns the trial sets IsTestMaxLevel, loads the level and
 * swaps the main and offer screens for GameUI; other results leave the offer open.
 */
#include "game/ui/test_max_level_ui.h"

#include "engine/core/error.h"
#include "engine/host/services.h"
#include "game/core/ads_manager.h"
#include "game/core/config.h"
#include "game/core/game_controller.h"
#include "game/core/game_manager.h"
#include "game/core/log_event.h"
#include "game/core/player_data.h"
#include "game/ui/ui_manager.h"
#include "game/widgets/click_listener.h"

namespace inkhold {

void TestMaxLevelUI::OnOpen(const std::vector<std::any>&) {
    engine::Ref<TestMaxLevelUI> self = this;
    ClickListener::AddCallBack(*AdsBtn,
                               [self](engine::Object& trans, const std::any& param) {
                                   if (self) {
                                       self->onAdsBtnClicked(trans, param);
                                   }
                               },
                               {});
    ClickListener::AddCallBack(*CloseBtn,
                               [self](engine::Object& trans, const std::any& param) {
                                   if (self) {
                                       self->onCloseBtnClicked(trans, param);
                                   }
                               },
                               {});
}

void TestMaxLevelUI::onAdsBtnClicked(engine::Object&, const std::any&) {
    if (!AdsManager::Instance) {
        throw engine::EngineError("no AdsManager in the game: the first scene must carry one");
    }
    // The player may close the offer before the video reports back. The handle then tests false,
    // and the result is dropped without loading a level.
    engine::Ref<TestMaxLevelUI> self = this;
    AdsManager::Instance->ShowRewardVideo([self](const std::string& num) {
        if (self) {
            self->onRewardVideoFinished(num);
        }
    });
    // The request is logged without waiting for the result, so it also counts videos that end up
    // giving no reward.
    std::string level = std::to_string(PlayerData::Instance().CurLevel());
    engine::Services::AppEvents().LogAppEvent("bonus_level_request", std::nullopt,
                                              {{"bonus_level_request", level}});
    LogEvent::Instance().Log("bonus_level_request", "bonus_level_request", level);
}

void TestMaxLevelUI::onRewardVideoFinished(const std::string& num) {
    std::optional<int32_t> result = ParseRewardResult(num);
    // Text that parses to no number and the number 1 both mean no reward: nothing is logged and no
    // level is loaded.
    if (!result || *result == 1) {
        return;
    }
    PlayerData& player = PlayerData::Instance();
    std::string level = std::to_string(player.CurLevel());
    engine::Services::AppEvents().LogAppEvent("bonus_level_show", std::nullopt,
                                              {{"bonus_level_show", level}});
    LogEvent::Instance().Log("bonus_level_show", "bonus_level_show", level);
    // The level's record and names are read before the flag is set or a screen closed, so a
    // failure here leaves both as they were.
    const JsonRecord& record = Config::Instance().RequirePlayableLevelData(player.CurLevel());
    std::string sceneName = record.Text("Scene");
    std::string levelName = record.Text("Prefab");
    // The flag is set before OnSetLevel and LoadLevel, so that whatever they run already sees a
    // trial.
    GameController::Instance().IsTestMaxLevel = true;
    GameController::Instance().OnSetLevel(player.InkLevel());
    GameManager::Instance().LoadLevel(sceneName, levelName);
    UIManager::Instance().Close("MainUI", {});
    // This closes the very screen whose method is running, so what follows must not use its
    // members. Opening GameUI needs only the manager, and the new screen hangs under the
    // persistent UI root, which outlives the scene load.
    UIManager::Instance().Close("TestMaxLevelUI", {});
    UIManager::Instance().Open("GameUI", {});
}

void TestMaxLevelUI::onCloseBtnClicked(engine::Object&, const std::any&) {
    UIManager::Instance().Close("TestMaxLevelUI", {});
}

}  // namespace inkhold
