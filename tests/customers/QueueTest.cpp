// Queues: choosing positions among shelves and desks, closing up behind leavers, the seated room.
#include "CustomerWorld.h"

namespace customers_test {
namespace {

class QueueTest : public CustomerWorld {
protected:
    // Customers that stand in the front positions of a queue, by name.
    std::vector<CharacterMovement*> Standing(int count) {
        // The customers are only spawned at the route start, named C0, C1 and so on; the caller
        // still has to put them on positions or send them into a room.
        std::vector<CharacterMovement*> list;
        for (int i = 0; i < count; ++i) list.push_back(&Spawn("C" + std::to_string(i)));
        return list;
    }
};

TEST_F(QueueTest, ShelfChoiceTakesTheShortestQueueWithRandomTiesAndDeskChoiceTheFirst) {
    ShelvesItem& second = Shelf({4, 0, -6}, 4);
    ShelvesItem& locked = Shelf({-4, 0, -6}, 4);
    // Its queue is as empty as the other two, so only the lock can keep it from being picked.
    locked.bIsUnlock = false;
    registry->List_ShelvesItem = {shelf, &second, &locked};
    int picks[2] = {0, 0};
    // Asking for a position does not take it, so the tie lasts through all 200 draws and the index
    // stays 0. An even choice gives about 100 each with a spread of about 7, which leaves the
    // bound of 60 far outside chance, and the fixed seed in SetUp makes the draws repeatable.
    for (int i = 0; i < 200; ++i) {
        auto pos = registry->GetLineupPos(1);
        ASSERT_TRUE(pos);
        ASSERT_NE(pos->ShelvesItem.get(), &locked);
        EXPECT_EQ(pos->PosIndex, 0);
        ++picks[pos->ShelvesItem.get() == shelf ? 0 : 1];
    }
    EXPECT_GT(picks[0], 60);
    EXPECT_GT(picks[1], 60);
    CharacterMovement& c = Spawn();
    // Now one customer stands at the first shelf and nobody at the second, so there is no tie left
    // and a single draw is enough.
    shelf->SetPosChara(0, &c);
    auto pos = registry->GetLineupPos(1);
    ASSERT_TRUE(pos);
    EXPECT_EQ(pos->ShelvesItem.get(), &second);
    EXPECT_FALSE(registry->GetLineupPos(2)) << "room 2 has no shelves";

    CashDeskItem& other = Desk({12, 0, -6}, 3);
    registry->List_CashDeskItem = {desk, &other};
    // The same customer fills positions 0 and 1 of both desks, since only their being taken
    // matters here. Both then offer position 2, and the tie has to go to the desk listed first.
    for (CashDeskItem* d : {desk, &other}) {
        d->SetPosChara(0, &c);
        d->SetPosChara(1, &c);
    }
    auto cash = registry->GetCashDeskLineupPos(1);
    ASSERT_TRUE(cash);
    EXPECT_EQ(cash->CashDeskItem.get(), desk);
    EXPECT_EQ(cash->PosIndex, 2);

    // Room 2 falls back to the main desks when its own are full.
    CashDeskItem& roomDesk = Desk({12, 0, 0}, 1);
    // This desk has a single position, so one customer makes it full.
    roomDesk.SetPosChara(0, &c);
    registry->List_CashDeskItemRoomOne = {&roomDesk};
    cash = registry->GetCashDeskLineupPos(2);
    ASSERT_TRUE(cash);
    EXPECT_EQ(cash->CashDeskItem.get(), desk);
    // Room 3 has no desk of its own here and gets none, although the main desk still has position
    // 2 free.
    EXPECT_FALSE(registry->GetCashDeskLineupPos(3));
}

TEST_F(QueueTest, DeskQueueClosesUpInOrder) {
    struct Case {
        int leaver;
        std::vector<int> expected;  // who stands at 0, 1, 2 afterwards (-1 = free)
    };
    // Those behind the leaver move up one and keep their order: when 0 leaves, 1 and 2 take
    // positions 0 and 1; when 2 leaves, nobody has to move.
    for (const Case& test : {Case{0, {1, 2, -1}}, Case{1, {0, 2, -1}}, Case{2, {0, 1, -1}}}) {
        desk->Unlock();
        std::vector<CharacterMovement*> queue = Standing(3);
        for (int i = 0; i < 3; ++i) desk->SetPosChara(i, queue[static_cast<size_t>(i)]);
        desk->LeavePos(test.leaver);
        for (size_t i = 0; i < 3; ++i) {
            const int want = test.expected[i];
            EXPECT_EQ(desk->List_UsedChara[i].get(), want < 0 ? nullptr : queue[static_cast<size_t>(want)])
                << "leaver " << test.leaver << " position " << i;
        }
        CharacterMovement& moved = *queue[2];
        // When the leaver is 2, queue[2] is the leaver itself. In the other two cases it goes from
        // position 2 to position 1.
        if (test.leaver < 2) {
            EXPECT_EQ(moved.npcStatus, NpcStatus::ResetCashLine);
            EXPECT_EQ(moved.targetPosData.PosIndex, 1);
            EXPECT_EQ(moved.targetPos, desk->LineupPos[1]->position());
        }
        // Destroyed objects go at the end of a frame, so the step clears this round's customers
        // away before the next round puts three new ones on the same positions.
        for (CharacterMovement* c : queue) world.Destroy(c->gameObject());
        Step();
    }
}

TEST_F(QueueTest, ShelfQueueClosesUpBehindAnAngryLeaverAndTheOthersKeepTheirTime) {
    std::vector<CharacterMovement*> queue;
    for (int i = 0; i < 3; ++i) {
        queue.push_back(&Spawn("C" + std::to_string(i)));
        // Sent in a second apart from the same start, they reach the line in the order of the
        // vector, and the head's patience is the first to run out.
        Enter(*queue.back(), 1);
        StepFor(1);
    }
    ASSERT_GE(StepUntil([&] { return queue[2]->npcStatus == NpcStatus::ArrivedStore; }), 0);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(shelf->List_UsedChara[i].get(), static_cast<engine::Component*>(queue[i]));

    ASSERT_GE(StepUntil([&] { return queue[0]->npcStatus == NpcStatus::LeaveStore; }), 0);
    EXPECT_EQ(shelf->List_UsedChara[0].get(), static_cast<engine::Component*>(queue[1]));
    EXPECT_EQ(shelf->List_UsedChara[1].get(), static_cast<engine::Component*>(queue[2]));
    EXPECT_FALSE(shelf->List_UsedChara[2]);
    EXPECT_EQ(queue[1]->npcStatus, NpcStatus::ResetLine);
    EXPECT_GT(queue[1]->WaitedAtShelf(), 15.0f) << "everyone in the line counted the wait";
    EXPECT_GT(queue[2]->WaitedAtShelf(), 15.0f);

    ASSERT_GE(StepUntil([&] { return queue[1]->npcStatus == NpcStatus::ArrivedStore; }, 5), 0);
    EXPECT_EQ(queue[1]->transform().position(), shelf->LineupPos[0]->position()) << "it moved up";
    // Five seconds are enough only because the count was carried along: it already stood above 15,
    // and one started again from zero at the new position would need longer than that.
    ASSERT_GE(StepUntil([&] { return queue[1]->npcStatus == NpcStatus::LeaveStore; }, 5), 0);
    EXPECT_EQ(shelf->List_UsedChara[0].get(), static_cast<engine::Component*>(queue[2]));
}

TEST_F(QueueTest, SecondInLineWaitsWithoutCountingWhileProductIsThere) {
    Stock(*shelf, 0);
    Stock(*shelf, 1);
    std::vector<CharacterMovement*> queue = Standing(2);
    Cashier& cashier = HireCashier();
    cashier.waitTime = 30;  // keeps the head at the desk
    // A blocker holds the front so both queue behind it.
    CharacterMovement& blocker = Spawn("Blocker");
    // Put on the position directly and set to None, the blocker does not act on the products, so
    // they are still there for the two behind it.
    shelf->SetPosChara(0, &blocker);
    blocker.SetNpcStatus(NpcStatus::None);
    for (CharacterMovement* c : queue) {
        Enter(*c, 1);
        ASSERT_GE(StepUntil([&] { return c->npcStatus == NpcStatus::ArrivedStore; }), 0);
    }
    // Had these frames been counted, the wait would read about 5 instead of exactly 0.
    StepFor(5);
    EXPECT_EQ(queue[0]->WaitedAtShelf(), 0.0f);
    EXPECT_EQ(shelf->GetFirstProduct() != nullptr, true);

    shelf->LeavePos(0, true);  // the blocker goes; the line moves up and the new head takes a product
    // The head leaves for the desk only with a product in hand. That frees position 0 for the
    // second customer, who walks up and takes the other product.
    ASSERT_GE(StepUntil([&] { return queue[0]->npcStatus == NpcStatus::ArrivingCashDesk; }), 0);
    EXPECT_EQ(queue[1]->targetPosData.PosIndex, 0);
    ASSERT_GE(StepUntil([&] { return queue[1]->npcStatus == NpcStatus::ArrivingCashDesk; }), 0);
    EXPECT_EQ(queue[1]->WaitedAtShelf(), 0.0f);
}

TEST_F(QueueTest, ProductLandingOnAnEmptyShelfIsTakenByTheWaitingHeadAndItsWaitStops) {
    CharacterMovement& c = Spawn();
    Enter(c, 1);
    ASSERT_GE(StepUntil([&] { return c.npcStatus == NpcStatus::ArrivedStore; }), 0);
    StepFor(5);
    ASSERT_EQ(c.npcStatus, NpcStatus::ArrivedStore) << "nothing to take yet";
    const float waited = c.WaitedAtShelf();
    // The count is a sum of some 300 float steps, so the bound stays a little under 5.
    EXPECT_GT(waited, 4.9f);

    // Place 1 is used and place 0 stays empty, so the head must find a product that is not on the
    // first place.
    ProductItem& product = Stock(*shelf, 1);  // the landing registers it on its place
    Step();
    EXPECT_EQ(c.npcStatus, NpcStatus::GetProduct) << "the head takes it in the next frame";
    EXPECT_EQ(c.currProduct.get(), &product);
    EXPECT_EQ(c.WaitedAtShelf(), waited) << "the wait stopped counting with the product";
}

TEST_F(QueueTest, CustomerWaitingAtAnEmptyShelfWalksOnWhenTheShelfIsRemoved) {
    CharacterMovement& c = Spawn();
    Enter(c, 1);
    ASSERT_GE(StepUntil([&] { return c.npcStatus == NpcStatus::ArrivedStore; }), 0);
    StepFor(2);
    world.Destroy(shelf->gameObject());
    // With the list emptied too, there is no other shelf to choose and the customer can only
    // return to its route.
    registry->List_ShelvesItem.clear();
    // The shelf goes at the end of the first frame and can be missed only after that; 0.1 s, or
    // six frames, leaves room for it and keeps the count below 2.1.
    ASSERT_GE(StepUntil([&] { return c.npcStatus == NpcStatus::Wandering; }, 0.1f), 0)
        << "it does not wait out its patience at a shelf that is gone";
    EXPECT_LT(c.WaitedAtShelf(), 2.1f);
}

TEST_F(QueueTest, SeatedDinerTakesAProductThatCameBackWhenTheOneWhoTookItVanishedInFlight) {
    ShelvesItem& tables = Shelf({-6, 0, -6}, 4);
    // Customers with RoomID 4 are served from the RoomThree lists, just as room 2 is served from
    // RoomOne.
    registry->List_ShelvesItemRoomThree = {&tables};
    CharacterMovement& first = Spawn("First");
    CharacterMovement& second = Spawn("Second");
    Enter(first, 4);
    ASSERT_GE(StepUntil([&] { return first.npcStatus == NpcStatus::ArrivedStore; }), 0);
    // The second is sent only once the first is seated, which settles that they hold positions 0
    // and 1.
    Enter(second, 4);
    ASSERT_GE(StepUntil([&] { return second.npcStatus == NpcStatus::ArrivedStore; }), 0);
    ASSERT_EQ(second.targetPosData.PosIndex, 1);
    StepFor(1);  // both found the tables empty

    ProductItem& product = Stock(tables, 0);
    // A Ref reads as null once its object is destroyed, so the product can be followed past the
    // removal of the diner it was flying to.
    engine::Ref<ProductItem> meal(&product);
    ASSERT_GE(StepUntil([&] { return first.npcStatus == NpcStatus::GetProduct; }, 1), 0);
    EXPECT_EQ(second.npcStatus, NpcStatus::ArrivedStore) << "one product, one diner";
    world.Destroy(first.gameObject());  // gone while the product flies to it
    ASSERT_GE(StepUntil([&] { return second.npcStatus == NpcStatus::GetProduct; }, 2), 0)
        << "the product is still the table's, free, and the other diner takes it";
    EXPECT_EQ(second.currProduct.get(), meal.get());
}

TEST_F(QueueTest, SeatedRoomEatsTenSecondsAndFreesOnlyItsOwnSeat) {
    ShelvesItem& tables = Shelf({-6, 0, -6}, 4);
    CashDeskItem& roomDesk = Desk({-12, 0, -6}, 2);
    registry->List_ShelvesItemRoomThree = {&tables};
    registry->List_CashDeskItemRoomThree = {&roomDesk};
    std::vector<CharacterMovement*> seated = Standing(3);
    for (int i = 0; i < 3; ++i) {
        tables.SetPosChara(i, seated[static_cast<size_t>(i)]);
        // With status None the three keep their seats without taking the product, which leaves the
        // diner position 3, the last of four.
        seated[static_cast<size_t>(i)]->SetNpcStatus(NpcStatus::None);
    }
    Stock(tables, 0);
    CharacterMovement& c = Spawn("Diner");
    Enter(c, 4);
    ASSERT_GE(StepUntil([&] { return c.npcStatus == NpcStatus::GetProduct; }), 0);
    EXPECT_EQ(c.targetPosData.PosIndex, 3) << "a seat at the back still takes a product at once";
    EXPECT_TRUE(c.animator->GetBool("Sit"));
    ASSERT_GE(StepUntil([&] { return c.animator->GetBool("SitEat"); }), 0);
    // The time runs from the frame in which eating starts, and the tolerance of 0.05 s is three
    // frames. A timeout would give a negative value and fail as well.
    const double ate = StepUntil([&] { return c.npcStatus == NpcStatus::MoveToCashDesk; });
    EXPECT_NEAR(ate, 10.0, 0.05);
    EXPECT_FALSE(c.animator->GetBool("Sit"));
    EXPECT_TRUE(c.animator->GetBool("Carry"));
    // MoveToCashDesk lasts until the next update, in which the customer picks a desk and sets off.
    Step();
    EXPECT_EQ(c.npcStatus, NpcStatus::ArrivingCashDesk);
    EXPECT_EQ(c.targetPosData.CashDeskItem.get(), &roomDesk);
    EXPECT_FALSE(tables.List_UsedChara[3]);
    // Freeing a wrong seat would show here as a missing or different holder.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(tables.List_UsedChara[i].get(), static_cast<engine::Component*>(seated[i]));
    for (CharacterMovement* s : seated) EXPECT_EQ(s->npcStatus, NpcStatus::None) << "nobody moved";
}

}  // namespace
}  // namespace customers_test
