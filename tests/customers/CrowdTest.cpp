// The full-load crowd: it waits for the game scene, then brings 200 customers, a worker for each
// free post and 2000 coins, and keeps the customers at 200 as they leave.
#include "engine/content/SceneLoader.h"
#include "game/characters/CharacterMovement.h"
#include "game/characters/Crowd.h"
#include "game/characters/Npc_Employee.h"
#include "game/characters/RoleManager.h"
#include "game/world/MoveCoin.h"
#include "support/GameTest.h"

namespace customers_test {
namespace {

class CrowdTest : public testing_support::GameTest {};

TEST_F(CrowdTest, WaitsForTheGameSceneThenStaysFullAsCustomersLeave) {
    Crowd& crowd = Crowd::Keep(world);
    world.Step(1.0f / 60);
    EXPECT_FALSE(crowd.filled()) << "no scene, no route";
    EXPECT_EQ(crowd.customers(), 0);

    engine::LoadScene(world, "Game");
    world.Step(1.0f / 60);
    ASSERT_TRUE(crowd.filled());
    const size_t posts = RoleManager::Instance().Pos_Employee.size();
    EXPECT_EQ(crowd.customers(), Crowd::kCustomers);
    EXPECT_EQ(crowd.workers(), static_cast<int>(std::min<size_t>(posts, Crowd::kWorkers)));
    EXPECT_EQ(world.FindObjectsOfType<Npc_Employee>().size(), static_cast<size_t>(crowd.workers()));
    EXPECT_GE(world.FindObjectsOfType<MoveCoin>().size(), static_cast<size_t>(Crowd::kCoins));
    EXPECT_TRUE(crowd.Fill()) << "filling again adds nothing";
    EXPECT_EQ(crowd.customers(), Crowd::kCustomers);

    // A quarter of the crowd walks off the end of the route.
    std::vector<CharacterMovement*> walking = world.FindObjectsOfType<CharacterMovement>();
    ASSERT_GE(walking.size(), 50u);
    for (size_t i = 0; i < 50; ++i) world.Destroy(walking[i]->gameObject());
    world.Step(1.0f / 60);
    world.Step(1.0f / 60);
    EXPECT_EQ(crowd.customers(), Crowd::kCustomers);
    EXPECT_EQ(world.FindObjectsOfType<Npc_Employee>().size(), static_cast<size_t>(crowd.workers()))
        << "workers are hired once";
}

}  // namespace
}  // namespace customers_test
