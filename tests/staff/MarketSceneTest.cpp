// The market scene runs by itself: restored workers harvest, feed and stock, customers buy and
// pay, coins pile up, and the number of customers stays bounded.
#include "StaffWorld.h"
#include "engine/content/SceneLoader.h"
#include "game/characters/CharacterMovement.h"
#include "game/core/GameStartup.h"
#include "game/core/GlobalConfig.h"
#include "game/world/GoldSpawner.h"

namespace staff_test {
namespace {

class MarketSceneTest : public StaffWorld {};

TEST_F(MarketSceneTest, TheLoopRunsWithoutThePlayer) {
    UserDataManager::Instance().AddLevel(0, 3);
    for (int i = 0; i < 27; ++i) UserDataManager::Instance().AddGuideIndex();  // opens section 2 to worker 2
    BootGame(world);
    RegisterStaffComponents();
    RegisterCustomerComponents();
    engine::LoadScene(world, "Market");
    // Capturing starts after the load, so only lines written while the scene runs are counted.
    testing_support::LogCapture log;
    size_t mostCustomers = 0;
    int stockedBread = 0, stockedPopcorn = 0;
    // Counts the filled entries of a shelf's product list; an empty reference is a free place.
    auto stocked = [&](const char* name) {
        int n = 0;
        for (const auto& p : world.Find(name)->GetComponent<ShelvesItem>()->List_ProductItem) n += p ? 1 : 0;
        return n;
    };
    // The peaks of 240 samples, one per second, are kept because customers take goods away again:
    // a shelf that is empty at the end may still have been stocked.
    for (int second = 0; second < 240; ++second) {
        Seconds(1);
        mostCustomers = std::max(mostCustomers, world.FindObjectsOfType<CharacterMovement>().size());
        stockedBread = std::max(stockedBread, stocked("Shop_Bread") + stocked("Table_Bread"));
        stockedPopcorn = std::max(stockedPopcorn, stocked("Shop_Popcorn") + stocked("Table_Popcorn"));
    }
    for (int i = 0; i < 3; ++i) EXPECT_NE(world.Find("Employee" + std::to_string(i)), nullptr);
    EXPECT_GT(stockedBread, 0);
    EXPECT_GT(stockedPopcorn, 0);
    EXPECT_GT(world.Find("CashDesk_Shop_Coins")->transform().children().size(), 0u) << "nobody paid";
    EXPECT_LT(mostCustomers, 60u);
    // Stuck reports are counted for the printed summary only; they do not fail the test.
    int stuck = 0;
    for (const auto& line : log.lines) stuck += line.text.find("停留超过") != std::string::npos;
    std::cout << "customers at most " << mostCustomers << ", bread " << stockedBread << ", popcorn " << stockedPopcorn
              << ", stuck lines " << stuck << ", coins "
              << world.Find("CashDesk_Shop_Coins")->transform().children().size() << "\n";
}

TEST_F(MarketSceneTest, AWildWorkerCountInTheSaveStartsWithOneWorkerPerPostAndOneErrorLine) {
    // The largest int32 stands in for a damaged worker level. It is saved and the instance reset,
    // so that the boot has to read it back from the record instead of finding it in memory.
    UserDataManager::Instance().userData().levelList(std::vector<int32_t>{2147483647, 0, 0});
    UserDataManager::Instance().Save();
    UserDataManager::ResetForTests();  // the boot loads the record as the game does
    // Here the capture starts before the boot, so an error written while booting or loading is
    // counted too.
    testing_support::LogCapture log;
    BootGame(world);
    engine::LoadScene(world, "Market");
    Seconds(1);
    int workers = 0;
    // Only eight names are looked up, so surplus workers show up only while LevelMax is below 8.
    for (int i = 0; i < 8; ++i) workers += world.Find("Employee" + std::to_string(i)) != nullptr;
    EXPECT_EQ(workers, GlobalConfig::LevelMax);
    EXPECT_EQ(UserDataManager::Instance().GetLevel(0), GlobalConfig::LevelMax);
    std::vector<std::string> errors;
    for (const auto& line : log.lines)
        if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
    // Stops the test here when there is no error, because errors[0] is read next.
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("_levelList[0] = 2147483647"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace staff_test
