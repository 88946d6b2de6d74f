// The crop panel planting a plot of the slice, and the settings and language panels: switches
// the audio follows, a language pick that every label follows, the way back to the settings.
#include <gtest/gtest.h>

#include <any>

#include "UiWorld.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "game/config/LocalizationManager.h"
#include "game/ui/CropCreateItem.h"
#include "game/ui/CropSelectPad.h"
#include "game/world/CropItem.h"

namespace {

// Checks the seconds formatter by itself, then works the crop, settings and language panels in a
// booted game. Each of the two fixtures boots in SetUp: the crop one finds the plot that its tests
// hand to ShowCropUI, the settings one taps the settings panel open. Tests tap controls by name,
// then compare what is shown with the stored player data and the sound sources. Play counts keep
// growing through a test, so a count is taken before a tap and the difference checked after it.
TEST(CropTimeTest, MinutesAndSecondsWithTwoDigitsEach) {
    // Minutes never roll over into hours: 3600 / 60 gives "60:00", and 6000 / 60 gives "100:00",
    // so two digits are a minimum width and not a limit. 59 is the last value before the carry
    // into minutes.
    for (const auto& [seconds, shown] : {std::pair{90, "01:30"}, std::pair{59, "00:59"}, std::pair{3600, "60:00"},
                                         std::pair{6000, "100:00"}, std::pair{0, "00:00"}})
        EXPECT_EQ(CropCreateItem::ConvertSecondsToTimeString(seconds), shown) << seconds;
}

class CropPanelTest : public UiWorld {
protected:
    void SetUp() override {
        Boot(LocalMs(10, 12), {}, "Slice");
        for (CropItem* candidate : world.FindObjectsOfType<CropItem>(true))
            if (candidate->ID == 1) plot = candidate;
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can
        // dereference plot without checking it again.
        ASSERT_NE(plot, nullptr);
    }
    CropItem* plot = nullptr;
};

// The panel keeps the chosen row after it closes but not the row's highlight. On the second
// opening the confirm button therefore works at once, although no row looks selected.
TEST_F(CropPanelTest, AChoiceSurvivesClosingAndConfirmsOnTheNextOpening) {
    ui->ShowCropUI(std::any(plot));
    EXPECT_FALSE(Interactable("cropConfirm")) << "nothing chosen yet";
    EXPECT_EQ(TextOf("cropRow2Cost"), "20");
    EXPECT_EQ(TextOf("cropRow2Time"), "00:04");
    const int64_t clicks = Plays("Effect_Button");
    Tap("cropRow2");
    EXPECT_EQ(Plays("Effect_Button"), clicks + 1) << "choosing a row clicks";
    EXPECT_TRUE(Shown("cropRow2Select"));
    EXPECT_FALSE(Shown("cropRow1Select"));
    Tap("panelCropClose");
    // The balance was zero, so this makes it exactly row 2's price: 20 - 20 leaves 0, which fails
    // if the price check demands more than the cost.
    Data().AddCoin(20);
    ui->ShowCropUI(std::any(plot));
    EXPECT_FALSE(Shown("cropRow2Select")) << "highlights start hidden";
    ASSERT_TRUE(Interactable("cropConfirm"));
    const int64_t buys = Plays("Effect_Buy");
    Tap("cropConfirm");
    EXPECT_EQ(Data().GetCoin(), 0) << "a balance equal to the price is enough";
    EXPECT_EQ(Plays("Effect_Buy"), buys + 1) << "the planting bought chimes";
    EXPECT_EQ(plot->currPlantCropData.ID, 2);
    EXPECT_FALSE(Shown("Panel_Crop"));
}

TEST_F(CropPanelTest, TooFewCoinsOrNoPlotChargeNothing) {
    Data().AddCoin(19);
    ui->ShowCropUI(std::any(plot));
    Tap("cropRow2");
    const int64_t clicks = Plays("Effect_Button");
    Tap("cropConfirm");
    EXPECT_EQ(Data().GetCoin(), 19);
    EXPECT_EQ(Plays("Effect_Button"), clicks) << "no sound";
    EXPECT_TRUE(Shown("Panel_Crop"));
    // With 19 + 1 = 20 coins the price no longer stands in the way, so the missing plot alone must
    // stop the purchase.
    Data().AddCoin(1);
    // The any holds an int instead of a CropItem pointer, which is how this test opens the panel
    // without a plot.
    ui->ShowCropUI(std::any(42));
    Tap("cropConfirm");
    EXPECT_EQ(Data().GetCoin(), 20) << "without a plot nothing is planted, so nothing is paid";
}

TEST_F(CropPanelTest, TheControlBesidePlotsOpensThePanelForItsPlotWhileThePlayerStandsOnIt) {
    engine::GameObject& pad = world.CreateObject("CropSelectPad");
    pad.transform().SetPosition({40, 0, 40});
    auto& trigger = pad.AddComponent<engine::BoxCollider>();
    trigger.SetTrigger(true);
    trigger.SetSize({2, 1, 2});
    pad.AddComponent<CropSelectPad>().crop = plot;
    engine::GameObject* player = world.Find("Player");
    ASSERT_NE(player, nullptr);
    player->transform().SetPosition({40, 0, 40});
    // The panel opens through the trigger and not through a call, so game time has to pass after
    // the player is moved onto the pad.
    Seconds(0.2f);
    ASSERT_TRUE(Shown("Panel_Crop"));
    Data().AddCoin(10);
    Tap("cropRow1");
    Tap("cropConfirm");
    EXPECT_EQ(Data().GetCoin(), 0) << "paid for the pad's plot";
    // Confirming a planting closes the panel, so it is opened again by hand; otherwise the check
    // after stepping off would pass without the pad doing anything.
    ui->ShowCropUI(std::any(plot));
    player->transform().SetPosition({0, 0, 0});
    Seconds(0.2f);
    EXPECT_FALSE(Shown("Panel_Crop")) << "stepping off closes it";
}

class SettingsPanelTest : public UiWorld {
protected:
    void SetUp() override {
        Boot(LocalMs(10, 12));
        Tap("btnSetting");
    }
    // Gives the volume of the first source with this clip. A missing source is recorded as a
    // failure without ending the test, and -1 then also fails the callers' checks for equal to 0
    // and above 0.
    float Volume(const std::string& source) {
        for (engine::AudioSource* each : world.FindObjectsOfType<engine::AudioSource>(true))
            if (each->clip == source) return each->volume();
        ADD_FAILURE() << "no source " << source;
        return -1;
    }
};

TEST_F(SettingsPanelTest, MusicSwitchesOffWithAClickAndTheMusicFollows) {
    EXPECT_TRUE(Shown("settingMusic"));
    EXPECT_FALSE(Shown("settingMusicOff"));
    const int64_t clicks = Plays("Effect_Button");
    Tap("settingMusic");
    EXPECT_EQ(Plays("Effect_Button"), clicks + 1);
    EXPECT_FALSE(Data().GetMusicStatu());
    EXPECT_FALSE(Shown("settingMusic"));
    EXPECT_TRUE(Shown("settingMusicOff"));
    EXPECT_EQ(Volume("Music_Bg"), 0.0f);
    Tap("settingMusicOff");
    EXPECT_TRUE(Data().GetMusicStatu());
    EXPECT_GT(Volume("Music_Bg"), 0.0f);
}

// The new setting applies before the click is played, so switching off is silent and switching on
// is heard. Both checks use the same starting count, so the two taps together must add exactly one
// play.
TEST_F(SettingsPanelTest, EffectsClickOnlyWhenSwitchedOn) {
    const int64_t clicks = Plays("Effect_Button");
    Tap("settingEffect");
    EXPECT_EQ(Plays("Effect_Button"), clicks) << "switched off: silent";
    EXPECT_EQ(Volume("Effect_Buy"), 0.0f);
    Tap("settingEffectOff");
    EXPECT_EQ(Plays("Effect_Button"), clicks + 1);
    EXPECT_TRUE(Data().GetEffectStatu());
}

TEST_F(SettingsPanelTest, APickedLanguageChangesEveryLabelAndIsStored) {
    // Fixes the starting language, so the later change of this label can only come from the pick.
    ASSERT_EQ(TextOf("btnStoreText"), "Store");
    Tap("settingLanguage");
    EXPECT_FALSE(Shown("Panel_Setting"));
    ASSERT_TRUE(Shown("Panel_Language"));
    EXPECT_EQ(TextOf("language3Name"), "日本語") << "each language in its own script";
    EXPECT_EQ(TextOf("language10Name"), "हिन्दी");
    Tap("language3");
    EXPECT_EQ(Data().GetLanguage(), 3);
    EXPECT_EQ(LocalizationManager::Instance().currentLanguage, 3);
    EXPECT_EQ(TextOf("btnStoreText"), "ショップ") << "a label outside the panel follows at once";
    EXPECT_TRUE(Object("language3Name").GetComponent<engine::Text>()->outline);
    EXPECT_FALSE(Object("language2Name").GetComponent<engine::Text>()->outline);
    EXPECT_TRUE(Shown("Panel_Language")) << "the panel stays open after a pick";
    // Picking the current language must not act as a toggle: the stored number stays 3 and the
    // outline that marks the choice stays on.
    Tap("language3");
    EXPECT_EQ(Data().GetLanguage(), 3) << "the same pick again keeps it";
    EXPECT_TRUE(Object("language3Name").GetComponent<engine::Text>()->outline);
}

TEST_F(SettingsPanelTest, TheBackgroundLeadsBackToTheSettingsAndTheCloseButtonDoesNot) {
    Tap("settingLanguage");
    const int64_t clicks = Plays("Effect_Button");
    Tap("panelLanguageDim");
    EXPECT_EQ(Plays("Effect_Button"), clicks + 1) << "closing by the background clicks like any close";
    EXPECT_FALSE(Shown("Panel_Language"));
    EXPECT_TRUE(Shown("Panel_Setting"));
    // The language button is tapped from the settings panel, so this second round also relies on
    // the background having led back there.
    Tap("settingLanguage");
    Tap("panelLanguageClose");
    EXPECT_FALSE(Shown("Panel_Language"));
    EXPECT_FALSE(Shown("Panel_Setting"));
}

}  // namespace
