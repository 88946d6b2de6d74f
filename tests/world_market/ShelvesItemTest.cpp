// Shelves: places registered by parent, reservation of places in flight, and the customer line.
#include "MarketWorld.h"
#include "game/world/ShelvesItem.h"

namespace market_test {
namespace {

const Vector3 kShelfAt{10, 0, 0};

// Stands in for a customer in the line: records where the line sends it.
class LineStandIn : public engine::Component, public ShelfLineMember {
public:
    std::vector<int32_t> moves;
    void MoveToPos(ShelvesItem& shelf, int32_t posIndex) override {
        moves.push_back(posIndex);
        shelf.SetPosChara(posIndex, this);
    }
};

class ShelfTest : public MarketWorld {
protected:
    // Builds a shelf for product 1 whose places and line positions are child nodes of it. Place i
    // is one unit up and 0.4 * i along z, so place 3 is at (10, 1, 1.2); line position 0 is at
    // (12, 0, 0). Unlock comes last, once both lists are filled.
    ShelvesItem& Shelf(int places, int line = 4) {
        GameObject& o = Volume("Shelf", kShelfAt);
        auto& s = o.AddComponent<ShelvesItem>();
        s.ProductID = 1;
        for (int i = 0; i < places; ++i)
            s.ProductPos.emplace_back(
                Node("Place" + std::to_string(i), kShelfAt + Vector3{0, 1, 0.4f * i}, &o).transform());
        for (int i = 0; i < line; ++i)
            s.LineupPos.emplace_back(
                Node("Line" + std::to_string(i), kShelfAt + Vector3{2 + float(i), 0, 0}, &o).transform());
        s.Unlock();
        return s;
    }
    // A product standing on place i, registered as landed.
    ProductItem& Stocked(ShelvesItem& s, int i, int productID = 1) {
        engine::Transform& place = *s.ProductPos[static_cast<size_t>(i)];
        // GetProduct receives no index, so the product has to be a child of the place before it is
        // registered; the parent tells the shelf which entry to fill.
        auto& p = Node("Stocked", place.position(), &place.gameObject()).AddComponent<ProductItem>();
        p.Init(productID);
        s.GetProduct(p);
        return p;
    }
    static int Taken(const ShelvesItem& s) {
        int n = 0;
        for (bool used : s.List_PosUsed) n += used ? 1 : 0;
        return n;
    }
};

TEST_F(ShelfTest, RegistersByParentAndOffersTheHighestRestingProduct) {
    ShelvesItem& s = Shelf(4);
    ProductItem& low = Stocked(s, 0);
    ProductItem& high = Stocked(s, 3);
    // The parent here is the shelf itself and not one of its places, so registering this product
    // must leave every flag as it was.
    auto& stray = Node("Stray", kShelfAt, &s.gameObject()).AddComponent<ProductItem>();
    s.GetProduct(stray);
    EXPECT_EQ(s.List_PosUsed, (std::vector<bool>{true, false, false, true}));

    EXPECT_EQ(s.GetFirstProduct(), &high);
    high.Move(kShelfAt + Vector3{3, 0, 0}, nullptr, false);
    EXPECT_EQ(s.GetFirstProduct(), &low) << "a product flying to a customer is not offered";
    // Long enough for the flight to end, so the removal below is tested on a product at rest that
    // is still a child of place 3.
    StepFor(0.6f);
    s.RemoveProduct(high);  // landed at the customer, not yet re-parented
    EXPECT_FALSE(s.List_PosUsed[3]);
    EXPECT_FALSE(s.List_ProductItem[3]);

    // A product on its way to place 1 reserves it.
    engine::Transform& place1 = *s.ProductPos[1];
    // This product is never passed to GetProduct; being a child of place 1 while in flight is
    // enough to hold that place.
    Node("Incoming", kAway, &place1.gameObject()).AddComponent<ProductItem>().Move(place1.position(), nullptr, true);
    // Place 0 holds the low product and place 1 is reserved, while place 3 was given up by
    // RemoveProduct. That leaves 2 and 3 free, with 2 offered first.
    EXPECT_EQ(s.GetPosIndex(), 2);
    EXPECT_EQ(s.GetUnusedPosCount(), 2);
    ASSERT_EQ(s.GetProductPos().size(), 2u);
    EXPECT_EQ(s.GetProductPos()[0].get(), s.ProductPos[2].get());
}

TEST_F(ShelfTest, StocksOnlyTheFreePlacesFromTheTopOfTheStack) {
    ShelvesItem& s = Shelf(6);
    // Four of the six places are filled, so only 4 and 5 can take any of the three products
    // carried below.
    for (int i = 0; i < 4; ++i) Stocked(s, i);
    GameObject& arrow = Node("Arrow", kShelfAt);
    s.guideArrow = &arrow;
    s.bIsGuide = true;
    PlayerController& pc = Character("Player", true);
    ProductItem& bottom = GiveProduct(pc, 1);
    GiveProduct(pc, 1);
    ProductItem& top = GiveProduct(pc, 1);
    // A turn that differs from the default lets the check after landing show that the rotation was
    // applied.
    top.rotateAngles = {0, 90, 0};

    Walk(pc, kShelfAt);
    EXPECT_EQ(s.GetPosIndex(), -1) << "both remaining places are spoken for in flight";
    EXPECT_EQ(UserDataManager::Instance().GetGuideIndex(), 1);
    EXPECT_FALSE(arrow.activeSelf());
    StepFor(0.6f);
    EXPECT_EQ(Taken(s), 6);
    EXPECT_EQ(s.GetPosIndex(), -1);
    // Stocking starts with the product given last: it goes to place 4, the next one to place 5,
    // and the first one given stays with the player.
    EXPECT_EQ(s.List_ProductItem[4].get(), &top);
    EXPECT_TRUE(top.transform().localRotation() == engine::Quaternion::Euler(0, 90, 0)) << "turned on its way";
    ASSERT_EQ(pc.List_ProductItem.size(), 1u);
    EXPECT_EQ(pc.List_ProductItem[0].get(), &bottom);
}

TEST_F(ShelfTest, TopProductOfAnotherKindBlocksStocking) {
    ShelvesItem& s = Shelf(6);
    PlayerController& pc = Character("Player", true);
    GiveProduct(pc, 1);
    // Given last, product 2 lies on top of the stack. The shelf takes product 1, but the matching
    // product underneath must not be pulled out from below.
    GiveProduct(pc, 2);
    Walk(pc, kShelfAt);
    StepFor(0.6f);
    EXPECT_EQ(Taken(s), 0);
    EXPECT_EQ(pc.List_ProductItem.size(), 2u);
}

TEST_F(ShelfTest, TwoCharactersStockingAtOnceLoseNothing) {
    ShelvesItem& s = Shelf(3);
    PlayerController& a = Character("A", false);
    PlayerController& b = Character("B", false, 4, kAway + Vector3{5, 0, 0});
    // Two products each make four for three places, so exactly one has to remain in a character's
    // hands.
    for (int i = 0; i < 2; ++i) {
        GiveProduct(a, 1);
        GiveProduct(b, 1);
    }
    // Both positions are set directly, with no step between them, so neither character reaches the
    // shelf a frame before the other.
    a.transform().SetPosition(kShelfAt);
    b.transform().SetPosition(kShelfAt + Vector3{0, 0, 0.5f});
    Step();  // both contacts in one frame
    StepFor(0.6f);

    EXPECT_EQ(Taken(s), 3);
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(s.List_ProductItem[i]);
        EXPECT_EQ(s.List_ProductItem[i]->transform().parent(), s.ProductPos[i].get());
        // One child per place shows that no two products were sent to the same place, which the
        // product list alone could not reveal as it keeps one entry per place.
        EXPECT_EQ(s.ProductPos[i]->childCount(), 1);
    }
    EXPECT_EQ(a.List_ProductItem.size() + b.List_ProductItem.size(), 1u) << "the product without a place stays carried";
}

struct LineCase {
    const char* name;
    std::vector<bool> present;  // occupants A, B, C, D at positions 0..3; false = destroyed
    int32_t leaver;
    // True closes the gap by moving up those behind the leaver; false frees only the leaver's
    // position and everyone else stays.
    bool resetLine;
    std::vector<const char*> after;  // occupant names by position, "" for free
    const char* logLine;             // nullptr: none
};

// GoogleTest finds this overload by argument lookup and prints the case name in failures instead
// of the raw bytes of the struct.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class LineTest : public ShelfTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineTest, LeavingMovesUpOnlyWhoIsBehind) {
    const LineCase& c = GetParam();
    testing_support::LogCapture log;
    ShelvesItem& s = Shelf(1, 4);
    const char* names[] = {"A", "B", "C", "D"};
    std::vector<LineStandIn*> chara;
    for (int i = 0; i < 4; ++i) {
        auto& who = Node(names[i], kAway).AddComponent<LineStandIn>();
        chara.push_back(&who);
        s.SetPosChara(i, &who);
    }
    // Occupants are destroyed only after all four have registered, so the line has to cope with an
    // entry whose object is gone without LeavePos having been called for it.
    for (int i = 0; i < 4; ++i) {
        if (!c.present[static_cast<size_t>(i)]) world.DestroyImmediate(chara[static_cast<size_t>(i)]->gameObject());
    }

