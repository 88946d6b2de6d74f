// Worker characters: the whole chain from a ripe plot to a stocked shelf on a real navmesh, the
// stuck check, and the speed and capacity messages.
#include <ostream>
#include <set>
#include <string>

#include "StaffWorld.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "game/characters/StepAwayPoint.h"
#include "game/core/MessageDispatcher.h"

namespace staff_test {
namespace {

// One plot of wheat, its mill and a bread shelf on open ground, opened at start and registered
// as section 1.
const char* kFarm = R"({"objects": [
 {"id": "ground", "name": "Ground", "components": [{"type": "NavMeshSurface", "size": [30, 0, 30]}]},
 {"id": "plot", "name": "Plot", "position": [-6, 0, 0],
  "components": [{"type": "BoxCollider", "isTrigger": true, "center": [0, 0.5, 0], "size": [3, 1, 3]},
                 {"type": "CropItem", "ID": 1, "List_FruitItems": ["Fruit_1"], "List_FruitPoss": ["spot0", "spot1"]}],
  "children": [{"id": "spot0", "position": [-0.5, 0.2, 0]}, {"id": "spot1", "position": [0.5, 0.2, 0]}]},
 {"id": "mill", "name": "Mill", "position": [0, 0, 6],
  "components": [{"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [2.6, 2, 3.2]},
                 {"type": "ProductionItem", "Trans_FruitPos": "in", "Trans_ProductPos": "out", "Trans_ProductTarPos": "way",
                  "Trans_GetProductPos": "stand", "Trans_ProductFinalPos": ["slot0", "slot1", "slot2", "slot3"],
                  "List_ProductPrefabs": ["Product_1"], "ProductionItemID": 1}],
  "children": [{"id": "in", "position": [0, 1.6, 0]}, {"id": "out", "position": [0.9, 0.6, 0]},
               {"id": "way", "position": [1.3, 0.6, -1]}, {"id": "stand", "position": [0, 0, -1.8]},
               {"id": "slot0", "position": [-0.8, 0.6, -1.4]}, {"id": "slot1", "position": [0, 0.6, -1.4]},
               {"id": "slot2", "position": [0.8, 0.6, -1.4]}, {"id": "slot3", "position": [1.6, 0.6, -1.4]}]},
 {"id": "shelf", "name": "Shelf", "position": [6, 0, 0],
  "components": [{"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [2.6, 2, 2.2]},
                 {"type": "ShelvesItem", "ProductID": 1, "ProductPos": ["p0", "p1", "p2", "p3"], "Transf_SendProductPos": "drop"}],
  "children": [{"id": "p0", "position": [-0.6, 1, 0]}, {"id": "p1", "position": [-0.2, 1, 0]},
               {"id": "p2", "position": [0.2, 1, 0]}, {"id": "p3", "position": [0.6, 1, 0]},
               {"id": "drop", "position": [-1.6, 0, 0]}]},
 {"id": "areas", "name": "AreaManager", "components": [{"type": "AreaManager", "List_CropItem": ["plot"],
   "List_ProductionItem": ["mill"], "List_ShelvesItem": ["shelf"]}]},
 {"id": "open", "name": "Opener", "components": [{"type": "StartUnlocked", "List_Crops": ["plot"],
   "List_Productions": ["mill"], "List_Shelves": ["shelf"]}]}
]})";

class WorkerTest : public StaffWorld {
protected:
    void LoadFarm() { engine::LoadSceneJson(world, engine::Json::parse(kFarm), "farm"); }
    ShelvesItem& Shelf() { return *world.Find("Shelf")->GetComponent<ShelvesItem>(); }
    // Products registered on the shelf's places.
    std::vector<ProductItem*> Stocked() {
        std::vector<ProductItem*> stocked;
        for (const auto& p : Shelf().List_ProductItem)
            if (p) stocked.push_back(p.get());
        return stocked;
    }
};

TEST_F(WorkerTest, CarriesARipePlotThroughTheMillOntoTheShelf) {
    LoadFarm();
    Npc_Employee& worker = Worker(1, {0, 0, 0});
    std::set<EmployeeStatu> seen;
    testing_support::LogCapture log;
    for (int frame = 0; frame < 60 * 40 && Stocked().empty(); ++frame) {
        Frames(1);
        seen.insert(worker.employeeStatu);
    }
    ASSERT_FALSE(Stocked().empty()) << "nothing was stocked in 40 s";
    EXPECT_EQ(Stocked().front()->productID, 1);
    // The timed sequences here mostly end in the frame they start (the hand-offs finish on the way),
    // so only the states that last are sampled.
    for (EmployeeStatu s : {EmployeeStatu::GetFruit, EmployeeStatu::SendFruit, EmployeeStatu::SendFruiting,
                            EmployeeStatu::GetProduct, EmployeeStatu::SendProduct})
        EXPECT_TRUE(seen.contains(s)) << "never in state " << static_cast<int>(s);
    EXPECT_FALSE(log.Contains("目标已在同一位置停留超过5秒！")) << "the worker got stuck on the way";
    // It keeps working: more bread arrives without help.
    Seconds(40);
    EXPECT_GE(Stocked().size(), 3u);
}

TEST_F(WorkerTest, FullShelfSendsTheWorkerToTheStepAwayPointAndBackUntilItStocks) {
    LoadFarm();
    Frames(1);
    ShelvesItem& shelf = Shelf();
    for (size_t i = 0; i < shelf.List_PosUsed.size(); ++i) shelf.List_PosUsed[i] = true;
    Npc_Employee& worker = Worker(1, {4, 0, 0});
    worker.List_ProductItem.emplace_back(Product(1));
    worker.List_ProductItem.back()->transform().SetParent(&worker.FruitPos[0]->transform(), false);
    worker.currIndex = 1;
    bool wandered = false;
    for (int frame = 0; frame < 60 * 20 && !wandered; ++frame) {
        Frames(1);
        wandered = worker.employeeStatu == EmployeeStatu::Wander;
    }
    ASSERT_TRUE(wandered);
    EXPECT_EQ(worker.targetPos, Vector3(1, 0, 0));
    shelf.List_PosUsed[2] = false;  // a customer took one
    for (int frame = 0; frame < 60 * 20 && !worker.List_ProductItem.empty(); ++frame) Frames(1);
    EXPECT_TRUE(worker.List_ProductItem.empty());
    Seconds(1);
    EXPECT_EQ(Stocked().size(), 1u);
}

// The step-away point inside another machine's volume (as in the game scene, where it lies by the
// popper): a worker waiting there was handed that machine's products. It waits on clear ground
// beside it instead, and still stocks the shelf once a place frees.
TEST_F(WorkerTest, AStepAwayPointInsideAMachinesVolumeMovesToClearGround) {
    LoadFarm();
    ProductionItem& popper = Machine(true, kDefaultStepAwayPoint + Vector3(-0.8f, 0, 0.8f));
    auto& volume = popper.gameObject().AddComponent<engine::BoxCollider>();
    volume.SetTrigger(true);
    volume.SetCenter({0, 1, 0});
    volume.SetSize({2, 2, 2});
    Frames(1);
    ShelvesItem& shelf = Shelf();
    for (size_t i = 0; i < shelf.List_PosUsed.size(); ++i) shelf.List_PosUsed[i] = true;
    Npc_Employee& worker = Worker(1, {4, 0, 0});
    worker.List_ProductItem.emplace_back(Product(1));
    worker.List_ProductItem.back()->transform().SetParent(&worker.FruitPos[0]->transform(), false);
    worker.currIndex = 1;
    for (int frame = 0; frame < 60 * 20 && worker.employeeStatu != EmployeeStatu::Wander; ++frame) Frames(1);
    ASSERT_EQ(worker.employeeStatu, EmployeeStatu::Wander);
    const Vector3 away = worker.targetPos;
    EXPECT_NE(away, kDefaultStepAwayPoint);
    EXPECT_LT(Vector3::Distance(away, kDefaultStepAwayPoint), 3.0f) << "it waits near the usual point";
    EXPECT_FALSE(volume.bounds().Contains(away));
    for (int frame = 0; frame < 60 * 5; ++frame) Frames(1);
    ASSERT_EQ(worker.List_ProductItem.size(), 1u) << "the popper's product was handed over";
    EXPECT_EQ(worker.List_ProductItem.back()->productID, 1);
    EXPECT_TRUE(popper.List_PosUsed[0]);
    shelf.List_PosUsed[2] = false;
    for (int frame = 0; frame < 60 * 20 && !worker.List_ProductItem.empty(); ++frame) Frames(1);
    EXPECT_TRUE(worker.List_ProductItem.empty());
}

// A machine of the section nearer the plot than the mill that cannot take wheat: the worker used
// to carry its wheat to the nearest machine of any kind, wait there, be released by the stuck
// check and be sent back to the same machine for ever, so the shelf never got bread.
struct WrongMachine {
    const char* name;
    int productionItemId;
    bool open;
};
std::ostream& operator<<(std::ostream& out, const WrongMachine& m) { return out << m.name; }

class WorkerWithAWrongMachineNearTheCrop : public WorkerTest, public testing::WithParamInterface<WrongMachine> {};

TEST_P(WorkerWithAWrongMachineNearTheCrop, StillFeedsTheMillAndStocksTheShelf) {
    const WrongMachine& m = GetParam();
    std::string farm = kFarm;
    const std::string machine = R"( {"id": "other", "name": "Other", "position": [-6, 0, 3],
  "components": [{"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [2, 2, 1.6]},
                 {"type": "ProductionItem", "Trans_FruitPos": "oin", "Trans_ProductPos": "oout", "Trans_ProductTarPos": "oway",
                  "Trans_GetProductPos": "ostand", "Trans_ProductFinalPos": ["oslot0"],
                  "List_ProductPrefabs": ["Product_1"], "ProductionItemID": )" +
                                std::to_string(m.productionItemId) + R"(}],
  "children": [{"id": "oin", "position": [0, 1.6, 0]}, {"id": "oout", "position": [0.9, 0.6, 0]},
               {"id": "oway", "position": [1.3, 0.6, 0.5]}, {"id": "ostand", "position": [0, 0, 0.8]},
               {"id": "oslot0", "position": [-0.8, 0.6, 0.7]}]},
)";
    auto replace = [&farm](const std::string& from, const std::string& to) {
        const size_t at = farm.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        farm.replace(at, from.size(), to);
    };
    replace(R"( {"id": "areas")", machine + R"( {"id": "areas")");
    replace(R"("List_ProductionItem": ["mill"])", R"("List_ProductionItem": ["other", "mill"])");
    if (m.open) replace(R"("List_Productions": ["mill"])", R"("List_Productions": ["other", "mill"])");
    engine::LoadSceneJson(world, engine::Json::parse(farm), "farm");
    Worker(1, {-6, 0, -2});
    for (int frame = 0; frame < 60 * 60 && Stocked().empty(); ++frame) Frames(1);
    ASSERT_FALSE(Stocked().empty()) << "no bread stocked in 60 s";
    EXPECT_EQ(Stocked().front()->productID, 1);
}

INSTANTIATE_TEST_SUITE_P(Machines, WorkerWithAWrongMachineNearTheCrop,
                         testing::Values(WrongMachine{"OpenGrill", 3, true}, WrongMachine{"LockedMill", 1, false}),
                         [](const testing::TestParamInfo<WrongMachine>& info) { return std::string(info.param.name); });

// Goods of another section's chain, picked up on the way through that chain's volumes: with no
// shelf or machine for them in its own section or section 1 the worker used to keep them and
// never work again. The items of the other sections take them.
struct ForeignGoods {
    const char* name;
    const char* from;  // the section 1 registration moved to section 2
    const char* to;
    bool carriesBread;  // else it harvests the plot itself
};
std::ostream& operator<<(std::ostream& out, const ForeignGoods& g) { return out << g.name; }

class WorkerWithGoodsOfAnotherSection : public WorkerTest, public testing::WithParamInterface<ForeignGoods> {};

TEST_P(WorkerWithGoodsOfAnotherSection, TakesThemToThatSectionsShelfOrMachine) {
    const ForeignGoods& g = GetParam();
    std::string farm = kFarm;
    const size_t at = farm.find(g.from);
    ASSERT_NE(at, std::string::npos);
    farm.replace(at, std::string(g.from).size(), g.to);
    engine::LoadSceneJson(world, engine::Json::parse(farm), "farm");
    Frames(1);
    Npc_Employee& worker = Worker(1, {0, 0, 0});
    if (g.carriesBread) {
        worker.List_ProductItem.emplace_back(Product(1));
        worker.List_ProductItem.back()->transform().SetParent(&worker.FruitPos[0]->transform(), false);
        worker.currIndex = 1;
    }
    for (int frame = 0; frame < 60 * 60 && Stocked().empty(); ++frame) Frames(1);
    ASSERT_FALSE(Stocked().empty()) << "no bread stocked in 60 s";
    EXPECT_EQ(Stocked().front()->productID, 1);
}

INSTANTIATE_TEST_SUITE_P(Sections, WorkerWithGoodsOfAnotherSection,
                         testing::Values(ForeignGoods{"ShelfInSectionTwo", R"("List_ShelvesItem": ["shelf"])",
                                                      R"("List_ShelvesItemTwo": ["shelf"])", true},
                                         ForeignGoods{"MillInSectionTwo", R"("List_ProductionItem": ["mill"])",
                                                      R"("List_ProductionItemTwo": ["mill"])", false}),
                         [](const testing::TestParamInfo<ForeignGoods>& info) { return std::string(info.param.name); });

// A customer takes a product between the worker's entry into a full shelf's volume and its
// arrival at the drop point: the worker used to wait there for good for a stocking that only a
// new entry gives, while the shelf emptied.
TEST_F(WorkerTest, APlaceFreedAfterTheWorkerCameInIsStockedOnArrival) {
    LoadFarm();
    Frames(1);
    ShelvesItem& shelf = Shelf();
    for (size_t i = 0; i < shelf.List_PosUsed.size(); ++i) shelf.List_PosUsed[i] = true;
    Npc_Employee& worker = Worker(1, shelf.Transf_SendProductPos->position());
    worker.List_ProductItem.emplace_back(Product(1));
    worker.List_ProductItem.back()->transform().SetParent(&worker.FruitPos[0]->transform(), false);
    worker.currIndex = 1;
    testing_support::LogCapture log;
    Frames(1);  // in the volume of the full shelf: nothing is stocked
    ASSERT_EQ(worker.List_ProductItem.size(), 1u);
    shelf.List_PosUsed[1] = false;  // a customer took one
    Seconds(8);
    EXPECT_TRUE(worker.List_ProductItem.empty());
    EXPECT_EQ(Stocked().size(), 1u);
    EXPECT_FALSE(log.Contains("目标已在同一位置停留超过5秒！"));
}

// The check used to fire on every frame after the first 5 s, because its timer was never reset;
// then on every 5 s of one long wait. It releases the worker every 5 s and says so once per stay.
TEST_F(WorkerTest, StandingStillReleasesTheWorkerEveryFiveSecondsAndWritesOneLinePerStay) {
    Areas();
    Npc_Employee& worker = Worker(1, {2, 0, 2});
    Frames(1);  // the stuck check notes where the worker stands
    testing_support::LogCapture log;
    worker.employeeStatu = EmployeeStatu::SendFruiting;  // a wait that will never end
    const std::string line = "目标已在同一位置停留超过5秒！";
    auto lines = [&] {
        int n = 0;
        for (const auto& l : log.lines) n += l.text == line;
        return n;
    };
    Frames(60 * 5 - 1);
    EXPECT_EQ(lines(), 0);
    EXPECT_EQ(worker.employeeStatu, EmployeeStatu::SendFruiting);
    Frames(1);  // exactly 5 s
    EXPECT_EQ(lines(), 1);
    EXPECT_EQ(worker.employeeStatu, EmployeeStatu::None);
    worker.employeeStatu = EmployeeStatu::SendFruiting;
    Frames(10);
    EXPECT_EQ(worker.employeeStatu, EmployeeStatu::SendFruiting) << "the timer starts again";
    Frames(60 * 5 - 10);
    EXPECT_EQ(worker.employeeStatu, EmployeeStatu::None) << "released again after 5 more seconds";
    EXPECT_EQ(lines(), 1) << "the same stay is not reported twice";

    // Moved on and stuck again: a new stay, a new line.
    worker.transform().SetPosition({4, 0, 2});
    Frames(1);
    worker.employeeStatu = EmployeeStatu::SendFruiting;
    Frames(60 * 5 + 1);
    EXPECT_EQ(lines(), 2);
    EXPECT_EQ(worker.employeeStatu, EmployeeStatu::None);
}

TEST_F(WorkerTest, SpeedAndCapacityFollowTheirMessages) {
    Npc_Employee& worker = Worker(1);
    Frames(1);
    auto* agent = worker.agent.get();
    ASSERT_NE(agent, nullptr);
    EXPECT_FLOAT_EQ(agent->speed(), 3.0f) << "level 0 keeps the template's speed";
    UserDataManager::Instance().AddLevel(2, 3);
    UserDataManager::Instance().AddLevel(1, 2);
    EXPECT_FLOAT_EQ(agent->speed(), 3.0f) << "nothing changes before the message";
    MessageDispatcher::Instance().SendMessage(MsgType::NpcSpeedLvup);
    EXPECT_FLOAT_EQ(agent->speed(), 4.5f);
    EXPECT_FLOAT_EQ(worker.animator->speed, 4.5f);
    EXPECT_EQ(worker.Int_MaxFruit, 4);
    MessageDispatcher::Instance().SendMessage(MsgType::NpcCapacityLvup);
    EXPECT_EQ(worker.Int_MaxFruit, 6);

    // A worker that is gone no longer hears the messages.
    world.Destroy(worker.gameObject());
    Frames(1);
    MessageDispatcher::Instance().SendMessage(MsgType::NpcSpeedLvup);
    MessageDispatcher::Instance().SendMessage(MsgType::NpcCapacityLvup);
}

}  // namespace
}  // namespace staff_test
