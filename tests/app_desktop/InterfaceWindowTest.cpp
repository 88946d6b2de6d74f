// The interface in the real window under Xvfb, driven through the input path a player's mouse
// uses: every HUD dialog opens and closes, a language pick turns the labels into another script,
// and a restart hours later offers (and pays) what the farm earned meanwhile.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/app/Application.h"
#include "game/core/TimeTool.h"
#include "game/data/UserDataManager.h"
#include "support/RunBinary.h"
#include "support/TestSupport.h"

namespace {

using testing_support::FindObject;
using testing_support::Outcome;
using testing_support::Shell;

std::string TextOf(const nlohmann::json& world, const std::string& name) {
    const nlohmann::json* object = FindObject(world["objects"], name);
    if (!object) return "<no " + name + ">";
    for (const auto& component : (*object)["components"])
        if (component.value("type", "") == "Text") return component.value("text", "");
    return "<no text on " + name + ">";
}

bool Active(const nlohmann::json& world, const std::string& name) {
    const nlohmann::json* object = FindObject(world["objects"], name);
    return object && object->value("active", false);
}

// A click at a point of the 1280x720 window, pixels from the bottom left.
std::string Click(double at, int x, int y) {
    const std::string time = std::to_string(at);
    return time + " mouse move " + std::to_string(x) + " " + std::to_string(y) + "\n" + std::to_string(at + 0.05) +
           " mouse down\n" + std::to_string(at + 0.1) + " mouse up\n";
}

struct InterfaceWindowTest : ::testing::Test {
    testing_support::TempDir dir;

