// The HUD's own behaviour on the real interface template: the hint sequence, the notice ring,
// the dialog base (close buttons, safe area, opening) and the three HUD buttons.
#include <gtest/gtest.h>

#include "UiWorld.h"
#include "engine/anim/Animator.h"
#include "engine/app/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/Panel_Setting.h"

namespace {

class HudTest : public UiWorld {
protected:
    // Every test starts from a new record at noon, with the HUD already running.
    void SetUp() override { Boot(LocalMs(10, 12)); }
};

TEST_F(HudTest, ANewerHintCancelsOneStillPending) {
    ui->ShowGuideUI("A");
    Seconds(0.5f);
    ui->ShowGuideUI("B");
    Seconds(0.9f);
    EXPECT_FALSE(Shown("guideBox")) << "A is never shown";
    Seconds(0.2f);
    EXPECT_TRUE(Shown("guideBox"));
    EXPECT_EQ(TextOf("guideText"), "B");
    Seconds(3.8f);
    EXPECT_TRUE(Shown("guideBox"));
    Seconds(0.3f);
    EXPECT_FALSE(Shown("guideBox")) << "hidden 4 s after it appeared";
}

// Three slots are filled at 0, 0.2 and 0.4 s, and "four" takes slot 0 again at 0.6 s. At 1.3 s
// "two" is 1.1 s old and gone, while slot 0 must still show, although "one" would have expired at
// 1.0 s. At 1.7 s "four" has expired as well.
TEST_F(HudTest, NoticesTakeTheSlotsInTurnAndTheFourthReusesTheFirst) {
    for (const char* text : {"one", "two", "three"}) {
        ui->ShowNotice(text, 0);
        Seconds(0.2f);
    }
    ui->ShowNotice("four", 0);
    EXPECT_EQ(TextOf("notice0Text"), "four");
    EXPECT_EQ(TextOf("notice1Text"), "two");
    Seconds(0.7f);
    EXPECT_FALSE(Shown("notice1")) << "two is older than a second";
    EXPECT_TRUE(Shown("notice0"));
    Seconds(0.4f);
    EXPECT_FALSE(Shown("notice0")) << "hidden a second after its latest notice";
}

TEST_F(HudTest, EachCloseClickPlaysOneClickHoweverOftenThePanelOpened) {
    for (int i = 0; i < 5; ++i) {
        Tap("btnSetting");
        ASSERT_TRUE(Shown("Panel_Setting"));
        // Read after the panel has opened, because the HUD button plays the same sound. If each
        // opening added another close listener, the later rounds would count more than one click.
        const int64_t before = Plays("Effect_Button");
        Tap("panelSettingClose");
        EXPECT_EQ(Plays("Effect_Button"), before + 1) << "opening " << i;
        EXPECT_FALSE(Shown("Panel_Setting"));
    }
    Tap("btnStore");
    Tap("panelStoreDim");
    EXPECT_FALSE(Shown("Panel_Store")) << "the dimmed background closes the panel too";
}

TEST_F(HudTest, HudButtonsOpenTheirPanelsWithAClick) {
    // The panels are left open on top of each other. Tap runs a button's listeners directly, so a
    // panel lying over the next button does not block it.
    for (const auto& [button, panel] : {std::pair{"btnSetting", "Panel_Setting"}, std::pair{"btnStore", "Panel_Store"},
                                        std::pair{"btnCoin", "Panel_Coin"}}) {
        const int64_t before = Plays("Effect_Button");
        Tap(button);
        EXPECT_TRUE(Shown(panel)) << button;
        EXPECT_EQ(Plays("Effect_Button"), before + 1) << button;
    }
}

TEST_F(HudTest, OpeningFitsTheSafeAreaAndFiresShow) {
    // Cuts 64 pixels from each side. The step that follows lets the canvas take in the new area
    // before the panel opens.
    engine::Screen::SetSafeArea({64, 0, 1280 - 128, 700});
    world.Step(1.0f / 60);
    Tap("btnSetting");
    world.Step(1.0f / 60);
    engine::RectTransform& rect = engine::RectTransform::Of(Object("Panel_Setting"));
    const engine::Rect box = rect.screenRect();
    // The safe area is global state, so it is put back before the checks. The box was copied
    // beforehand and keeps the measured values.
    engine::Screen::SetSafeArea({});
    // The canvas already leaves the notch out; the panel must not be inset a second time.
    EXPECT_NEAR(box.x, 64, 0.5);
    EXPECT_NEAR(box.width, 1280 - 128, 0.5);
    EXPECT_NEAR(box.height, 700, 0.5);
    EXPECT_EQ(Object("panelSettingCard").GetComponent<engine::Animator>()->triggerCount("show"), 1);
}

// The two refreshes gain 30 and then 20 with no time between them, so the floating text must read
// +50 and not just the latest gain.
TEST_F(HudTest, RisingCoinsFloatAPlusFromTheCounterWhereCoinsFly) {
    Data().AddCoin(30);
    ui->RefreshCoinText();
    Data().AddCoin(20);
    ui->RefreshCoinText();
    EXPECT_TRUE(Shown("coinGain"));
    EXPECT_EQ(TextOf("coinGain"), "+50") << "gains in quick succession add up";
    Seconds(1.0f);
    EXPECT_FALSE(Shown("coinGain"));
    const engine::Rect icon = engine::RectTransform::Of(Object("coinIcon")).screenRect();
    const engine::Vector2 target = ui->CoinCounterScreenPosition();
    EXPECT_NEAR(target.x, icon.x + icon.width / 2, 0.5);
    // Screen y grows upwards here, so a counter near the top has a large y.
    EXPECT_GT(target.y, engine::Screen::height() * 0.85f) << "top left of the screen";
}

TEST_F(HudTest, RateConfirmGivesFiveDiamondsOnce) {
    testing_support::LogCapture log;
    ui->ShowRateUI();
    Tap("rateConfirm");
    EXPECT_EQ(Data().GetDiamond(), 5);
    // The HUD text must follow the reward at once, without a step in between.
    EXPECT_EQ(TextOf("diamondText"), "5");
    EXPECT_TRUE(Data().GetRated());
    EXPECT_FALSE(Shown("Panel_Rate"));
    EXPECT_TRUE(log.Contains("OpenIOSReview Start!") && log.Contains("OpenIOSReview End!"));
}

}  // namespace
