/*
 * Simulates an advert service with a queue of timed events. Load, Show and CloseShowing never call
 * a listener: they change state and queue events with a due time. Poll moves the clock, steps the
 * advert on screen and the banner, then delivers what is due. State is kept per placement, so a
 * placement id travels in the events but does not select an advert. Full-screen placements share
 * the single playing_, while the banner runs beside it with its own flags.
 */
#include "engine/ads/LocalAdService.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Network.h"

namespace engine {

const char* AdPlacementName(AdPlacement placement) {
    switch (placement) {
        case AdPlacement::AppOpen:
            return "app_open";
        case AdPlacement::Interstitial:
            return "interstitial";
        case AdPlacement::Rewarded:
            return "rewarded";
        case AdPlacement::Banner:
            return "banner";
    }
    // Reached only by a value outside the enum; with no default case, compilers can warn about a
    // placement left out above.
    return "unknown";
}

namespace {

// splitmix64: small, fast and the same on every platform, unlike the standard distributions.
uint64_t NextRandom(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// A phone's standard banner is 50 points high; scale it with the safe area's height at 720.
constexpr float kBannerHeightAt720 = 50.0f;
constexpr float kBannerMinHeight = 32.0f;

}  // namespace

LocalAdService::LocalAdService(LocalAdConfig config) : config_(config), rngState_(config.seed) {
    // bannerRefreshSeconds is not clamped because zero or less has a meaning: StepBanner then
    // never refreshes.
    config_.fillRate = std::clamp(config_.fillRate, 0.0, 1.0);
    config_.loadDelaySeconds = std::max(0.0, config_.loadDelaySeconds);
    config_.adSeconds = std::max(0.0, config_.adSeconds);
}

void LocalAdService::Initialize(const AdAccount&) { initialized_ = true; }

void LocalAdService::SetListener(AdPlacement placement, AdListener listener) {
    slot(placement).listener = std::move(listener);
}

AdEvent LocalAdService::Event(AdPlacement placement, const std::string& id, AdEventKind kind, int code,
                              std::string message) const {
    AdEvent event;
    event.placement = placement;
    event.kind = kind;
    event.placementId = id;
    event.code = code;
    event.message = std::move(message);
    event.infoJson = std::string("{\"network\":\"local\",\"placement\":\"") + AdPlacementName(placement) + "\"}";
    return event;
}

void LocalAdService::Queue(double due, AdEvent event, bool completesLoad) {
    // The running order number keeps events with the same due time in the order they were queued.
    pending_.push_back(Pending{due, nextOrder_++, std::move(event), completesLoad});
}

bool LocalAdService::DrawFill() {
    // Dropping 11 bits leaves 53, which a double holds exactly, so unit lies in [0, 1). A fill
    // rate of 1 therefore fills every draw and a rate of 0 none.
    const double unit = static_cast<double>(NextRandom(rngState_) >> 11) * 0x1.0p-53;
    return unit < config_.fillRate;
}

void LocalAdService::Load(AdPlacement placement, const std::string& placementId, const AdExtras&, int) {
    Slot& s = slot(placement);
    ++s.loadRequests;
    s.placementId = placementId;
    if (s.loading) return;  // one load at a time per placement; its outcome answers both
    // An advert already in the slot is kept and reported again at the next poll, with no delay and
    // no random draw.
    if (s.ready) {
        Queue(now_, Event(placement, placementId, AdEventKind::Loaded));
        return;
    }
    s.loading = true;
    const double due = now_ + config_.loadDelaySeconds;
    // Tested before DrawFill, so a load made offline does not advance the random sequence.
    if (!Network::IsReachable()) {
        Queue(due, Event(placement, placementId, AdEventKind::LoadFailed, kErrorNoNetwork, "network unavailable"),
              true);
    } else if (!DrawFill()) {
        Queue(due, Event(placement, placementId, AdEventKind::LoadFailed, kErrorNoFill, "no fill"), true);
    } else {
        Queue(due, Event(placement, placementId, AdEventKind::Loaded), true);
    }
}

bool LocalAdService::IsReady(AdPlacement placement, const std::string&) const { return slot(placement).ready; }

void LocalAdService::Show(AdPlacement placement, const std::string& placementId, const AdExtras&) {
    Slot& s = slot(placement);
    if (placement == AdPlacement::Banner) {
        // The wish is remembered: if no banner has loaded yet, StepBanner shows it once the load
        // has been delivered.
        bannerWanted_ = true;
        StepBanner();
        return;
    }
    if (playing_) {
        Queue(now_, Event(placement, placementId, AdEventKind::PlayFailed, kErrorBusy, "another advert is on screen"));
        return;
    }
    if (!s.ready) {
        Queue(now_, Event(placement, placementId, AdEventKind::PlayFailed, kErrorNotLoaded, "no advert loaded"));
        return;
    }
    // Showing uses the advert up, so the placement needs another Load before its next Show.
    s.ready = false;
    playing_ = Playing{placement, placementId, now_};
    Queue(now_, Event(placement, placementId, AdEventKind::PlayStart));
}

void LocalAdService::HideBanner() {
    bannerWanted_ = false;
    // The slot stays ready, so a later Show brings the banner back at once without a new load.
    bannerVisible_ = false;
}

std::optional<ShowingAd> LocalAdService::Showing() const {
    if (!playing_) return std::nullopt;
    ShowingAd showing;
    showing.placement = playing_->placement;
    showing.remainingSeconds = std::max(0.0, playing_->start + config_.adSeconds - now_);
    showing.rewardEarned = playing_->ended && playing_->placement == AdPlacement::Rewarded;
    return showing;
}

void LocalAdService::CloseShowing() {
    // Closing only queues the event; playing_ lasts until Poll delivers it. The flag turns a
    // second call into a no-op, so Closed is sent once per advert.
    if (!playing_ || playing_->closeQueued) return;
    playing_->closeQueued = true;
    Queue(now_, Event(playing_->placement, playing_->placementId, AdEventKind::Closed));
}

void LocalAdService::StepPlaying() {
    if (!playing_ || playing_->closeQueued) return;
    Playing& p = *playing_;
    const double end = p.start + config_.adSeconds;
    const bool rewarded = p.placement == AdPlacement::Rewarded;
    // With adSeconds 5 and a start at 10, this closes the advert at the first poll at or after
    // 12.5.
    if (!interactive_ && rewarded && !config_.rewardedWatchedToEnd) {
        // Closed by the player halfway: no end, no reward.
        if (now_ >= p.start + config_.adSeconds / 2) CloseShowing();
        return;
    }
    // ended keeps PlayEnd and Reward from being queued again on every poll while an interactive
    // advert waits for its close button.
    if (p.ended || now_ < end) return;
    p.ended = true;
    Queue(now_, Event(p.placement, p.placementId, AdEventKind::PlayEnd));
    if (rewarded) Queue(now_, Event(p.placement, p.placementId, AdEventKind::Reward));
    if (!interactive_) CloseShowing();
}

void LocalAdService::StepBanner() {
    Slot& s = slot(AdPlacement::Banner);
    if (bannerWanted_ && !bannerVisible_ && s.ready) {
        bannerVisible_ = true;
        nextBannerRefresh_ = now_ + config_.bannerRefreshSeconds;
        Queue(now_, Event(AdPlacement::Banner, s.placementId, AdEventKind::Impression));
        return;
    }
    // The next refresh counts from now, not from the missed time, so a long gap gives one refresh
    // rather than a burst. With 30 seconds and a refresh due at 40, a poll at 100 refreshes once
    // and sets the next to 130.
    if (!bannerVisible_ || config_.bannerRefreshSeconds <= 0 || now_ < nextBannerRefresh_) return;
    nextBannerRefresh_ = now_ + config_.bannerRefreshSeconds;
    const bool filled = Network::IsReachable() && DrawFill();
    Queue(now_, Event(AdPlacement::Banner, s.placementId,
                      filled ? AdEventKind::AutoRefresh : AdEventKind::AutoRefreshFailed));
}

void LocalAdService::Deliver(const Pending& pending) {
    const AdEvent& event = pending.event;
    Slot& s = slot(event.placement);
    // The slot is updated before the listener runs, so a handler sees the right IsReady and can
    // start a new load straight away.
    if (pending.completesLoad) {
        s.loading = false;
        s.ready = event.kind == AdEventKind::Loaded;
    }
    // Cleared before the listener is called, so a Closed handler can show another full-screen
    // advert without getting kErrorBusy.
    if (event.kind == AdEventKind::Closed && playing_ && playing_->placement == event.placement) playing_.reset();
    if (s.listener) s.listener(event);
}

void LocalAdService::Poll(double gameTime) {
    // The clock never runs backwards, even if a smaller game time is passed in.
    now_ = std::max(now_, gameTime);
    StepPlaying();
    StepBanner();
    // Take out what is due first: handlers may load or show again, which queues new events
    // that wait for the next poll.
    std::vector<Pending> due;
    // Events still waiting move to the front and due ones to the back, where they can be cut off
    // in one piece.
    auto split =
        std::stable_partition(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.due > now_; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(pending_.end()));
    pending_.erase(split, pending_.end());
    std::sort(due.begin(), due.end(),
              [](const Pending& a, const Pending& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    for (const Pending& p : due) {
        Deliver(p);
        // A banner that was waiting for this load becomes visible now, but its Impression is
        // queued after the due events were taken out, so it goes out with the next poll.
        if (p.completesLoad && p.event.placement == AdPlacement::Banner) StepBanner();
    }
}

Rect LocalAdService::BannerRect() const {
    if (!bannerVisible_) return {};
    const Rect safe = Screen::safeArea();
    // A safe area 1080 high gives 75 pixels; one 360 high gives 25, raised to 32. The final min
    // keeps the strip inside a safe area lower than that.
    const float height = std::max(kBannerMinHeight, std::round(kBannerHeightAt720 * safe.height / 720.0f));
    return Rect{safe.x, safe.y, safe.width, std::min(height, safe.height)};
}

}  // namespace engine
