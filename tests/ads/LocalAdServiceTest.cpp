/*
 * Runs the built-in advert service against a clock the tests supply: Load and Show only ask for
 * something, and the listener hears the outcome when Poll is given a later time. Poll takes an
 * absolute time in seconds, so a test can jump over delays and whole adverts without waiting. The
 * tests cover seeded filling, load delays, a lost network, closing an advert by hand, and the
 * banner's place and refresh. Network and screen state are shared by the process, so a test that
 * changes them sets them back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ads/LocalAdService.h"
#include "engine/app/Network.h"

using engine::AdEvent;
using engine::AdEventKind;
using engine::AdPlacement;
using engine::LocalAdService;

namespace {

// Loads the interstitial again after every outcome and writes down which ones filled.
std::string FillPattern(uint64_t seed, double fillRate, int loads) {
    // The delay of 0.1 is shorter than the 0.2 the clock moves before the next poll, so a load is
    // answered by the time IsReady is asked.
    LocalAdService service({.loadDelaySeconds = 0.1, .fillRate = fillRate, .seed = seed});
    std::string pattern;
    service.SetListener(AdPlacement::Interstitial, [&](const AdEvent& e) {
        if (e.kind == AdEventKind::Loaded) pattern += 'L';
        if (e.kind == AdEventKind::LoadFailed) pattern += 'f';
    });
    double t = 0;
    for (int i = 0; i < loads; ++i) {
        service.Load(AdPlacement::Interstitial, "id", {});
        service.Poll(t += 0.2);
        if (service.IsReady(AdPlacement::Interstitial, "id")) {
            service.Show(AdPlacement::Interstitial, "id", {});
            // The clock jumps over the advert and a further poll follows, so that the show is
            // finished before the next load begins.
            service.Poll(t += 10);
            service.Poll(t += 0.1);
        }
    }
    return pattern;
}

}  // namespace

TEST(LocalAdService, TheSameSeedGivesTheSameAdverts) {
    const std::string first = FillPattern(7, 0.5, 40);
    // One letter for each of the 40 loads: none went unanswered and none was answered twice.
    EXPECT_EQ(first.size(), 40u);
    EXPECT_EQ(first, FillPattern(7, 0.5, 40));
    EXPECT_NE(first, FillPattern(8, 0.5, 40));
    // At a rate of 0.5 both letters must occur; a pattern of one letter would make the comparison
    // of seeds say nothing.
    EXPECT_NE(first.find('L'), std::string::npos);
    EXPECT_NE(first.find('f'), std::string::npos);
    // The two ends of the range are exact: a rate of 1 fills every load and a rate of 0 fills
    // none.
    EXPECT_EQ(FillPattern(7, 1.0, 10), std::string(10, 'L'));
    EXPECT_EQ(FillPattern(7, 0.0, 10), std::string(10, 'f'));
}

TEST(LocalAdService, AnswersLoadsAfterTheDelayAndNeverOffline) {
    LocalAdService service({.loadDelaySeconds = 1.0});
    std::vector<AdEvent> events;
    service.SetListener(AdPlacement::Rewarded, [&](const AdEvent& e) { events.push_back(e); });
    service.Load(AdPlacement::Rewarded, "rw", {});
    service.Poll(0.9);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(service.IsReady(AdPlacement::Rewarded, "rw"));
    // The boundary counts as reached: a load made at 0 with a delay of 1.0 is silent at 0.9 and
    // answered at exactly 1.0.
    service.Poll(1.0);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, AdEventKind::Loaded);
    EXPECT_EQ(events[0].placementId, "rw");

    engine::Network::SetReachable(false);
    service.Load(AdPlacement::Interstitial, "in", {});
    std::vector<AdEvent> failures;
    // Registering after the Load is early enough, because the failure is reported from Poll and
    // not from inside Load.
    service.SetListener(AdPlacement::Interstitial, [&](const AdEvent& e) { failures.push_back(e); });
    service.Poll(2.0);
    // The network comes back before the ASSERT below, which could end the test early and leave
    // later tests offline.
    engine::Network::SetReachable(true);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].kind, AdEventKind::LoadFailed);
    EXPECT_EQ(failures[0].code, LocalAdService::kErrorNoNetwork);
}

TEST(LocalAdService, InTheWindowAnAdvertWaitsForItsCloseButton) {
    LocalAdService service({.loadDelaySeconds = 0, .adSeconds = 5});
    // With this set, a finished advert stays up until CloseShowing is called instead of closing by
    // itself.
    service.SetInteractive(true);
    std::vector<AdEventKind> kinds;
    service.SetListener(AdPlacement::Rewarded, [&](const AdEvent& e) { kinds.push_back(e.kind); });
    service.Load(AdPlacement::Rewarded, "rw", {});
    service.Poll(0);
    service.Show(AdPlacement::Rewarded, "rw", {});
    service.Poll(1);
    ASSERT_TRUE(service.Showing());
    // Shown at 0 for 5 seconds and polled at 1, so 4 seconds remain and the reward is not yet
    // earned.
    EXPECT_DOUBLE_EQ(service.Showing()->remainingSeconds, 4);
    EXPECT_FALSE(service.Showing()->rewardEarned);
    // Far past the end of the advert: the reward is earned, yet the advert is still showing.
    service.Poll(100);
    ASSERT_TRUE(service.Showing()) << "stays until closed";
    EXPECT_TRUE(service.Showing()->rewardEarned);
    service.CloseShowing();
    service.Poll(101);
    EXPECT_FALSE(service.Showing());
    const std::vector<AdEventKind> expected = {AdEventKind::Loaded, AdEventKind::PlayStart, AdEventKind::PlayEnd,
                                               AdEventKind::Reward, AdEventKind::Closed};
    EXPECT_EQ(kinds, expected);
}

TEST(LocalAdService, BannerAppearsOnceLoadedAtTheBottomOfTheSafeArea) {
    engine::Screen::SetSize(1280, 720);
    // The safe area is inset by 40 at the left and 20 at the bottom, so a banner placed against
    // the full screen would fail the checks of x and y.
    engine::Screen::SetSafeArea({40, 20, 1200, 700});
    LocalAdService service({.loadDelaySeconds = 1, .bannerRefreshSeconds = 10});
    std::vector<AdEventKind> kinds;
    service.SetListener(AdPlacement::Banner, [&](const AdEvent& e) { kinds.push_back(e.kind); });
    service.Load(AdPlacement::Banner, "bn", {});
    // Show comes before the load is answered; the request is kept and the banner appears once the
    // advert is there.
    service.Show(AdPlacement::Banner, "bn", {{"position", "bottom"}});
    service.Poll(0.5);
    EXPECT_EQ(service.BannerRect().height, 0.0f) << "not before it has loaded";
    service.Poll(1.0);
    service.Poll(1.1);
    const engine::Rect banner = service.BannerRect();
    EXPECT_EQ(banner.x, 40);
    EXPECT_EQ(banner.y, 20);
    EXPECT_EQ(banner.width, 1200);
    EXPECT_GT(banner.height, 30);
    EXPECT_LT(banner.height, 80);
    // More than the 10 seconds of bannerRefreshSeconds after the banner appeared, so exactly one
    // refresh is due.
    service.Poll(11.2);
    service.Poll(11.3);
    const std::vector<AdEventKind> expected = {AdEventKind::Loaded, AdEventKind::Impression, AdEventKind::AutoRefresh};
    EXPECT_EQ(kinds, expected);
    service.HideBanner();
    EXPECT_EQ(service.BannerRect().height, 0.0f);
    // An empty area clears the inset, which later tests would otherwise lay out against.
    engine::Screen::SetSafeArea({});
}
