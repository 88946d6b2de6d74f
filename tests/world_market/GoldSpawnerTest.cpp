// Coin piles and flying coins: placing in batches on the grid, collection by the player's own
// character, crediting on arrival, the guide step and the developer shortcut.
#include "MarketWorld.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Text.h"
#include "game/core/BezierCurve.h"
#include "game/ui/UIManager.h"
#include "game/world/GoldSpawner.h"
#include "game/world/MoveCoin.h"

namespace market_test {
namespace {

// Far from kAway, so a character waiting there touches no pile.
const Vector3 kPileAt{-10, 0, 0};

class PileTest : public MarketWorld {
protected:
    // The step comes after the prefab and centre are set, so the pile starts with them in place
    // and is ready for SpawnGold on return.
    GoldSpawner& Pile(Vector3 at = kPileAt, const std::string& name = "Pile") {
        GameObject& o = Volume(name, at, {6, 1, 5});
        auto& pile = o.AddComponent<GoldSpawner>();
        pile.goldPrefab = {"Coin"};
        pile.centerPosition = {0, 0.2f, 0};
        Step();  // the pile starts
        return pile;
    }
    // Counts coins lying on their spots. Empty spots and coins already flying to a character are
    // left out.
    static size_t Resting(const GoldSpawner& pile) {
        size_t n = 0;
        for (const auto& coin : pile.goldReferences)
            if (coin && !coin->bStartMove) ++n;
        return n;
    }
    int64_t Coins() const { return UserDataManager::Instance().GetCoin(); }
};

TEST_F(PileTest, PlacesInBatchesOfFiveWithPauses) {
    GoldSpawner& pile = Pile();
    pile.SpawnGold(12);
    // The first batch is placed inside the SpawnGold call, before any step. The remaining 7 follow
    // as 5 and 2, each after about 0.1 s.
    EXPECT_EQ(Resting(pile), 5u);
    for (size_t i = 0; i < 5; ++i) EXPECT_TRUE(pile.goldReferences[i]);
    const double second = StepUntil([&] { return Resting(pile) == 10; }, 1);
    EXPECT_NEAR(second, 0.1, 0.02);
    const double third = StepUntil([&] { return Resting(pile) == 12; }, 1);
    EXPECT_NEAR(third, 0.1, 0.02);
    // Waits several pauses longer to show that no batch follows the twelfth coin.
    StepFor(0.5f);
    EXPECT_EQ(Resting(pile), 12u);
    EXPECT_TRUE(pile.goldReferences[11]);
    EXPECT_FALSE(pile.goldReferences[12]);
    EXPECT_EQ(pile.goldReferences.size(), 200u);
}

// Spot 0 is the corner at -2.5, -2 from the centre. Spots 0 to 4 run along x over a width of 5,
// spot 5 starts the next row 4/3 further in z, and spot 20 lies right above spot 0, so a layer
// holds 4 rows of 5.
TEST_F(PileTest, SpotsLieOnTheGrid) {
    GoldSpawner& pile = Pile();
    // 21 coins are the fewest that reach the second layer. They need five batches, so four pauses
    // or about 0.4 s, which fits the wait below.
    pile.SpawnGold(21);
    StepFor(0.5f);
    auto at = [&](size_t i) { return pile.goldReferences[i]->transform().position(); };
    EXPECT_TRUE((at(0) == kPileAt + Vector3{-2.5f, 0.2f, -2}));
    EXPECT_TRUE(at(20) - at(0) == (Vector3{0, 4.0f / 9, 0}));
    EXPECT_TRUE(at(5) - at(0) == (Vector3{0, 0, 4.0f / 3}));
    EXPECT_TRUE(at(4) - at(0) == (Vector3{5, 0, 0}));
    EXPECT_EQ(pile.goldReferences[0]->transform().parent(), &pile.transform());
}

// Zero and negative counts must create no coin at all, so the test counts coins in the whole
// world, not just those the pile refers to.
class EmptyRequestTest : public PileTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(EmptyRequestTest, PlacesNothing) {
    GoldSpawner& pile = Pile();
    pile.SpawnGold(GetParam());
    StepFor(0.5f);
    EXPECT_EQ(CountAlive<MoveCoin>(), 0u);
}

// GoogleTest allows only letters, digits and underscores in these names, so -1 needs a word.
INSTANTIATE_TEST_SUITE_P(ZeroOrLess, EmptyRequestTest, ::testing::Values(0, -1),
                         [](const auto& info) { return std::string(info.param == 0 ? "Zero" : "MinusOne"); });

TEST_F(PileTest, FullPileDropsCoinsAndCollectedSpotsAreReusedLowestFirst) {
    engine::Text& label = Node("CoinLabel", kAway).AddComponent<engine::Text>();
    Node("UI", kAway).AddComponent<UIManager>().Text_Coin = &label;
    GoldSpawner& pile = Pile();
    pile.SpawnGold(200);
    // 200 coins are 40 batches with 39 pauses, about 3.9 s, which stays under the limit of 5 s.
    ASSERT_GE(StepUntil([&] { return Resting(pile) == 200; }, 5), 0);
    pile.SpawnGold(5);
    StepFor(0.5f);
    EXPECT_EQ(CountAlive<MoveCoin>(), 200u);

    // The player's character touches the coins on spots 3 and 1 of the bottom layer.
    PlayerController& pc = Character("Player", true);
    const int64_t before = Coins();
    // Held as a plain pointer so the coin can still be checked after the touch, whether or not the
    // pile keeps its reference.
    MoveCoin* third = pile.goldReferences[3].get();
    Walk(pc, third->transform().position());
    EXPECT_TRUE(third->bStartMove);
    Walk(pc, pile.goldReferences[1]->transform().position());
    Walk(pc, kAway);
    EXPECT_EQ(Resting(pile), 198u);
    EXPECT_EQ(Coins(), before) << "credited on arrival, not at the touch";

    // The two touches were one step apart, so the coins arrive in different frames and each credit
    // of 10 can be seen alone, in the save data and on the label.
    ASSERT_GE(StepUntil([&] { return Coins() != before; }, 1), 0);
    EXPECT_EQ(Coins(), before + 10);
    EXPECT_EQ(label.text, std::to_string(before + 10));
    ASSERT_GE(StepUntil([&] { return Coins() == before + 20; }, 1), 0);
    EXPECT_EQ(label.text, std::to_string(before + 20));
    Step();
    EXPECT_EQ(CountAlive<MoveCoin>(), 198u) << "arrived coins are gone";

    // Two coins fit in the first batch, so they lie on the freed spots 1 and 3 without another
    // step.
    pile.SpawnGold(2);
    EXPECT_EQ(Resting(pile), 200u);
    EXPECT_TRUE(pile.goldReferences[1]->transform().position() == pile.GetSpotPosition(1));
    EXPECT_TRUE(pile.goldReferences[3]->transform().position() == pile.GetSpotPosition(3));
}

TEST_F(PileTest, WorkerCollectsNothingButCompletesTheGuideStep) {
    GoldSpawner& pile = Pile();
    GameObject& arrow = Node("Arrow", kPileAt);
    arrow.SetActive(false);
    pile.guideArrow = &arrow;
    // The second pile is the control: it gets the same goal but no contact, so its marker proves
    // that the delay really ran out.
    GoldSpawner& other = Pile(kPileAt + Vector3{0, 0, 20}, "Other");
    GameObject& otherArrow = Node("OtherArrow", kPileAt);
    otherArrow.SetActive(false);
    other.guideArrow = &otherArrow;
    // Five coins are one batch, so spot 0 holds a coin as soon as the call returns.
    pile.SpawnGold(5);
    pile.SetGuideTarget();
    other.SetGuideTarget();

    PlayerController& worker = Character("Worker", false);
    const int64_t before = Coins();
    Walk(worker, pile.goldReferences[0]->transform().position());
    EXPECT_EQ(Resting(pile), 5u);
    EXPECT_EQ(UserDataManager::Instance().GetGuideIndex(), 1);
    EXPECT_FALSE(pile.bIsGuide);

    // With the one step of the walk this is about 4.82 s after the goals were set, just short of 5
    // s; the next 0.3 s passes it.
    StepFor(4.8f);
    EXPECT_FALSE(otherArrow.activeSelf());
    StepFor(0.3f);
    EXPECT_TRUE(otherArrow.activeSelf()) << "an untouched goal shows its marker after 5 s";
    EXPECT_FALSE(arrow.activeSelf()) << "the contact cancelled the delayed marker";
    EXPECT_EQ(Coins(), before);
    EXPECT_EQ(Resting(pile), 5u);
}

TEST_F(PileTest, SpaceKeyAddsThirtyCoinsToEveryPile) {
    GoldSpawner& a = Pile();
    GoldSpawner& b = Pile(kPileAt + Vector3{0, 0, 20}, "Other");
    engine::InputSystem::Of(world).PressKey(engine::KeyCode::Space);
    Step();
    engine::InputSystem::Of(world).ReleaseKey(engine::KeyCode::Space);
    // Thirty coins are six batches with five pauses, about 0.5 s, so one second is enough for both
    // piles.
    StepFor(1.0f);
    EXPECT_EQ(Resting(a), 30u);
    EXPECT_EQ(Resting(b), 30u);
}

// Both ways of losing the first pile run in the same world, so each round must remove its piles
// before the next begins.
TEST_F(PileTest, SpaceKeyStillReachesThePilesLeftWhenTheFirstPileIsGoneOrSwitchedOff) {
    struct Case {
        const char* name;
        void (*remove)(engine::World&, GameObject&);
    };
    for (const Case& test : {Case{"destroyed", [](engine::World&w, GameObject&o) { w.Destroy(o); }},
                             Case{"switched off", [](engine::World&, GameObject&o) { o.SetActive(false); }}}) {
        // The Ref turns empty once the pile is destroyed, which tells the two cases apart after
        // the key press.
        engine::Ref<GoldSpawner> first(&Pile(kPileAt, "First"));  // the first to update watches the key
        GoldSpawner& second = Pile(kPileAt + Vector3{0, 0, 20}, "Second");
        // Gives the first pile time to take on the key watching before it is removed; otherwise
        // the second would have nothing to take over.
        StepFor(1.0f);
        test.remove(world, first->gameObject());
        Step();
        engine::InputSystem::Of(world).PressKey(engine::KeyCode::Space);
        Step();
        engine::InputSystem::Of(world).ReleaseKey(engine::KeyCode::Space);
        StepFor(1.0f);
        EXPECT_EQ(Resting(second), 30u) << test.name;
        // Entered only in the switched-off case: the pile still exists, must have placed nothing,
        // and is destroyed here so it cannot reach the next round.
        if (GoldSpawner* off = first.get()) {
            EXPECT_EQ(Resting(*off), 0u) << test.name;
            world.Destroy(off->gameObject());
        }
        world.Destroy(second.gameObject());
        Step();
    }
}

// The key is read once a frame for all piles; what one world read must not count in another
// world that reaches the same frame number.
TEST_F(PileTest, SpaceKeyInOneWorldPlacesNothingInTheNext) {
    Pile();
    engine::InputSystem::Of(world).PressKey(engine::KeyCode::Space);
    Step();
    // Read right after the step that saw the key, so it is the frame number the second world has
    // to hit.
    const int64_t pressedFrame = engine::Time::frameCount();
    engine::World next;
    while (engine::Time::frameCount() < pressedFrame - 1) next.Step(kStep);
    auto& pile = next.CreateObject("NextPile").AddComponent<GoldSpawner>();
    // Without a prefab the final check could pass merely because there was no coin to make.
    pile.goldPrefab = {"Coin"};
    next.Step(kStep);  // the pile's first update falls on the frame number of the press
    ASSERT_EQ(engine::Time::frameCount(), pressedFrame);
    testing_support::StepFor(next, 0.5f, kStep);
    EXPECT_TRUE(next.FindObjectsOfType<MoveCoin>().empty());
}

TEST_F(PileTest, CoinOvershootsOnItsLastFrameWhereAProductLandsExactly) {
    const Vector3 target{4, 0, 0};
    auto& coin = Node("FlyingCoin", {0, 0, 0}).AddComponent<MoveCoin>();
    coin.duration = 0.49f;  // 30 frames take t to about 1.02
    int calls = 0;
    Vector3 landedAt;
    // The position is taken inside the callback because the coin is gone once the step has ended.
    coin.Move(target, [&] {
        ++calls;
        landedAt = coin.transform().position();
    });
    engine::Ref<MoveCoin> alive(coin);
    auto& product = Node("FlyingProduct", {0, 0, 0}).AddComponent<ProductItem>();
    product.duration = 0.49f;
    product.Move(target, nullptr, false);

    // 30 frames make 0.5 s and 0.5 / 0.49 is about 1.02, while frame 29 gives only 0.99, so both
    // flights end on the last frame.
    StepFor(0.5f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(alive) << "the coin removes itself on arrival";
    // The coin is placed with t above 1, which carries it beyond the target in x and below it in
    // y. The product, with the same duration, must stop exactly on the target.
    EXPECT_GT(landedAt.x, target.x + 0.05f);
    EXPECT_LT(landedAt.y, 0);
    EXPECT_FALSE(product.bStartMove);
    EXPECT_TRUE(product.transform().position() == target);
}

}  // namespace
}  // namespace market_test
