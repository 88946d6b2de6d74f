// The sim command as a person runs it: the reports it writes and how it stops when it cannot go on.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/app/Application.h"
#include "game/data/UserDataManager.h"
#include "support/RunBinary.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

using testing_support::Outcome;

Outcome Fieldshelf(const std::string& args, const std::string& env = "") {
    return testing_support::Shell(env + " " FIELDSHELF_FIELDSHELF_EXE " " + args);
}

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

nlohmann::json ReadJson(const fs::path& path) { return nlohmann::json::parse(Read(path), nullptr, false); }

void WriteJson(const fs::path& path, const nlohmann::json& value) {
    std::ofstream out(path);
    out << value.dump(1);
}

struct SimCommandTest : ::testing::Test {
    testing_support::TempDir dir;
    fs::path Path(const std::string& name) const { return dir.path() / name; }
};

// The market has customers, a cashier and random arrivals: enough chance in one minute of play for
// a run that leans on anything but the seed to show it.
TEST_F(SimCommandTest, TheSameSeedWritesTheSameReport) {
    for (const char* name : {"a", "b"}) {
        Outcome run = Fieldshelf("sim --scene Market --hours 0.02 --seed 7 --report " + Path(name).string());
        ASSERT_EQ(run.status, 0) << run.out;
        EXPECT_NE(run.out.find("report: " + (Path(name) / "report.html").string()), std::string::npos) << run.out;
    }
    const std::string json = Read(Path("a") / "report.json");
    EXPECT_EQ(json, Read(Path("b") / "report.json"));
    EXPECT_EQ(Read(Path("a") / "report.html"), Read(Path("b") / "report.html"));

    const nlohmann::json report = nlohmann::json::parse(json, nullptr, false);
    ASSERT_TRUE(report.is_object());
    const auto& run = report["runs"][0];
    EXPECT_EQ(run["seed"], 7);
    EXPECT_TRUE(run["stuck"].is_null()) << run["stuck"];
    EXPECT_GT(run["deliveries"]["player"].get<int>(), 0) << "the autoplayer stocked shelves through the stick";
    EXPECT_EQ(run["coins"].size(), 8u) << "a sample every 10 s of 72 s";

    // One page, nothing fetched: its plots are inline SVG.
    const std::string html = Read(Path("a") / "report.html");
    EXPECT_NE(html.find("<svg"), std::string::npos);
    for (const char* outside : {"src=", "href=", "<link", "@import"})
        EXPECT_EQ(html.find(outside), std::string::npos) << outside;
}

// The run's data folder lies inside the report folder the user names, which may be one of theirs:
// only what the game writes there is cleared, and anything else stops the run with nothing removed.
TEST_F(SimCommandTest, TheRunClearsOnlyWhatAnEarlierRunLeftInItsDataFolder) {
    const fs::path mine = Path("mine");
    fs::create_directories(mine / "data" / "photos");
    std::ofstream(mine / "data" / "Profile.dat") << "an earlier run";
    std::ofstream(mine / "data" / "photos" / "cat.jpg") << "precious";
    Outcome refused = Fieldshelf("sim --scene Market --hours 0.001 --report " + mine.string());
    EXPECT_EQ(refused.status, 1) << refused.out;
    EXPECT_NE(refused.out.find("cat.jpg\", which a sim run does not write; nothing was removed"), std::string::npos)
        << refused.out;
    EXPECT_EQ(Read(mine / "data" / "photos" / "cat.jpg"), "precious");
    EXPECT_EQ(Read(mine / "data" / "Profile.dat"), "an earlier run");

    const fs::path earlier = Path("earlier");
    fs::create_directories(earlier / "data" / "guide-2");
    for (const char* name : {"Profile.dat", "Profile.dat.unreadable.1", "analytics.jsonl", "guide-2/Profile.dat"})
        std::ofstream(earlier / "data" / name) << "an earlier run";
    Outcome run = Fieldshelf("sim --scene Market --hours 0.001 --report " + earlier.string());
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_FALSE(fs::exists(earlier / "data" / "guide-2"));
    EXPECT_FALSE(fs::exists(earlier / "data" / "Profile.dat.unreadable.1")) << "the new run started from a new record";
}

// A pad whose price is no multiple of 10 can never be paid in full: the autoplayer must say so
// and stop with an error, not stand on it for ever.
TEST_F(SimCommandTest, AnUnpayablePadStopsTheRunWithItsMessage) {
    const fs::path content = Path("content");
    fs::copy(FIELDSHELF_CONTENT_DIR, content, fs::copy_options::recursive);
    nlohmann::json scene = ReadJson(content / "Scenes" / "Market.json");
    ASSERT_TRUE(scene.is_object());
    scene["objects"].push_back(
        {{"id", "stuckPad"},
         {"name", "Pad_Stuck"},
         {"position", {0, 0, 4}},
         {"components",
          {{{"type", "BoxCollider"}, {"isTrigger", true}, {"center", {0, 0.5, 0}}, {"size", {2, 1, 2}}},
           {{"type", "UnlockArea"}, {"int_areaId", 1}, {"int_needCoin", 15}}}}});
    for (auto& object : scene["objects"])
        if (object.value("name", "") == "AreaManager") {
            object["components"][0]["List_UnlockAreas"] = {"stuckPad"};
            object["components"][0]["List_GuideTrans"] = {"stuckPad"};
        }
    WriteJson(content / "Scenes" / "Stuck.json", scene);

    // A record with coins to pay with.
    const fs::path data = Path("data");
    fs::create_directories(data);
    engine::Application::SetPersistentDataPath(data);
    UserDataManager::ResetForTests();
    UserDataManager::Instance().Load();
    UserDataManager::Instance().AddCoin(100);
    UserDataManager::Instance().WaitForSaves();
    UserDataManager::ResetForTests();

    Outcome run =
        Fieldshelf("sim --scene Stuck --hours 0.5 --report " + Path("report").string() + " --data-dir " + data.string(),
                   "FIELDSHELF_CONTENT_DIR=" + content.string());
    EXPECT_EQ(run.status, 3) << run.out;
    EXPECT_NE(run.out.find("stuck: the pad \"Pad_Stuck\""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("takes no more coins: 10 of 15 paid"), std::string::npos) << run.out;
    const nlohmann::json report = ReadJson(Path("report") / "report.json");
    ASSERT_TRUE(report.is_object());
    EXPECT_NE(report["runs"][0]["stuck"].get<std::string>().find("Pad_Stuck"), std::string::npos);
    EXPECT_LT(report["runs"][0]["gameSeconds"].get<double>(), 600) << "it stopped well before the hours ran out";
}

}  // namespace
