/*
 * Fills the end screen that fits a level's outcome from the player data and the level table, then
 * binds its buttons. A click that shows an advertisement only starts it; the rest happens in a
 * second method, called back when the advertisement is over and only if the screen still exists.
 * The paying roads keep one order: compute the reward, close the screens, add the diamonds,
 * advance the level, go to the main scene. LevelReward looks up the current level, so advancing
 * first would pay by the next level's record.
 */
#include "game/ui/end_screens.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/host/services.h"
#include "engine/ui/counter_text.h"
#include "game/core/ads_manager.h"
#include "game/core/config.h"
#include "game/core/game_controller.h"
#include "game/core/game_manager.h"
#include "game/core/log_event.h"
#include "game/core/player_data.h"
#include "game/ui/ui_manager.h"
#include "game/widgets/click_listener.h"

namespace inkhold {
namespace {

// Registers a handler of a screen on a button; it reaches the screen only while it exists.
template <typename Screen>
void onClick(Screen& screen, engine::Object& button, void (Screen::*handler)()) {
    engine::Ref<Screen> self = &screen;
    ClickListener::AddCallBack(button,
                               [self, handler](engine::Object&, const std::any&) {
                                   if (self) {
                                       (self.get()->*handler)();
                                   }
                               },
                               {});
}

// Asks UIManager first, because the other end screen is normally not open on this road.
void closeIfOpen(const char* screen) {
    if (UIManager::Instance().GetUI(screen) != nullptr) {
        UIManager::Instance().Close(screen, {});
    }
}

// Every road off an end screen closes both end screens and the battle screen, so that no end
// screen outlives its level, whatever opened it.
void closeWinRoad() {
    UIManager::Instance().Close("WinUI", {});
    UIManager::Instance().Close("GameUI", {});
    closeIfOpen("LoseUI");
}

void closeLoseRoad() {
    UIManager::Instance().Close("GameUI", {});
    UIManager::Instance().Close("LoseUI", {});
    closeIfOpen("WinUI");
}

// Diamonds stop at the largest stored number instead of wrapping round to a debt.
void addDiamonds(PlayerData& player, int64_t amount) {
    // Summed in 64 bits: 2147483600 held plus 100 gives 2147483700, which the clamp turns into
    // 2147483647. The lower bound keeps a negative amount from leaving a debt.
    int64_t total = static_cast<int64_t>(player.Diamond()) + amount;
    player.SetDiamond(static_cast<int>(std::clamp<int64_t>(total, 0, INT32_MAX)));
}

// Names the missing manager in an error instead of going through an empty reference.
AdsManager& ads() {
    if (!AdsManager::Instance) {
        throw engine::EngineError("no AdsManager in the game: the first scene must carry one");
    }
    return *AdsManager::Instance;
}

}  // namespace

// Every outcome but Win opens "LoseUI", so call it only once the level is settled; a running state
// would show the loss screen.
void OpenEndScreen(LevelState outcome) {
    UIManager::Instance().Open(outcome == LevelState::Win ? "WinUI" : "LoseUI", {});
}

int WinUI::LevelReward() {
    // Depends on the level number stored at the moment of the call, so a caller reads the reward
    // before AdvanceLevel.
    const JsonRecord& level =
        Config::Instance().RequirePlayableLevelData(PlayerData::Instance().CurLevel());
    std::string type = level.Text("Type");
    if (type == "1") {
        return level.Int("Gold");
    }
    if (type == "2") {
        // Whole diamonds only; a sum beyond the largest stored number pays that number.
        const float damage = GameController::Instance().RewardThisLevel;
        // As a float the limit rounds up to 2147483648, so the test must be >=: a damage of
        // exactly that size would not fit an int. Below it the fraction is cut, 12.7 paying 12,
        // and a negative damage pays 0.
        return damage >= static_cast<float>(INT32_MAX) ? INT32_MAX
                                                       : static_cast<int>(std::max(damage, 0.0f));
    }
    return 0;
}

// Reports the completion on each opening, with no guard against a repeat, so a won level must open
// this screen once.
void WinUI::OnOpen(const std::vector<std::any>&) {
    PlayerData& player = PlayerData::Instance();
    std::string level = std::to_string(player.CurLevel());
    engine::Services::AppEvents().LogAppEvent("level_complete", std::nullopt,
                                              {{"level_complete", level}});
    LogEvent::Instance().Log("level_complete", "level_complete", level);
    engine::Services::Analytics().ProgressionEvent(engine::ProgressionStatus::Complete, level);
    LevelTxt->text = "LEVEL " + engine::CounterText(player.CurLevel());
    MonneyTxt->text = "$" + engine::CounterText(player.Diamond());
    std::string type = Config::Instance().RequirePlayableLevelData(player.CurLevel()).Text("Type");
    // Other types pay nothing and leave the reward label as the scene has it.
    if (type == "1" || type == "2") {
        RewardTxt->text = "$" + engine::CounterText(LevelReward());
    }
    onClick(*this, *AdsBtn, &WinUI::onAdsBtnClicked);
    onClick(*this, *NextBtn, &WinUI::onNextBtnClicked);
    onClick(*this, *RestartBtn, &WinUI::onRestartBtnClicked);
    onClick(*this, *ReturnBtn, &WinUI::onReturnBtnClicked);
}

void WinUI::onAdsBtnClicked() {
    engine::Ref<WinUI> self = this;
    ads().ShowRewardVideo([self](const std::string& num) {
        if (self) {
            self->onRewardFinish(num);
        }
    });
}

void WinUI::onRewardFinish(const std::string& num) {
    // Taken before the screens close and the level advances. After the closing only locals and the
    // singletons are used, so nothing here depends on the screen outliving Close.
    int reward = LevelReward();
    closeWinRoad();
    PlayerData& player = PlayerData::Instance();
    // A bad answer counts as "1" (nothing earned on top), so it neither crashes nor stalls the
    // screen.
    int64_t factor = ParseRewardResult(num).value_or(1);
    // The factor multiplies the whole reward: 50 with the answer "3" adds 150, not 200. The
    // product is widened first, so two large ints cannot overflow it.
    addDiamonds(player, static_cast<int64_t>(reward) * factor);
    player.AdvanceLevel();
    GameManager::Instance().ToMain();
}

void WinUI::onNextBtnClicked() {
    engine::Ref<WinUI> self = this;
    ads().ShowInterstitial([self] {
        if (self) {
            self->onInterstitialFinish();
        }
    });
}

// Same order as onRewardFinish, with the reward paid once.
void WinUI::onInterstitialFinish() {
    int reward = LevelReward();
    closeWinRoad();
    PlayerData& player = PlayerData::Instance();
    addDiamonds(player, reward);
    player.AdvanceLevel();
    GameManager::Instance().ToMain();
}

void WinUI::onRestartBtnClicked() {
    engine::Ref<WinUI> self = this;
    ads().ShowInterstitial([self] {
        if (self) {
            self->onRestartInterstitialFinish();
        }
    });
}

// Replays the same level: no diamonds are added and the level number stays. The state goes back to
// CountingDown after Restart, and the reopened battle is not running until its countdown ends.
void WinUI::onRestartInterstitialFinish() {
    closeWinRoad();
    GameManager::Instance().Restart();
    GameController::Instance().SetCurLevelState(LevelState::CountingDown);
}

// Leaves without an advertisement and without adding diamonds; the level still advances, so the
// next start plays the following one.
void WinUI::onReturnBtnClicked() {
    PlayerData& player = PlayerData::Instance();
    player.AdvanceLevel();
    closeWinRoad();
    GameManager::Instance().ToMain();
    GameController::Instance().SetCurLevelState(LevelState::Waitting);
}

void LoseUI::OnOpen(const std::vector<std::any>& param) {
    UIBase::OnOpen(param);
    PlayerData& player = PlayerData::Instance();
    LevelTxt->text = "Level " + engine::CounterText(player.CurLevel()) + "\nMay be next time";
    MonneyTxt->text = "$" + engine::CounterText(player.Diamond());
    onClick(*this, *RestartBtn, &LoseUI::onRestartBtnClicked);
    onClick(*this, *ReturnBtn, &LoseUI::onReturnBtnClicked);
}

void LoseUI::onRestartBtnClicked() {
    engine::Ref<LoseUI> self = this;
    ads().ShowInterstitial([self] {
        if (self) {
            self->onRestartInterstitialFinish();
        }
    });
}

// As on the win side, but through closeLoseRoad, since here the loss screen is the one known to be
// open.
void LoseUI::onRestartInterstitialFinish() {
    closeLoseRoad();
    GameManager::Instance().Restart();
    GameController::Instance().SetCurLevelState(LevelState::CountingDown);
}

// The level number is left alone, so the player meets the lost level again.
void LoseUI::onReturnBtnClicked() {
    closeLoseRoad();
    GameManager::Instance().ToMain();
    GameController::Instance().SetCurLevelState(LevelState::Waitting);
}

}  // namespace inkhold
