// The game scene from a new record, walked through the keyboard: only the first plot is open,
// the guide's welcome coins (a pile of 100 coins of 10) pay for the first pad, and that pad opens the mill.
#include "SliceWorld.h"

#include "engine/content/SceneLoader.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/BoxCollider.h"
#include "game/characters/CashDeskItem.h"
#include "game/characters/GameSceneManager.h"
#include "game/characters/RoleManager.h"
#include "game/characters/StepAwayPoint.h"
#include "game/progression/AreaManager.h"
#include "game/progression/UnlockArea.h"

namespace {

// Runs the Game scene with helpers that report which facilities are open and which pads take
// coins. One test plays the opening of the guide in order, from the coin pile to the first pad to
// the mill, and each step needs what the step before it left in the purse and the guide index. The
// other two open every pad directly and then examine the finished farm: whether goals and queue
// places have a complete path, and whether a waiting worker has ground clear of triggers.
class GameScene : public SliceWorld {
protected:
    std::string SceneName() const override { return "Game"; }

    // Ids of the plots, machines, shelves and desks that are open (shown) now.
    std::vector<std::string> OpenItems() {
        std::vector<std::string> open;
        // Generic because plots, machines, shelves and desks are lists of different types, which
        // is also why each kind needs its own loop below. Empty entries are skipped.
        auto collect = [&](const auto& list) {
            for (const auto& item : list)
                if (item && item->gameObject().activeInHierarchy()) open.push_back(item->gameObject().name());
        };
        AreaManager& areas = AreaManager::Instance();
        // The kinds are visited in a fixed order, plots, machines, shelves, then desks. The tests
        // compare the whole list, so changing this order would break them.
        for (const auto* list : {&areas.List_CropItem, &areas.List_CropItemTwo, &areas.List_CropItemThree})
            collect(*list);
        for (const auto* list :
             {&areas.List_ProductionItem, &areas.List_ProductionItemTwo, &areas.List_ProductionItemThree})
            collect(*list);
        for (const auto* list : {&areas.List_ShelvesItem, &areas.List_ShelvesItemTwo, &areas.List_ShelvesItemThree})
            collect(*list);
        GameSceneManager& rooms = GameSceneManager::Instance();
        for (const auto* list : {&rooms.List_CashDeskItem, &rooms.List_CashDeskItemRoomOne,
                                 &rooms.List_CashDeskItemRoomTwo, &rooms.List_CashDeskItemRoomThree})
            collect(*list);
        return open;
    }

