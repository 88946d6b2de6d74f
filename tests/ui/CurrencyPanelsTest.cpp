// The coin panel's two offers and the store's rows, including the daily advert allowances and
// the purchase service that paid rows go through.
#include <gtest/gtest.h>

#include <memory>

#include "UiWorld.h"
#include "engine/purchase/PurchaseService.h"

namespace {

// Opens the coin and store panels from their main buttons, taps offers and compares the player's
// coins, diamonds and daily advert counts with what each offer promises. The fixture boots with
// adverts removed, so advert offers pay at once; tests about adverts, or about buying their
// removal, switch that off first. Paid rows are tested with a purchase service installed by the
// test, which confirms or cancels the payment.
class CurrencyPanelsTest : public UiWorld {
protected:
    void SetUp() override {
        Boot(LocalMs(10, 12), [](UserDataManager& data) { data.SetRemoveAD(true); });
    }
    void TearDown() override {
        // The installed service is process-wide and ResetGameGlobals does not clear it, so without
        // this line a test's provider would still answer purchases in the next test.
        engine::PurchaseService::Install(nullptr);
        UiWorld::TearDown();
    }
};

TEST_F(CurrencyPanelsTest, TheFifthCoinAdvertOfTheDayPaysAndDisablesTheButtonAtOnce) {
    Data().SetWatchADCoinCount(4);
    Tap("btnCoin");
    EXPECT_EQ(TextOf("coinADGet"), "400");
    EXPECT_EQ(TextOf("coinDiamondGet"), "1000");
    EXPECT_EQ(TextOf("coinCostDiamond"), "5");
    const int64_t buys = Plays("Effect_Buy");
    Tap("coinAD");
    EXPECT_EQ(Data().GetCoin(), 400);
    EXPECT_EQ(Data().GetWatchADCoinCount(), 5);
    EXPECT_EQ(Plays("Effect_Buy"), buys + 1);
    EXPECT_FALSE(Interactable("coinAD"));
    // Calls the click handler directly, bypassing the disabled button, to show that the handler
    // checks the limit of five itself.
    Object("coinAD").GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(Data().GetCoin(), 400) << "the limit holds past the disabled button";
}

TEST_F(CurrencyPanelsTest, DiamondsBuyCoinsDownToZeroAndAreRefusedBelowTheirPrice) {
    // Exactly the price of the offer: the first tap takes 5 - 5 = 0 diamonds and pays 1000 coins,
    // and the second one has nothing left to spend.
    Data().AddDiamond(5);
    Tap("btnCoin");
    Tap("coinDiamond");
    EXPECT_EQ(Data().GetDiamond(), 0);
    EXPECT_EQ(Data().GetCoin(), 1000);
    EXPECT_EQ(TextOf("coinText"), "1000");
    const int64_t clicks = Plays("Effect_Button");
    Tap("coinDiamond");
    EXPECT_EQ(Data().GetCoin(), 1000);
    EXPECT_EQ(Plays("Effect_Button"), clicks + 1);
    EXPECT_TRUE(Shown("notice0"));
    EXPECT_EQ(TextOf("notice0Text"), "Not enough diamonds");
    Tap("coinConfirm");
    EXPECT_FALSE(Shown("Panel_Coin"));
}

TEST_F(CurrencyPanelsTest, TheStoreAdvertRowAtFourOfFiveGrantsOnceMoreThenStops) {
    Data().SetWatchADCount(4);
    Tap("btnStore");
    EXPECT_EQ(TextOf("storeRow1Allowance"), "4/5");
    Tap("storeRow1Buy");
    EXPECT_EQ(Data().GetDiamond(), 10);
    EXPECT_EQ(TextOf("storeRow1Allowance"), "5/5");
    EXPECT_FALSE(Interactable("storeRow1Buy"));
}

TEST_F(CurrencyPanelsTest, PaidRowsGrantWhatThePurchaseServiceConfirms) {
    auto provider = std::make_unique<engine::LocalPurchaseProvider>();
    // Taken before the pointer is moved away. Moving a unique_ptr hands over ownership but leaves
    // the object where it is, so the reference stays good while the service is installed.
    engine::LocalPurchaseProvider& local = *provider;
    engine::PurchaseService::Install(std::move(provider));
    Tap("btnStore");
    EXPECT_EQ(TextOf("storeRow3Price"), "$4.99");
    Tap("storeRow3Buy");
    EXPECT_EQ(local.confirmed(), 1);
    EXPECT_EQ(local.lastProduct(), "recharge_3");
    EXPECT_EQ(Data().GetDiamond(), 300);
    EXPECT_EQ(Data().GetCoin(), 2000);
    EXPECT_EQ(TextOf("diamondText"), "300");
    EXPECT_EQ(TextOf("coinText"), "2000");
}

TEST_F(CurrencyPanelsTest, AnUnconfirmedPaymentGrantsNothing) {
    struct Refusing : engine::PurchaseService {
        // Answers inside the call itself, so the balances can be checked right after the tap.
        void Buy(const engine::PurchaseRequest&, Callback done) override { done(engine::PurchaseStatus::Cancelled); }
    };
    engine::PurchaseService::Install(std::make_unique<Refusing>());
    Tap("btnStore");
    Tap("storeRow4Buy");
    EXPECT_EQ(Data().GetDiamond(), 0);
    EXPECT_EQ(Data().GetCoin(), 0);
}

TEST_F(CurrencyPanelsTest, RemovingAdvertsDisablesItsRowOnlyAtTheNextOpening) {
    // Undoes the fixture's setting, since row 5 would otherwise start out disabled.
    Data().SetRemoveAD(false);
    Tap("btnStore");
    Tap("storeRow5Buy");
    EXPECT_TRUE(Data().GetRemoveAD());
    EXPECT_EQ(Data().GetDiamond(), 50);
    EXPECT_TRUE(Interactable("storeRow5Buy")) << "while the panel stays open";
    Tap("panelStoreClose");
    Tap("btnStore");
    EXPECT_FALSE(Interactable("storeRow5Buy"));
}

TEST_F(CurrencyPanelsTest, WithAdvertsTheCoinOfferWaitsForTheReward) {
    testing_support::LogCapture log;
    Data().SetRemoveAD(false);
    Tap("btnCoin");
    Tap("coinAD");
    Seconds(1);
    EXPECT_TRUE(log.Contains("Developer show video...."));
    EXPECT_EQ(Data().GetCoin(), 0) << "no advert could be shown, so no reward";
    // The failed attempt must not use up any of the daily allowance, which is why the rewarded one
    // below brings the count to 1 and not 2.
    EXPECT_EQ(Data().GetWatchADCoinCount(), 0);
    StartAdverts();
    Tap("coinAD");
    Seconds(7);
    EXPECT_EQ(Data().GetCoin(), 400);
    EXPECT_EQ(Data().GetWatchADCoinCount(), 1);
}

}  // namespace
