// The carry stack: slots, the pick-up counters and handing products to shelves.
#include "CharacterWorld.h"
#include "game/world/FruitItem.h"
#include "game/world/ProductItem.h"
#include "game/world/ShelvesItem.h"

namespace characters_test {
namespace {

class CarryStack : public CharacterWorld {
protected:
    // A product of kind `id` landed on the character through the pick-up protocol.
    ProductItem& Carry(PlayerController& pc, int id) {
        GameObject& o = Node("Product" + std::to_string(id), pc.transform().position() + Vector3(0, 2, 0));
        auto& product = o.AddComponent<ProductItem>();
        product.Init(id);
        pc.SetCarry();
        pc.ResetGetFruitCount();
        pc.AddGetFruitCount();
        pc.GetProduct(product);
        return product;
    }

    // A ripe unit of crop `id` landed on the character.
    FruitItem& CarryFruit(PlayerController& pc, int id) {
        GameObject& o = Node("Fruit" + std::to_string(id), pc.transform().position() + Vector3(0, 2, 0));
        auto& fruit = o.AddComponent<FruitItem>();
        fruit.fruitID = id;
        pc.ResetGetFruitCount();
        pc.AddGetFruitCount();
        pc.GetFruit(fruit);
        return fruit;
    }

    // An open shelf for kind `id` with `places` free places.
    ShelvesItem& Shelf(int id, int places, Vector3 at = {5, 0, 0}) {
        GameObject& o = Node("Shelf", at);
        auto& shelf = o.AddComponent<ShelvesItem>();
        shelf.ProductID = id;
        for (int i = 0; i < places; ++i)
            shelf.ProductPos.emplace_back(
                Node("Place" + std::to_string(i), at + Vector3(0.5f * i, 1, 0), &o).transform());
        shelf.Unlock();
        return shelf;
    }
};

TEST_F(CarryStack, SlotsOfUnitsStillInFlightAreNotOfferedAgain) {
    PlayerController& pc = Character();
    ASSERT_EQ(pc.GetFruitPos().size(), 4u);
    // A first pick-up announces three units; before they land a second source asks again.
    pc.ResetGetFruitCount();
    for (int i = 0; i < 3; ++i) pc.AddGetFruitCount();
    EXPECT_EQ(pc.GetFruitPos().size(), 1u);
    pc.ResetGetFruitCount();
    pc.AddGetFruitCount();
    EXPECT_TRUE(pc.GetFruitPos().empty());
    EXPECT_TRUE(pc.GetMaxFruit());
    for (int i = 0; i < 4; ++i) pc.GetProduct(Node("P" + std::to_string(i)).AddComponent<ProductItem>());
    EXPECT_EQ(pc.currIndex, 4) << "never more than the capacity";
    EXPECT_TRUE(pc.GetFruitPos().empty());
}

TEST_F(CarryStack, PickUpCountersFinishWithTheLastAnnouncedUnit) {
    PlayerController& pc = Character();
    auto& a = Node("A").AddComponent<ProductItem>();
    auto& b = Node("B").AddComponent<ProductItem>();
    pc.SetCarry();
    pc.ResetGetFruitCount();
    pc.AddGetFruitCount();
    pc.AddGetFruitCount();
    EXPECT_TRUE(AnimBool(pc, "Carry"));
    pc.GetProduct(a);
    EXPECT_FALSE(pc.GetFruitFinished);
    pc.GetProduct(b);
    EXPECT_TRUE(pc.GetFruitFinished);
    EXPECT_EQ(a.transform().parent(), pc.FruitPos[0].get());
    EXPECT_EQ(b.transform().parent(), pc.FruitPos[1].get());
    EXPECT_EQ(pc.GetFruitCount(), 2);
}

TEST_F(CarryStack, FreedSlotIsReusedAtOnce) {
    PlayerController& pc = Character();
    Step();
    for (int i = 0; i < 3; ++i) Carry(pc, 1);
    pc.SendProductToShelves(Shelf(1, 1));  // hands over the top one
    StepSeconds(1);
    EXPECT_EQ(pc.List_ProductItem.size(), 2u);
    EXPECT_EQ(pc.GetFruitCount(), 2);
    ASSERT_EQ(pc.GetFruitPos().size(), 2u);
    EXPECT_EQ(pc.GetFruitPos()[0], pc.FruitPos[2]);

    ProductItem& third = Carry(pc, 1);
    EXPECT_EQ(third.transform().parent(), pc.FruitPos[2].get());
    EXPECT_EQ(pc.GetFruitCount(), 3);

    pc.SendProductToShelves(Shelf(1, 6, {-5, 0, 0}));
    EXPECT_EQ(pc.GetFruitCount(), 0);
    EXPECT_EQ(pc.GetFruitPos().size(), 4u);
}

// The index once went back to 0 when one of the two carried lists emptied while the other still
// held items; the next pick-up then filled taken slots and the stack passed its capacity.
TEST_F(CarryStack, EmptyingOneListKeepsTheIndexEqualToWhatIsCarried) {
    PlayerController& pc = Character();
    Step();
    FruitItem& wheat = CarryFruit(pc, 1);  // slot 0
    Carry(pc, 1);                          // slots 1 and 2
    Carry(pc, 1);
    pc.SendProductToShelves(Shelf(1, 4));  // takes the last products, the wheat stays
    EXPECT_EQ(pc.currIndex, 1);
    EXPECT_EQ(wheat.transform().parent(), pc.FruitPos[0].get());
    ASSERT_EQ(pc.GetFruitPos().size(), 3u);
    for (int i = 0; i < 3; ++i) Carry(pc, 2);
    EXPECT_EQ(pc.currIndex, 4);
    EXPECT_TRUE(pc.GetMaxFruit());
    EXPECT_TRUE(pc.GetFruitPos().empty()) << "never more than the capacity";

    // A machine takes the bottom unit while the products stay: they move down one slot each.
    pc.SendFruitToProduct({0, 1, 8}, nullptr);
    EXPECT_EQ(pc.currIndex, 3);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(pc.List_ProductItem[i]->transform().parent(), pc.FruitPos[i].get());
    ASSERT_EQ(pc.GetFruitPos().size(), 1u);
    EXPECT_EQ(pc.GetFruitPos()[0], pc.FruitPos[3]);
}

TEST_F(CarryStack, FeedingAMachineFreesEachSlotAsItsUnitLeaves) {
    PlayerController& pc = Character();
    Step();
    pc.SetCarry();
    std::vector<FruitItem*> fruits;
    for (int i = 0; i < 3; ++i) fruits.push_back(&CarryFruit(pc, 1));
    const Vector3 intake{0, 1, 8};
    int landed = 0;
    pc.SendFruitToProduct(intake, [&] { ++landed; });
    EXPECT_EQ(pc.List_FruitItem.size(), 2u);
    EXPECT_EQ(pc.List_FruitItem.back().get(), fruits[1]);
    EXPECT_EQ(pc.GetFruitCount(), 2);
    EXPECT_EQ(pc.GetFruitPos().size(), 2u);
    StepSeconds(1);
    EXPECT_EQ(landed, 1);
    EXPECT_EQ(world.FindObjectsOfType<FruitItem>().size(), 2u);  // the fed unit is gone
    EXPECT_TRUE(AnimBool(pc, "Carry"));

    pc.SendFruitToProduct(intake, nullptr);  // no callback is fine
    StepSeconds(0.5f);
    pc.SendFruitToProduct(intake, [&] { ++landed; });
    EXPECT_EQ(pc.GetFruitCount(), 0);
    EXPECT_TRUE(AnimBool(pc, "Carry")) << "until the last one lands";
    StepSeconds(1);
    EXPECT_EQ(landed, 2);
    EXPECT_FALSE(AnimBool(pc, "Carry"));
    EXPECT_EQ(pc.GetFruitPos().size(), 4u);

    pc.SendFruitToProduct(intake, [&] { ++landed; });  // nothing left to feed
    StepSeconds(1);
    EXPECT_EQ(landed, 2);
}

TEST_F(CarryStack, FeedingGrassLeavesTheUnitAtThePatch) {
    PlayerController& pc = Character();
    pc.SetCarry();
    FruitItem& grass = CarryFruit(pc, 11);
    const Vector3 patch{3, 0, 3};
    bool landed = false;
    pc.SendFruitToGrass(patch, [&] { landed = true; });
    StepSeconds(1);
    EXPECT_TRUE(landed);
    ASSERT_EQ(world.FindObjectsOfType<FruitItem>().size(), 1u);
    ExpectNear(grass.transform().position(), patch);
    EXPECT_EQ(grass.transform().localScale(), Vector3::one);
    EXPECT_EQ(pc.GetFruitCount(), 0);
    EXPECT_FALSE(AnimBool(pc, "Carry"));
}

TEST_F(CarryStack, ShelfTakesTheMatchingTopRunUpToItsFreePlaces) {
    struct Case {
        const char* name;
        std::vector<int> carried;  // bottom first
        int places;
        size_t staying;
        int shelfHolds;
        bool finished;  // the whole stack went: "Carry" off and the finish line logged
    };
    const Case cases[] = {
        {"two free places take the top two of three", {1, 1, 1}, 2, 1, 2, false},
        {"room for all takes all", {1, 1, 1}, 4, 0, 3, true},
        {"another kind on top hands nothing", {1, 2}, 4, 2, 0, false},
        {"the run stops at another kind", {2, 1, 1}, 4, 1, 2, false},
        {"a full shelf takes nothing", {1}, 0, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.lines.clear();
        PlayerController& pc = Character();
        std::vector<ProductItem*> carried;
        for (int id : c.carried) carried.push_back(&Carry(pc, id));
        ShelvesItem& shelf = Shelf(1, c.places);

        pc.SendProductToShelves(shelf);
        ASSERT_EQ(pc.List_ProductItem.size(), c.staying);
        for (size_t i = 0; i < c.staying; ++i) EXPECT_EQ(pc.List_ProductItem[i].get(), carried[i]);
        EXPECT_EQ(pc.GetFruitCount(), static_cast<int>(c.staying));

        StepSeconds(1);
        EXPECT_EQ(static_cast<int>(shelf.List_PosUsed.size()) - shelf.GetUnusedPosCount(), c.shelfHolds);
        EXPECT_EQ(AnimBool(pc, "Carry"), !c.finished);
        EXPECT_EQ(DebugLogged(DebugType::UnlockArea, "SendProductFinish"), c.finished);
        // Products that stay are still on their carry slots.
        for (size_t i = 0; i < c.staying; ++i) EXPECT_EQ(carried[i]->transform().parent(), pc.FruitPos[i].get());
        world.DestroyImmediate(pc.gameObject());
        world.DestroyImmediate(shelf.gameObject());
    }
}

TEST_F(CarryStack, ProductsPickedUpDuringTheHandOffStayCarried) {
    PlayerController& pc = Character();
    Carry(pc, 1);
    pc.SendProductToShelves(Shelf(1, 2));
    ProductItem& fresh = Carry(pc, 2);  // lands before the shelf's product does
    StepSeconds(1);
    ASSERT_EQ(pc.List_ProductItem.size(), 1u);
    EXPECT_EQ(pc.List_ProductItem[0].get(), &fresh);
    EXPECT_TRUE(AnimBool(pc, "Carry"));
}

}  // namespace
}  // namespace characters_test
