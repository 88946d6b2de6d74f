/*
 * Covers loading the text tables, looking texts up, switching language and refusing broken tables.
 * Made-up rows have to be written before LoadLocalizedText, which reads them all and builds one
 * table per language; SetLanguage then only picks among these and tells the subscribers. A broken
 * table must raise a ConfigError that names the row at fault.
 */
#include "game/config/ConfigError.h"
#include "tests/localization/LocalizationFixture.h"

namespace localization_test {
namespace {

struct Counter {
    int calls = 0;
    void Count() { ++calls; }
    LanguageChangeEvent::Callback Callback() { return LanguageChangeEvent::Callback::Of<&Counter::Count>(*this); }
};

TEST_F(LocalizationTest, LooksTextsUpInTheCurrentLanguage) {
    UseMadeUpTable();
    Manager().LoadLocalizedText();

    ASSERT_EQ(Manager().localizedText.size(), static_cast<size_t>(GlobalConfig::LanguageMax));
    for (int32_t language = 0; language < GlobalConfig::LanguageMax; ++language) {
        // Switching needs no new load. The first and the last row are looked up, so for Japanese
        // the texts are "Japanese 1" and "Japanese 83".
        Manager().SetLanguage(language);
        EXPECT_EQ(Manager().GetLocalizedText("key1"), std::string(kColumns[language]) + " 1");
        EXPECT_EQ(Manager().GetLocalizedText("key83"), std::string(kColumns[language]) + " 83");
    }
}

TEST_F(LocalizationTest, UnknownKeyShowsItselfInEveryLanguage) {
    EXPECT_EQ(Manager().GetLocalizedText("金币不足"), "金币不足");  // nothing loaded yet

    Manager().InitData();
    for (int32_t language = 0; language < GlobalConfig::LanguageMax; ++language) {
        Manager().SetLanguage(language);
        EXPECT_EQ(Manager().GetLocalizedText("没有这个键"), "没有这个键");
        EXPECT_EQ(Manager().GetLocalizedText(""), "");
    }
}

TEST_F(LocalizationTest, SetLanguageTellsEverySubscriber) {
    Manager().InitData();
    Counter first, second;
    Manager().OnLanguageChange.Subscribe(first.Callback());
    Manager().OnLanguageChange.Subscribe(second.Callback());

    Manager().SetLanguage(7);
    // Setting the current language again still notifies, so each counter reaches 2.
    Manager().SetLanguage(7);

    EXPECT_EQ(Manager().currentLanguage, 7);
    EXPECT_EQ(first.calls, 2);
    EXPECT_EQ(second.calls, 2);
    EXPECT_EQ(Manager().GetLocalizedText("钻石不足"), "Pas assez de diamants");
}

TEST_F(LocalizationTest, SetLanguageDropsAnIndexWithoutLanguage) {
    Manager().InitData();
    Counter counter;
    Manager().OnLanguageChange.Subscribe(counter.Callback());

    // LanguageMax is the first index past the end. A refused index keeps English, 2, and calls no
    // subscriber.
    for (int32_t bad : {-1, GlobalConfig::LanguageMax, 100}) Manager().SetLanguage(bad);

    EXPECT_EQ(Manager().currentLanguage, 2);
    EXPECT_EQ(counter.calls, 0);
}

TEST_F(LocalizationTest, RepeatedKeyFailsNamingBothRows) {
    UseMadeUpTable([](int id, nlohmann::json& row) {
        // Row 40 takes the key that row 7 already has.
        if (id == 40) row["Key"] = "key7";
        return true;
    });
    try {
        Manager().LoadLocalizedText();
        FAIL() << "a repeated key must not load";
    } catch (const ConfigError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("ConfLanguageData40"), std::string::npos) << message;
        // The closing quote keeps this from matching a longer row name such as ConfLanguageData70.
        EXPECT_NE(message.find("ConfLanguageData7\""), std::string::npos) << message;
        EXPECT_NE(message.find("Key"), std::string::npos) << message;
    }
}

TEST_F(LocalizationTest, MissingOrEmptyKeyFailsNamingTheRow) {
    const std::function<void(nlohmann::json&)> faults[] = {
        [](nlohmann::json& row) { row.erase("Key"); },
        [](nlohmann::json& row) { row["Key"] = ""; },
    };
    for (const auto& fault : faults) {
        UseMadeUpTable([&](int id, nlohmann::json& row) {
            if (id == 12) fault(row);
            return true;
        });
        try {
            Manager().LoadLocalizedText();
            // ADD_FAILURE lets the loop go on to the next fault, whereas FAIL would leave the
            // test.
            ADD_FAILURE() << "a row without a key must not load";
        } catch (const ConfigError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("ConfLanguageData12"), std::string::npos) << message;
            EXPECT_NE(message.find("Key"), std::string::npos) << message;
        }
    }
}

// A load must replace the tables completely or not at all. Rows 1 to 82 are readable here, yet
// none of them may show up once row 83 fails.
TEST_F(LocalizationTest, FailedRebuildKeepsTheTablesLoadedBefore) {
    Manager().InitData();
    UseMadeUpTable([](int id, nlohmann::json&) { return id != 83; });  // the last row is missing

    try {
        Manager().LoadLocalizedText();
        FAIL() << "a missing row must not load";
    } catch (const ConfigError& error) {
        EXPECT_NE(std::string(error.what()).find("ConfLanguageData83"), std::string::npos) << error.what();
    }
    EXPECT_EQ(Manager().GetLocalizedText("金币不足"), "Not enough coins");
    // Getting the key back shows that no made-up row got in; otherwise this would be "English 1".
    EXPECT_EQ(Manager().GetLocalizedText("key1"), "key1");
}

}  // namespace
}  // namespace localization_test
