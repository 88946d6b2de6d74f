// Same seed, same content, same input: the same world, frame for frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "StateDigest.h"

#include "engine/app/Application.h"
#include "engine/content/SceneLoader.h"
#include "engine/scene/World.h"
#include "game/core/GameStartup.h"
#include "game/data/UserDataManager.h"
#include "support/TestSupport.h"

namespace {

// The whole state of the market after a minute with three workers and customers coming.
std::string MarketAfterAMinute() {
    // Each run gets its own empty directory, so no earlier record can leak into it. The path has
    // to be set before Load, which works on the record stored there.
    testing_support::TempDir dir;
    engine::Application::SetPersistentDataPath(dir.path());
    UserDataManager::ResetForTests();
    UserDataManager::Instance().Load();
    UserDataManager::Instance().AddLevel(0, 3);
    UserDataManager::ResetForTests();  // the boot loads the record as the game does
    engine::World world;
    BootGame(world);
    engine::LoadScene(world, "Market");
    // 3600 steps of a fixed 1/60 s make up the minute. The real clock plays no part, so a slow
    // machine simulates the same frames.
    for (int frame = 0; frame < 60 * 60; ++frame) world.Step(1.0f / 60);
    std::string state = engine::DumpWorld(world).dump();
    UserDataManager::ResetForTests();
    return state;
}

TEST(DeterminismTest, TwoRunsOfTheMarketEndInTheSameState) {
    const std::string first = MarketAfterAMinute();
    const std::string second = MarketAfterAMinute();
    // Two empty markets would be equal as well. These checks make sure that workers and customers
    // took part before the comparison counts for anything.
    EXPECT_NE(first.find("\"Employee2\""), std::string::npos) << "three workers run";
    EXPECT_NE(first.find("\"CharacterMovement\""), std::string::npos) << "customers came";
    // Comparing inside EXPECT_TRUE keeps a failure from printing both complete dumps.
    EXPECT_TRUE(first == second) << "the runs differ";
}

constexpr const char* kExpectedFile = FIELDSHELF_TEST_SOURCE_DIR "/scenario/MarketAfterAMinute.expected";
constexpr const char* kHowToRecord =
    "If the change is meant (content, rules or the engine changed what a minute of the market does), "
    "record the new state with: FIELDSHELF_UPDATE_HASH=1 ctest --test-dir build -R Determinism "
    "and commit tests/scenario/MarketAfterAMinute.expected.";

// The path, then the hashes.
std::vector<std::string> Words(const std::string& line) {
    // The path is cut off at the tab because it may contain spaces, while the hashes are separated
    // by spaces. The result holds the path at 0, the object hash at 1, the field name hash at 2
    // and the value hashes from 3 on. A line without a tab gives an empty list.
    const auto tab = line.find('\t');
    if (tab == std::string::npos) return {};
    std::vector<std::string> words{line.substr(0, tab)};
    std::istringstream in(line.substr(tab + 1));
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Names the first object and field where `now` differs from the recorded lines.
std::string FirstDifference(const std::vector<scenario_test::ObjectDigest>& now,
                            const std::vector<std::string>& recorded) {
    // Keyed by path, so objects are matched wherever they stand in the file. Each match is erased
    // below, and what remains at the end was recorded but no longer exists.
    std::map<std::string, std::vector<std::string>> before;
    for (const auto& line : recorded) {
        auto words = Words(line);
        if (!words.empty()) before[words[0]] = words;
    }
    for (const auto& object : now) {
        const auto words = Words(scenario_test::Line(object));
        auto it = before.find(object.path);
        if (it == before.end()) return "object " + object.path + " is new";
        const auto& old = it->second;
        if (old == words) {
            before.erase(it);
            continue;
        }
        // The sizes are compared first, so a shorter recorded line is never read beyond its end.
        // Once the name hashes agree too, the same index means the same field on both sides.
        if (old.size() != words.size() || old[2] != words[2]) {
            std::string fields;
            for (const auto& f : object.fields) fields += " " + f;
            return "object " + object.path + " has other fields than recorded; now:" + fields;
        }
        // Value hashes start at word 3, so word 5 belongs to fields[2].
        for (size_t i = 3; i < words.size(); ++i)
            if (old[i] != words[i])
                return "object " + object.path + ", field " + object.fields[i - 3] + " differs (now " +
                       object.values[i - 3] + ")";
        // Reached when only the hash of the whole object differs, as when two values share the
        // same short hash.
        return "object " + object.path + " differs";
    }
    if (!before.empty()) return "object " + before.begin()->first + " is gone";
    return "the objects are the same but in another order";
}

TEST(DeterminismTest, AMinuteOfTheMarketEndsInTheRecordedState) {
    const auto now = scenario_test::Digest(nlohmann::json::parse(MarketAfterAMinute()));
    std::vector<std::string> lines;
    uint64_t total = scenario_test::Fnv1a("");
    // Each line's hash is the seed for the next, so the total changes with the order of the
    // objects as well as with their content.
    for (const auto& object : now) {
        lines.push_back(scenario_test::Line(object));
        total = scenario_test::Fnv1a(lines.back() + "\n", total);
    }
    const std::string totalLine = "total " + scenario_test::Hex(total, 16);
    // An empty variable counts as unset, but any other value records, even 0.
    if (const char* update = std::getenv("FIELDSHELF_UPDATE_HASH"); update && *update) {
        std::ofstream out(kExpectedFile);
        out << "# The state of the Market scene after a minute with three workers, as DeterminismTest records it.\n"
            << "# Object path, hash of the object, hash of its field names, one short hash per field value.\n"
            << totalLine << "\n";
        for (const auto& line : lines) out << line << "\n";
        ASSERT_TRUE(out.good()) << "cannot write " << kExpectedFile;
        // The skip ends the test here, so a recording run is not reported as a passed comparison.
        GTEST_SKIP() << "recorded " << totalLine << " in " << kExpectedFile;
    }
    std::ifstream in(kExpectedFile);
    ASSERT_TRUE(in) << "no recorded state at " << kExpectedFile << ". " << kHowToRecord;
    std::string recordedTotal;
    std::vector<std::string> recorded;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("total ", 0) == 0) recordedTotal = line;
        else recorded.push_back(line);
    }
    // The totals alone decide. The recorded lines serve only to name the difference, and a file
    // without a total line fails.
    if (recordedTotal == totalLine) return;
    ADD_FAILURE() << "a minute of the market no longer ends in the recorded state (" << totalLine << ", recorded "
                  << recordedTotal << "): " << FirstDifference(now, recorded) << ". " << kHowToRecord;
}

}  // namespace
