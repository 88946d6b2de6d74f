// Same seed, same content, same input: the same world, frame for frame.
#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/content/SceneLoader.h"
#include "engine/scene/World.h"
#include "game/core/GameStartup.h"
#include "game/data/UserDataManager.h"
#include "support/TestSupport.h"

namespace {

// The whole state of the market after a minute with three workers and customers coming.
std::string MarketAfterAMinute() {
    testing_support::TempDir dir;
    engine::Application::SetPersistentDataPath(dir.path());
    UserDataManager::ResetForTests();
    UserDataManager::Instance().Load();
    UserDataManager::Instance().AddLevel(0, 3);
    UserDataManager::ResetForTests();  // the boot loads the record as the game does
    engine::World world;
    BootGame(world);
    engine::LoadScene(world, "Market");
    for (int frame = 0; frame < 60 * 60; ++frame) world.Step(1.0f / 60);
    std::string state = engine::DumpWorld(world).dump();
    UserDataManager::ResetForTests();
    return state;
}

TEST(DeterminismTest, TwoRunsOfTheMarketEndInTheSameState) {
    const std::string first = MarketAfterAMinute();
    const std::string second = MarketAfterAMinute();
    EXPECT_NE(first.find("\"Employee2\""), std::string::npos) << "three workers run";
    EXPECT_NE(first.find("\"CharacterMovement\""), std::string::npos) << "customers came";
    EXPECT_TRUE(first == second) << "the runs differ";
}

}  // namespace
