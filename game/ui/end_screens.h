// The screens that end a level: WinUI (no enemy left) reports the completed level, shows its
// reward and offers to claim it multiplied by a rewarded advertisement, to go on or replay after
// an interstitial, or to return; LoseUI (the castle fell) offers a replay or the return. Every
// road closes both end screens and the battle screen.
#pragma once

#include <string>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "game/core/level_state.h"
#include "game/ui/ui_base.h"

namespace inkhold {

// The screen side's answer to a settled level: "WinUI" for a win, "LoseUI" for a loss.
void OpenEndScreen(LevelState outcome);

class WinUI : public UIBase {
    ENGINE_COMPONENT(WinUI)
    engine::Ref<engine::Text> LevelTxt;
    engine::Ref<engine::Text> RewardTxt;
    engine::Ref<engine::Text> MonneyTxt;
    engine::Ref<engine::Object> AdsBtn;
    engine::Ref<engine::Object> NextBtn;
    engine::Ref<engine::Object> RestartBtn;
    engine::Ref<engine::Object> ReturnBtn;

    void OnOpen(const std::vector<std::any>& param) override;
    // The diamonds this level pays: "Gold" for type 1, the coin-box damage (whole part) for
    // type 2, nothing otherwise.
    static int LevelReward();

private:
    void onAdsBtnClicked();
    void onNextBtnClicked();
    void onRestartBtnClicked();
    void onReturnBtnClicked();
    void onRewardFinish(const std::string& num);
    void onInterstitialFinish();
    void onRestartInterstitialFinish();
};

class LoseUI : public UIBase {
    ENGINE_COMPONENT(LoseUI)
    engine::Ref<engine::Text> LevelTxt;
    engine::Ref<engine::Text> MonneyTxt;
    engine::Ref<engine::Object> RestartBtn;
    engine::Ref<engine::Object> ReturnBtn;

    void OnOpen(const std::vector<std::any>& param) override;

private:
    void onRestartBtnClicked();
    void onReturnBtnClicked();
    void onRestartInterstitialFinish();
};

}  // namespace inkhold
