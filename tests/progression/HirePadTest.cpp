// Cashier hire pads beside cash desks, and the staff office pad.
#include "ProgressionWorld.h"
#include "game/characters/Cashier.h"
#include "game/progression/EmployItem.h"
#include "game/progression/HREmployItem.h"
#include "game/progression/HRItem.h"
#include "game/ui/Panel_Employ.h"

namespace progression_test {
namespace {

// The tests store progress first, then unlock the desk, which restores the cashier and the pad
// from that progress.
class HirePadTest : public ProgressionWorld {
protected:
    // A locked desk with its hire pad (slot 1, prices 100 150 200 400) and the pad's cashier post.
    EmployItem& DeskWithPad() {
        GameObject& deskObject = Volume("Desk", {0, 0, 10}, {4, 2, 4});
        desk = &deskObject.AddComponent<CashDeskItem>();
        GameObject& padObject = Volume("HirePad", {6, 0, 10});
        auto& pad = padObject.AddComponent<EmployItem>();
        // Slot numbers start at 1 while stored levels are indexed from 0, so this pad uses
        // employee entry 0.
        pad.EmployItemId = 1;
        // The current level picks the price of the next one: level 0 pays 100 and level 3 pays
        // 400. Level 4 has no price left and is the last.
        pad.List_NeedCoin = {100, 150, 200, 400};
        // Waiting times are indexed by the level held, level 0 included, so this list is one entry
        // longer than the prices: level 2 waits 4 and level 4 waits 2.
        pad.List_WaitTime = {9, 5, 4, 3, 2};
        pad.Text_LeftCoin = &Node("Price", {}, &padObject).AddComponent<engine::Text>();
        GameObject& post = Node("CashierPost", {0, 0, 11});
        // The quarter turn gives the post a facing that differs from the default, so a test can
        // tell whether the cashier took it over.
        post.transform().SetEulerAngles({0, 90, 0});
        pad.Pos_Employee = &post.transform();
        desk->EmployItem = &pad;
        padObject.SetActive(false);  // shown by the guide or by a hired level
        return pad;
    }
    // Call this before the desk is unlocked, since the level is picked up at that point.
    static void StoreLevel(int level) { UserDataManager::Instance().AddEmployee(0, level); }
    // The payment runs while the character stands on the pad, so the time given has to cover the
    // whole price. Each call brings a new character and leaves it at kAway.
    void Pay(EmployItem& pad, float seconds) {
        PlayerController& player = Character();
        Walk(player, pad.transform().position());
        StepSeconds(seconds);
        Walk(player, kAway);
    }
    size_t Cashiers() const { return world.FindObjectsOfType<Cashier>().size(); }