    void SetUp() override {
        if (Shell("command -v xvfb-run").status != 0)
            GTEST_SKIP() << "xvfb-run is not installed (scripts/setup installs it)";
    }
    // Plays the game scene with the script; the world as it ended.
    nlohmann::json Play(const std::string& script, int frames, const std::string& env = "") {
        const auto input = dir.path() / "input.txt", dump = dir.path() / "dump.json";
        std::ofstream(input) << script;
        const Outcome play = Shell("xvfb-run -a env SDL_AUDIODRIVER=dummy " + env + " " + FIELDSHELF_FIELDSHELF_EXE +
                                   " play --accept-policy --data-dir " + dir.path().string() +
                                   " --scene Game --window 1280x720 --frames " + std::to_string(frames) + " --input " +
                                   input.string() + " --dump " + dump.string());
        if (play.out.find("this build has no window") != std::string::npos) {
            ADD_FAILURE() << "no window: " << play.out;
            return {};
        }
        EXPECT_EQ(play.status, 0) << play.out;
        return nlohmann::json::parse(std::ifstream(dump), nullptr, false);
    }
    nlohmann::json Record() {
        const Outcome dump =
            Shell(std::string(FIELDSHELF_FIELDSHELF_EXE) + " save dump --data-dir " + dir.path().string());
        const size_t start = dump.out.find('{'), end = dump.out.rfind('}');
        if (start == std::string::npos || end == std::string::npos) return {};
        return nlohmann::json::parse(dump.out.substr(start, end - start + 1), nullptr, false);
    }
};

// Centres of the controls in the 1280x720 window, from the interface template's layout.
constexpr int kSettingX = 1218, kStoreX = 1122, kCoinX = 1026, kHudY = 668;

TEST_F(InterfaceWindowTest, EveryHudDialogOpensAndClosesAndALanguagePickChangesTheScript) {
    std::string script;
    script += Click(0.5, kSettingX, kHudY) + Click(1.2, 836, 512);  // settings, then its X
    script += Click(1.8, kStoreX, kHudY) + Click(2.5, 916, 632);    // store, then its X
    script += Click(3.1, kCoinX, kHudY) + Click(3.8, 640, 173);     // coins, then OK
    script += Click(4.4, kSettingX, kHudY) + Click(5.1, 640, 243);  // settings, then Language
    script += Click(5.8, 790, 452);                                 // 日本語
    const nlohmann::json world = Play(script, 420);
    ASSERT_TRUE(world.is_object());
    for (const char* panel : {"Panel_Setting", "Panel_Store", "Panel_Coin"})
        EXPECT_FALSE(Active(world, panel)) << panel;
    EXPECT_TRUE(Active(world, "Panel_Language"));
    EXPECT_EQ(TextOf(world, "btnStoreText"), "ショップ");
    EXPECT_EQ(TextOf(world, "btnSettingText"), "設定");
    EXPECT_EQ(Record()["_language"], 3);
}

TEST_F(InterfaceWindowTest, ARestartFiveHoursLaterOffersTheEarningsAndCollectsThem) {
    // A returning player with twelve areas open, last seen now.
    engine::Application::SetPersistentDataPath(dir.path());
    UserDataManager::ResetForTests();
    UserDataManager& data = UserDataManager::Instance();
    data.Load();
    data.SetFirstLogin(false);
    for (int i = 0; i < 12; ++i) data.AddUnlockedCount();
    const int64_t seen = TimeTool::GetCurrTimeDis();
    data.SetLastLoginTime(seen);
    UserDataManager::ResetForTests();

    const nlohmann::json before = Play("", 90, "FIELDSHELF_CLOCK_SHIFT_SECONDS=18000");
    ASSERT_TRUE(before.is_object());
    EXPECT_TRUE(Active(before, "Panel_Offline"));
    EXPECT_EQ(TextOf(before, "offlineAmount"), "100");
    EXPECT_EQ(Record()["_coin"], 0) << "nothing is granted before the player collects";

    const nlohmann::json after = Play(Click(1.5, 530, 214), 150, "FIELDSHELF_CLOCK_SHIFT_SECONDS=36000");
    ASSERT_TRUE(after.is_object());
    EXPECT_FALSE(Active(after, "Panel_Offline"));
    EXPECT_EQ(TextOf(after, "coinText"), "100");
    const nlohmann::json record = Record();
    EXPECT_EQ(record["_coin"], 100) << "the second start, five hours after the first, offers 5 h again, not 10";
    EXPECT_GE(record["_lastLoginTime"].get<int64_t>(), seen + 36000);
}

TEST_F(InterfaceWindowTest, AWorkerBoughtInTheStaffOfficeAppearsAndGoesToWork) {
    // A player who has opened the first eight areas, the staff office among them.
    engine::Application::SetPersistentDataPath(dir.path());
    UserDataManager::ResetForTests();
    UserDataManager& data = UserDataManager::Instance();
    data.Load();
    data.SetFirstLogin(false);
    for (int i = 0; i < 8; ++i) data.AddUnlockedCount();
    data.SetLastLoginTime(TimeTool::GetCurrTimeDis());
    UserDataManager::ResetForTests();

    // Walk from the start onto the office's hire pad, then take the introduction's offer.
    const std::string walk =
        "1.0 key down DownArrow\n1.0 key down LeftArrow\n1.57 key up LeftArrow\n4.0 key up DownArrow\n";
    const nlohmann::json world = Play(walk + Click(4.5, 837, 114), 320);
    ASSERT_TRUE(world.is_object());
    const nlohmann::json* worker = FindObject(world["objects"], "Employee0");
    ASSERT_NE(worker, nullptr) << "the hired worker is in the world";
    const nlohmann::json* job = nullptr;
    for (const auto& component : (*worker)["components"])
        if (component.value("type", "") == "Npc_Employee") job = &component;
    ASSERT_NE(job, nullptr);
    EXPECT_NE((*job)["employeeStatu"], 0) << "it has taken a job: " << *job;
    EXPECT_FALSE(Active(world, "Panel_Employ")) << "the purchase closed the panel";
    const nlohmann::json record = Record();
    EXPECT_EQ(record["_levelList"][0], 1);
    EXPECT_EQ(record["_diamondGuide"], true);
}

}  // namespace
