// A customer's visit end to end: door, shelf queue, product, desk queue, payment, route's end;
// and the exits when patience runs out.
#include "CustomerWorld.h"

namespace customers_test {
namespace {

// The draws a new customer makes before its first door: its look, then the door's one-half.
bool FirstDoorEnters(uint64_t seed) {
    // Repeats a new customer's draws in the same order and ranges. A draw added before the door,
    // or a changed range, makes these predictions wrong.
    engine::Random::InitState(seed);
    // The result is not needed; the call moves the generator on to the door's draw.
    engine::Random::Range(0, 4);
    return engine::Random::Value() < 0.5f;
}
// Tries seeds from 1 upwards, so a test gets the same seed on each run. The generator is left
// used, and callers must seed it again.
uint64_t SeedWhere(bool enters) {
    uint64_t seed = 1;
    while (FirstDoorEnters(seed) != enters) ++seed;
    return seed;
}

class CustomerLifeTest : public CustomerWorld {};

TEST_F(CustomerLifeTest, DoorTakesTheCustomerInOnlyWhenTheDrawIsBelowOneHalf) {
    Door(1);
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        const bool expected = FirstDoorEnters(seed);
        // The prediction above has used up the draws, so the generator is set back before the
        // customer makes its own.
        engine::Random::InitState(seed);
        CharacterMovement& c = Spawn();
        // Turns false once the customer is destroyed. The conditions test it first, because c must
        // not be read after that.
        engine::Ref<CharacterMovement> ref(&c);
        // One unit beyond the door the decision has been made, whichever way it went.
        ASSERT_GE(StepUntil([&] { return !ref || c.transform().position().x > kDoorAt.x + 1; }), 0);
        EXPECT_EQ(ref && c.RoomID == 1, expected) << "seed " << seed;
        EXPECT_EQ(ref && c.npcStatus == NpcStatus::ArrivingStore, expected) << "seed " << seed;
        if (ref) world.Destroy(c.gameObject());
        Step();
        shelf->Unlock();  // forget anyone who was heading for the line
    }
}

TEST_F(CustomerLifeTest, WholeVisitPaysPriceOverTenAndVanishesAtTheRouteEnd) {
    testing_support::LogCapture log;
    Door(1);
    // Place 2 on the shelf; the check of List_PosUsed[2] below shows that it is freed when the
    // product is taken.
    ProductItem& product = Stock(*shelf, 2);
    Cashier& cashier = HireCashier();
    const uint64_t seed = SeedWhere(true);
    engine::Random::InitState(seed);
    CharacterMovement& c = Spawn("Ann");
    engine::Ref<CharacterMovement> ann(&c);

    int shownLooks = 0;
    // The look is drawn at random, so the test counts the visible ones and does not expect a
    // certain one.
    for (const auto& dec : c.List_Dec) shownLooks += dec->gameObject().activeSelf() ? 1 : 0;
    EXPECT_EQ(shownLooks, 1);
    EXPECT_EQ(c.agent->avoidancePriority(), 99);
    EXPECT_EQ(c.agent->obstacleAvoidanceType(), engine::ObstacleAvoidanceType::None);

    ASSERT_GE(StepUntil([&] { return c.npcStatus == NpcStatus::ArrivedStore; }), 0);
    // The list holds base-class references, so the customer is cast to Component before the
    // addresses are compared.
    EXPECT_EQ(shelf->List_UsedChara[0].get(), static_cast<engine::Component*>(&c));
    EXPECT_FALSE(c.animator->GetBool("Move"));

    ASSERT_GE(StepUntil([&] { return c.npcStatus == NpcStatus::ArrivingCashDesk; }), 0);
    EXPECT_EQ(product.transform().parent(), c.Transf_ProductPos.get());
    EXPECT_FALSE(shelf->List_PosUsed[2]);
    EXPECT_FALSE(shelf->List_UsedChara[0]) << "the shelf position is given back on the way to pay";
    EXPECT_TRUE(c.animator->GetBool("Carry"));
    EXPECT_TRUE(c.Sp_Expression->gameObject().activeSelf());

    ASSERT_GE(StepUntil([&] { return c.npcStatus == NpcStatus::Cashing; }), 0);
    EXPECT_FALSE(c.Sp_Expression->gameObject().activeSelf()) << "the face hides on arrival at the desk";
    EXPECT_TRUE(cashier.animator->GetBool("Cash"));
    // Timed from the moment the status became Cashing, so walking and queueing do not count.
    const double paidAfter = StepUntil([&] { return CoinsOnPile(*desk) > 0; });
    EXPECT_NEAR(paidAfter, 3.0, 0.05) << "coins spill after the cashier's waitTime";
    StepFor(0.5f);
    EXPECT_EQ(CoinsOnPile(*desk), 2) << "price 25 pays 2 coins";
    EXPECT_EQ(c.npcStatus, NpcStatus::LeaveStore);
    EXPECT_FALSE(desk->List_UsedChara[0]);

    ASSERT_GE(StepUntil([&] { return !ann; }), 0) << "destroyed past the last route point";
    // Checked again after the walk to the end of the route, to show that the visit paid once.
    EXPECT_EQ(CoinsOnPile(*desk), 2);
    // The lines are matched as the game writes them, name and message run together. The colon in
    // the GetLineupPos line is the full-width character, and an ordinary one would not match.
    for (const char* line :
         {"[Npc]: NpcName:AnnEnterStore:Ann", "[Npc]: NpcName:AnngetTargetPosData:0",
          "[Npc]: NpcName:AnnDealArrivedStore", "[Npc]: NpcName:AnnGetProduct", "[Npc]: NpcName:AnnGetProductFinish",
          "[Npc]: GetLineupPos：0", "[Npc]: NpcName:AnnMoveToCashDesk:0"})
        EXPECT_TRUE(log.Contains(line)) << line;
}

TEST_F(CustomerLifeTest, EmptyShelfMakesTheCustomerAngryAfterTwentySecondsAndItWalksOn) {
    Door(1, {1, 2, 24});
    CharacterMovement& c = Spawn();
    engine::Ref<CharacterMovement> ref(&c);
    Enter(c, 1);
    ASSERT_GE(StepUntil([&] { return c.npcStatus == NpcStatus::ArrivedStore; }), 0);
    // Half of the 20 seconds, so the bar stands at 0.5 and about 10 seconds remain for the next
    // wait.
    StepFor(10);
    EXPECT_TRUE(c.Transf_Slider->gameObject().activeSelf());
    EXPECT_NEAR(c.WaitBarFill(), 0.5f, 0.01f);

    const double left = StepUntil([&] { return c.npcStatus == NpcStatus::LeaveStore; });
    EXPECT_NEAR(left, 10.0, 0.05);
    EXPECT_GT(c.WaitedAtShelf(), c.float_maxWaitTime);
    EXPECT_FALSE(c.Transf_Slider->gameObject().activeSelf());
    ASSERT_TRUE(c.Sp_Expression->gameObject().activeSelf());
    // Only the start of the sprite name is compared, so any angry face passes.
    EXPECT_EQ(c.Sp_Expression->sprite.rfind("Expression_Angry", 0), 0u);
    EXPECT_FALSE(shelf->List_UsedChara[0]);

    // Walking the route back past the door while leaving never brings it in again.
    c.currentWaypoint = 0;
    // Going below the door's x shows that the customer really crossed it again; otherwise the
    // status check would prove nothing.
    ASSERT_GE(StepUntil([&] { return c.transform().position().x < kDoorAt.x - 1; }), 0);
    EXPECT_EQ(c.npcStatus, NpcStatus::LeaveStore);
    ASSERT_GE(StepUntil([&] { return !ref; }), 0);
    EXPECT_EQ(CoinsOnPile(*desk), 0);
}

TEST_F(CustomerLifeTest, WaitBarHiddenByTheHappyFaceShowsAgainForTheWaitAtADeskWithoutCashier) {
    CharacterMovement& c = Spawn();
    Enter(c, 1);
    ASSERT_GE(StepUntil([&] { return c.npcStatus == NpcStatus::ArrivedStore; }), 0);
    StepFor(2);
    ASSERT_TRUE(c.Transf_Slider->gameObject().activeSelf()) << "waiting at the empty shelf";
    // The product arrives while the customer is already waiting, which swaps the bar for the happy
    // face.
    Stock(*shelf, 0);
    ASSERT_GE(StepUntil([&] { return c.npcStatus == NpcStatus::MoveToCashDesk; }), 0);
    EXPECT_FALSE(c.Transf_Slider->gameObject().activeSelf()) << "the happy face replaced it";

    ASSERT_GE(StepUntil([&] { return c.npcStatus == NpcStatus::ArrivedCashDesk; }), 0);
    StepFor(5);
    EXPECT_TRUE(c.Transf_Slider->gameObject().activeSelf()) << "no cashier: the bar shows the wait";
    // Five of 20 seconds give 0.25. The 2 seconds spent at the shelf are not carried over, as 7 of
    // 20 would show 0.35.
    EXPECT_NEAR(c.Transf_SliderMask->localScale().y, 0.25f, 0.01f);
}

TEST_F(CustomerLifeTest, RouteSetAsAFieldIsWalkedToItsEnd) {
    GameObject& o = engine::Instantiate(world, engine::Prefab{"Customer"}, nullptr, kRouteStart);
    // The route is assigned to the field directly and nothing else is set up, so the walk has to
    // start from that alone.
    o.GetComponent<CharacterMovement>()->waypoints = route;
    engine::Ref<GameObject> ref(&o);
    ASSERT_GE(StepUntil([&] { return !ref; }), 0);
}

TEST_F(CustomerLifeTest, NoShelfOrNoDeskSendsTheCustomerOnAlongTheRoute) {
    // A locked shelf counts as no shelf, so the customer goes back to wandering at the first
    // waypoint.
    shelf->bIsUnlock = false;
    CharacterMovement& c = Spawn();
    Enter(c, 1);
    Step();
    EXPECT_EQ(c.npcStatus, NpcStatus::Wandering);
    EXPECT_EQ(c.currentWaypoint, 0);

    // The same customer goes in again, now with the shelf open and the desk locked, so it fails
    // one stage later, with a product in hand.
    shelf->bIsUnlock = true;
    desk->bIsUnlock = false;
    ProductItem& product = Stock(*shelf, 0);
    Enter(c, 1);
    ASSERT_GE(StepUntil([&] { return c.npcStatus == NpcStatus::Wandering; }), 0);
    EXPECT_EQ(product.transform().parent(), c.Transf_ProductPos.get()) << "it keeps the product";
    // Its place at the shelf is given back even though it never reached a desk, so others can use
    // it.
    EXPECT_FALSE(shelf->List_UsedChara[0]);
}

}  // namespace
}  // namespace customers_test
