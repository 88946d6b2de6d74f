/*
 * Drives four advert placements through one replaceable service. Each placement gets a listener
 * and then a first load; from there its events drive it, with a close or a failed play asking for
 * the next load and a failed load starting a timed retry. Show requests check readiness, stop the
 * music and call the service one frame later, and the closing or failure event brings the music
 * back. The state shared between requests and events is the two stored callbacks, the isRewarded
 * mark, the failure counters and the count of full-screen adverts playing.
 */
#include "game/ads/ADManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/ads/LocalAdService.h"
#include "engine/analytics/Analytics.h"
#include "engine/app/Log.h"
#include "engine/app/Network.h"
#include "engine/app/Screen.h"
#include "engine/time/Time.h"
#include "game/ads/AdSettings.h"
#include "game/audio/AudioManager.h"
#include "game/data/UserDataManager.h"

using engine::AdEvent;
using engine::AdEventKind;
using engine::AdPlacement;

namespace {

void Say(const std::string& line) { engine::Log::Info(line); }

// The outcomes sent from this class are no_network, not_ready, show_failed, closed, rewarded and
// closed_without_reward.
void Outcome(AdPlacement placement, const char* outcome) {
    engine::Analytics::LogEvent("AdOutcome", {{"placement", std::string(engine::AdPlacementName(placement))},
                                              {"outcome", std::string(outcome)}});
}

engine::AdService* Service() { return engine::AdServices::Current(); }

constexpr float kFirstRetrySeconds = 1;
constexpr float kLongestRetrySeconds = 60;

}  // namespace

void ADManager::OnCreate() {
    MonoSingleton::OnCreate();
    // The placement IDs are copied once, so a later change in the settings does not reach this
    // manager. The user fields sent with a rewarded load are read anew at each load.
    const AdSettings& settings = AdSettings::Get();
    _adUnitId = settings.interstitialId;
    _adOpenId = settings.appOpenId;
    _adRewardId = settings.rewardedId;
    _adBannerId = settings.bannerId;
}

void ADManager::OnUpdate() {
    if (!bIsInit) return;
    if (engine::AdService* service = Service()) service->Poll(engine::Time::timeAsDouble());
}

void ADManager::OnDestroy() {
    // Only a started manager listens; the service outlives it and must not call into it.
    if (!bIsInit) return;
    if (engine::AdService* service = Service())
        for (AdPlacement p :
             {AdPlacement::AppOpen, AdPlacement::Interstitial, AdPlacement::Rewarded, AdPlacement::Banner})
            service->SetListener(p, {});
}

void ADManager::OnApplicationPause(bool paused) {
    if (paused) return;
    // The remove-ads purchase is checked here and not in ShowAppOpenAd, so another caller of that
    // method has to check it itself.
    if (!UserDataManager::Instance().GetRemoveAD() && bIsInit) ShowAppOpenAd();
}

float ADManager::RetryDelay(int consecutiveFailures) {
    float delay = kFirstRetrySeconds;
    // One failure gives 1 s, four give 8 s. Seven double up to 64, which the last line cuts to 60.
    // The loop stops once the limit is passed, so a long offline spell cannot overflow the delay.
    for (int i = 1; i < consecutiveFailures && delay < kLongestRetrySeconds; ++i) delay *= 2;
    return std::min(delay, kLongestRetrySeconds);
}

const std::string& ADManager::IdOf(AdPlacement placement) const {
    switch (placement) {
        case AdPlacement::AppOpen:
            return _adOpenId;
        case AdPlacement::Interstitial:
            return _adUnitId;
        case AdPlacement::Rewarded:
            return _adRewardId;
        case AdPlacement::Banner:
            break;
    }
    return _adBannerId;
}

void ADManager::InitAdSdk() {
    const AdSettings& settings = AdSettings::Get();
    // A service that is already installed is kept, and the reachability setting is then left alone
    // too.
    if (!Service()) {
        // No real mediation client in this build: the local stand-in, offline or not as set.
        engine::Network::SetReachable(settings.network);
        engine::AdServices::Install(std::make_unique<engine::LocalAdService>(settings.service));
    }
    Service()->Initialize(settings.account);
    StartRoutine(LoadSequence());
    // Lets OnUpdate start polling. The first load comes at least one frame later, because
    // LoadSequence begins with a wait.
    bIsInit = true;
}

