/*
 * Drives the game's boot path in a world stepped by hand: the consent panel, the loading bar and
 * the switch to the game scene. Start builds a new world over the same temporary folder, so
 * calling it twice in one test plays a quit and a restart, with the save file carrying what the
 * second run knows. The user data, the advert service, the quit flag and the accept policy outlive
 * a world, so the fixture resets them between tests.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/ads/AdService.h"
#include "engine/app/Application.h"
#include "engine/app/Screen.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/ADManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameStartup.h"
#include "game/data/UserDataManager.h"
#include "game/ui/LogoUIManager.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

class BootScene : public testing::Test {
protected:
    void SetUp() override {
        engine::Application::SetPersistentDataPath(dir.path());
        engine::Application::ResetQuit();
        UserDataManager::ResetForTests();
        engine::AdServices::Remove();
    }
    void TearDown() override {
        LogoUIManager::SetAcceptPolicyForPlayer(false);
        engine::Application::ResetQuit();
        engine::AdServices::Remove();
        UserDataManager::ResetForTests();
    }

    // A fresh run of the game on the same data folder, as the next start would be.
    void Start() {
        world.reset();  // one world at a time: the old one must be gone before the next exists
        world = std::make_unique<engine::World>();
        // Dropping the user data held in memory makes the boot read the file; otherwise values of
        // the previous run would hide a save that was not written.
        UserDataManager::ResetForTests();
        BootGame(*world, "Game");
        logo = world->FindObjectOfType<LogoUIManager>();
        // A failed ASSERT here returns from Start only, not from the test that called it.
        ASSERT_NE(logo, nullptr);
    }
    bool PanelShown() const { return logo->Panel_Policy->activeInHierarchy(); }
    bool InGame() const { return world->FindObjectOfType<GameManager>() != nullptr; }
    // What the save file says, read as the next start would read it.
    static bool SavedConsent() {
        testing_support::LogCapture quiet;
        // The wait comes first, because reading before a pending save is done could find an older
        // file. Afterwards the shared user data holds what was just loaded, also when a test calls
        // this in the middle of a run.
        UserDataManager::Instance().WaitForSaves();
        UserDataManager::ResetForTests();
        UserDataManager::Instance().Load();
        return UserDataManager::Instance().GetAcceptPolicy();
    }

    // Members are destroyed in reverse order, so the world goes before the log capture and the
    // folder it may still use.
    testing_support::TempDir dir;
    testing_support::LogCapture log;
    std::unique_ptr<engine::World> world;
    LogoUIManager* logo = nullptr;
};

TEST_F(BootScene, FirstStartAsksForConsentAndStartsNothingElse) {
    Start();
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
    // These 120 frames are two seconds, well over the roughly 44 the bar needs to fill, so a game
    // that was merely slow to load would show up here.
    for (int i = 0; i < 120; ++i) world->Step(kStep);
    EXPECT_TRUE(PanelShown());
    EXPECT_FALSE(InGame());
    EXPECT_EQ(engine::AdServices::Current(), nullptr) << "no advert service before the consent";
    EXPECT_EQ(logo->asyncOperation, nullptr);
    UserDataManager::Instance().WaitForSaves();
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "Profile.dat"));
    EXPECT_FALSE(SavedConsent());
}

TEST_F(BootScene, RefusingClosesTheGameAndTheNextStartAsksAgain) {
    Start();
    logo->Btn_Refuse->Click();
    EXPECT_TRUE(engine::Application::QuitRequested());
    EXPECT_FALSE(SavedConsent());
    engine::Application::ResetQuit();
    Start();
    EXPECT_TRUE(PanelShown());
}

TEST_F(BootScene, AcceptingSavesTheConsentAndTheGameSceneWaitsForTheBar) {
    Start();
    // A tap on "Agree" where a player sees it on a 1280x720 screen.
    engine::Screen::SetSize(1280, 720);
    auto& input = engine::InputSystem::Of(*world);
    // The press and the release are each followed by a step, so the game sees them in different
    // frames, as with a real tap.
    input.TouchBegin(0, {790, 200});
    world->Step(kStep);
    input.TouchEnd(0, {790, 200});
    world->Step(kStep);
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(SavedConsent());

    // The game scene is small and loads within a few frames; the switch still waits until the
    // bar, closing a tenth of the gap per frame, has passed 0.99.
    std::vector<float> bar;
    // Stays -1 until the load is first seen at 0.9, the progress at which a held load waits.
    int loadedAt = -1;
    for (int frame = 0; frame < 200 && !InGame(); ++frame) {
        world->Step(kStep);
        // This check comes before logo is read again, as the switch may have removed it together
        // with the boot scene.
        if (InGame()) break;
        bar.push_back(logo->Img_Slider->fillAmount);
        if (loadedAt < 0 && logo->asyncOperation && logo->asyncOperation->progress() >= 0.9f) loadedAt = frame;
    }
    ASSERT_TRUE(InGame());
    ASSERT_GE(loadedAt, 0);
    // The gap shrinks to 0.9 of itself per frame and is below 0.01 after 44 frames (0.9 to the
    // power 44 is about 0.0097). The bound of 40 leaves room for the few frames the bar moves
    // while the scene loads.
    EXPECT_GE(static_cast<int>(bar.size()) - loadedAt, 40) << "frames between loaded and switched";
    EXPECT_GE(bar.back(), 0.99f);
    for (size_t i = 1; i < bar.size(); ++i) EXPECT_GE(bar[i], bar[i - 1]) << i;
    // The last entry is left out, since it is the one allowed to have passed 0.99.
    for (size_t i = 0; i + 1 < bar.size(); ++i) EXPECT_LT(bar[i], 0.99f) << "switched at the first frame past 0.99";
    EXPECT_TRUE(ADManager::Instance().bIsInit);
    EXPECT_NE(engine::AdServices::Current(), nullptr);
}

TEST_F(BootScene, ALaterStartShowsTheBannerAndNoHudButtonLiesUnderIt) {
    LogoUIManager::SetAcceptPolicyForPlayer(true);
    Start();
    testing_support::StepUntil(
        *world, [&] { return InGame(); }, 3, kStep);
    world->Step(kStep);  // the HUD starts: the first start is over
    ASSERT_FALSE(UserDataManager::Instance().GetFirstLogin());
    // The banner is looked for on the second start, because the first-login flag has to be cleared
    // by a run that reached the HUD.
    Start();
    testing_support::StepUntil(
        *world, [&] { return engine::AdServices::BannerHeight() > 0; }, 5, kStep);
    const engine::Rect banner = engine::AdServices::Current()->BannerRect();
    ASSERT_GT(banner.height, 0);
    int buttons = 0;
    for (engine::Button* button : world->FindObjectsOfType<engine::Button>()) {
        const engine::Rect r = engine::RectTransform::Of(button->gameObject()).screenRect();
        ++buttons;
        // Screen y grows upwards and the banner lies at the bottom, so a button is clear of it
        // when its lower edge is at or above the banner's top edge.
        EXPECT_GE(r.y, banner.y + banner.height) << button->gameObject().name() << " reaches into the banner";
    }
    EXPECT_GT(buttons, 0) << "the HUD has buttons to check";
}

struct SkipCase {
    const char* name;
    bool acceptedBefore;
    bool acceptForPlayer;
};

// Lets the test framework print a case by its name instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const SkipCase& c) { return out << c.name; }

class BootSceneSkip : public BootScene, public testing::WithParamInterface<SkipCase> {};

TEST_P(BootSceneSkip, GoesStraightToTheGame) {
    // The earlier start gives its consent by the button, so the start under test has to find it in
    // the save file.
    if (GetParam().acceptedBefore) {
        Start();
        logo->Btn_Accept->Click();
    }
    LogoUIManager::SetAcceptPolicyForPlayer(GetParam().acceptForPlayer);
    Start();
    // With saved consent the panel is hidden as soon as the boot returns; with the policy accepted
    // for the player it is still up then and goes in the first step.
    EXPECT_EQ(PanelShown(), !GetParam().acceptedBefore) << "the panel shows only until the first frame";
    world->Step(kStep);
    EXPECT_FALSE(PanelShown());
    testing_support::StepUntil(
        *world, [&] { return InGame(); }, 3, kStep);
    EXPECT_TRUE(InGame());
    EXPECT_TRUE(SavedConsent());
}

INSTANTIATE_TEST_SUITE_P(Boot, BootSceneSkip,
                         testing::Values(SkipCase{"AcceptedOnAnEarlierStart", true, false},
                                         SkipCase{"AcceptedForThePlayer", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
