// The settings are checked once, when first read: each bad entry stops with a message that names
// the setting and never shows its value (the pass phrase is one of them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>

#include "engine/app/Resources.h"
#include "game/ads/AdSettings.h"
#include "game/core/GameSettings.h"
#include "support/TestSupport.h"

namespace {

// The error checks search for the word "Secret" from this phrase, so a message that quotes only
// that part of it is caught too.
constexpr const char* kSecret = "Secret-Phrase-Never-Shown!!x";

// maxCoin is pasted in as raw JSON text, so a case can pass -1, 1.5 or a number too large for any
// integer type. An extra entry has to bring its own leading comma.
std::string File(const std::string& maxCoin, const std::string& extra = "") {
    return std::string(R"({"desKey": ")") + kSecret + R"(", "maxCoin": )" + maxCoin +
           R"(, "maxDiamond": 100, "seed": 7)" + extra + "}";
}

// One settings file with at most one environment variable. Variable and value are set together or
// both null, and a null message selects the path that expects success.
struct Case {
    const char* name;
    std::string file;
    const char* variable;  // set to `value` for the case, or null
    const char* value;
    const char* message;  // a part of the error, or null when the settings are good
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures; without
// it, it would fall back to dumping the bytes of the struct.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// Content root, environment and loaded settings belong to the whole process, so each case changes
// them in SetUp or its body and TearDown puts them back.
class GameSettingsTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        previous_ = engine::Resources::ContentRoot();
        engine::Resources::SetContentRoot(content_.path());
    }
    void TearDown() override {
        // The variable and the root are restored before the reload. Reloading first would read the
        // case's bad entry again and throw.
        if (GetParam().variable) unsetenv(GetParam().variable);
        engine::Resources::SetContentRoot(previous_);
        GameSettings::Reload();
    }

    testing_support::TempDir content_;
    std::filesystem::path previous_;
};

TEST_P(GameSettingsTest, BadEntriesNameTheSettingAndNeverTheValue) {
    const Case& c = GetParam();
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Reload reads it.
    std::ofstream(content_.path() / "settings.json") << c.file;
    // The 1 replaces a value that is already set in the environment.
    if (c.variable) setenv(c.variable, c.value, 1);
    if (!c.message) {
        // A throw here is not caught, so it fails the case by itself.
        GameSettings::Reload();
        EXPECT_EQ(GameSettings::Get().desKey, kSecret);
        return;
    }
    try {
        GameSettings::Reload();
        // Reached only when Reload returns. An exception of another type than SettingsError
        // escapes the catch and fails the case too.
        ADD_FAILURE() << "accepted";
    } catch (const SettingsError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        EXPECT_EQ(message.find("Secret"), std::string::npos) << message;
        // The rejected environment value must stay out as well: for "-5" the message may name the
        // variable but not the number.
        if (c.value) EXPECT_EQ(message.find(c.value), std::string::npos) << message;
    }
}

// 9223372036854775807 is the largest signed 64-bit number and is accepted; 18446744073709551615
// would turn into -1 if it were cast to that type, so it must be refused. The environment cases
// start from a good file, which shows that the variable overrides the file's entry. The lambda
// turns each name into the test's suffix, so names must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameSettingsTest,
    ::testing::Values(
        Case{"Good", File("100000000000"), nullptr, nullptr, nullptr},
        Case{"LargestCoinLimit", File("9223372036854775807"), nullptr, nullptr, nullptr},
        Case{"CoinLimitThatWouldWrap", File("18446744073709551615"), nullptr, nullptr,
             "maxCoin in settings.json is out of range"},
        Case{"NegativeCoinLimit", File("-1"), nullptr, nullptr, "maxCoin in settings.json is out of range"},
        Case{"CoinLimitNotWhole", File("1.5"), nullptr, nullptr, "maxCoin in settings.json is not a whole number"},
        Case{"NegativeLimitFromTheEnvironment", File("10"), "FIELDSHELF_MAX_DIAMOND", "-5",
             "maxDiamond (environment variable FIELDSHELF_MAX_DIAMOND) is out of range"},
        Case{"HugeLimitFromTheEnvironment", File("10"), "FIELDSHELF_MAX_COIN", "99999999999999999999",
             "maxCoin (environment variable FIELDSHELF_MAX_COIN) is out of range"},
        Case{"WordFromTheEnvironment", File("10"), "FIELDSHELF_SEED", "seven",
             "seed (environment variable FIELDSHELF_SEED) is not a whole number"},
        Case{"SyntaxErrorNearThePassPhrase", std::string(R"({"desKey": ")") + kSecret + R"(" "maxCoin": 1})", nullptr,
             nullptr, "settings.json is not valid JSON (at byte"},
        Case{"UnterminatedPassPhrase", std::string(R"({"desKey": ")") + kSecret, nullptr, nullptr,
             "settings.json is not valid JSON"},
        Case{"PassPhraseNotAString", R"({"desKey": 5, "maxCoin": 1, "maxDiamond": 1, "seed": 1})", nullptr, nullptr,
             "desKey in settings.json is not a string"},
        Case{"MissingSeed", std::string(R"({"desKey": ")") + kSecret + R"(", "maxCoin": 1, "maxDiamond": 1})", nullptr,
             nullptr, "seed in settings.json is missing"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Every reader of settings.json keeps the pass phrase out of its syntax errors.
TEST(SettingsReaders, ASyntaxErrorNeverQuotesTheText) {
    testing_support::TempDir content;
    const auto previous = engine::Resources::ContentRoot();
    engine::Resources::SetContentRoot(content.path());
    // The comma after the pass phrase is left out, so parsing fails right behind it, where an
    // error that quotes the nearby text would show it.
    std::ofstream(content.path() / "settings.json") << R"({"desKey": ")" << kSecret << R"(" "maxCoin": 1})";
    const std::pair<const char*, std::function<void()>> readers[] = {{"game settings", [] { GameSettings::Reload(); }},
                                                                     {"advert settings", [] { AdSettings::Reload(); }}};
    for (const auto& [name, reload] : readers) {
        // Adds the reader's name to failures inside the loop, which would otherwise look the same
        // for both.
        SCOPED_TRACE(name);
        try {
            reload();
            ADD_FAILURE() << "accepted";
        } catch (const SettingsError& e) {
            EXPECT_EQ(std::string(e.what()).find("Secret"), std::string::npos) << e.what();
        }
    }
    // There is no fixture here, so the root is put back by hand, and before both reloads, which
    // read from it.
    engine::Resources::SetContentRoot(previous);
    GameSettings::Reload();
    AdSettings::Reload();
}

}  // namespace
