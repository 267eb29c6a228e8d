// Interstitial advertisements between levels (paced by a counter) and rewarded advertisements on
// request, shown by the host. Keeps the callback of the screen that asked until the host reports
// the end through "OnInterstitialFinish" / "OnRewardVideoFinish" sent to this object by name.
// Lives in the first scene and survives scene changes; the last one created is the Instance.
#pragma once

#include <functional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace inkhold {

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