void ADManager::LoadAllAd() {
    if (Service()) StartRoutine(LoadSequence());
}

// Takes one placement per frame, the banner last in the fourth. LoadAllAd runs it again, which
// sets each listener anew before loading.
engine::Routine ADManager::LoadSequence() {
    // The service is looked up at every step: it may be replaced between frames.
    co_await engine::WaitFrame();
    Subscribe(AdPlacement::Interstitial, &ADManager::OnInterstitialEvent);
    co_await engine::WaitFrame();
    Subscribe(AdPlacement::Rewarded, &ADManager::OnRewardedEvent);
    co_await engine::WaitFrame();
    Subscribe(AdPlacement::AppOpen, &ADManager::OnAppOpenEvent);
    co_await engine::WaitFrame();
    Subscribe(AdPlacement::Banner, &ADManager::OnBannerEvent);
}

void ADManager::Subscribe(AdPlacement placement, void (ADManager::*handler)(const AdEvent&)) {
    engine::AdService* service = Service();
    if (!service) return;
    // The listener goes in before the load, so a result reported during Load is not missed. It
    // holds a plain pointer to this manager, which is why OnDestroy has to clear it.
    service->SetListener(placement, [this, handler](const AdEvent& e) {
        // Runs before the handler, so the count of playing adverts is already up to date when the
        // handler or its callback starts.
        Track(e);
        (this->*handler)(e);
    });
    Load(placement);
}

void ADManager::Load(AdPlacement placement) {
    engine::AdService* service = Service();
    if (!service) return;
    engine::AdExtras extras;
    int timeoutMs = 0;
    // Only app-open passes a timeout; the others pass 0. The banner's width and orientation are
    // taken from the screen at the time of the load, and a square screen counts as landscape.
    switch (placement) {
        case AdPlacement::AppOpen:
            timeoutMs = 5000;
            break;
        case AdPlacement::Interstitial:
            break;
        case AdPlacement::Rewarded:
            extras["user_id"] = AdSettings::Get().userId;
            extras["user_custom_data"] = AdSettings::Get().userExtraData;
            break;
        case AdPlacement::Banner:
            extras["inline_adaptive_width"] = std::to_string(engine::Screen::width());
            extras["inline_adaptive_orientation"] =
                engine::Screen::width() >= engine::Screen::height() ? "landscape" : "portrait";
            break;
    }
    service->Load(placement, IdOf(placement), extras, timeoutMs);
}

void ADManager::LoadFailed(AdPlacement placement) {
    int& failures = failuresInRow[static_cast<int>(placement)];
    // Counting first makes the first failure ask for RetryDelay(1), which is 1 s. A Loaded event
    // sets the counter back to 0.
    ++failures;
    StartRoutine(ReloadAfter(placement, RetryDelay(failures)));
}

engine::Routine ADManager::ReloadAfter(AdPlacement placement, float seconds) {
    co_await engine::WaitForSeconds(seconds);
    Load(placement);
}

// The arguments are taken by value because the coroutine must own them across the wait; a
// reference could outlive what it points to.
engine::Routine ADManager::ShowNextFrame(AdPlacement placement, Callback GetReward) {
    co_await engine::WaitFrame();
    // Stored only now, just before the show, so a rewarded request that was turned down leaves the
    // earlier callback in place. Interstitials pass an empty callback because theirs is already in
    // intGetAction.
    if (placement == AdPlacement::Rewarded) rewardGetAction = std::move(GetReward);
    if (engine::AdService* service = Service()) service->Show(placement, IdOf(placement), {});
}

