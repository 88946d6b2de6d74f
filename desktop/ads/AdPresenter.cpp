/*
 * Copies the state of the local advert service into widgets on each call of Update, and the close
 * button sends the player's tap back to that service. The placeholder and the banner each have
 * their own root canvas, built the first time they are needed and afterwards only switched on and
 * off. The member references decide whether to build, so a canvas that is gone is made again at
 * the next need. Texts and the banner's height are set again on every call, since the service may
 * change them between steps.
 */
#include "desktop/ads/AdPresenter.h"

#include <cmath>
#include <string>

#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace desktop {

namespace {

// Above every canvas of the game's own.
constexpr int kPlaceholderOrder = 30000;
// Below the placeholder's order, so a full-screen advert also covers the banner.
constexpr int kBannerOrder = 29000;

constexpr engine::Color kBackdrop{0.08f, 0.10f, 0.14f, 1};
constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kDark{0.15f, 0.15f, 0.18f, 1};
constexpr engine::Color kBannerColor{0.957f, 0.937f, 0.902f, 1};  // #f4efe6
constexpr engine::Color kBannerText{0.31f, 0.525f, 0.776f, 1};    // #4f86c6

// Null when no service is set or the current one is of another kind; both callers check for that.
engine::LocalAdService* Local() { return dynamic_cast<engine::LocalAdService*>(engine::AdServices::Current()); }

// A null parent makes a root object. Anchors 0 to 1 with a zero size, as RootCanvas passes, fill
// the parent; equal anchors pin the widget to one point and give it a fixed size.
engine::GameObject& Widget(engine::World& world, const char* name, engine::GameObject* parent,
                           engine::Vector2 anchorMin, engine::Vector2 anchorMax, engine::Vector2 size,
                           engine::Vector2 position) {
    engine::GameObject& object = world.CreateObject(name, parent);
    engine::RectTransform& rect = engine::RectTransform::Of(object);
    rect.SetAnchorMin(anchorMin);
    rect.SetAnchorMax(anchorMax);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return object;
}

engine::Text& Label(engine::GameObject& object, const std::string& text, int size, engine::Color color) {
    auto& label = object.AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = size;
    label.color = color;
    return label;
}

// Surviving scene loads matters here: the presenter keeps references to what hangs below this root
// and would otherwise have to rebuild it after each change of scene.
engine::GameObject& RootCanvas(engine::World& world, const char* name, int order) {
    engine::GameObject& root = Widget(world, name, nullptr, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.sortingOrder = order;
    world.DontDestroyOnLoad(root);
    return root;
}

}  // namespace

const char* AdPresenter::TitleText(engine::AdPlacement placement) {
    switch (placement) {
        case engine::AdPlacement::Rewarded:
            return "Rewarded advert";
        case engine::AdPlacement::AppOpen:
            return "Welcome-back advert";
        default:
            return "Advert";
    }
}

std::string AdPresenter::CountdownText(const engine::ShowingAd& showing) {
    // Rounded up, so 4.2 s left reads 5 and the last fraction of a second still reads 1; 0 appears
    // only once the time has run out.
    const int seconds = static_cast<int>(std::ceil(showing.remainingSeconds));
    if (showing.placement == engine::AdPlacement::Rewarded) {
        // The service's own flag decides, not the seconds, so the text promises the reward only
        // when it has really been earned.
        if (showing.rewardEarned) return "Reward earned - close to collect";
        return "Reward in " + std::to_string(seconds) + " s";
    }
    return seconds > 0 ? std::to_string(seconds) + " s" : "Close to go on";
}

void AdPresenter::Update(engine::World& world) {
    engine::LocalAdService* service = Local();
    if (!service) return;
    // Repeated on every call, so a service installed later is switched over as well.
    service->SetInteractive(true);

    const auto showing = service->Showing();
    if (showing) {
        ShowPlaceholder(world, *showing);
    } else if (engine::GameObject* placeholder = placeholder_.get()) {
        // Hidden, not destroyed, so the next advert finds its widgets and references ready.
        placeholder->SetActive(false);
    }
    ShowBanner(world, service->BannerRect().height);
}

void AdPresenter::ShowPlaceholder(engine::World& world, const engine::ShowingAd& showing) {
    if (!placeholder_) {
        engine::GameObject& root = RootCanvas(world, "AdPlaceholder", kPlaceholderOrder);
        auto& backdrop = root.AddComponent<engine::Image>();
        backdrop.color = kBackdrop;
        backdrop.raycastTarget = true;  // nothing under the advert takes taps
        // Title and countdown start empty because the end of this same call fills them in.
        title_ = &Label(Widget(world, "Title", &root, {0.5f, 0.5f}, {0.5f, 0.5f}, {900, 80}, {0, 90}), "", 48, kWhite);
        countdown_ =
            &Label(Widget(world, "Countdown", &root, {0.5f, 0.5f}, {0.5f, 0.5f}, {900, 60}, {0, 0}), "", 32, kWhite);
        Label(Widget(world, "Note", &root, {0.5f, 0.5f}, {0.5f, 0.5f}, {900, 40}, {0, -80}), "Local test advert", 22,
              {0.7f, 0.7f, 0.75f, 1});
        // Anchored to the top right corner and moved 64 units inwards on both axes.
        engine::GameObject& close = Widget(world, "Btn_CloseAd", &root, {1, 1}, {1, 1}, {84, 84}, {-64, -64});
        auto& closeImage = close.AddComponent<engine::Image>();
        closeImage.sprite = "circle";
        closeImage.color = kWhite;
        auto& button = close.AddComponent<engine::Button>();
        // Captures nothing and looks the service up at the tap, so the button, which outlives
        // scenes, never holds a pointer to a service that has since been replaced.
        button.onClick.AddListener([] {
            if (engine::LocalAdService* service = Local()) service->CloseShowing();
        });
        Label(Widget(world, "Label", &close, {0, 0}, {1, 1}, {0, 0}, {0, 0}), "X", 40, kDark);
        placeholder_ = &root;
    }
    placeholder_->SetActive(true);
    if (engine::Text* title = title_.get()) title->text = TitleText(showing.placement);
    if (engine::Text* countdown = countdown_.get()) countdown->text = CountdownText(showing);
}

void AdPresenter::ShowBanner(engine::World& world, float heightPixels) {
    // No height means no banner. This comes before the building step, so a game that shows no
    // banner never gets the canvas.
    if (heightPixels <= 0) {
        if (engine::GameObject* banner = banner_.get()) banner->SetActive(false);
        return;
    }
    if (!banner_) {
        engine::GameObject& root = RootCanvas(world, "AdBanner", kBannerOrder);
        engine::GameObject& strip = Widget(world, "Strip", &root, {0, 0}, {1, 0}, {0, 50}, {0, 0});
        // With the pivot on the bottom edge, a new height grows the strip upwards and its foot
        // stays in place.
        engine::RectTransform::Of(strip).SetPivot({0.5f, 0});
        auto& image = strip.AddComponent<engine::Image>();
        image.color = kBannerColor;
        image.raycastTarget = true;
        Label(Widget(world, "Label", &strip, {0, 0}, {1, 1}, {0, 0}, {0, 0}), "Advert - local banner", 22, kBannerText);
        banner_ = &root;
        strip_ = &strip;
    }
    banner_->SetActive(true);
    // The strip is as high on screen as the service says, whatever the canvas's scale.
    if (engine::GameObject* strip = strip_.get()) {
        // Pixels divided by the scale give canvas units: 100 pixels at scale 2 become 50 units. A
        // scale of 0 counts as 1, which avoids a division by zero.
        const float scale = banner_->GetComponent<engine::Canvas>()->scaleFactor();
        engine::RectTransform::Of(*strip).SetSizeDelta({0, heightPixels / (scale > 0 ? scale : 1)});
    }
}

}  // namespace desktop
