#pragma once
// What the window shows of the local advert service: a full-screen placeholder while a
// full-screen advert plays (its kind, a countdown and a close button; a rewarded advert closed
// before its countdown ends earns nothing), and the banner as a strip along the bottom of the
// safe area. Both are ordinary widgets on canvases above every other one, kept across scene
// changes, so taps reach the close button through the same path as every other tap (a mouse, a
// finger or a replayed input script) and nothing under the advert can be tapped.
//
// The presenter switches the local service to interactive when it first sees it: in the window an
// advert stays until the player closes it.
#include "engine/ads/LocalAdService.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace desktop {

class AdPresenter {
public:
    // After every step of the world: follows what the service shows now.
    void Update(engine::World& world);

    // The placeholder's countdown and title as shown (tests).
    static std::string CountdownText(const engine::ShowingAd& showing);
    static const char* TitleText(engine::AdPlacement placement);

private:
    void ShowPlaceholder(engine::World& world, const engine::ShowingAd& showing);
    void ShowBanner(engine::World& world, float heightPixels);

    engine::Ref<engine::GameObject> placeholder_;
    engine::Ref<engine::Text> title_;
    engine::Ref<engine::Text> countdown_;
    engine::Ref<engine::GameObject> banner_;
    engine::Ref<engine::GameObject> strip_;
};

}  // namespace desktop