void ADManager::ShowRewardedAd(Callback GetReward) {
    Say("Developer show video....");
    engine::AdService* service = Service();
    // Tested before readiness, so an offline request is reported as no_network even when no advert
    // is loaded either. Neither refusal runs GetReward or touches the music.
    if (!engine::Network::IsReachable()) {
        Outcome(AdPlacement::Rewarded, "no_network");
        return;
    }
    if (!service || !service->IsReady(AdPlacement::Rewarded, _adRewardId)) {
        Outcome(AdPlacement::Rewarded, "not_ready");
        return;
    }
    AudioManager::Instance().StopAllMusic();
    StartRoutine(ShowNextFrame(AdPlacement::Rewarded, std::move(GetReward)));
}

void ADManager::ShowInterstitialAd(Callback GetReward) {
    ++interstitialRequests;
    // Copied, not moved, because the not-ready path below still has to call GetReward.
    intGetAction = GetReward;
    engine::AdService* service = Service();
    if (service && service->IsReady(AdPlacement::Interstitial, _adUnitId)) {
        Say("Showing interstitial ad.");
        AudioManager::Instance().StopAllMusic();
        StartRoutine(ShowNextFrame(AdPlacement::Interstitial, {}));
        return;
    }
    engine::Log::Error("Interstitial ad is not ready yet.");
    Outcome(AdPlacement::Interstitial, "not_ready");
    if (GetReward) GetReward();
}

void ADManager::ShowBannerAD() {
    ++bannerRequests;
    if (engine::AdService* service = Service())
        service->Show(AdPlacement::Banner, _adBannerId, {{"position", "bottom"}});
}

void ADManager::ShowAppOpenAd() {
    engine::AdService* service = Service();
    if (!service || !service->IsReady(AdPlacement::AppOpen, _adOpenId)) {
        engine::Log::Error("App open ad is not ready yet.");
        Outcome(AdPlacement::AppOpen, "not_ready");
        return;
    }
    Say("Showing app open ad.");
    AudioManager::Instance().StopAllMusic();
    StartRoutine(ShowNextFrame(AdPlacement::AppOpen, {}));
}

void ADManager::Track(const AdEvent& e) {
    if (e.placement == AdPlacement::Banner) return;
    if (e.kind == AdEventKind::PlayStart) ++fullScreenOnScreen;
    // The check against zero keeps a close that had no matching start from driving the count
    // negative, which would stop RestoreSoundAfterFailure from ever seeing zero.
    if (e.kind == AdEventKind::Closed && fullScreenOnScreen > 0) --fullScreenOnScreen;
}

// If advert A is playing and a request for B fails, the count is still 1 and the music stays off;
// A's own close turns it on again.
void ADManager::RestoreSoundAfterFailure() {
    // A request that lost the race to another advert still on screen leaves that one silent.
    if (fullScreenOnScreen == 0) AudioManager::Instance().RefreshMusicStatu();
}

void ADManager::OnInterstitialEvent(const AdEvent& e) {
    switch (e.kind) {
        case AdEventKind::Loaded:
            failuresInRow[static_cast<int>(e.placement)] = 0;
            Say("Developer callback onInterstitialAdLoad :" + e.placementId);
            break;
        case AdEventKind::LoadFailed:
            Say("Developer callback onInterstitialAdLoadFail :" + e.placementId);
            LoadFailed(e.placement);
            break;
        // Both endings run the caller's callback, from a local copy, since the callback may ask
        // for another interstitial and so replace intGetAction while it runs.
        case AdEventKind::PlayFailed:
        case AdEventKind::Closed: {
            const bool closed = e.kind == AdEventKind::Closed;
            Say((closed ? "Developer callback onInterstitialAdClose :"
                        : "Developer callback onInterstitialAdShowFail :") +
                e.placementId);
            Outcome(e.placement, closed ? "closed" : "show_failed");
            // The caller goes on either way; the unlock that asked must not wait forever.
            if (Callback action = intGetAction) action();
            Load(AdPlacement::Interstitial);
            if (closed) AudioManager::Instance().RefreshMusicStatu();
            else RestoreSoundAfterFailure();
            break;
        }
        default:
            break;
    }
}

