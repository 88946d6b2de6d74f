// Paced coin payments from the character to a pad.
#include "CharacterWorld.h"
#include "game/progression/PadPayment.h"
#include "game/world/MoveCoin.h"

namespace characters_test {
namespace {

class SendCoin : public CharacterWorld {
protected:
    void SetUp() override {
        CharacterWorld::SetUp();
        Sounds({"Effect_CoinFly", "Effect_Lack"});
        notices = NoticeSlots(1);
        UIManager::Instance().Text_Coin = &Node("Text_Coin").AddComponent<engine::Text>();
        pc = &Character();
        Step();
    }

    // Starts a payment whose coins count their arrivals, as a pad does.
    void Pay(int32_t amount) {
        pc->SendCoin(amount, kPad, [this] { ++arrived; });
    }
    int64_t Balance() const { return UserDataManager::Instance().GetCoin(); }
    bool NoticeShown() const { return notices[0]->gameObject().activeSelf(); }

    const Vector3 kPad{0, 0, 6};
    PlayerController* pc = nullptr;
    std::vector<Item_Notice*> notices;
    int arrived = 0;
};

TEST_F(SendCoin, OneCoinPerTenEveryFifteenHundredthsOfASecond) {
    SetCoins(1000);
    Pay(95);
    EXPECT_EQ(Balance(), 990);  // the first coin leaves at once
    Step(8);
    EXPECT_EQ(Balance(), 990);
    Step(2);
    EXPECT_EQ(Balance(), 980);
    StepSeconds(2);
    EXPECT_EQ(Balance(), 910);
    EXPECT_EQ(UIManager::Instance().Text_Coin->text, "910");
    EXPECT_EQ(arrived, 9);
    EXPECT_EQ(Plays("Effect_CoinFly"), 9);
    EXPECT_EQ(Plays("Effect_Lack"), 0);
    EXPECT_FALSE(NoticeShown());
}

TEST_F(SendCoin, CoinsLeaveFromAboveTheCharacterTowardsThePad) {
    SetCoins(100);
    pc->transform().SetPosition({1, 0, 2});
    Pay(10);
    auto coins = world.FindObjectsOfType<MoveCoin>();
    ASSERT_EQ(coins.size(), 1u);
    ExpectNear(coins[0]->point0, {1, 0.5f, 2});
    ExpectNear(coins[0]->point2, kPad);
}

TEST_F(SendCoin, ShortBalanceLaunchesWhatItCanThenShowsTheNotice) {
    SetCoins(25);
    Pay(95);
    StepSeconds(0.4f);
    EXPECT_FALSE(NoticeShown());
    StepSeconds(0.1f);
    // The third coin took the last 5; the fourth finds the balance empty.
    EXPECT_EQ(Balance(), 0);
    EXPECT_TRUE(NoticeShown());
    EXPECT_EQ(notices[0]->Text_Notice->text, "金币不足");
    EXPECT_EQ(Plays("Effect_Lack"), 1);
    StepSeconds(2);
    EXPECT_EQ(arrived, 3);
    EXPECT_EQ(Plays("Effect_CoinFly"), 3);
    EXPECT_EQ(Plays("Effect_Lack"), 1);
}

TEST_F(SendCoin, AnEmptyBalanceIsCuedAtMostOnceASecond) {
    // A character wavering on a pad's edge steps on it every few frames.
    SetCoins(0);
    for (int i = 0; i < 20; ++i) {
        StreamCoinsToPad(*pc, 100, kPad, [] {}, {});
        Step(3);
    }
    EXPECT_EQ(Plays("Effect_Lack"), 1) << "the first second of stepping on and off";
    StepSeconds(0.1f);
    StreamCoinsToPad(*pc, 100, kPad, [] {}, {});
    EXPECT_EQ(Plays("Effect_Lack"), 2) << "a second later it is cued again";
    EXPECT_TRUE(NoticeShown());
}

TEST_F(SendCoin, NothingToPayLaunchesNothing) {
    struct Case {
        int32_t balance, amount;
        bool notice;
    };
    for (const Case& c : {Case{1000, 9, false}, Case{1000, 0, false}, Case{1000, -40, false}, Case{0, 50, true}}) {
        SetCoins(c.balance);
        Pay(c.amount);
        EXPECT_EQ(NoticeShown(), c.notice) << c.balance;
        StepSeconds(1.5f);  // long enough for coins to arrive and a notice to hide again
        EXPECT_EQ(Balance(), c.balance) << c.amount;
        EXPECT_EQ(arrived, 0);
    }
}

TEST_F(SendCoin, StoppingMidPaymentLetsCoinsInFlightArrive) {
    SetCoins(1000);
    Pay(100);
    StepSeconds(0.35f);  // coins at 0, 0.15 and 0.30 s have left
    pc->StopSendCoin();
    EXPECT_EQ(Balance(), 970);
    StepSeconds(2);
    EXPECT_EQ(arrived, 3);
    EXPECT_EQ(Balance(), 970);
    pc->StopSendCoin();  // nothing left to stop
}

// A coin template that is missing, or whose copy is no coin: the payment stops before anything is
// debited, the mistake is named, and no copy is left lying in the world.
struct BrokenCoin {
    const char* name;
    const char* prefab;
    const char* templateJson;  // null: no such template
    const char* warning;
};
void PrintTo(const BrokenCoin& c, std::ostream* os) { *os << c.name; }

class SendCoinWithBrokenTemplate : public SendCoin, public ::testing::WithParamInterface<BrokenCoin> {};

TEST_P(SendCoinWithBrokenTemplate, DebitsNothingAndLeavesNoCopy) {
    const BrokenCoin& c = GetParam();
    if (c.templateJson) WriteFile(std::string("Templates/") + c.prefab + ".json", c.templateJson);
    SetCoins(1000);
    pc->coinPrefab = engine::Prefab{c.prefab};
    log.lines.clear();
    Pay(50);
    StepSeconds(1);
    EXPECT_EQ(Balance(), 1000);
    EXPECT_EQ(arrived, 0);
    EXPECT_EQ(world.Find(c.prefab), nullptr);
    bool named = false;
    for (const auto& line : log.lines) named = named || line.text.find(c.warning) != std::string::npos;
    EXPECT_TRUE(named) << c.warning;
}

INSTANTIATE_TEST_SUITE_P(
    Templates, SendCoinWithBrokenTemplate,
    ::testing::Values(BrokenCoin{"Missing", "NoSuchCoin", nullptr, "Content: Player coinPrefab \"NoSuchCoin\""},
                      BrokenCoin{"WithoutMoveCoin", "BareCoin", R"({"name": "BareCoin", "components": []})",
                                 "Content: Player coinPrefab \"BareCoin\" has no MoveCoin"}),
    [](const ::testing::TestParamInfo<BrokenCoin>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace characters_test
