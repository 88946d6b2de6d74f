#pragma once
// A stand-in advert service that behaves like a mediation client without any network traffic:
// a load answers after a set delay, succeeds with the set fill rate (and never while the device
// is offline, engine::Network), and a shown full-screen advert plays for a set time of game time.
// Every outcome is drawn from the service's own seeded generator at the moment of the load, so
// the same seed and the same requests give the same adverts, and the game's own random source is
// left untouched.
//
// Headless (the default) a full-screen advert closes by itself: after its time, or for a
// rewarded advert that the settings say is not watched to the end, after half its time without a
// reward. Interactive (the window) it stays on screen until the player closes it; a rewarded
// advert earns its reward only when its time has run out before that.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/ads/AdService.h"

namespace engine {

struct LocalAdConfig {
    double loadDelaySeconds = 1.0;
    double fillRate = 1.0;             // share of loads that get an advert, 0 to 1
    bool rewardedWatchedToEnd = true;  // headless: the player watches rewarded adverts to the end
    double adSeconds = 5.0;            // how long a full-screen advert plays
    double bannerRefreshSeconds = 30.0;
    uint64_t seed = 1;
};

// What a front-end draws while a full-screen advert is on screen.
struct ShowingAd {
    AdPlacement placement = AdPlacement::Interstitial;
    double remainingSeconds = 0;  // of the countdown; 0 once the advert has played to its end
    bool rewardEarned = false;
};

class LocalAdService : public AdService {
public:
    static constexpr int kErrorNoNetwork = 2;
    static constexpr int kErrorNoFill = 3;
    static constexpr int kErrorNotLoaded = 4;
    static constexpr int kErrorBusy = 5;

    explicit LocalAdService(LocalAdConfig config = {});

    void Initialize(const AdAccount& account) override;
    void SetListener(AdPlacement placement, AdListener listener) override;
    void Load(AdPlacement placement, const std::string& placementId, const AdExtras& extras,
              int fetchTimeoutMs = 0) override;
    bool IsReady(AdPlacement placement, const std::string& placementId) const override;
    void Show(AdPlacement placement, const std::string& placementId, const AdExtras& extras) override;
    void HideBanner() override;
    void Poll(double gameTime) override;
    Rect BannerRect() const override;

    // The window sets this: full-screen adverts then wait for CloseShowing.
    void SetInteractive(bool interactive) { interactive_ = interactive; }
    std::optional<ShowingAd> Showing() const;
    // The player's close button on the advert on screen.
    void CloseShowing();

    bool initialized() const { return initialized_; }
    // Load requests so far for a placement (tests of the reload policy read it).
    int LoadRequests(AdPlacement placement) const { return slot(placement).loadRequests; }
    const LocalAdConfig& config() const { return config_; }

private:
    struct Slot {
        AdListener listener;
        std::string placementId;
        bool loading = false;
        bool ready = false;
        int loadRequests = 0;
    };
    struct Pending {
        double due = 0;
        uint64_t order = 0;
        AdEvent event;
        bool completesLoad = false;  // a Loaded event makes the slot ready when delivered
    };
    struct Playing {
        AdPlacement placement;
        std::string placementId;
        double start = 0;
        bool ended = false;
        bool closeQueued = false;
    };

    Slot& slot(AdPlacement placement) { return slots_[static_cast<int>(placement)]; }
    const Slot& slot(AdPlacement placement) const { return slots_[static_cast<int>(placement)]; }
    void Queue(double due, AdEvent event, bool completesLoad = false);
    AdEvent Event(AdPlacement placement, const std::string& id, AdEventKind kind, int code = 0,
                  std::string message = {}) const;
    bool DrawFill();
    void Deliver(const Pending& pending);
    void StepPlaying();
    void StepBanner();

    LocalAdConfig config_;
    uint64_t rngState_;
    Slot slots_[4];
    std::vector<Pending> pending_;
    uint64_t nextOrder_ = 0;
    double now_ = 0;
    bool initialized_ = false;
    bool interactive_ = false;
    std::optional<Playing> playing_;
    bool bannerWanted_ = false;
    bool bannerVisible_ = false;
    double nextBannerRefresh_ = 0;
};

}  // namespace engine
