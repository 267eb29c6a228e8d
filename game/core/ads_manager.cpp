#include "game/core/ads_manager.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/host/host_bridge.h"
#include "engine/host/services.h"
#include "engine/json/json.h"
#include "game/core/log_event.h"
#include "game/core/player_data.h"

namespace inkhold {

std::optional<int32_t> ParseRewardResult(const std::string& num) {
    std::optional<int32_t> result = engine::json::ParseInt(num);
    if (!result || *result < 0) {
        engine::Log::Error("rewarded advertisement result \"" + num +
                           "\" is not a whole number of at least 0");
        return std::nullopt;
    }
    return result;
}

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
    // A host that failed to start the advertisement never answers: go on without it rather than
    // leave the screen waiting.
    if (!engine::Host::Call("ShowInterstitialVideo")) {
        OnInterstitialFinish();
    }
}

void AdsManager::ShowRewardVideo(std::function<void(const std::string&)> callBack) {
    mRewardCallBack = std::move(callBack);
    // A host that failed to start the advertisement owes no answer, so a late or stray one must
    // not pay this request; the screen stays as it was and the player can ask again.
    if (!engine::Host::Call("ShowRewardVideo")) {
        mRewardCallBack = nullptr;
    }
}

void AdsManager::OnInterstitialFinish() {
    if (!mInterstitialCallBack) {
        engine::Log::Warning("interstitial answer with no interstitial waiting; ignored");
        return;
    }
    // Called first, unset afterwards; a moved-out copy keeps a callback that asks again safe.
    auto callBack = std::move(mInterstitialCallBack);
    mInterstitialCallBack = nullptr;
    callBack();
}

void AdsManager::OnRewardVideoFinish(const std::string& num) {
    // Each request is paid once: a second answer, or one nobody asked for, finds no callback.
    if (!mRewardCallBack) {
        engine::Log::Warning("rewarded advertisement answer \"" + num +
                             "\" with no request waiting; ignored");
        return;
    }
    auto callBack = std::move(mRewardCallBack);
    mRewardCallBack = nullptr;
    callBack(num);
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
