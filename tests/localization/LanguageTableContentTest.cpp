// The language table as shipped.
#include <set>

#include "game/config/ConfLanguageData.h"
#include "game/config/ConfigManager.h"
#include "tests/localization/LocalizationFixture.h"

namespace localization_test {
namespace {

TEST_F(LocalizationTest, ShippedRowsHaveUniqueKeysAndEveryText) {
    std::set<std::string> keys;
    for (int32_t id = 1; id <= GlobalConfig::LanguageKeyMax; ++id) {
        const auto row = ConfigManager::Instance().LoadConfigData<ConfLanguageData>(id);
        EXPECT_EQ(row.ID, id);
        EXPECT_FALSE(row.Key.empty()) << "row " << id;
        // insert reports false in second when the key is already in the set, which exposes a
        // repeated key together with its row.
        EXPECT_TRUE(keys.insert(row.Key).second) << "row " << id << " repeats " << row.Key;
        const auto texts = row.Texts();
        for (int language = 0; language < GlobalConfig::LanguageMax; ++language)
            EXPECT_FALSE(texts[language]->empty()) << "row " << id << ", " << kColumns[language];
    }
    EXPECT_EQ(keys.size(), static_cast<size_t>(GlobalConfig::LanguageKeyMax));
}

TEST_F(LocalizationTest, ShippedTableHasTheKeysTheCodeAsksFor) {
    // The fixture starts with a fresh record and an English device, so InitData selects English
    // and the texts below can be compared directly.
    Manager().InitData();
    const std::pair<std::string, std::string> english[] = {
        {"金币不足", "Not enough coins"},
        {"钻石不足", "Not enough diamonds"},
    };
    for (const auto& [key, text] : english) {
        // Presence is checked in the tables themselves, since GetLocalizedText returns the key for
        // an unknown one and a gap would look like a Chinese text.
        for (int32_t language = 0; language < GlobalConfig::LanguageMax; ++language)
            EXPECT_TRUE(Manager().localizedText.at(language).contains(key)) << key << ", language " << language;
        EXPECT_EQ(Manager().GetLocalizedText(key), text);
    }
}

}  // namespace
}  // namespace localization_test
