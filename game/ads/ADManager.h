#pragma once
// The four advert placements: app-open on resume, an interstitial after some area unlocks, a
// rewarded advert the player watches for a bonus, and a banner. The manager starts the advert
// service once, keeps every placement loaded, silences the music while a full-screen advert plays
// and hands the reward to the caller that asked for it.
//
// Until an advert service is started (InitAdSdk) no placement is ready: a rewarded request does
// nothing and an interstitial request runs its callback at once, as with no fill.
#include <cstdint>
#include <functional>

#include "game/core/MonoSingleton.h"

class ADManager : public MonoSingleton<ADManager> {
public:
    using Callback = std::function<void()>;

    Callback rewardGetAction;
    Callback intGetAction;
    bool bIsInit = false;
    bool isRewarded = false;

    // Starts the advert service and the load sequence of every placement.
    void InitAdSdk();
    // Loads every placement again.
    void LoadAllAd();
    // Shows a rewarded advert; GetReward runs once if the player earns the reward, never otherwise.
    void ShowRewardedAd(Callback GetReward);
    // Shows an interstitial if one is ready; otherwise GetReward (if any) runs at once.
    void ShowInterstitialAd(Callback GetReward);
    void ShowBannerAD();
    void ShowAppOpenAd();

    // How many interstitials were asked for in this run (shown or not).
    int32_t InterstitialRequests() const { return interstitialRequests; }

private:
    int32_t interstitialRequests = 0;
};
