/*
 * Checks how adverts from a local service appear over a game's interface: a placeholder that
 * blocks taps, a banner strip and the countdown text. Each Frame steps the world, polls the
 * service with the new time and then updates the presenter, so what the service changed is
 * presented in the same call. Taps go in through the world's input system, and gameTaps counts
 * those that reach the game button underneath. AdServices owns the service from SetUp to TearDown;
 * the fixture keeps only a plain pointer to it.
 */
#include <gtest/gtest.h>

#include "desktop/ads/AdPresenter.h"
#include "engine/ads/LocalAdService.h"
#include "engine/app/Screen.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

// A game button under where the advert's close button and the banner go, and a local service
// with a rewarded advert and a banner loaded.
class AdPresenterTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Screen::SetSize(1280, 720);
        auto owned =
            std::make_unique<engine::LocalAdService>(engine::LocalAdConfig{.loadDelaySeconds = 0, .adSeconds = 2});
        // The pointer has to be taken before the move, which leaves owned empty.
        service = owned.get();
        engine::AdServices::Install(std::move(owned));
        engine::GameObject& hud = world.CreateObject("HUD");
        engine::RectTransform::Of(hud).SetAnchorMax({1, 1});
        hud.AddComponent<engine::Canvas>();
        engine::GameObject& button = world.CreateObject("Btn_Game", &hud);
        engine::RectTransform& rect = engine::RectTransform::Of(button);
        // Anchors from 0 to 1 stretch the button over the whole canvas, so a tap anywhere reaches
        // it unless something lies on top.
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({1, 1});
        button.AddComponent<engine::Image>();
        gameButton = &button.AddComponent<engine::Button>();
        gameButton->onClick.AddListener([this] { ++gameTaps; });
        for (auto p : {engine::AdPlacement::Rewarded, engine::AdPlacement::Banner}) service->Load(p, "id", {});
        Frame();
    }
    void TearDown() override { engine::AdServices::Remove(); }

    void Frame() {
        world.Step(kStep);
        service->Poll(engine::Time::timeAsDouble());
        presenter.Update(world);
    }
    void Tap(engine::Vector2 at) {
        auto& input = engine::InputSystem::Of(world);
        // Press and release fall in separate frames so that the interface sees both; one tap
        // therefore costs two frames.
        input.TouchBegin(0, at);
        Frame();
        input.TouchEnd(0, at);
        Frame();
    }
    engine::Vector2 CloseButtonCentre() const {
        // The button is looked up by name and dereferenced, so call this only while the
        // placeholder is shown.
        const engine::Rect r = engine::RectTransform::Of(*world.Find("Btn_CloseAd")).screenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }

    engine::World world;
    engine::LocalAdService* service = nullptr;
    desktop::AdPresenter presenter;
    engine::Button* gameButton = nullptr;
    int gameTaps = 0;
};

TEST_F(AdPresenterTest, PlaceholderCoversTheGameUntilItsCloseButtonIsTapped) {
    int rewards = 0;
    service->SetListener(engine::AdPlacement::Rewarded,
                         [&](const engine::AdEvent& e) { rewards += e.kind == engine::AdEventKind::Reward; });
    service->Show(engine::AdPlacement::Rewarded, "id", {});
    Frame();
    ASSERT_NE(world.Find("AdPlaceholder"), nullptr);
    Tap({640, 360});
    EXPECT_EQ(gameTaps, 0) << "the game under the advert takes no taps";
    EXPECT_TRUE(service->Showing()) << "in the window the advert waits for its close button";
    // 150 frames are 2.5 s, past the 2 s the advert runs. The reward must have come by then, once,
    // before anything is closed.
    for (int i = 0; i < 150; ++i) Frame();
    EXPECT_EQ(rewards, 1);
    Tap(CloseButtonCentre());
    Frame();
    EXPECT_FALSE(service->Showing());
    EXPECT_EQ(world.Find("AdPlaceholder"), nullptr) << "hidden once closed";
    // The same point that was blocked before now reaches the game, and a total of 1 shows that the
    // earlier tap was not delivered late.
    Tap({640, 360});
    EXPECT_EQ(gameTaps, 1);
}

TEST_F(AdPresenterTest, BannerStripSitsAtTheBottomOfTheSafeAreaAtTheServicesHeight) {
    // The area starts 30 above the bottom edge and reaches the top, as 30 + 690 = 720, so the
    // strip has to sit at y = 30 and not at 0.
    engine::Screen::SetSafeArea({0, 30, 1280, 690});
    service->Show(engine::AdPlacement::Banner, "id", {{"position", "bottom"}});
    Frame();
    Frame();
    engine::GameObject* strip = world.Find("Strip");
    ASSERT_NE(strip, nullptr);
    const engine::Rect shown = engine::RectTransform::Of(*strip).screenRect();
    const engine::Rect wanted = service->BannerRect();
    EXPECT_NEAR(shown.y, 30, 0.5);
    EXPECT_NEAR(shown.height, wanted.height, 0.5);
    EXPECT_NEAR(shown.width, 1280, 0.5);
    EXPECT_FLOAT_EQ(engine::AdServices::BannerHeight(), wanted.height);
    service->HideBanner();
    Frame();
    EXPECT_EQ(world.Find("Strip"), nullptr);
    // The screen settings are not part of the fixture and TearDown leaves them alone, so the safe
    // area is put back here.
    engine::Screen::SetSafeArea({});
}

TEST(AdPresenterText, CountdownSaysWhatTheCloseButtonWillDo) {
    using engine::AdPlacement;
    // Seconds are rounded up: 2.2 reads as 3, where rounding to the nearest would give 2.
    EXPECT_EQ(desktop::AdPresenter::CountdownText({AdPlacement::Rewarded, 2.2, false}), "Reward in 3 s");
    EXPECT_EQ(desktop::AdPresenter::CountdownText({AdPlacement::Rewarded, 0, true}),
              "Reward earned - close to collect");
    EXPECT_EQ(desktop::AdPresenter::CountdownText({AdPlacement::Interstitial, 4, false}), "4 s");
    EXPECT_EQ(desktop::AdPresenter::CountdownText({AdPlacement::Interstitial, 0, false}), "Close to go on");
}

}  // namespace
