// Unlock pads and the guide: start-up restore, presenting, paying, opening, the advert schedule.
#include <ostream>
#include <string>

#include "ProgressionWorld.h"
#include "game/core/GameStartup.h"
#include "game/progression/DoorController.h"
#include "game/world/MoveCoin.h"
#include "game/world/ProductionItem.h"
#include "game/world/ShelvesItem.h"

namespace progression_test {
namespace {

// Takes unlock pads from the saved record to the opened area and checks what each stage leaves in
// the scene, the purse and the record. Anything a start has to restore, such as coin data,
// counters and the guide index, is written before StartGuide, because the start reads it. From
// there a test either walks a character onto a pad and steps time, so that coins leave, fly and
// land, or calls Unlock(true), which opens the pad at once without any coins. The managers are
// singletons, and the expected counts rely on them starting at zero in each test.
class UnlockAreaTest : public ProgressionWorld {};

// Config order 3, 1, 2 differs from the scene's list order on purpose.
TEST_F(UnlockAreaTest, FreshStartPresentsOnlyTheFirstPadOfTheGuide) {
    UnlockOrder({3, 1, 2});
    const Pad one = MakePad(1, 100), two = MakePad(2, 200), three = MakePad(3, 300);
    StartGuide({three, one, two});

    EXPECT_TRUE(TriggerOn(three.area->gameObject()));
    EXPECT_TRUE(three.area->Go_Lock->activeSelf());
    EXPECT_TRUE(three.text->gameObject().activeSelf());
    EXPECT_EQ(three.text->text, "300");
    for (const Pad& locked : {one, two}) {
        EXPECT_FALSE(TriggerOn(locked.area->gameObject()));
        EXPECT_FALSE(locked.area->Go_Lock->activeSelf());
        EXPECT_FALSE(locked.area->Go_Line->activeSelf());
        EXPECT_FALSE(locked.text->gameObject().activeSelf());
        EXPECT_FALSE(locked.fac->activeSelf()) << "the facility hides while its area is locked";
    }
    EXPECT_EQ(ShownHint(), "hint 3");
}

TEST_F(UnlockAreaTest, RestartAfterThreePaidPadsOpensTheFirstThreeOfTheConfigOrder) {
    UnlockOrder({4, 2, 1, 3});
    UserDataManager& data = UserDataManager::Instance();
    // One paid unlock moves all three counters, so a record of three paid pads needs each of them
    // at 3. Raising only some would describe a state that play does not reach.
    for (int i = 0; i < 3; ++i) {
        data.AddUnlockedCount();
        data.AddUnlockCount();
        data.AddGuideIndex();
    }
    std::vector<Pad> pads;
    for (int id : {1, 2, 3, 4}) pads.push_back(MakePad(id, 100));
    auto& shelf = pads[1].fac->AddComponent<ShelvesItem>();
    StartGuide({pads[3], pads[1], pads[0], pads[2]});

    // Indexes are area id minus one: the first three ids of the order, 4, 2 and 1, are pads[3],
    // pads[1] and pads[0]. Id 3 is fourth in the order and stays locked.
    for (int i : {3, 1, 0}) {
        EXPECT_TRUE(pads[i].area->bIsUnlocked) << "pad " << i + 1;
        EXPECT_TRUE(pads[i].fac->activeSelf());
        EXPECT_FALSE(TriggerOn(pads[i].area->gameObject()));
        EXPECT_FALSE(pads[i].area->Go_Lock->activeSelf());
    }
    EXPECT_TRUE(shelf.GetIsUnlocked());
    EXPECT_FALSE(pads[2].area->bIsUnlocked);
    EXPECT_TRUE(TriggerOn(pads[2].area->gameObject())) << "the current step is shown again";
    EXPECT_EQ(ShownHint(), "hint 3");
    // Restoring is not buying. A start that played the purchase sound, asked for an advert or
    // raised the counters would do so again at every launch, and the record would grow beyond the
    // three pads paid for.
    EXPECT_EQ(Plays("Effect_Buy"), 0);
    EXPECT_EQ(ADManager::Instance().InterstitialRequests(), 0);
    EXPECT_EQ(data.GetUnlockedCount(), 3);
    EXPECT_EQ(data.GetUnlockCount(), 3);
    EXPECT_EQ(data.GetGuideIndex(), 3);
}

TEST_F(UnlockAreaTest, PartPaymentSurvivesARestartAndOnlyTheRestIsAskedFor) {
    UnlockOrder({1, 2});
    // 120 of the 300 is already paid, so the pad has to show 300 - 120 = 180 and take only that
    // from the purse: 1000 - 180 = 820.
    UserDataManager::Instance().AddCoinData(1, 120, 0);
    const Pad first = MakePad(1, 300), next = MakePad(2, 50);
    StartGuide({first, next});
    EXPECT_EQ(first.text->text, "180");

    SetCoins(1000);
    PlayerController& player = Character();
    Walk(player, first.area->transform().position());
    // The time has to cover the departure of all 18 coins and the landing of the last one, since
    // the pad opens on what has landed.
    StepSeconds(4);
    EXPECT_EQ(Coins(), 820) << "18 coins of 10";
    EXPECT_TRUE(first.area->bIsUnlocked);
    EXPECT_EQ(UserDataManager::Instance().GetCoinData(1, 0), 0) << "the record of a paid pad is cleared";
    EXPECT_EQ(Plays("Effect_Buy"), 1);
    EXPECT_EQ(UserDataManager::Instance().GetUnlockedCount(), 1);
    EXPECT_EQ(UserDataManager::Instance().GetGuideIndex(), 1);
    EXPECT_TRUE(TriggerOn(next.area->gameObject())) << "the guide presents the next pad";
    EXPECT_EQ(ShownHint(), "hint 2");
}

// Coins still flying when the character stepped off used to land and count while the next visit
// asked for the full rest again: the pad was overpaid and never completed (an exact match).
TEST_F(UnlockAreaTest, SteppingOffAndOnWhileCoinsFlyPaysThePriceExactly) {
    const Pad pad = MakePad(1, 100);
    StartGuide({pad});
    SetCoins(1000);
    PlayerController& player = Character();
    const Vector3 on = pad.area->transform().position();
    Walk(player, on);
    StepSeconds(0.4f);  // three coins left, none landed yet
    // The second visit begins with 30 of the 100 in the air and nothing landed. It may ask for
    // only 70 more; asking for the full 100 again would take 130 in total and leave 870 instead of
    // 900.
    Walk(player, kAway);
    Walk(player, on);
    StepSeconds(3);
    EXPECT_TRUE(pad.area->bIsUnlocked);
    EXPECT_EQ(Coins(), 900);
    EXPECT_EQ(pad.area->int_getCoin, 100);
    EXPECT_EQ(UserDataManager::Instance().GetCoinData(1, 0), 0);
}

// Coins are debited as they leave and credited to the pad on landing: those still flying when
// the app went to the background or quit used to be in neither the balance nor the pad's record.
struct Leaving {
    const char* name;
    void (*leave)(engine::World&);
};
// GoogleTest prints a parameter through this operator when a case is listed or fails; without it
// the struct would show up as raw bytes.
std::ostream& operator<<(std::ostream& out, const Leaving& l) { return out << l.name; }

// The fixture already derives from testing::Test through UnlockAreaTest, so it adds
// WithParamInterface only. TestWithParam would bring in a second Test base.
class CoinsInFlightWhenTheAppLeaves : public UnlockAreaTest, public testing::WithParamInterface<Leaving> {};

TEST_P(CoinsInFlightWhenTheAppLeaves, LandOnThePadAndStayInTheRecord) {
    const Pad pad = MakePad(1, 300);
    StartGuide({pad});
    SetCoins(1000);
    PlayerController& player = Character();
    Walk(player, pad.area->transform().position());
    StepSeconds(0.4f);  // three coins left, none landed yet
    // These two checks prove that the coins really are in flight: 30 is gone from the purse and
    // none of it is on the pad. If they had landed already, the checks after leave() would pass
    // without testing anything.
    ASSERT_EQ(Coins(), 970);
    ASSERT_EQ(UserDataManager::Instance().GetCoinData(1, 0), 0);
    GetParam().leave(world);
    EXPECT_EQ(UserDataManager::Instance().GetCoinData(1, 0), 30);
    EXPECT_EQ(pad.area->int_getCoin, 30);
    EXPECT_EQ(Coins(), 970);
    // The credit has to end the flight as well. A coin still moving after its value was recorded
    // could land later and count a second time.
    for (const MoveCoin* coin : world.FindObjectsOfType<MoveCoin>()) EXPECT_FALSE(coin->bStartMove);
}

// The last argument turns the parameter's name into the test's suffix, Pause or Quit. GoogleTest
// needs these suffixes to be unique and free of spaces and punctuation. The lambdas capture
// nothing, which lets them convert to the plain function pointer in Leaving.
INSTANTIATE_TEST_SUITE_P(Leaving, CoinsInFlightWhenTheAppLeaves,
                         testing::Values(Leaving{"Pause", [](engine::World& w) { PauseGame(w, true); }},
                                         Leaving{"Quit", [](engine::World& w) { QuitGame(w); }}),
                         [](const testing::TestParamInfo<Leaving>& info) { return std::string(info.param.name); });

TEST_F(UnlockAreaTest, ARecordAlreadyHoldingThePriceOpensOnTheNextVisit) {
    UserDataManager::Instance().AddCoinData(1, 130, 0);  // an overpaid pad from an older save
    const Pad pad = MakePad(1, 100);
    StartGuide({pad});
    // The rest is 100 - 130 = -30, and the pad shows it as 0, not as a negative price.
    EXPECT_EQ(pad.text->text, "0");
    SetCoins(50);
    // No time is stepped after the walk: with nothing left to pay, arriving is enough to open the
    // pad, and the 50 coins stay in the purse.
    Walk(Character(), pad.area->transform().position());
    EXPECT_TRUE(pad.area->bIsUnlocked);
    EXPECT_EQ(Coins(), 50);
    EXPECT_EQ(UserDataManager::Instance().GetCoinData(1, 0), 0);
}

TEST_F(UnlockAreaTest, OnlyThePlayersOwnCharacterPaysAndAnEmptyPurseIsTold) {
    const Pad pad = MakePad(1, 100);
    StartGuide({pad});
    // The purse is full enough for the whole price, so a lack of coins cannot be the reason why
    // the worker pays nothing.
    SetCoins(500);
    PlayerController& worker = Character("Employee0", false);
    Walk(worker, pad.area->transform().position());
    StepSeconds(1);
    EXPECT_EQ(Coins(), 500) << "a worker never pays";
    EXPECT_EQ(Plays("Effect_CoinFly"), 0);

    SetCoins(0);
    Walk(Character(), pad.area->transform().position());
    StepSeconds(1);
    // The count covers both visits. The worker caused no sound, and the player's full second on
    // the pad gave one, not one per frame.
    EXPECT_EQ(Plays("Effect_Lack"), 1);
    EXPECT_FALSE(pad.area->bIsUnlocked);
    EXPECT_TRUE(TriggerOn(pad.area->gameObject())) << "the pad stays current";
}

TEST_F(UnlockAreaTest, OpeningSwapsTheSceneryUnlocksDoorsAndEveryFacility) {
    const Pad pad = MakePad(1, 10);
    GameObject& wall = Node("Wall");
    GameObject& doorway = Node("Doorway");
    // The doorway starts hidden and its door locked, the reverse of what opening should leave, so
    // that both changes can be seen.
    doorway.SetActive(false);
    auto& door = doorway.AddComponent<DoorController>();
    door.bIsUnlock = false;
    pad.area->List_ShowGo = {&doorway};
    pad.area->List_HideGo = {&wall};
    auto& shelf = pad.fac->AddComponent<ShelvesItem>();
    auto& machine = pad.fac->AddComponent<ProductionItem>();
    GameObject& second = Node("SecondPlot");
    // A pad can have a second facility besides its main one, and opening has to show both.
    pad.area->Go_FacOne = &second;
    StartGuide({pad});
    EXPECT_FALSE(pad.fac->activeSelf());

    pad.area->Unlock(true);
    EXPECT_TRUE(doorway.activeSelf());
    EXPECT_TRUE(door.bIsUnlock);
    EXPECT_FALSE(wall.activeSelf());
    EXPECT_TRUE(pad.fac->activeSelf());
    EXPECT_TRUE(second.activeSelf());
    EXPECT_TRUE(shelf.GetIsUnlocked());
    EXPECT_TRUE(machine.bIsUnlock);
    EXPECT_FALSE(pad.text->gameObject().activeSelf());
    EXPECT_FALSE(TriggerOn(pad.area->gameObject()));
    // A repeated call must return before it touches the counters, or one pad would count as two
    // purchases and shift everything that depends on the count.
    pad.area->Unlock(true);
    EXPECT_EQ(UserDataManager::Instance().GetUnlockCount(), 1) << "an open pad never opens twice";
}

TEST_F(UnlockAreaTest, AnInterstitialIsAskedForAfterThe6th8th10thPaidUnlock) {
    std::vector<Pad> pads;
    for (int id = 1; id <= 11; ++id) pads.push_back(MakePad(id, 10));
    UnlockOrder({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    StartGuide(pads);
    std::vector<int> requestsAfter;
    // The running total is noted after every unlock, so the list shows when a request was made and
    // not just how many there were: it steps up at the 6th, 8th and 10th entry and holds at the
    // 7th, 9th and 11th.
    for (const Pad& pad : pads) {
        pad.area->Unlock(true);
        requestsAfter.push_back(ADManager::Instance().InterstitialRequests());
    }
    EXPECT_EQ(requestsAfter, (std::vector<int>{0, 0, 0, 0, 0, 1, 1, 2, 2, 3, 3}));
}

TEST_F(UnlockAreaTest, PayingThe24thAndThe33rdPadStartsTheNextCustomerRoutes) {
    UserDataManager& data = UserDataManager::Instance();
    RoleManager& roles = RoleManager::Instance();
    const Pad pad23 = MakePad(1, 10), pad24 = MakePad(2, 10);
    StartGuide({pad23, pad24});
    // Only the counter is raised here; no pad opens. With 22 on record, pad23 brings it to 23,
    // which is not enough, and pad24 to 24, which starts the second route.
    for (int i = 0; i < 22; ++i) data.AddUnlockedCount();
    pad23.area->Unlock(true);
    EXPECT_FALSE(roles.SpawnCharacterTwoCor) << "23 open areas are not past 23";
    pad24.area->Unlock(true);
    EXPECT_TRUE(roles.SpawnCharacterTwoCor);
    EXPECT_FALSE(roles.SpawnCharacterThreeCor);
    // 24 plus these 8 makes 32, and the pad made on the next line brings it to 33. That pad was
    // never given to StartGuide, so Unlock has to work for a pad outside the guide too.
    for (int i = 0; i < 8; ++i) data.AddUnlockedCount();
    MakePad(3, 10).area->Unlock(true);
    EXPECT_EQ(data.GetUnlockedCount(), 33);
    EXPECT_TRUE(roles.SpawnCharacterThreeCor);
}

TEST_F(UnlockAreaTest, PastTheEndOfTheGuideNothingIsPresented) {
    const Pad one = MakePad(1, 100), two = MakePad(2, 100);
    // Two pads fill guide steps 0 and 1, so an index of 2 lies one past the end. Both the start
    // and a later refresh have to accept it without presenting a pad or a hint.
    UserDataManager::Instance().AddGuideIndex();
    UserDataManager::Instance().AddGuideIndex();
    StartGuide({one, two});
    AreaManager::Instance().RefreshGuideIndex();
    Step();
    for (const Pad& pad : {one, two}) EXPECT_FALSE(TriggerOn(pad.area->gameObject()));
    EXPECT_EQ(ShownHint(), "");
}

TEST_F(UnlockAreaTest, AMissingPadOrAShortOrderIsLoggedAndTheStartGoesOn) {
    UnlockOrder({1, 9});
    const Pad one = MakePad(1, 100), two = MakePad(2, 100), three = MakePad(3, 100);
    // The capture has to exist before StartGuide, which writes the messages. The order {1, 9} has
    // two separate errors: id 9 has no pad, and two entries do not cover three pads. Pad 1 is
    // valid and must still be presented.
    testing_support::LogCapture log;
    StartGuide({one, two, three});
    EXPECT_TRUE(log.Contains("AreaManager: no unlock pad has area id 9"));
    EXPECT_TRUE(log.Contains("AreaManager: config row 1 lists 2 areas for 3 pads"));
    EXPECT_TRUE(TriggerOn(one.area->gameObject()));
}

}  // namespace
}  // namespace progression_test
