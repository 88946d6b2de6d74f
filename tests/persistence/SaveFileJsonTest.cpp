// The save file shown as JSON for the command line.
#include <gtest/gtest.h>

#include "RecordSamples.h"
#include "TestBytes.h"
#include "engine/nrbf/Writer.h"
#include "game/core/GlobalConfig.h"
#include "game/data/DesEncryption.h"
#include "game/data/FileIOHelper.h"
#include "game/data/SaveFileJson.h"
#include "game/data/UserDataGraph.h"
#include "support/TestSupport.h"

namespace {

using namespace persistence_test;
namespace DataStore = Tovrel::GameEngine::Libs::DataStore;
namespace nrbf = engine::nrbf;

// Works without the manager: each test writes a graph to its own folder and reads it back through
// ReadSaveFileAsJson.
class SaveFileJson : public ::testing::Test {
protected:
    // Takes a graph and not a record, so a test can first change it into a shape that UserData
    // could not produce. A second call overwrites the same file.
    std::filesystem::path Save(const nrbf::Document& graph) {
        const std::filesystem::path path = dir.path() / "Profile.dat";
        WriteAll(path, DataStore::DesEncryption(GlobalConfig::DesKey()).Encrypt(nrbf::Writer().Write(graph)));
        return path;
    }
    testing_support::TempDir dir;
};

TEST_F(SaveFileJson, ShowsTheFilesMembersUnderTheirOwnNames) {
    const auto json = ReadSaveFileAsJson(Save(UserDataGraph::ToGraph(SampleRecord())), GlobalConfig::DesKey());
    // One entry for each of the 23 fields that SampleRecord sets.
    EXPECT_EQ(json.size(), 23u);
    // Larger than 32 bits can hold, so a value cut short on the way would show.
    EXPECT_EQ(json.at("_coin"), 9876543210);
    EXPECT_EQ(json.at("_musicEnable"), true);
    EXPECT_EQ(json.at("_fruitCounts"), nlohmann::json({1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(json.at("_levelADCountList"), nlohmann::json({0, 2, 1}));
    EXPECT_EQ(json.at("_coinData"), nlohmann::json::parse(R"([{"ID":7,"AreaType":0,"GetCoin":120},
                                                              {"ID":2,"AreaType":1,"GetCoin":40}])"));
    EXPECT_EQ(json.at("_lastLoginTime"), 1766400000);
}

TEST_F(SaveFileJson, ListsShowOnlyTheirSizeAndUnknownMembersShowToo) {
    nrbf::Document graph = UserDataGraph::ToGraph(SampleRecord());
    auto& root = std::get<nrbf::ClassObject>(graph.objects.at(graph.rootId));
    // A list with spare capacity, as a list that grew and shrank leaves it.
    auto& levels = std::get<nrbf::ClassObject>(graph.objects.at(root.Find("_levelList")->ReferenceId()));
    // A .NET list is stored as an object whose first member refers to its backing array, and the
    // number of used entries is a member of its own.
    auto& items = std::get<nrbf::ArrayObject>(graph.objects.at(levels.values[0].ReferenceId()));
    // The array now has eight elements while the stored size is still three, so the JSON must stop
    // after {1, 3, 2} and not show the five zeros behind them.
    items.elements.resize(8, nrbf::Value::Int32(0));
    // And an extra member this build does not know.
    auto info = std::make_shared<nrbf::ClassInfo>(*root.info);
    // Names, types and values are matched by position, so the new member goes to the end of all
    // three. The class info is changed in a copy because it is held by shared pointer and other
    // holders must not see the addition.
    info->memberNames.push_back("_season");
    info->memberTypes.push_back(nrbf::TypeInfo::Of(nrbf::BinaryType::String));
    root.info = info;
    // A string is an object of its own in the graph, and the member holds only its id.
    root.values.push_back(nrbf::Value::Reference(graph.Add(nrbf::StringObject{"spring"})));

    const auto json = ReadSaveFileAsJson(Save(graph), GlobalConfig::DesKey());
    EXPECT_EQ(json.at("_levelList"), nlohmann::json({1, 3, 2}));
    EXPECT_EQ(json.at("_season"), "spring");
}

// One path goes through five states in turn: missing, empty, too short, enciphered under another
// phrase, and readable.
TEST_F(SaveFileJson, UnreadableFilesGiveAnErrorNamingTheFile) {
    const std::filesystem::path path = dir.path() / "Profile.dat";
    // Gives the error text, or a fixed text that contains neither the path nor the word looked
    // for, so a call that does not fail cannot pass the checks by accident.
    auto message = [&](const std::string& passPhrase) -> std::string {
        try {
            ReadSaveFileAsJson(path, passPhrase);
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "no error";
    };
    EXPECT_NE(message(GlobalConfig::DesKey()).find(path.string()), std::string::npos) << "missing";
    WriteAll(path, {});
    EXPECT_NE(message(GlobalConfig::DesKey()).find("empty"), std::string::npos);
    // 13 is no multiple of the cipher's 8-byte block, so this cannot be a complete ciphertext.
    WriteAll(path, Bytes(13, 'x'));
    EXPECT_NE(message(GlobalConfig::DesKey()).find(path.string()), std::string::npos);
    Save(UserDataGraph::ToGraph(SampleRecord()));
    EXPECT_NE(message("Another-Key-For-Testing!xyz").find(path.string()), std::string::npos);
    // The same file opens with the right phrase, which proves that the error before it came from
    // the phrase and not from the file.
    EXPECT_EQ(message(GlobalConfig::DesKey()), "no error");
}

}  // namespace
