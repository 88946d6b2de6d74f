#include "game/ads/ADManager.h"

#include "engine/app/Log.h"

void ADManager::InitAdSdk() { bIsInit = true; }

void ADManager::LoadAllAd() {}

void ADManager::ShowRewardedAd(Callback GetReward) {
    (void)GetReward;
    engine::Log::Info("Developer show video....");
}

void ADManager::ShowInterstitialAd(Callback GetReward) {
    ++interstitialRequests;
    intGetAction = GetReward;
    engine::Log::Error("Interstitial ad is not ready yet.");
    if (GetReward) GetReward();
}

void ADManager::ShowBannerAD() {}

void ADManager::ShowAppOpenAd() {
    if (!bIsInit) return;
    engine::Log::Error("App open ad is not ready yet.");
}
