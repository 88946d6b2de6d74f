/*
 * Checks the path of an analytics event from the static Analytics calls, or from the game's
 * LogEmployEvent, through a sink to one JSON object per line on disk. The tests mostly read the
 * written file back and parse it, so they fix the field names and the time format that a reader of
 * the log depends on. The sink is shared by the whole process, so a test that logs through
 * Analytics sets it first and puts null back at the end.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/analytics/Analytics.h"
#include "engine/analytics/JsonLinesSink.h"
#include "engine/app/Application.h"
#include "game/ads/AnalyticsEvents.h"
#include "tests/support/TestSupport.h"

namespace {

std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

TEST(Analytics, DefaultSinkAppendsOneJsonLinePerEventInTheDataFolder) {
    testing_support::TempDir dir;
    engine::Application::SetPersistentDataPath(dir.path());
    // Null selects the default sink, which writes analytics.jsonl in the persistent data folder
    // set just above.
    engine::Analytics::SetSink(nullptr);
    engine::Analytics::LogEvent("Employ", {{"2", int64_t{5}}});
    engine::Analytics::LogEvent("AdOutcome",
                                {{"placement", std::string("rewarded")}, {"outcome", std::string("rewarded")}});
    const auto lines = Lines(dir.path() / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    const auto first = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(first["event"], "Employ");
    EXPECT_EQ(first["fields"]["2"], 5);
    // No time is passed in, so only the length can be checked here; LineCarriesTheUtcTime compares
    // the exact text.
    EXPECT_EQ(first["time"].get<std::string>().size(), 24u);  // 2026-12-25T04:10:00.000Z
    EXPECT_EQ(nlohmann::json::parse(lines[1])["fields"]["placement"], "rewarded");
    engine::Analytics::SetSink(nullptr);
}

TEST(Analytics, EmployEventNamesTheRowAndCarriesItsLevel) {
    testing_support::TempDir dir;
    engine::Application::SetPersistentDataPath(dir.path());
    engine::Analytics::SetSink(nullptr);
    LogEmployEvent(3, 5);
    const auto lines = Lines(dir.path() / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    const auto event = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(event["event"], "Employ");
    // The whole object is compared, so an extra field fails too: the row 3 is the key and the
    // level 5 its value.
    EXPECT_EQ(event["fields"], nlohmann::json({{"3", 5}}));
    engine::Analytics::SetSink(nullptr);
}

TEST(Analytics, LineCarriesTheUtcTime) {
    // The time is in milliseconds: 86400000 is one full day, giving 2 January 1970, and 1234 more
    // gives 00:00:01.234.
    EXPECT_EQ(engine::JsonLinesSink::Line(86400000 + 1234, "Employ", {{"1", int64_t{3}}}),
              R"({"time":"1970-01-02T00:00:01.234Z","event":"Employ","fields":{"1":3}})");
}

TEST(Analytics, TheFileIsRotatedBeforeItGrowsPastItsBound) {
    testing_support::TempDir dir;
    engine::JsonLinesSink sink(dir.path() / "a.jsonl", 400);
    // A line is about 70 bytes with its newline, so 50 events make some 3,500 bytes against a
    // bound of 400 and force several rotations.
    for (int i = 0; i < 50; ++i) sink.Record(0, "Employ", {{"1", int64_t{i}}});
    EXPECT_LE(std::filesystem::file_size(sink.file()), 400u);
    EXPECT_LE(std::filesystem::file_size(sink.rotatedFile()), 400u);
    const auto current = Lines(sink.file());
    ASSERT_FALSE(current.empty());
    EXPECT_EQ(nlohmann::json::parse(current.back())["fields"]["1"], 49) << "the newest event is kept";
}

TEST(Analytics, AnUnwritableFolderLosesTheEventWithALogLine) {
    testing_support::TempDir dir;
    // The folder "missing" is not created, so the file cannot be opened and the write fails.
    engine::Analytics::SetSink(std::make_unique<engine::JsonLinesSink>(dir.path() / "missing" / "a.jsonl"));
    testing_support::LogCapture log;
    EXPECT_NO_THROW(engine::Analytics::LogEvent("Employ", {{"1", int64_t{1}}}));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].text.find("[Analytics]: event Employ lost"), std::string::npos);
    engine::Analytics::SetSink(nullptr);
}
