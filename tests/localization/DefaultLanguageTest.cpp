/*
 * Checks how the language is picked at start: first the plain mapping from a device language to an
 * index, then InitData with no saved choice, a valid one and one out of range. The saved index and
 * the device override have to be set before InitData, which decides between them. SavedLanguage
 * then reloads the record from disk, so the checks cover what the next start would read.
 */
#include "tests/localization/LocalizationFixture.h"

namespace localization_test {
namespace {

using engine::SystemLanguage;

// The indices follow the column order in kColumns, for example 3 for Japanese and 11 for
// Indonesian. English, 2, is also the fallback.
TEST(DefaultLanguage, MapsEverySystemLanguage) {
    const std::pair<SystemLanguage, int32_t> cases[] = {
        {SystemLanguage::Chinese, 0},
        {SystemLanguage::ChineseSimplified, 0},
        {SystemLanguage::ChineseTraditional, 1},
        {SystemLanguage::Japanese, 3},
        {SystemLanguage::Russian, 4},
        {SystemLanguage::Korean, 5},
        {SystemLanguage::German, 6},
        {SystemLanguage::French, 7},
        {SystemLanguage::Portuguese, 8},
        {SystemLanguage::Spanish, 9},
        {SystemLanguage::Indonesian, 11},
        // Hindi is offered but never chosen for the player.
        {SystemLanguage::Hindi, 2},
        {SystemLanguage::English, 2},
        {SystemLanguage::Unknown, 2},
        {SystemLanguage::Other, 2},
    };
    for (const auto& [system, index] : cases)
        EXPECT_EQ(LocalizationManager::LanguageIndexFor(system), index) << static_cast<int>(system);
}

TEST_F(LocalizationTest, FirstStartTakesTheDeviceLanguageAndSavesIt) {
    const std::pair<SystemLanguage, int32_t> cases[] = {
        {SystemLanguage::ChineseTraditional, 1},
        {SystemLanguage::Hindi, 2},
        {SystemLanguage::Korean, 5},
    };
    for (const auto& [system, index] : cases) {
        // -1 means no choice yet. It is set anew in each round, because the index saved by the
        // round before would otherwise win.
        UserDataManager::Instance().SetLanguage(-1);
        engine::Application::SetSystemLanguageOverride(system);

        Manager().InitData();

        EXPECT_EQ(Manager().currentLanguage, index) << static_cast<int>(system);
        EXPECT_EQ(SavedLanguage(), index) << static_cast<int>(system);
    }
}

TEST_F(LocalizationTest, SavedLanguageWinsOverTheDevice) {
    UserDataManager::Instance().SetLanguage(4);
    engine::Application::SetSystemLanguageOverride(SystemLanguage::Japanese);

    Manager().InitData();

    EXPECT_EQ(Manager().currentLanguage, 4);
    EXPECT_EQ(SavedLanguage(), 4);
    // The Russian text shows that lookups follow the saved index 4 too, not the device's 3.
    EXPECT_EQ(Manager().GetLocalizedText("金币不足"), "Недостаточно монет");
}

TEST_F(LocalizationTest, SavedLanguageOutsideTheTableFallsBackToTheDevice) {
    // The capture has to exist before InitData runs to catch what is logged about index 57.
    testing_support::LogCapture log;
    UserDataManager::Instance().SetLanguage(57);
    engine::Application::SetSystemLanguageOverride(SystemLanguage::German);

    Manager().InitData();

    EXPECT_EQ(Manager().currentLanguage, 6);
    EXPECT_EQ(SavedLanguage(), 6);
    EXPECT_FALSE(log.lines.empty());
}

}  // namespace
}  // namespace localization_test