    s.LeavePos(c.leaver, c.resetLine);
    for (size_t i = 0; i < 4; ++i) {
        const engine::Component* at = s.List_UsedChara[i].get();
        EXPECT_EQ(at ? at->gameObject().name() : std::string(), c.after[i]) << "position " << i;
    }
    if (c.logLine) {
        EXPECT_TRUE(log.Contains(c.logLine));
    }
}

// In the first case B leaves position 1, so C moves from 2 to 1, D from 3 to 2, and position 3
// becomes free; the log gives the leaver's position and the three who remain. In the last case B
// is destroyed and D leaves from the end: C is in front of D, so it does not move into the gap,
// and the count is 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineTest,
    ::testing::Values(
        LineCase{
            "QueueCompacts", {true, true, true, true}, 1, true, {"A", "C", "D", ""}, "[Npc]: ResetLine:1totalCount3"},
        LineCase{"SeatedKeepsPlaces", {true, true, true, true}, 1, false, {"A", "", "C", "D"}, nullptr},
        LineCase{"GapInFrontStays",
                 {true, false, true, true},
                 3,
                 true,
                 {"A", "", "C", ""},
                 "[Npc]: ResetLine:3totalCount2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShelfTest, LineAnswersAndMoves) {
    ShelvesItem& s = Shelf(1, 3);
    auto& a = Node("A", kAway).AddComponent<LineStandIn>();
    auto& b = Node("B", kAway).AddComponent<LineStandIn>();
    // Position 0 has nobody in front of it, so the answer is false even while the line is empty.
    EXPECT_FALSE(s.GetPrePosAvailable(0));
    s.SetPosChara(0, &a);
    s.SetPosChara(1, &b);
    EXPECT_EQ(s.GetLineupPos(), 2);
    EXPECT_FALSE(s.GetPrePosAvailable(1));
    EXPECT_EQ(s.GetLinePosTrans(2), s.LineupPos[2].get());
    // The line has three positions, 0 to 2, so index 3 is just past the end and gives a null
    // pointer.
    EXPECT_EQ(s.GetLinePosTrans(3), nullptr);

    s.LeavePos(0, true);
    // Only b, who stood behind, is sent on, from 1 to 0; a is not told to move. Position 1 is then
    // the first free one.
    EXPECT_EQ(b.moves, (std::vector<int32_t>{0}));
    EXPECT_TRUE(a.moves.empty());
    EXPECT_EQ(s.GetLineupPos(), 1);
    EXPECT_FALSE(s.GetPosAvaiable(0));
    EXPECT_TRUE(s.GetPosAvaiable(1));
}

}  // namespace
}  // namespace market_test
