// The game scene played from a new record by the autoplayer, through the stick and taps only,
// with restarts on the way. The suite plays the opening goals; the whole game is
//   FIELDSHELF_PLAYTHROUGH=full build/tests/test_autoplay --gtest_filter='Playthrough*'
// (several hours of game time; minutes of machine time).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "autoplay/Simulation.h"
#include "autoplay/WorldReader.h"
#include "engine/content/SceneLoader.h"
#include "engine/scene/World.h"
#include "game/config/ConfUnlockData.h"
#include "game/config/ConfigReader.h"
#include "game/core/GameStartup.h"
#include "game/data/UserDataManager.h"
#include "support/TestSupport.h"

namespace {

// No single guide step may take longer than this in game time: a goal that needs more is a
// pacing stall. The opening goals come within five minutes each; the late, dear pads within
// fifteen.
constexpr double kLongestOpeningStep = 300;
constexpr double kLongestStep = 900;
// The short form: the opening goals up to the first cash desk and its coins, with restarts in
// the middle of them.
constexpr int kShortSteps = 10;

bool FullGame() {
    const char* mode = std::getenv("FIELDSHELF_PLAYTHROUGH");
    return mode && std::string(mode) == "full";
}

TEST(Playthrough, FromANewRecordTheGuideLeadsToItsGoalsAndRestartsKeepWhatWasPaid) {
    testing_support::TempDir dir;
    autoplay::SimOptions options;
    options.seed = 3;
    options.scene = "Game";
    options.dataDir = dir.path();
    options.restarts = {25, 45};
    if (FullGame()) {
        options.hours = 8;
        options.stopWhenGuideEnds = true;
        options.restarts = {25, 45, 900, 3600};
    } else {
        options.hours = 0.25;
        options.stopAtGuideStep = kShortSteps;
    }
    const autoplay::SimResult result = autoplay::RunSimulation(options);
    const auto& report = result.report;
    ASSERT_TRUE(result.stuckReason.empty()) << result.stuckReason;
    EXPECT_FALSE(result.negativeBalance);

    const int reached = report["guide"]["reached"];
    if (FullGame()) {
        EXPECT_TRUE(result.guideFinished) << "guide at " << reached << " of " << report["guide"]["steps"];
        for (const char* m : {"section2", "section3", "routeTwo", "routeThree", "lastGuideStep"})
            EXPECT_TRUE(report["milestones"].contains(m)) << m;
    } else {
        EXPECT_GE(reached, kShortSteps);
    }
    EXPECT_TRUE(report["milestones"].contains("firstPad"));
    for (const auto& step : report["guideSteps"])
        EXPECT_LE(step["took"].get<double>(), FullGame() ? kLongestStep : kLongestOpeningStep)
            << "guide step " << step["index"] << " (" << step.value("target", "") << ")";

    // A restart restores exactly what was paid: the same pads open (the first ones of the unlock
    // order), the same part payment on the current pad, the same balance and guide step.
    ASSERT_EQ(result.restarts.size(), options.restarts.size());
    const auto order = ReadConfigRow<ConfUnlockData>(1).UnlockAreas;
    int padsSeen = 0;
    for (const auto& r : result.restarts) {
        SCOPED_TRACE("restart at " + std::to_string(r.seconds) + " s");
        EXPECT_EQ(r.padsAfter, r.padsBefore);
        EXPECT_EQ(r.guideAfter, r.guideBefore);
        EXPECT_EQ(r.coinsAfter, r.coinsBefore);
        EXPECT_EQ(r.partAfter, r.partBefore);
        EXPECT_EQ(r.openAfter, r.openBefore);
        std::vector<int> expected(order.begin(), order.begin() + std::min<size_t>(r.padsAfter, order.size()));
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(r.openAfter, expected);
        padsSeen = std::max(padsSeen, r.padsAfter);
    }
    EXPECT_GT(padsSeen, 0) << "the restarts fell after the first pads";

    // The whole game: every pad of the scene paid.
    if (FullGame()) {
        engine::World world;
        BootGame(world);
        engine::LoadScene(world, "Game");
        int pads = 0;
        for (engine::Component* c : world.FindObjectsOfType<engine::Component>(true))
            pads += autoplay::TypeNameOf(*c) == "UnlockArea";
        EXPECT_EQ(static_cast<int>(report["pads"].size()), pads);
    }
}

}  // namespace