    CashDeskItem* desk = nullptr;
};

TEST_F(HirePadTest, ARestoredLevelTwoCashierServesAtOnceAndThePadShowsWhatIsLeft) {
    StoreLevel(2);
    // Type 1 marks part payments on hire pads. Level 2 faces a price of 200, so with 30 already
    // paid the label must read 170.
    UserDataManager::Instance().AddCoinData(1, 30, 1);
    EmployItem& pad = DeskWithPad();
    desk->Unlock();
    Step();
    ASSERT_EQ(Cashiers(), 1u);
    Cashier& cashier = *pad.Cashier;
    // The desk has to hold the very cashier the pad restored, not a second one.
    EXPECT_EQ(desk->Cashier.get(), &cashier) << "serves without trigger contact";
    EXPECT_EQ(cashier.transform().position(), pad.Pos_Employee->position());
    EXPECT_NEAR(cashier.transform().eulerAngles().y, 90, 1e-3);
    EXPECT_EQ(cashier.waitTime, 4);
    EXPECT_EQ(pad.Text_LeftCoin->text, "170");
    EXPECT_TRUE(pad.gameObject().activeSelf());
}

TEST_F(HirePadTest, PayingTheLastLevelHidesThePadForGood) {
    StoreLevel(3);
    EmployItem& pad = DeskWithPad();
    desk->Unlock();
    // Checking for 0 before paying makes the later count of 1 belong to the purchase alone.
    EXPECT_EQ(Plays("Effect_Buy"), 0) << "a restored cashier is no purchase";
    SetCoins(1000);
    Pay(pad, 7);
    EXPECT_EQ(pad.CurrLevel, 4);
    EXPECT_EQ(Plays("Effect_Buy"), 1) << "the level bought chimes once";
    EXPECT_EQ(UserDataManager::Instance().GetEmployee(0), 4);
    EXPECT_EQ(pad.Cashier->waitTime, 2);
    EXPECT_FALSE(pad.gameObject().activeSelf());
    // The last step costs 400, so 600 of the 1000 coins remain.
    EXPECT_EQ(Coins(), 600);
    // Raising the level keeps the cashier that is already there and does not hire another.
    EXPECT_EQ(Cashiers(), 1u);
}

TEST_F(HirePadTest, HiringTheFirstCashierAsTheGuideGoalAdvancesTheGuideByOne) {
    // No level is stored here, so the pad starts at level 0 and stays hidden until the guide
    // reaches it.
    EmployItem& pad = DeskWithPad();
    desk->Unlock();
    EXPECT_FALSE(pad.gameObject().activeSelf()) << "level 0 waits for the guide";
    GameObject& after = Volume("Later", {0, 0, 30});
    // The second goal gives the guide somewhere to go once the hire is done.
    AreaManager::Instance().List_GuideTrans = {&pad.gameObject(), &after};
    AreaManager::Instance().InitData();
    EXPECT_TRUE(pad.bIsGuide);
    EXPECT_TRUE(pad.gameObject().activeSelf());
    EXPECT_EQ(pad.Text_LeftCoin->text, "100");

    SetCoins(1000);
    // The first 100 coins buy level 1, which brings the waiting time to 5, the label to 150 and
    // the guide index to 1.
    Pay(pad, 3);
    EXPECT_EQ(Cashiers(), 1u);
    EXPECT_EQ(pad.CurrLevel, 1);
    EXPECT_EQ(pad.Cashier->waitTime, 5);
    EXPECT_EQ(UserDataManager::Instance().GetGuideIndex(), 1);
    EXPECT_FALSE(pad.bIsGuide);
    EXPECT_EQ(pad.Text_LeftCoin->text, "150");
    // The desk takes over its new cashier during a world step, not at the moment of purchase.
    Step();
    EXPECT_EQ(desk->Cashier.get(), pad.Cashier.get()) << "the desk takes over the cashier at its post";

    // This purchase costs 150 and happens after the guide has moved on, so the index must stay at
    // 1.
    Pay(pad, 4);
    EXPECT_EQ(pad.CurrLevel, 2);
    EXPECT_EQ(UserDataManager::Instance().GetGuideIndex(), 1) << "only the guided hire moves the guide";
}

// The hire pads had the unlock pads' overpayment: coins in the air on stepping off were asked for
// again on the next visit.
TEST_F(HirePadTest, SteppingOffAndOnWhileCoinsFlyPaysALevelExactly) {
    StoreLevel(1);
    EmployItem& pad = DeskWithPad();
    desk->Unlock();
    SetCoins(1000);
    PlayerController& player = Character();
    Walk(player, pad.transform().position());
    // The stay is far too short to pay 150, so the character leaves in the middle of the payment
    // with coins still in flight.
    StepSeconds(0.4f);
    Walk(player, kAway);
    Walk(player, pad.transform().position());
    StepSeconds(4);
    EXPECT_EQ(pad.CurrLevel, 2);
    // Level 2 costs 150 in total over both visits: 1000 - 150 = 850. Any coin charged twice would
    // show here.
    EXPECT_EQ(Coins(), 850);
    // Neither the pad's own counter nor the stored part payment may carry a remainder into the
    // next level.
    EXPECT_EQ(pad.int_getCoin, 0);
    EXPECT_EQ(UserDataManager::Instance().GetCoinData(1, 1), 0);
}

TEST_F(HirePadTest, WorkersNeitherPayNorOpenTheStaffPanel) {
    StoreLevel(1);
    EmployItem& pad = DeskWithPad();
    desk->Unlock();
    SetCoins(1000);
    // Workers carry the same "Player" tag, so the pad must go by isPlayer and not by the tag.
    PlayerController& worker = Character("Employee0", false);
    Walk(worker, pad.transform().position());
    StepSeconds(2);
    EXPECT_EQ(Coins(), 1000);
    EXPECT_EQ(pad.CurrLevel, 1);
}

TEST_F(HirePadTest, TheOfficePadOpensThePanelOnAndClosesItOffWhateverTheBalance) {
    GameObject& panelObject = Node("Panel_Employ");
    auto& panel = panelObject.AddComponent<Panel_Employ>();
    panelObject.SetActive(false);
    UIManager::Instance().panel_Employ = &panel;
    GameObject& padObject = Volume("OfficePad", {0, 0, 0});
    auto& officePad = padObject.AddComponent<HREmployItem>();
    // Slot 2 reads employee entry 1, which is set to level 3 below; entry 0 stays at 0, so a wrong
    // index would show.
    officePad.EmployItemId = 2;
    padObject.SetActive(false);
    auto& office = Node("Office").AddComponent<HRItem>();
    office.HREmployItem = &officePad;
    StoreLevel(0);
    UserDataManager::Instance().AddEmployee(1, 3);

    office.Unlock();
    EXPECT_TRUE(office.bIsUnlock);
    EXPECT_TRUE(padObject.activeSelf());
    EXPECT_EQ(officePad.CurrLevel, 3);
    // The panel must open with no coins at all as well as with plenty, since walking onto this pad
    // is not a purchase.
    for (int coins : {0, 500}) {
        SCOPED_TRACE(coins);
        SetCoins(coins);
        PlayerController& player = Character();
        Walk(player, {});
        EXPECT_TRUE(panelObject.activeSelf());
        Walk(player, kAway);
        EXPECT_FALSE(panelObject.activeSelf());
        // Each round removes its character, so the next one starts with nobody left over from
        // before.
        world.DestroyImmediate(player.gameObject());
    }
    PlayerController& worker = Character("Employee0", false);
    Walk(worker, {});
    EXPECT_FALSE(panelObject.activeSelf()) << "a worker walking over it leaves the panel alone";
}

}  // namespace
}  // namespace progression_test
