// The employee panel: the three payment routes and their refusals, the advert progress per row,
// the top level, and the introduction's gift and purchase (in the market, where workers appear).
#include <gtest/gtest.h>

#include "UiWorld.h"
#include "engine/analytics/Analytics.h"
#include "game/characters/Npc_Employee.h"
#include "game/config/ConfLevelData.h"
#include "game/config/ConfigManager.h"
#include "game/ui/EmployUIItem.h"
#include "game/ui/Panel_Employ.h"

namespace {

// The way a level is paid for. Each value matches one of the three buttons in an employee row.
enum class Route { Diamond, Coin, Advert };

struct RouteCase {
    const char* name;
    Route route;
    // Counted from 1, as in the button names and the config ids. The record counts from 0, so row
    // 3 is read with GetLevel(2).
    int32_t row;
};

std::ostream& operator<<(std::ostream& out, const RouteCase& c) { return out << c.name; }

class EmployPanelTest : public UiWorld {
protected:
    // With removeAD set, a tap on an advert button is credited at once, without an advert service.
    // Marking the diamond guide as done keeps the introduction away, whose gift of coins would
    // upset the balances the tests count on.
    void Open(bool removeAD = true) {
        Boot(LocalMs(10, 12), [=](UserDataManager& data) {
            data.SetRemoveAD(removeAD);
            data.SetDiamondGuide(true);
        });
        ui->ShowEmployUI();
    }
    ConfLevelData Row(int32_t id) { return ConfigManager::Instance().LoadConfigData<ConfLevelData>(id); }
    std::string RowName(int32_t id) { return "employRow" + std::to_string(id); }
};

class EmployRouteTest : public EmployPanelTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(EmployRouteTest, EachRouteBuysOneLevelAndRefusesWhatCannotBePaid) {
    const RouteCase& c = GetParam();
    Open();
    const ConfLevelData row = Row(c.row);
    const std::string base = RowName(c.row);
    // The play count runs on from whatever was played before, so the test compares against a
    // baseline instead of an absolute number.
    const int64_t buys = Plays("Effect_Buy");
    switch (c.route) {
        case Route::Diamond:
            // One short of the price must be refused, and one more must be enough. With a price of
            // 5, the first tap sees 4 and the second sees 5. Ending on exactly 0 also shows that
            // the refused tap took nothing.
            Data().AddDiamond(row.DiamondCost[0] - 1);
            Tap(base + "Diamond");
            EXPECT_EQ(TextOf("notice0Text"), "Not enough diamonds");
            Data().AddDiamond(1);
            Tap(base + "Diamond");
            EXPECT_EQ(Data().GetDiamond(), 0);
            break;
        case Route::Coin:
            Data().AddCoin(row.CoinCost[0] - 1);
            Tap(base + "Coin");
            EXPECT_EQ(TextOf("notice0Text"), "Not enough coins");
            Data().AddCoin(1);
            Tap(base + "Coin");
            EXPECT_EQ(Data().GetCoin(), 0);
            break;
        case Route::Advert:
            // This route has no refusal to test. The tap that reaches the required number of
            // adverts buys the level, and the count then goes back to zero.
            for (int32_t i = 0; i < row.ADCount[0]; ++i) Tap(base + "AD");
            break;
    }
    EXPECT_EQ(Data().GetLevel(c.row - 1), 1);
    EXPECT_EQ(Data().GetLevelWatchADCount(c.row - 1), 0);
    EXPECT_EQ(Plays("Effect_Buy"), buys + 1);
    // The price lists are indexed by the current level: entry 0 pays for the step from 0 to 1, so
    // after one purchase the row must show entry 1.
    EXPECT_EQ(TextOf(base + "CoinText"), std::to_string(row.CoinCost[1])) << "the next level's prices";
    EXPECT_EQ(TextOf(base + "DiamondText"), std::to_string(row.DiamondCost[1]));
}

INSTANTIATE_TEST_SUITE_P(Routes, EmployRouteTest,
                         ::testing::Values(RouteCase{"DiamondsHire", Route::Diamond, 1},
                                           RouteCase{"CoinsCarryMore", Route::Coin, 2},
                                           RouteCase{"AdvertsWalkFaster", Route::Advert, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EmployPanelTest, AdvertProgressCountsTowardsTheLevelAndCompletesIt) {
    Open();
    // Raises row 2 straight in the record, from level 0 to 2. The panel is already open, so it is
    // shown again to display the row at its new level.
    Data().AddLevel(1, 2);
    ui->ShowEmployUI();
    const ConfLevelData row = Row(2);
    // The steps below need a level that takes exactly two adverts: the first tap leaves it half
    // done and the second completes it. A changed config stops the test here instead of failing in
    // a confusing place.
    ASSERT_EQ(row.ADCount[2], 2);
    Tap("employRow2AD");
    EXPECT_EQ(TextOf("employRow2ADText"), "(1/2)");
    EXPECT_EQ(Data().GetLevel(1), 2);
    Tap("employRow2AD");
    EXPECT_EQ(Data().GetLevel(1), 3);
    EXPECT_EQ(Data().GetLevelWatchADCount(1), 0);
    EXPECT_EQ(TextOf("employRow2ADText"), "(0/" + std::to_string(row.ADCount[3]) + ")");
}

TEST_F(EmployPanelTest, BuyingWithCoinsClearsTheAdvertProgress) {
    Open();
    // Puts two adverts of progress on row 1 without completing a level, so there is something for
    // the coin purchase to clear.
    Data().AddLevelWatchAD(0);
    Data().AddLevelWatchAD(0);
    ui->ShowEmployUI();
    Data().AddCoin(Row(1).CoinCost[0]);
    Tap("employRow1Coin");
    EXPECT_EQ(Data().GetLevelWatchADCount(0), 0);
}

// Turns each analytics event into one line, such as "Employ 3=1", so that a whole run can be
// compared as a list. The sink keeps only a reference to the list, which must therefore outlive
// it.
struct EventLog : engine::AnalyticsSink {
    explicit EventLog(std::vector<std::string>& lines) : lines(lines) {}
    void Record(int64_t, std::string_view event, const std::vector<engine::AnalyticsField>& fields) override {
        std::string line(event);
        // Only integer fields are supported here: std::get throws if a field holds another type.
        for (const auto& field : fields)
            line += " " + field.name + "=" + std::to_string(std::get<int64_t>(field.value));
        lines.push_back(line);
    }
    std::vector<std::string>& lines;
};

TEST_F(EmployPanelTest, TheSixthLevelCompletesTheRow) {
    std::vector<std::string> events;
    engine::Analytics::SetSink(std::make_unique<EventLog>(events));
    Open();
    const ConfLevelData row = Row(3);
    // Each round adds exactly the price of the current level, from entry 0 to entry 5, so every
    // tap can be paid and the row ends at level 6.
    for (int level = 0; level < 6; ++level) {
        Data().AddCoin(row.CoinCost[level]);
        Tap("employRow3Coin");
    }
    EXPECT_EQ(Data().GetLevel(2), 6);
    // There is no further price to move on to at level 6, so the row keeps showing entry 5, the
    // one that paid for the last step.
    EXPECT_EQ(TextOf("employRow3CoinText"), std::to_string(row.CoinCost[5])) << "level-5 prices stay";
    for (const char* button : {"employRow3Coin", "employRow3Diamond", "employRow3AD"})
        EXPECT_FALSE(Interactable(button)) << button;
    // Removes the sink before the local list goes out of scope, since the sink would otherwise be
    // left holding a dangling reference.
    engine::Analytics::SetSink(nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"Employ 3=1", "Employ 3=2", "Employ 3=3", "Employ 3=4", "Employ 3=5",
                                                "Employ 3=5"}))
        << "one event per purchase, the last at the level shown";
}

TEST_F(EmployPanelTest, WithAdvertsAWatchIsCreditedOnlyByTheReward) {
    testing_support::LogCapture log;
    Open(/*removeAD=*/false);
    // No advert service has been started yet, so this tap only leaves a log line and must not
    // count as a watch.
    Tap("employRow1AD");
    Seconds(1);
    EXPECT_TRUE(log.Contains("Developer show video...."));
    EXPECT_EQ(Data().GetLevelWatchADCount(0), 0);
    StartAdverts();
    Tap("employRow1AD");
    // Long enough for the advert to play to its end. StartAdverts has already spent two seconds on
    // loading it.
    Seconds(7);
    EXPECT_EQ(Data().GetLevelWatchADCount(0), 1) << "one advert watched to its end credits one";
    EXPECT_EQ(TextOf("employRow1ADText"), "(1/" + std::to_string(Row(1).ADCount[0]) + ")");
}

TEST_F(EmployPanelTest, TheIntroductionGivesItsCoinsOnceAndItsPurchaseHiresAWorker) {
    // No record is prepared, so the introduction is still pending. Outside the Game scene, Boot
    // adds the interface from its prefab.
    Boot(LocalMs(10, 12), {}, "Market");
    ui->ShowEmployUI();
    EXPECT_EQ(Data().GetCoin(), 1000);
    EXPECT_TRUE(Shown("employGuide"));
    ui->HideEmployUI();
    EXPECT_FALSE(Shown("Panel_Employ"));
    ui->ShowEmployUI();
    EXPECT_EQ(Data().GetCoin(), 1000) << "never a second gift";
    // The scene may already hold workers, so the purchase is measured as one more than before.
    const size_t before = world.FindObjectsOfType<Npc_Employee>().size();
    Tap("employPurchase");
    // The balance is already 0 when the price is taken, and it must stay at 0 rather than go
    // negative.
    EXPECT_EQ(Data().GetDiamond(), 0) << "three diamonds taken from none";
    EXPECT_EQ(Data().GetLevel(0), 1);
    EXPECT_TRUE(Data().GetDiamondGuide());
    EXPECT_FALSE(Shown("Panel_Employ")) << "the purchase closes the panel";
    EXPECT_EQ(world.FindObjectsOfType<Npc_Employee>().size(), before + 1);
    ui->ShowEmployUI();
    EXPECT_FALSE(Shown("employGuide"));
}

}  // namespace
