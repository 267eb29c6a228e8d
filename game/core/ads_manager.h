// Interstitial advertisements between levels (paced by a counter) and rewarded advertisements on
// request, shown by the host. Keeps the callback of the screen that asked until the host reports
// the end through "OnInterstitialFinish" / "OnRewardVideoFinish" sent to this object by name.
// Lives in the first scene and survives scene changes; the last one created is the Instance.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace inkhold {

// The result a rewarded advertisement ends with: "1" when it was closed early (nothing earned on
// top), "2" when it was watched to the end; a host may send another multiple. Anything that is
// not a whole number of at least 0 is logged as an error and answers nothing, so a bad answer
// neither grants a reward nor throws out of the frame.
std::optional<int32_t> ParseRewardResult(const std::string& num);

class AdsManager : public engine::Behaviour {
    ENGINE_COMPONENT(AdsManager)
    static engine::Ref<AdsManager> Instance;

    int LevelNumPerInterstitial = 2;
    int InterstitialProtectNum = 2;

    void Created() override;

    void ShowInterstitial(std::function<void()> callBack);
    void ShowRewardVideo(std::function<void(const std::string&)> callBack);
    void OnInterstitialFinish();
    void OnRewardVideoFinish(const std::string& num);

    const engine::MethodTable* Methods() const override;
    int InterstitialCount() const { return mInterstitialCount; }

private:
    void checkAdsIssue();

    std::function<void()> mInterstitialCallBack;
    std::function<void(const std::string&)> mRewardCallBack;
    int mInterstitialCount = 0;
};

}  // namespace inkhold
