#pragma once
// The advert service the game's advert manager talks to: start it once with the account, then per
// placement load, ask whether an advert is ready, and show it. Everything the service reports
// comes back as events through the listener of the placement, on the main thread, from Poll: the
// frame loop's owner of the service calls Poll once per frame, so handlers run between frames and
// never inside a call the game made.
//
// A real mediation client plugs in behind this interface; LocalAdService is the stand-in used on
// the desktop and headless.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/app/Screen.h"

namespace engine {

enum class AdPlacement { AppOpen, Interstitial, Rewarded, Banner };

// Short lower-case name of a placement ("rewarded"), for log lines and analytics.
const char* AdPlacementName(AdPlacement placement);

enum class AdEventKind {
    Loaded,
    LoadFailed,  // code and message say why
    PlayStart,
    PlayEnd,     // a full-screen advert ran to its end
    PlayFailed,  // a show request that could not be served; code and message say why
    Clicked,
    Reward,  // a rewarded advert has earned its reward; comes before its Closed
    Closed,
    Impression,   // banner shown with an advert
    AutoRefresh,  // banner changed to a new advert
    AutoRefreshFailed,
    CloseButtonTapped,  // banner's own close button
};

struct AdEvent {
    AdPlacement placement = AdPlacement::Banner;
    AdEventKind kind = AdEventKind::Loaded;
    std::string placementId;
    int code = 0;
    std::string message;
    // What the service tells about the advert as JSON text (network, revenue and the like).
    std::string infoJson = "{}";
};

using AdExtras = std::map<std::string, std::string>;
using AdListener = std::function<void(const AdEvent&)>;

// The account the game starts the service with. appKey is a secret: never log or show it.
struct AdAccount {
    std::string appId;
    std::string appKey;
    std::string channel;
    std::string subChannel;
    AdExtras customData;
    bool debugLog = false;
};

class AdService {
public:
    virtual ~AdService() = default;

    virtual void Initialize(const AdAccount& account) = 0;
    // Replaces the listener of a placement; an empty function drops its events.
    virtual void SetListener(AdPlacement placement, AdListener listener) = 0;
    // Starts loading one advert for the placement; the outcome arrives as Loaded or LoadFailed.
    // fetchTimeoutMs 0 means the service's own limit.
    virtual void Load(AdPlacement placement, const std::string& placementId, const AdExtras& extras,
                      int fetchTimeoutMs = 0) = 0;
    // True only when an advert of the placement can be shown at once.
    virtual bool IsReady(AdPlacement placement, const std::string& placementId) const = 0;
    // Shows a loaded advert (PlayStart ... Closed), or reports PlayFailed when none is loaded.
    // The banner is shown once it has loaded and stays until hidden; extras may name its
    // "position" ("bottom").
    virtual void Show(AdPlacement placement, const std::string& placementId, const AdExtras& extras) = 0;
    virtual void HideBanner() = 0;
    // Delivers the events that are due at this game time.
    virtual void Poll(double gameTime) = 0;

    // The banner's strip on the screen in pixels (origin bottom left), empty while no banner is
    // on screen. Interfaces keep their controls out of it.
    virtual Rect BannerRect() const = 0;
};

// The one service of the run. Absent until installed; the advert manager installs the local
// service when it starts and none is installed yet.
class AdServices {
public:
    static AdService* Current() { return current_.get(); }
    static void Install(std::unique_ptr<AdService> service) { current_ = std::move(service); }
    static void Remove() { current_.reset(); }

    // Height in pixels of the banner on screen now (0 when none): what a HUD leaves free at the
    // bottom of the safe area.
    static float BannerHeight() { return current_ ? current_->BannerRect().height : 0.0f; }

private:
    static inline std::unique_ptr<AdService> current_;
};

}  // namespace engine
