#pragma once
// The four advert placements: app-open on resume, an interstitial after some area unlocks, a
// rewarded advert the player watches for a bonus, and a banner. The manager starts the advert
// service once, keeps every placement loaded, silences the music while a full-screen advert plays
// and hands the reward to the caller that asked for it.
//
// Until the advert service is started (InitAdSdk) no placement is ready: a rewarded request does
// nothing and an interstitial request runs its callback at once, as with no fill.
//
// Reloading: a placement that was shown is loaded again at once. A failed load is retried after a
// delay that doubles with each failure in a row (1 s, 2 s, 4 s ... at most 60 s) and starts again
// at 1 s after a load succeeds, so an offline device does not spin on load requests. A banner
// that fails to load is not retried (the service refreshes a banner on screen by itself).
//
// A full-screen advert that fails to play gives the sound back at once, as its close would.
// Every outcome of a full-screen advert is also reported to analytics as "AdOutcome".
#include <cstdint>
#include <functional>
#include <string>

#include "engine/ads/AdService.h"
#include "engine/routine/Routine.h"
#include "game/core/MonoSingleton.h"

class ADManager : public MonoSingleton<ADManager> {
public:
    using Callback = std::function<void()>;

    // Placement IDs, from the advert settings when the manager is created.
    std::string _adUnitId;    // interstitial
    std::string _adOpenId;    // app-open
    std::string _adRewardId;  // rewarded
    std::string _adBannerId;  // banner

    Callback rewardGetAction;
    Callback intGetAction;
    bool bIsInit = false;
    bool isRewarded = false;

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    // Starts the advert service and the load sequence of every placement.
    void InitAdSdk();
    // Loads every placement again.
    void LoadAllAd();
    // Shows a rewarded advert; GetReward runs once if the player earns the reward, never otherwise.
    void ShowRewardedAd(Callback GetReward);
    // Shows an interstitial if one is ready; otherwise GetReward (if any) runs at once.
    void ShowInterstitialAd(Callback GetReward);
    // Asks the service to show the banner at the bottom of the screen, loaded or not yet.
    void ShowBannerAD();
    void ShowAppOpenAd();

    // How many interstitials were asked for in this run (shown or not).
    int32_t InterstitialRequests() const { return interstitialRequests; }
    // How many times the banner was asked for in this run.
    int32_t BannerRequests() const { return bannerRequests; }

    // Seconds a failed load waits before the next request, after this many failures in a row.
    static float RetryDelay(int consecutiveFailures);

private:
    engine::Routine LoadSequence();
    engine::Routine ShowNextFrame(engine::AdPlacement placement, Callback GetReward);
    engine::Routine ReloadAfter(engine::AdPlacement placement, float seconds);

    // Listens to the placement's events, then loads it.
    void Subscribe(engine::AdPlacement placement, void (ADManager::*handler)(const engine::AdEvent&));
    void Load(engine::AdPlacement placement);
    void LoadFailed(engine::AdPlacement placement);
    const std::string& IdOf(engine::AdPlacement placement) const;
    void Track(const engine::AdEvent& event);
    void RestoreSoundAfterFailure();
    void OnInterstitialEvent(const engine::AdEvent& event);
    void OnRewardedEvent(const engine::AdEvent& event);
    void OnAppOpenEvent(const engine::AdEvent& event);
    void OnBannerEvent(const engine::AdEvent& event);

    int32_t interstitialRequests = 0;
    int32_t bannerRequests = 0;
    int failuresInRow[3] = {0, 0, 0};  // app-open, interstitial, rewarded
    int fullScreenOnScreen = 0;
};
