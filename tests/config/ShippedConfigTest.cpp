// The config rows that ship with the game: every file parses as its table's record, and the
// tables hold what the game's code expects of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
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
#include "game/core/GlobalConfig.h"

namespace {

// The row IDs present in the shipped table, from the file names; every ID must parse and name itself.
template <class T>
std::set<int32_t> ShippedIds() {
    // T::TypeName is both the folder under Configs and the prefix of each file name, so row 3 of a
    // table is the file named by the table followed by 3 and .json.
    const std::string table(T::TypeName);
    std::set<int32_t> ids;
    const auto folder = engine::Resources::ContentRoot() / "Configs" / table;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string stem = entry.path().stem().string();
        EXPECT_EQ(entry.path().extension(), ".json") << entry.path();
        EXPECT_EQ(stem.rfind(table, 0), 0u) << entry.path();
        const std::string number = stem.substr(table.size());
        // What follows the prefix must be plain digits without a leading zero. Otherwise 7 and 07
        // would be two files for one ID, and the set below would merge them unseen.
        EXPECT_FALSE(number.empty() || number[0] == '0' || !std::all_of(number.begin(), number.end(), ::isdigit))
            << entry.path();
        const int32_t id = std::stoi(number);
        // The row is declared outside the macro so that it can still be read after a failed load.
        // It then keeps its value-initialized fields, and the ID check reports the file as well.
        T row{};
        EXPECT_NO_THROW(row = ConfigManager::Instance().LoadConfigData<T>(id)) << entry.path();
        EXPECT_EQ(row.ID, id) << entry.path();
        ids.insert(id);
    }
    return ids;
}

// Both ends are included: Range(1, 3) is {1, 2, 3}. Comparing a whole set shows a gap in the table
// as well as an extra row.
std::set<int32_t> Range(int32_t first, int32_t last) {
    std::set<int32_t> ids;
    for (int32_t id = first; id <= last; ++id) ids.insert(id);
    return ids;
}

template <class T>
T Row(int32_t id) {
    return ConfigManager::Instance().LoadConfigData<T>(id);
}

class ShippedConfig : public testing::Test {
protected:
    // Not used by name in the tests. It exists from before the test body until after it, so the
    // loads run while a World is alive.
    engine::World world_;
};

}  // namespace

TEST_F(ShippedConfig, CropsAndProductsCoverEveryCrop) {
    const auto crops = ShippedIds<ConfCropData>();
    EXPECT_EQ(crops, Range(1, 11));  // 11 is the grass the cows eat
    for (int32_t id : crops) {
        const auto crop = Row<ConfCropData>(id);
        EXPECT_GT(crop.CostTime, 0) << id;
        EXPECT_GE(crop.CostCoin, 0) << id;
    }
    // Products share their IDs with the crops; the loop below relies on this when it loads a
    // product by a crop's ID.
    EXPECT_EQ(ShippedIds<ConfProductData>(), crops);
    for (int32_t id : crops) {
        const int32_t price = Row<ConfProductData>(id).Price;
        EXPECT_GT(price, 0) << id;
        // The desk pays one coin for each full ten of the price, so a price of 25 pays 2 coins and
        // the remaining 5 would be lost.
        EXPECT_EQ(price % 10, 0) << id;
    }
}

TEST_F(ShippedConfig, StaffLevelsCoverEveryLevel) {
    EXPECT_EQ(ShippedIds<ConfLevelData>(), Range(1, 3));
    for (int32_t id = 1; id <= 3; ++id) {
        const auto level = Row<ConfLevelData>(id);
        for (const auto* list : {&level.Value, &level.CoinCost, &level.DiamondCost, &level.ADCount}) {
            // A list may be longer than LevelMax but not shorter. ASSERT ends the test at the
            // first short list.
            ASSERT_GE(list->size(), static_cast<size_t>(GlobalConfig::LevelMax)) << id;
            for (int32_t entry : *list) EXPECT_GT(entry, 0) << id;
        }
        // Equal neighbours pass: 4, 6, 6 counts as sorted, 6, 4 does not.
        EXPECT_TRUE(std::is_sorted(level.Value.begin(), level.Value.end())) << id;
    }
    // A character carries 4 before the first capacity upgrade; each level must be worth buying.
    EXPECT_GT(Row<ConfLevelData>(2).Value.front(), 4);
}

TEST_F(ShippedConfig, StoreAndUnlockSequence) {
    EXPECT_EQ(ShippedIds<ConfRechargeData>(), Range(1, 5));
    EXPECT_EQ(Row<ConfRechargeData>(5).IsRemoveAD, 1);
    for (int32_t id = 1; id <= 5; ++id) {
        const auto item = Row<ConfRechargeData>(id);
        EXPECT_TRUE(item.IsAD == 0 || item.IsAD == 1) << id;
        EXPECT_TRUE(item.IsRemoveAD == 0 || item.IsRemoveAD == 1) << id;
        // Either currency is enough, but an item that gives neither fails, the advert-removing row
        // 5 included.
        EXPECT_GT(item.Diamond + item.Coin, 0) << id;
    }

    EXPECT_EQ(ShippedIds<ConfUnlockData>(), std::set<int32_t>{1});
    const auto areas = Row<ConfUnlockData>(1).UnlockAreas;
    EXPECT_FALSE(areas.empty());
    // The set drops repeats, so {1, 2, 2} gives 2 against 3 and fails.
    EXPECT_EQ(std::set<int32_t>(areas.begin(), areas.end()).size(), areas.size()) << "an area unlocks twice";
}

TEST_F(ShippedConfig, EveryLanguageRowParses) {
    // Adding a language row means raising LanguageKeyMax with it, as the IDs must run from 1 to
    // that constant without a gap.
    EXPECT_EQ(ShippedIds<ConfLanguageData>(), Range(1, GlobalConfig::LanguageKeyMax));
}
