/*
 * Checks how JSON config rows become typed records, and which errors bad rows give. Most tests
 * write rows into a scratch folder, load them through ConfigManager, and compare either the
 * record's fields or the text of the ConfigError. The content root is shared by the whole process,
 * so the fixture swaps it before each test and puts it back afterwards. The last test needs no
 * files and hands its JSON text straight to the parser.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/app/Resources.h"
#include "engine/scene/World.h"
#include "game/config/ConfCropData.h"
#include "game/config/ConfLanguageData.h"
#include "game/config/ConfLevelData.h"
#include "game/config/ConfProductData.h"
#include "game/config/ConfRechargeData.h"
#include "game/config/ConfUnlockData.h"
#include "game/config/ConfigManager.h"
#include "tests/support/TestSupport.h"

namespace {

// Rows written into a scratch content folder, which replaces the shipped one while a test runs.
class ConfigTest : public testing::Test {
protected:
    void SetUp() override {
        // The old root must be read before it is replaced, or TearDown would restore the scratch
        // folder.
        savedRoot_ = engine::Resources::ContentRoot();
        engine::Resources::SetContentRoot(dir_.path());
    }
    // Runs before the fixture's members are destroyed, so the root no longer points at dir_ when
    // dir_ goes away.
    void TearDown() override { engine::Resources::SetContentRoot(savedRoot_); }

    void WriteRow(const std::string& table, int id, const std::string& text) {
        const auto folder = dir_.path() / "Configs" / table;
        std::filesystem::create_directories(folder);
        // The stream is a temporary that closes at the end of the statement, so the row is fully
        // on disk before a test loads it. Table "ConfCropData" with id 4 gives
        // Configs/ConfCropData/ConfCropData4.json.
        std::ofstream(folder / (table + std::to_string(id) + ".json")) << text;
    }

    template <class T>
    T Load(int32_t id) {
        return ConfigManager::Instance().LoadConfigData<T>(id);
    }

    // The message of the ConfigError thrown by loading row id of T; empty when none is thrown.
    template <class T>
    std::string ErrorOf(int32_t id) {
        try {
            Load<T>(id);
        } catch (const ConfigError& error) {
            // Only ConfigError is caught; an exception of another type escapes and fails the test.
            return error.what();
        }
        // An empty result also fails the callers, since they search the message for a path or
        // member name and would not find it.
        return "";
    }

    engine::World world_;
    testing_support::TempDir dir_;
    std::filesystem::path savedRoot_;
};

}  // namespace

TEST_F(ConfigTest, RowsAreReadFromTheirTypeNamedResource) {
    // The resource path carries no extension, while the file that WriteRow creates ends in .json.
    EXPECT_EQ(ConfigRowPath<ConfLevelData>(3), "Configs/ConfLevelData/ConfLevelData3");
    EXPECT_EQ(ConfigRowPath<ConfUnlockData>(1), "Configs/ConfUnlockData/ConfUnlockData1");

    WriteRow("ConfLevelData", 3,
             R"({"ID": 3, "Value": [20, 25, 30], "CoinCost": [1, 2], "DiamondCost": [7], "ADCount": [4, 5]})");
    // The ids are deliberately out of order, so the later comparison also proves that a list keeps
    // the file's order.
    WriteRow("ConfUnlockData", 1, R"({"ID": 1, "UnlockAreas": [4, 2, 9]})");

    const auto level = Load<ConfLevelData>(3);
    EXPECT_EQ(level.ID, 3);
    EXPECT_EQ(level.Value, (std::vector<int32_t>{20, 25, 30}));
    EXPECT_EQ(level.CoinCost, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(level.DiamondCost, (std::vector<int32_t>{7}));
    EXPECT_EQ(level.ADCount, (std::vector<int32_t>{4, 5}));
    EXPECT_EQ(Load<ConfUnlockData>(1).UnlockAreas, (std::vector<int32_t>{4, 2, 9}));
}

TEST_F(ConfigTest, MissingMembersReadEmptyAndUnknownOnesAreIgnored) {
    // CostCoin is absent and must read as 0, while Colour matches no field of the record and must
    // not cause an error.
    WriteRow("ConfCropData", 4, R"({"ID": 4, "CostTime": 30, "Colour": "red"})");
    WriteRow("ConfLevelData", 2, R"({"ID": 2, "Value": []})");
    WriteRow("ConfLanguageData", 7, R"({"ID": 7, "English": "Hello"})");

    const auto crop = Load<ConfCropData>(4);
    EXPECT_EQ(crop.ID, 4);
    EXPECT_EQ(crop.CostTime, 30);
    EXPECT_EQ(crop.CostCoin, 0);

    const auto level = Load<ConfLevelData>(2);
    // A list that is present but empty and one that is absent both read as empty, so callers
    // cannot tell them apart.
    EXPECT_TRUE(level.Value.empty());
    EXPECT_TRUE(level.ADCount.empty());

    const auto text = Load<ConfLanguageData>(7);
    EXPECT_EQ(text.English, "Hello");
    EXPECT_EQ(text.Key, "");
    EXPECT_EQ(text.Hindi, "");
}

TEST_F(ConfigTest, LookupsGiveDistinctRecordsWithEqualContent) {
    WriteRow("ConfCropData", 1, R"({"ID": 1, "CostTime": 3, "CostCoin": 10})");
    auto first = Load<ConfCropData>(1);
    const auto second = Load<ConfCropData>(1);
    EXPECT_EQ(first, second);
    // Changing one record must reach neither the one already loaded nor a later load, so callers
    // may edit what they get.
    first.CostCoin = 999;
    EXPECT_EQ(second.CostCoin, 10);
    EXPECT_EQ(Load<ConfCropData>(1).CostCoin, 10);
}

TEST_F(ConfigTest, MalformedMembersNameTheRowAndTheMember) {
    struct Case {
        const char* json;
        const char* member;
    };
    // Numbers are not converted: a string, a fraction, null, a boolean or an array in an integer
    // member is an error. So is 3000000000 in either direction, since an int32 ends at 2147483647.
    const Case cases[] = {
        {R"({"ID": 1, "CostCoin": "10"})", "\"CostCoin\""},
        {R"({"ID": 1, "CostTime": 1.5})", "\"CostTime\""},
        {R"({"ID": 1, "CostTime": 3000000000})", "\"CostTime\""},
        {R"({"ID": 1, "CostTime": -3000000000})", "\"CostTime\""},
        {R"({"ID": null})", "\"ID\""},
        {R"({"ID": true})", "\"ID\""},
        {R"({"ID": 1, "CostCoin": [10]})", "\"CostCoin\""},
    };
    int id = 1;
    for (const Case& c : cases) {
        // Each case gets its own id, so the path expected in the message belongs to that case
        // alone.
        WriteRow("ConfCropData", id, c.json);
        const std::string message = ErrorOf<ConfCropData>(id);
        EXPECT_NE(message.find("Configs/ConfCropData/ConfCropData" + std::to_string(id)), std::string::npos) << message;
        EXPECT_NE(message.find(c.member), std::string::npos) << c.json << " -> " << message;
        ++id;
    }

    WriteRow("ConfLevelData", 1, R"({"ID": 1, "Value": 5})");
    WriteRow("ConfLevelData", 2, R"({"ID": 2, "Value": [1, 2], "CoinCost": [10, "20"]})");
    WriteRow("ConfLanguageData", 1, R"({"ID": 1, "Key": 5})");
    EXPECT_NE(ErrorOf<ConfLevelData>(1).find("\"Value\""), std::string::npos);
    // List errors name the element, counted from 0: in [10, "20"] the string is element 1.
    EXPECT_NE(ErrorOf<ConfLevelData>(2).find("\"CoinCost[1]\""), std::string::npos);
    EXPECT_NE(ErrorOf<ConfLanguageData>(1).find("\"Key\""), std::string::npos);

    // The largest and smallest int32 still fit.
    WriteRow("ConfCropData", 50, R"({"ID": 2147483647, "CostTime": -2147483648})");
    // The row is chosen by the number in its file name, 50, and the ID member inside may differ
    // from it.
    EXPECT_EQ(Load<ConfCropData>(50).ID, 2147483647);
    EXPECT_EQ(Load<ConfCropData>(50).CostTime, -2147483648);
}

TEST_F(ConfigTest, MissingUnreadableAndNonObjectRowsNameTheRow) {
    const std::string missing = ErrorOf<ConfCropData>(999);
    EXPECT_NE(missing.find("Configs/ConfCropData/ConfCropData999"), std::string::npos) << missing;

    // The four rows fail before any member is read into a record: a text cut off after Price, an
    // array instead of an object, an empty file, and a number too large for a double. Each message
    // must still name its row.
    WriteRow("ConfProductData", 1, R"({"ID": 1, "Price": )");
    WriteRow("ConfProductData", 2, R"([{"ID": 2, "Price": 10}])");
    WriteRow("ConfProductData", 3, "");
    WriteRow("ConfProductData", 4, R"({"ID": 4, "Price": 400e314})");  // beyond a double
    for (int id : {1, 2, 3, 4}) {
        const std::string message = ErrorOf<ConfProductData>(id);
        EXPECT_NE(message.find("Configs/ConfProductData/ConfProductData" + std::to_string(id)), std::string::npos)
            << id << " -> " << message;
    }
}

namespace {
// A record whose fields carry editor comments.
struct Commented {
    static constexpr std::string_view TypeName = "Commented";
    int32_t Speed = 0;
    std::vector<int32_t> Steps;
    template <class V>
    void Fields(V& v) {
        // The comment is passed to the visitor as an extra argument beside the name and the field,
        // so a reader has to accept it and ignore it, whether it holds text or is empty.
        v("Speed", Speed, CommentAttribute{"units per second"});
        v("Steps", Steps, CommentAttribute{});
    }
};
}  // namespace

TEST(ConfigReader, EditorCommentsDoNotChangeHowFieldsAreRead) {
    const auto row = ParseConfigRow<Commented>("Configs/Commented/Commented1", R"({"Speed": 4, "Steps": [1, 2]})");
    EXPECT_EQ(row.Speed, 4);
    EXPECT_EQ(row.Steps, (std::vector<int32_t>{1, 2}));
}
