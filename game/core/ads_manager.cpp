#include "game/core/ads_manager.h"

#include "engine/core/object.h"
#include "engine/host/host_bridge.h"
#include "engine/host/services.h"
#include "game/core/log_event.h"
#include "game/core/player_data.h"

namespace inkhold {

engine::Ref<AdsManager> AdsManager::Instance;

void AdsManager::Created() {
    Instance = this;
    Owner().SetPersistent();
}

void AdsManager::ShowInterstitial(std::function<void()> callBack) {
    int level = PlayerData::Instance().CurLevel();
    if (level <= InterstitialProtectNum) {
        callBack();
        return;
    }
    if (mInterstitialCount < LevelNumPerInterstitial) {
        ++mInterstitialCount;
        callBack();
        return;
    }
    mInterstitialCount = 0;
    mInterstitialCallBack = std::move(callBack);
    if (!engine::Host::CallFlag("HasInterstitialVideo")) {
        checkAdsIssue();
    }
    engine::Host::Call("ShowInterstitialVideo");
}

void AdsManager::ShowRewardVideo(std::function<void(const std::string&)> callBack) {
    mRewardCallBack = std::move(callBack);
    engine::Host::Call("ShowRewardVideo");
}

void AdsManager::OnInterstitialFinish() {
    if (mInterstitialCallBack) {
        // Called first, unset afterwards; a moved-out copy keeps a callback that asks again safe.
        auto callBack = std::move(mInterstitialCallBack);
        mInterstitialCallBack = nullptr;
        callBack();
    }
}

void AdsManager::OnRewardVideoFinish(const std::string& num) {
    if (mRewardCallBack) {
        auto callBack = std::move(mRewardCallBack);
        mRewardCallBack = nullptr;
        callBack(num);
    }
}

void AdsManager::checkAdsIssue() {
    std::string reason;
    if (!engine::Host::CallFlag("IsNetworkActive")) {
        reason = "network_issue";
    } else if (engine::Host::CallFlag("IsInterstitialFailed")) {
        reason = "ads_load_failed";
    } else {
        return;
    }
    std::string level = std::to_string(PlayerData::Instance().CurLevel());
    engine::Services::AppEvents().LogAppEvent(
        "interstitial_failed", std::nullopt,
        {{"interstitial_failed_level", level}, {"interstitial_failed_reason", reason}});
    LogEvent::Instance().Log("interstitial_failed", level, reason);
}

const engine::MethodTable* AdsManager::Methods() const {
    static const engine::MethodTable table =
        engine::MethodTable()
            .Add("OnInterstitialFinish", &AdsManager::OnInterstitialFinish)
            .Add("OnRewardVideoFinish", &AdsManager::OnRewardVideoFinish);
    return &table;
}

}  // namespace inkhold