void ADManager::OnRewardedEvent(const AdEvent& e) {
    switch (e.kind) {
        case AdEventKind::Loaded:
            failuresInRow[static_cast<int>(e.placement)] = 0;
            Say("Developer callback onAdLoad :" + e.placementId);
            break;
        case AdEventKind::LoadFailed:
            Say("Developer callback onAdLoadFail :" + e.placementId);
            LoadFailed(e.placement);
            break;
        case AdEventKind::PlayStart:
            Say("Developer onAdVideoStartEvent------->" + e.infoJson);
            break;
        case AdEventKind::PlayEnd:
            Say("Developer onAdVideoEndEvent------->" + e.infoJson);
            break;
        case AdEventKind::PlayFailed:
            Say(nlohmann::json{{"code", e.code}, {"message", e.message}}.dump());
            Outcome(e.placement, "show_failed");
            // Drops any reward mark, so it cannot be paid out when a later advert closes.
            isRewarded = false;
            RestoreSoundAfterFailure();
            Load(AdPlacement::Rewarded);
            break;
        case AdEventKind::Clicked:
            Say("Developer callback onAdClick :" + e.placementId);
            break;
        case AdEventKind::Reward:
            Say("Developer onReward------->" + e.infoJson);
            // Only marks the reward. The callback waits for Closed, so the bonus is given once the
            // advert has left the screen.
            isRewarded = true;
            break;
        case AdEventKind::Closed: {
            Say("Developer onAdVideoClosedEvent------->" + e.infoJson);
            Say("Rewarded ad full screen content closed.");
            // A reward without a stored callback is still reported as rewarded; there is just
            // nothing to run.
            const bool earned = isRewarded && rewardGetAction;
            Outcome(e.placement, isRewarded ? "rewarded" : "closed_without_reward");
            // Cleared before the callback runs, so one Reward event pays out at most once.
            isRewarded = false;
            if (earned) {
                Callback action = rewardGetAction;
                action();
            }
            AudioManager::Instance().RefreshMusicStatu();
            Load(AdPlacement::Rewarded);
            break;
        }
        default:
            break;
    }
}

// Has no caller to notify, so an ending only reports its outcome, restores the sound and loads the
// next advert.
void ADManager::OnAppOpenEvent(const AdEvent& e) {
    switch (e.kind) {
        case AdEventKind::Loaded:
            failuresInRow[static_cast<int>(e.placement)] = 0;
            break;
        case AdEventKind::LoadFailed:
            LoadFailed(e.placement);
            Say("Developer onAdLoadFailed------" + e.placementId);
            break;
        case AdEventKind::PlayFailed:
        case AdEventKind::Closed: {
            const bool closed = e.kind == AdEventKind::Closed;
            Say((closed ? "Developer onAdClose------" : "Developer onAdShowFailed------") + e.placementId);
            Outcome(e.placement, closed ? "closed" : "show_failed");
            if (closed) AudioManager::Instance().RefreshMusicStatu();
            else RestoreSoundAfterFailure();
            Load(AdPlacement::AppOpen);
            break;
        }
        default:
            break;
    }
}

// Only writes to the log. It must not call LoadFailed, because failuresInRow has slots for the
// three full-screen placements and none for the banner.
void ADManager::OnBannerEvent(const AdEvent& e) {
    switch (e.kind) {
        case AdEventKind::Loaded:
            Say("Developer callback onAdLoad :" + e.placementId);
            break;
        case AdEventKind::LoadFailed:
            Say("Developer callback onAdLoadFail : : " + e.placementId + "--code:" + std::to_string(e.code) +
                "--msg:" + e.message);
            break;
        case AdEventKind::Impression:
            Say("Developer callback onAdImpress :" + e.placementId);
            break;
        case AdEventKind::AutoRefresh:
            Say("Developer callback onAdAutoRefresh :" + e.placementId);
            break;
        case AdEventKind::AutoRefreshFailed:
            Say("Developer callback onAdAutoRefreshFail : " + e.placementId);
            break;
        case AdEventKind::Clicked:
            Say("Developer callback onAdClick :" + e.placementId);
            break;
        case AdEventKind::CloseButtonTapped:
            Say("Developer callback onAdCloseButtonTapped :" + e.placementId);
            break;
        default:
            break;
    }
}