    // The pads whose trigger takes coins now.
    std::vector<int> TakingPads() {
        // A visible pad is not enough: its box must be enabled too, since that is what notices a
        // character. Every shown pad needs a BoxCollider here, as the pointer is used unchecked.
        std::vector<int> taking;
        for (const auto& pad : AreaManager::Instance().List_UnlockAreas)
            if (pad->gameObject().activeInHierarchy() && pad->GetComponent<engine::BoxCollider>()->enabled())
                taking.push_back(pad->int_areaId);
        return taking;
    }
};

TEST_F(GameScene, ANewRecordOpensOnlyTheFirstPlotAndTheFirstPadOpensTheMill) {
    Frames(2);
    AreaManager& areas = AreaManager::Instance();
    // Lower bounds, so that content can grow without breaking the test. They also guard the fixed
    // indexes used below.
    ASSERT_GE(areas.List_UnlockAreas.size(), 36u);
    ASSERT_GE(areas.List_GuideTrans.size(), 60u);
    EXPECT_EQ(OpenItems(), std::vector<std::string>{"Plot_Wheat"});
    EXPECT_TRUE(areas.List_CropItem[0]->gameObject().activeInHierarchy());
    EXPECT_EQ(TakingPads(), std::vector<int>{}) << "the guide starts at the welcome coins";

    ASSERT_TRUE(WalkTo(areas.List_GuideTrans[0]->transform().position()));
    Seconds(8);
    EXPECT_EQ(UserDataManager::Instance().GetCoin(), 1000) << "a hundred coins of 10";
    EXPECT_EQ(UserDataManager::Instance().GetGuideIndex(), 1);
    // The first pad is step 1 of the guide, not step 0, which is the coin pile. Comparing
    // addresses shows that both lists mean the same object.
    UnlockArea& millPad = *areas.List_UnlockAreas[0];
    EXPECT_EQ(&millPad.gameObject(), &*areas.List_GuideTrans[1]);
    EXPECT_EQ(TakingPads(), std::vector<int>{1});
    EXPECT_EQ(millPad.Text_LeftCoin->text, std::to_string(millPad.int_needCoin));
    // The welcome coins are the only income so far. A dearer pad could never open, and the walk
    // below would fail for a reason that is hard to see.
    ASSERT_LE(millPad.int_needCoin, 1000);

    ASSERT_TRUE(WalkTo(millPad.transform().position()));
    // Allows 0.2 s for each coin of 10 and 1.5 s for the last ones to land. A price of 200 would
    // give 20 coins, so 4 + 1.5 = 5.5 s.
    Seconds(0.2f * millPad.int_needCoin / 10 + 1.5f);
    EXPECT_TRUE(millPad.bIsUnlocked);
    EXPECT_EQ(UserDataManager::Instance().GetCoin(), 1000 - millPad.int_needCoin);
    EXPECT_EQ(UserDataManager::Instance().GetUnlockedCount(), 1);
    EXPECT_EQ(UserDataManager::Instance().GetGuideIndex(), 2);
    EXPECT_EQ(OpenItems(), (std::vector<std::string>{"Plot_Wheat", "Machine_Mill"}));
    EXPECT_EQ(TakingPads(), std::vector<int>{}) << "the next step is the harvest";
}

// With every area open, a walker reaches each guide goal from the start, and a customer each
// queue place from its route: nothing the guide or a customer needs sits inside a wall.
TEST_F(GameScene, EveryGoalAndQueuePlaceCanBeWalkedToOnceTheFarmIsOpen) {
    Frames(1);
    AreaManager& areas = AreaManager::Instance();
    // Opens every area directly, with no walking or paying, so the paths below are measured on the
    // complete farm.
    for (const auto& pad : areas.List_UnlockAreas) pad->Unlock(false);
    Frames(1);
    engine::NavMeshSystem& nav = engine::NavMeshSystem::Of(world);
    // Only a complete path counts, not one that ends near the goal. EXPECT lets the loops go on
    // after a failure, so one run names every goal that cannot be reached.
    auto reachable = [&](engine::Vector3 from, engine::GameObject& goal) {
        const auto path = nav.CalculatePath(from, goal.transform().position());
        EXPECT_EQ(path.status, engine::NavMeshPathStatus::Complete) << goal.name() << " cannot be walked to";
    };
    const engine::Vector3 start = PlayerPosition();
    for (const auto& target : areas.List_GuideTrans) reachable(start, *target);
    RoleManager& roles = RoleManager::Instance();
    // The first point of the first route stands in for where customers come from; the points of
    // the other three routes are checked from it too.
    const engine::Vector3 street = roles.waypoints.front()->position();
    for (const auto* route : {&roles.waypoints, &roles.waypointOnes, &roles.waypointTwos, &roles.waypointThrees})
        for (const auto& point : *route) reachable(street, point->gameObject());
    for (const auto* list : {&areas.List_ShelvesItem, &areas.List_ShelvesItemTwo, &areas.List_ShelvesItemThree})
        for (const auto& shelf : *list) {
            // Queue places are checked from the street, where customers walk, but the shelf's
            // Transf_SendProductPos from the player's start.
            for (const auto& place : shelf->LineupPos) reachable(street, place->gameObject());
            reachable(start, shelf->Transf_SendProductPos->gameObject());
        }
    GameSceneManager& rooms = GameSceneManager::Instance();
    for (const auto* list : {&rooms.List_CashDeskItem, &rooms.List_CashDeskItemRoomOne, &rooms.List_CashDeskItemRoomTwo,
                             &rooms.List_CashDeskItemRoomThree})
        for (const auto& desk : *list)
            for (const auto& place : desk->LineupPos) reachable(street, place->gameObject());
}

// A worker waiting out a full shelf stands where no volume reaches its body (one there would hand
// it another chain's goods) and where the workers can walk, with every area open.
TEST_F(GameScene, TheWorkersStepAwayPointIsClearGroundOnceTheFarmIsOpen) {
    Frames(1);
    for (const auto& pad : AreaManager::Instance().List_UnlockAreas) pad->Unlock(false);
    Frames(1);
    // This worker is created only to measure its box. It has to stand exactly at PlayerPosition,
    // because the offset computed below is taken from that point.
    engine::GameObject& worker = engine::Instantiate(world, engine::Prefab{"Employee_1"}, nullptr, PlayerPosition());
    const engine::Bounds body = worker.GetComponent<engine::BoxCollider>()->bounds();
    const std::optional<engine::Vector3> away = FindStepAwayPoint(world, kDefaultStepAwayPoint, body, PlayerPosition());
    // The search may find nothing, so the test has to stop here before the result is dereferenced.
    ASSERT_TRUE(away) << "no clear ground near " << kDefaultStepAwayPoint.x << ", 0, " << kDefaultStepAwayPoint.z;
    EXPECT_LT(engine::Vector3::Distance(*away, kDefaultStepAwayPoint), 5.0f);
    // Moves the worker's box to the found point and keeps its offset from the feet: a centre 1
    // above the ground at the start is also 1 above it there.
    const engine::Bounds standing{*away + (body.center - PlayerPosition()), body.extents};
    for (engine::Collider* collider : world.FindObjectsOfType<engine::Collider>(true)) {
        // Only triggers can hand over goods, so solid colliders are passed over; the path check
        // below covers whether the point can be walked to.
        if (!collider->isTrigger()) continue;
        EXPECT_FALSE(collider->bounds().Intersects(standing)) << collider->gameObject().name() << " reaches it";
    }
    const auto path = engine::NavMeshSystem::Of(world).CalculatePath(PlayerPosition(), *away);
    EXPECT_EQ(path.status, engine::NavMeshPathStatus::Complete);
}

}  // namespace
