/*
 * Drives the advert manager through a simulated world and a local advert service, frame by frame,
 * and checks what it loads, shows, logs and grants. A typical test starts the service, steps until
 * a placement is ready, shows it, then steps until a log line or callback marks the end. Music
 * volume is the check on sound: 0 once a full screen advert is asked for, 1 after it closes or
 * fails. Log text is a main signal, so rewording a manager message makes these tests fail or time
 * out.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "game/core/GameManager.h"
#include "tests/ads/AdTestSupport.h"

using ads_testing::AdWorld;
using engine::AdPlacement;

namespace {

// Counts the lines equal to the whole text; a longer line that merely contains it is not counted,
// unlike in IndexOf, which accepts any line starting with its prefix.
int CountSaid(const testing_support::LogCapture& log, const std::string& text) {
    int n = 0;
    for (const auto& line : log.lines) n += line.text == text;
    return n;
}

// Index of the first line that starts with prefix, or the number of lines when there is none,
// which a test can compare with to show that something was not said. Searching with rfind from
// position 0 tries only the start of the line.
size_t IndexOf(const testing_support::LogCapture& log, const std::string& prefix) {
    for (size_t i = 0; i < log.lines.size(); ++i)
        if (log.lines[i].text.rfind(prefix, 0) == 0) return i;
    return log.lines.size();
}

}  // namespace

// Start returns before any load is requested. The sequence is spread over frames: the first step
// asks for the interstitial alone, and after four more steps every placement has been asked for
// exactly once.
TEST_F(AdWorld, StartLoadsEveryPlacementOverTheFollowingFrames) {
    Start();
    EXPECT_TRUE(ads().bIsInit);  // set before the load sequence has run
    EXPECT_EQ(service->LoadRequests(AdPlacement::Interstitial), 0);
    world.Step(ads_testing::kStep);
    EXPECT_EQ(service->LoadRequests(AdPlacement::Interstitial), 1);
    EXPECT_EQ(service->LoadRequests(AdPlacement::Rewarded), 0);
    StepFor(4 * ads_testing::kStep);
    for (AdPlacement p : {AdPlacement::Interstitial, AdPlacement::Rewarded, AdPlacement::AppOpen, AdPlacement::Banner})
        EXPECT_EQ(service->LoadRequests(p), 1) << engine::AdPlacementName(p);
    // The other two load lines below are checked right after this wait, so the test relies on the
    // banner not being ready before the interstitial and the rewarded advert.
    ASSERT_TRUE(StepUntil([&] { return Ready(AdPlacement::Banner); }));
    EXPECT_TRUE(Said("Developer callback onInterstitialAdLoad :" + ads()._adUnitId));
    EXPECT_TRUE(Said("Developer callback onAdLoad :" + ads()._adRewardId));
    EXPECT_TRUE(Said("Developer callback onAdLoad :" + ads()._adBannerId));
}

TEST_F(AdWorld, RewardedWatchedToTheEndRewardsOnceAndAnEarlyCloseRewardsNothing) {
    Start({.loadDelaySeconds = 0.5, .adSeconds = 3});
    ASSERT_TRUE(StepUntil([&] { return Ready(AdPlacement::Rewarded); }));
    int rewards = 0;
    ads().ShowRewardedAd([&] { ++rewards; });
    EXPECT_EQ(music->volume(), 0.0f) << "music is silenced before the advert starts";
    ASSERT_TRUE(StepUntil([&] { return Said("Rewarded ad full screen content closed."); }));
    EXPECT_EQ(rewards, 1);
    // The flag must be down again after the close, so that this advert's reward cannot count for
    // the next one.
    EXPECT_FALSE(ads().isRewarded);
    EXPECT_EQ(music->volume(), 1.0f);
    // The reward has to be logged before the close: both lines are in the log and their order is
    // compared by index.
    EXPECT_LT(IndexOf(log, "Developer onReward------->"), IndexOf(log, "Developer onAdVideoClosedEvent------->"));
    EXPECT_EQ(analytics.back().Text("outcome"), "rewarded");

    // The next one is closed by the player before its end: nothing more is granted.
    service->SetInteractive(true);
    ASSERT_TRUE(StepUntil([&] { return Ready(AdPlacement::Rewarded); }));
    // The first advert's lines have to go: its closing line would end the wait below at once, and
    // its reward line would be found by the check that nothing was granted.
    log.lines.clear();
    ads().ShowRewardedAd([&] { ++rewards; });
    // One second of the three second advert has played, so it is still showing when the test
    // closes it.
    StepFor(1);
    ASSERT_TRUE(service->Showing().has_value());
    service->CloseShowing();
    ASSERT_TRUE(StepUntil([&] { return Said("Rewarded ad full screen content closed."); }));
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(IndexOf(log, "Developer onReward------->"), log.lines.size());
    EXPECT_EQ(analytics.back().Text("outcome"), "closed_without_reward");
    EXPECT_EQ(music->volume(), 1.0f);
}

// Here the service's own setting ends the advert without a full watch; no player closes it through
// CloseShowing.
TEST_F(AdWorld, RewardedNotWatchedToTheEndHeadlessGrantsNothing) {
    Start({.loadDelaySeconds = 0.5, .rewardedWatchedToEnd = false, .adSeconds = 2});
    ASSERT_TRUE(StepUntil([&] { return Ready(AdPlacement::Rewarded); }));
    int rewards = 0;
    ads().ShowRewardedAd([&] { ++rewards; });
    ASSERT_TRUE(StepUntil([&] { return Said("Rewarded ad full screen content closed."); }));
    EXPECT_EQ(rewards, 0);
}

TEST_F(AdWorld, RewardedWithoutNetworkOnlyLogsItsFirstLine) {
    Start();
    // Waiting for the banner as well lets the start-up loads finish, so that their lines do not
    // land in the log after it is cleared and upset the count of exactly one line.
    ASSERT_TRUE(StepUntil([&] { return Ready(AdPlacement::Rewarded) && Ready(AdPlacement::Banner); }));
    engine::Network::SetReachable(false);
    log.lines.clear();
    const int loads = service->LoadRequests(AdPlacement::Rewarded);
    int rewards = 0;
    ads().ShowRewardedAd([&] { ++rewards; });
    StepFor(1);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].text, "Developer show video....");
    EXPECT_FALSE(service->Showing().has_value());
    EXPECT_EQ(music->volume(), 1.0f);
    EXPECT_EQ(rewards, 0);
    // A show refused for lack of network must not trigger a new load either.
    EXPECT_EQ(service->LoadRequests(AdPlacement::Rewarded), loads);
    // The callback of the refused show is not kept, so a later reward cannot run it.
    EXPECT_FALSE(ads().rewardGetAction);
}

// With started false no service is installed at all; with it true the service runs but never fills
// a request. The manager has to answer both in the same way.
struct NotReadyCase {
    const char* name;
    bool started;
    bool withCallback;
};
// Lets GoogleTest print the case by name; without it a failure would show the raw bytes of the
// struct.
std::ostream& operator<<(std::ostream& out, const NotReadyCase& c) { return out << c.name; }

class InterstitialNotReady : public AdWorld, public testing::WithParamInterface<NotReadyCase> {};

TEST_P(InterstitialNotReady, LogsTheErrorAndRunsTheCallbackAtOnce) {
    if (GetParam().started) Start({.fillRate = 0});
    StepFor(0.5);
    int calls = 0;
    ADManager::Callback callback;
    // Otherwise the callback stays empty, and the manager has to cope with that without calling
    // it.
    if (GetParam().withCallback) callback = [&] { ++calls; };
    ads().ShowInterstitialAd(callback);
    // No frame is stepped between the call and this check, so the callback must have run inside
    // ShowInterstitialAd.
    EXPECT_EQ(calls, GetParam().withCallback ? 1 : 0);
    EXPECT_TRUE(Said("Interstitial ad is not ready yet."));
    // The request is counted even though nothing was shown.
    EXPECT_EQ(ads().InterstitialRequests(), 1);
    EXPECT_EQ(music->volume(), 1.0f);
}

// The case name becomes part of the test name, so names must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Ads, InterstitialNotReady,
                         testing::Values(NotReadyCase{"BeforeStartWithCallback", false, true},
                                         NotReadyCase{"BeforeStartWithoutCallback", false, false},
                                         NotReadyCase{"NoFillWithCallback", true, true},
                                         NotReadyCase{"NoFillWithoutCallback", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdWorld, InterstitialShownSilencesTheMusicAndCallsBackOnClose) {
    Start({.loadDelaySeconds = 0.2, .adSeconds = 1});
    ASSERT_TRUE(StepUntil([&] { return Ready(AdPlacement::Interstitial); }));
    int calls = 0;
    ads().ShowInterstitialAd([&] { ++calls; });
    EXPECT_TRUE(Said("Showing interstitial ad."));
    // Showing alone must not run the callback; it is due when the advert closes.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(music->volume(), 0.0f);
    ASSERT_TRUE(StepUntil([&] { return calls == 1; }));
    EXPECT_TRUE(Said("Developer callback onInterstitialAdClose :" + ads()._adUnitId));
    EXPECT_EQ(music->volume(), 1.0f);
    EXPECT_TRUE(StepUntil([&] { return Ready(AdPlacement::Interstitial); })) << "loaded again after closing";
}

struct ResumeCase {
    const char* name;
    bool started;
    bool removeAD;
    bool shows;
};
std::ostream& operator<<(std::ostream& out, const ResumeCase& c) { return out << c.name; }

class ResumeAppOpen : public AdWorld, public testing::WithParamInterface<ResumeCase> {};

// A pause followed by a resume should bring up the app open advert only when the service is
// started and the remove-ad flag is off. The result is read two frames after the resume.
TEST_P(ResumeAppOpen, FollowsTheRemoveAdFlagAndTheStart) {
    UserDataManager::Instance().SetRemoveAD(GetParam().removeAD);
    if (GetParam().started) {
        Start({.loadDelaySeconds = 0.2, .adSeconds = 1});
        ASSERT_TRUE(StepUntil([&] { return Ready(AdPlacement::AppOpen); }));
    } else {
        // Touches the manager without InitAdSdk, so the resume meets one that was not started.
        ads();
    }
    world.SendApplicationPause(true);
    world.SendApplicationPause(false);
    world.Step(ads_testing::kStep);
    world.Step(ads_testing::kStep);
    EXPECT_EQ(Said("Showing app open ad."), GetParam().shows);
    // The rest needs a showing advert, and in the case without a start the service pointer is
    // still null.
    if (!GetParam().shows) return;
    EXPECT_TRUE(service->Showing().has_value());
    ASSERT_TRUE(StepUntil([&] { return Said("Developer onAdClose------" + ads()._adOpenId); }));
    EXPECT_EQ(music->volume(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Ads, ResumeAppOpen,
                         testing::Values(ResumeCase{"Shown", true, false, true},
                                         ResumeCase{"RemoveAdSet", true, true, false},
                                         ResumeCase{"ServiceNotStarted", false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The remove-ad flag holds back the app open advert on resume, but not these two placements.
TEST_F(AdWorld, RemoveAdStillShowsInterstitialAndBanner) {
    UserDataManager::Instance().SetRemoveAD(true);
    Start({.loadDelaySeconds = 0.2});
    ASSERT_TRUE(StepUntil([&] { return Ready(AdPlacement::Interstitial) && Ready(AdPlacement::Banner); }));
    ads().ShowBannerAD();
    ads().ShowInterstitialAd({});
    EXPECT_TRUE(Said("Showing interstitial ad."));
    EXPECT_GT(service->BannerRect().height, 0.0f);
}

TEST_F(AdWorld, LoadFailuresRetryAfterADoublingDelayThatResetsOnSuccess) {
    engine::Network::SetReachable(false);
    auto& s = Start({.loadDelaySeconds = 0.5});
    std::vector<double> requestTimes;
    int seen = 0;
    // Runs as the wait condition after each step and notes the time whenever the request count has
    // changed. Four recorded requests give the three gaps measured below.
    auto watch = [&] {
        if (s.LoadRequests(AdPlacement::Interstitial) != seen) {
            seen = s.LoadRequests(AdPlacement::Interstitial);
            requestTimes.push_back(engine::Time::timeAsDouble());
        }
        return requestTimes.size() == 4;
    };
    ASSERT_TRUE(StepUntil(watch, 20));
    // The fourth request has only just been made and has not failed yet, hence three failures. The
    // gaps add up to 8.5 s, well inside the 20 s limit.
    EXPECT_EQ(CountSaid(log, "Developer callback onInterstitialAdLoadFail :" + ads()._adUnitId), 3);
    // Three failures gave three further requests, each after the load's 0.5 s and a retry delay
    // of 1, 2, then 4 s.
    const double expected[] = {1.5, 2.5, 4.5};
    // The tolerance of 0.05 s is three frames at 60 per second.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(requestTimes[i + 1] - requestTimes[i], expected[i], 0.05) << i;

    // Back online the next retry succeeds; after that the delay starts again at 1 s.
    engine::Network::SetReachable(true);
    ASSERT_TRUE(StepUntil([&] { return Ready(AdPlacement::Interstitial); }, 20));
    // The advert already loaded can still be shown offline, while the reload that follows its
    // close is bound to fail.
    engine::Network::SetReachable(false);
    ads().ShowInterstitialAd({});
    ASSERT_TRUE(StepUntil([&] { return Said("Developer callback onInterstitialAdClose :" + ads()._adUnitId); }, 20));
    const double closedAt = engine::Time::timeAsDouble();
    // Read after the close line, so the reload is already in the count and the next rise is its
    // retry: 0.5 s to fail plus 1 s of delay. Had the three earlier failures still counted, the
    // gap would be at least 8.5 s.
    const int loads = s.LoadRequests(AdPlacement::Interstitial);  // the reload on close
    ASSERT_TRUE(StepUntil([&] { return s.LoadRequests(AdPlacement::Interstitial) > loads; }, 20));
    EXPECT_NEAR(engine::Time::timeAsDouble() - closedAt, 1.5, 0.05);
}

// The delay is 2 to the power of failures minus 1, in seconds: 6 failures give 32, while 7 would
// give 64 and is cut to 60. The count of 1000 checks that a long run of failures does not
// overflow.
TEST(AdRetryDelay, DoublesUpToAMinute) {
    const std::pair<int, float> cases[] = {{1, 1}, {2, 2}, {3, 4}, {6, 32}, {7, 60}, {1000, 60}};
    for (auto [failures, seconds] : cases) EXPECT_EQ(ADManager::RetryDelay(failures), seconds) << failures;
}

// A service whose adverts always claim to be ready and then fail to play.
class FailingShowService : public engine::LocalAdService {
public:
    using LocalAdService::LocalAdService;
    // Gets past the manager's readiness check, so that the failure comes from playing the advert.
    bool IsReady(AdPlacement, const std::string&) const override { return true; }
};

TEST_F(AdWorld, AFullScreenAdvertThatFailsToPlayGivesTheSoundBack) {
    // Installed by hand because Start builds a plain LocalAdService. The fixture's service pointer
    // stays null here, so Ready cannot be used. A fill rate of 0 leaves nothing loaded to play.
    engine::AdServices::Install(std::make_unique<FailingShowService>(engine::LocalAdConfig{.fillRate = 0}));
    ads().InitAdSdk();
    StepFor(0.2);
    int rewards = 0, calls = 0;
    ads().ShowRewardedAd([&] { ++rewards; });
    EXPECT_EQ(music->volume(), 0.0f);
    StepFor(0.2);
    EXPECT_EQ(music->volume(), 1.0f);
    EXPECT_EQ(rewards, 0);
    EXPECT_TRUE(Said("{\"code\":4,\"message\":\"no advert loaded\"}"));

    ads().ShowInterstitialAd([&] { ++calls; });
    EXPECT_EQ(music->volume(), 0.0f);
    StepFor(0.2);
    EXPECT_EQ(music->volume(), 1.0f);
    // The two kinds differ on failure: an interstitial still runs its callback once, since the
    // game waits on it to continue, while a rewarded advert grants nothing.
    EXPECT_EQ(calls, 1) << "the caller of a failed interstitial goes on";
}

struct BannerStartCase {
    const char* name;
    bool firstLogin;
    int requests;
};
std::ostream& operator<<(std::ostream& out, const BannerStartCase& c) { return out << c.name; }

class GameSceneBanner : public AdWorld, public testing::WithParamInterface<BannerStartCase> {};

TEST_P(GameSceneBanner, IsAskedForUnlessThisIsTheFirstStart) {
    // Has to be set before the GameManager is added: the banner request is checked right after
    // AddComponent, with no frame in between.
    UserDataManager::Instance().SetFirstLogin(GetParam().firstLogin);
    Start({.loadDelaySeconds = 0.2});
    world.CreateObject("GameManager").AddComponent<GameManager>();
    EXPECT_EQ(ads().BannerRequests(), GetParam().requests);
    // One second covers the 0.2 s load, after which the banner takes up height on screen only if
    // it was asked for.
    StepFor(1);
    EXPECT_EQ(service->BannerRect().height > 0, GetParam().requests > 0);
    EXPECT_EQ(Said("Developer callback onAdImpress :" + ads()._adBannerId), GetParam().requests > 0);
}

INSTANTIATE_TEST_SUITE_P(Ads, GameSceneBanner,
                         testing::Values(BannerStartCase{"FirstStart", true, 0},
                                         BannerStartCase{"LaterStart", false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });
