// Production machines: unloading, timed creation on limited slots, collection and the re-check.
#include "MarketWorld.h"
#include "game/world/ProductionItem.h"

namespace market_test {
namespace {

const Vector3 kMachineAt{0, 0, 0};

class MachineTest : public MarketWorld {
protected:
    ProductionItem& Machine(CreatType type = CreatType::Move, int slots = 3, bool unlock = true) {
        GameObject& o = Volume("Machine", kMachineAt);
        auto& m = o.AddComponent<ProductionItem>();
        m.Trans_FruitPos = &Node("Intake", {0, 1, 0}, &o).transform();
        m.Trans_ProductPos = &Node("Outlet", {1, 0, 0}, &o).transform();
        m.Trans_ProductTarPos = &Node("Waypoint", {2, 0, 0}, &o).transform();
        m.Trans_GetProductPos = &Node("Stand", {0, 0, -1}, &o).transform();
        for (int i = 0; i < slots; ++i)
            m.Trans_ProductFinalPos.emplace_back(Node("Out" + std::to_string(i), {3, 0, float(i)}, &o).transform());
        m.List_ProductPrefabs = {{"Product1"}, {"Product2"}};
        m.creatType = type;
        m.ProductionItemID = 1;
        if (unlock) m.Unlock();
        return m;
    }
    // Lets the machine make `count` products of crop 1 and waits until they stand on their slots.
    void Ready(ProductionItem& m, int count) {
        for (int i = 0; i < count; ++i) m.StartProduct(1);
        StepFor(5.1f);
    }
};

struct ModeCase {
    const char* name;
    CreatType type;
    double readyAfter;  // seconds from the unit leaving the character to the product on its slot
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class MachineModeTest : public MachineTest, public ::testing::WithParamInterface<ModeCase> {};

// Four units at a machine with three places: three go in, the fourth stays carried (it used to
// vanish without a product) and goes in once the character has collected what was made.
TEST_P(MachineModeTest, TakesNoMoreUnitsThanItHasPlacesAndKeepsTheRestCarried) {
    ProductionItem& m = Machine(GetParam().type, 3);
    GameObject& arrow = Node("Arrow", {0, 3, 0});
    m.guideArrow = &arrow;
    m.bIsGuide = true;
    PlayerController& pc = Character("Player", true);
    for (int i = 0; i < 4; ++i) GiveUnit(pc, 1, 1);

    Walk(pc, kMachineAt);
    const double start = engine::Time::timeAsDouble();
    EXPECT_EQ(pc.List_FruitItem.size(), 3u) << "the first unit leaves at once";
    EXPECT_EQ(UserDataManager::Instance().GetGuideIndex(), 1);
    EXPECT_FALSE(arrow.activeSelf());
    EXPECT_FALSE(m.bIsGuide);

    StepFor(1.6f);
    EXPECT_EQ(pc.List_FruitItem.size(), 1u) << "one unit every 0.5 s, and none without a place";
    EXPECT_EQ(pc.GetFruitCount(), 1);
    Walk(pc, kAway);
    ASSERT_GE(StepUntil([&] { return static_cast<bool>(m.List_ProductItem[0]); }), 0);
    EXPECT_NEAR(engine::Time::timeAsDouble() - start, GetParam().readyAfter, 0.05);
    const Vector3 slot0 = m.Trans_ProductFinalPos[0]->position();
    EXPECT_TRUE(m.List_ProductItem[0]->transform().position() == slot0);
    EXPECT_TRUE(m.List_ProductItem[0]->transform().localScale() == Vector3::one);
    StepFor(3.0f);
    for (const auto& product : m.List_ProductItem) EXPECT_TRUE(product);
    EXPECT_EQ(pc.List_FruitItem.size(), 1u);
    EXPECT_EQ(m.GetPosIndex(), -1);

    // Back at the full machine: its products go to the free carry slots, then the unit goes in.
    Walk(pc, kMachineAt);
    StepFor(1.0f);
    EXPECT_TRUE(pc.List_FruitItem.empty());
    EXPECT_EQ(pc.List_ProductItem.size(), 3u);
    EXPECT_EQ(pc.GetFruitCount(), 3);
    Walk(pc, kAway);
    StepFor(5.1f);
    EXPECT_EQ(CountAlive<ProductItem>(), 4u) << "every unit made its product";
    EXPECT_EQ(UserDataManager::Instance().GetGuideIndex(), 1) << "the guide moves on once";
}

INSTANTIATE_TEST_SUITE_P(Modes, MachineModeTest,
                         ::testing::Values(ModeCase{"SlideOut", CreatType::Move, 5.0},
                                           ModeCase{"PopUp", CreatType::Jump, 4.5}),
                         [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

TEST_F(MachineTest, TopUnitDecidesAndEachUnitMakesItsOwnProduct) {
    ProductionItem& m = Machine();
    PlayerController& pc = Character("Player", true);
    GiveUnit(pc, 2, 2);  // bottom: belongs to another machine
    GiveUnit(pc, 1, 1);  // top: belongs here

    Walk(pc, kMachineAt);
    StepFor(6.0f);
    EXPECT_TRUE(pc.List_FruitItem.empty());
    ASSERT_TRUE(m.List_ProductItem[0] && m.List_ProductItem[1]);
    EXPECT_EQ(m.List_ProductItem[0]->productID, 1);
    EXPECT_EQ(m.List_ProductItem[0]->gameObject().name(), "Product1");
    EXPECT_EQ(m.List_ProductItem[1]->productID, 2);
    EXPECT_EQ(m.List_ProductItem[1]->gameObject().name(), "Product2");
    EXPECT_FALSE(m.List_ProductItem[2]);
}

TEST_F(MachineTest, CollectsLowestSlotsFirstUpToTheFreeCarrySlots) {
    ProductionItem& m = Machine();
    Ready(m, 3);
    ASSERT_TRUE(m.GetIsProductFinish());

    // A character without a free slot takes nothing, yet completes the guide step.
    m.bIsGuide = true;
    PlayerController& full = Character("Full", false, 0);
    Walk(full, kMachineAt);
    EXPECT_EQ(UserDataManager::Instance().GetGuideIndex(), 1);
    for (const auto& product : m.List_ProductItem) EXPECT_FALSE(product->bStartMove);

    PlayerController& two = Character("Two", false, 2);
    Walk(two, kMachineAt);
    EXPECT_TRUE(m.List_ProductItem[0]->bStartMove);
    EXPECT_TRUE(m.List_ProductItem[1]->bStartMove);
    EXPECT_FALSE(m.List_ProductItem[2]->bStartMove);
    EXPECT_EQ(m.GetPosIndex(), 0) << "taken slots are free again at once";
    EXPECT_TRUE(m.GetIsProductFinish());

    // The products flying away are not offered again.
    PlayerController& other = Character("Other", false, 4);
    ProductItem* third = m.List_ProductItem[2].get();
    Walk(other, kMachineAt);
    EXPECT_TRUE(third->bStartMove);
    EXPECT_FALSE(m.GetIsProductFinish());

    StepFor(0.6f);
    ASSERT_EQ(two.List_ProductItem.size(), 2u);
    EXPECT_EQ(two.List_ProductItem[0]->transform().parent(), two.FruitPos[0].get());
    EXPECT_EQ(two.List_ProductItem[1]->transform().parent(), two.FruitPos[1].get());
    ASSERT_EQ(other.List_ProductItem.size(), 1u);
    EXPECT_EQ(other.List_ProductItem[0].get(), third);
    for (const auto& product : m.List_ProductItem) EXPECT_FALSE(product);
    EXPECT_TRUE(two.GetFruitFinished);
}

class RecheckTest : public MachineTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RecheckTest, StayingCollectsOnceAfterTheLastUnitLeavingCancels) {
    const bool leaveEarly = GetParam();
    ProductionItem& m = Machine();
    Ready(m, 1);
    PlayerController& pc = Character("Player", true);
    GiveUnit(pc, 1, 1);
    GiveUnit(pc, 1, 1);

    Walk(pc, kMachineAt);
    const double start = engine::Time::timeAsDouble();
    ProductItem* waiting = m.List_ProductItem[0].get();
    if (leaveEarly) {
        StepFor(0.8f);
        Walk(pc, kAway);
        StepFor(1.0f);
        EXPECT_FALSE(waiting->bStartMove);
        EXPECT_TRUE(pc.List_ProductItem.empty());
        StepFor(4.5f);  // the units sent before leaving still become products
        EXPECT_TRUE(m.List_ProductItem[1] && m.List_ProductItem[2]);
        return;
    }
    ASSERT_GE(StepUntil([&] { return waiting->bStartMove; }), 0);
    EXPECT_NEAR(engine::Time::timeAsDouble() - start, 2 * 0.5 + 0.1, 0.04);
    StepFor(0.6f);
    ASSERT_EQ(pc.List_ProductItem.size(), 1u);
    EXPECT_EQ(pc.List_ProductItem[0].get(), waiting);
}

INSTANTIATE_TEST_SUITE_P(StayOrLeave, RecheckTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "LeavesEarly" : "Stays"); });

TEST_F(MachineTest, OneSequencePerCharacterUntilItLeaves) {
    ProductionItem& m = Machine(CreatType::Move, 4);
    PlayerController& pc = Character("Player", true);
    GiveUnit(pc, 1, 1);
    GiveUnit(pc, 1, 1);
    Walk(pc, kMachineAt);
    StepFor(1.05f);
    ASSERT_TRUE(pc.List_FruitItem.empty());

    // Matching units again before the re-check: the entry is still there, so nothing starts.
    GiveUnit(pc, 1, 1);
    GiveUnit(pc, 1, 1);
    StepFor(2.0f);
    EXPECT_EQ(pc.List_FruitItem.size(), 2u);
    EXPECT_EQ(m.SendFruitCorDic.size(), 1u);

    Walk(pc, kAway);
    EXPECT_TRUE(m.SendFruitCorDic.empty());
    Walk(pc, kMachineAt);
    StepFor(1.0f);
    EXPECT_TRUE(pc.List_FruitItem.empty());
}

// A product template whose copy is no product: the mistake is named, the copy is removed and the
// slot stays free for the next unit, so the machine never shows a place taken by nothing.
TEST_F(MachineTest, AProductTemplateWithoutAProductLeavesNoCopyAndTheSlotFree) {
    WriteTemplate("Bare", R"({"name": "Bare", "components": []})");
    ProductionItem& m = Machine();
    m.List_ProductPrefabs = {{"Bare"}};
    PlayerController& pc = Character("Player", true);
    GiveUnit(pc, 1, 1);
    testing_support::LogCapture log;
    Walk(pc, kMachineAt);
    StepFor(5.0f);
    EXPECT_TRUE(pc.List_FruitItem.empty());
    EXPECT_FALSE(m.List_PosUsed[0]);
    EXPECT_FALSE(m.List_ProductItem[0]);
    EXPECT_EQ(world.Find("Bare"), nullptr);
    EXPECT_TRUE(log.Contains("Content: Machine List_ProductPrefabs[0] \"Bare\" has no ProductItem"));
    EXPECT_EQ(m.GetPosIndex(), 0);
}

TEST_F(MachineTest, LockedMachineIgnoresContact) {
    ProductionItem& m = Machine(CreatType::Move, 3, false);
    PlayerController& pc = Character("Player", true);
    GiveUnit(pc, 1, 1);
    Walk(pc, kMachineAt);
    StepFor(1.0f);
    EXPECT_EQ(pc.List_FruitItem.size(), 1u);
    EXPECT_TRUE(m.SendFruitCorDic.empty());
}

}  // namespace
}  // namespace market_test
