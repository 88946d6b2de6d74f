/*
 * Checks that the shipped advert settings load, that environment variables override them, and that
 * bad values are refused with a helpful message. Changes to the environment take effect at Reload,
 * which throws SettingsError on a bad value. The environment belongs to the whole process, so each
 * test unsets its variables and reloads, leaving the shipped values to the next.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "game/ads/AdSettings.h"
#include "game/core/GameSettings.h"

namespace {

// The message is a fragment expected in the error text. One containing "lower-case" also marks the
// value as an identifier that must not be echoed.
struct BadSetting {
    const char* name;
    const char* variable;
    const char* value;
    const char* message;
};

std::ostream& operator<<(std::ostream& out, const BadSetting& c) { return out << c.name; }

class AdSettingsOverride : public testing::TestWithParam<BadSetting> {
protected:
    // Runs even when the test has failed, so a bad value cannot leak into later tests.
    void TearDown() override {
        unsetenv(GetParam().variable);
        AdSettings::Reload();
    }
};

}  // namespace

TEST(AdSettings, ShippedValuesAreValidAndTheEnvironmentOverridesThem) {
    AdSettings::Reload();
    const AdSettings& shipped = AdSettings::Get();
    EXPECT_EQ(shipped.rewardedId.size(), 14u);
    EXPECT_EQ(shipped.account.appKey.size(), 33u);
    EXPECT_EQ(shipped.service.seed, GameSettings::Get().seed);
    setenv("FIELDSHELF_AD_REWARDED_ID", "abcdefgh012345", 1);
    setenv("FIELDSHELF_AD_FILL_RATE", "0.25", 1);
    setenv("FIELDSHELF_AD_NETWORK", "false", 1);
    AdSettings::Reload();
    EXPECT_EQ(AdSettings::Get().rewardedId, "abcdefgh012345");
    // 0.25 has an exact binary form, so plain equality is enough.
    EXPECT_EQ(AdSettings::Get().service.fillRate, 0.25);
    EXPECT_FALSE(AdSettings::Get().network);
    unsetenv("FIELDSHELF_AD_REWARDED_ID");
    unsetenv("FIELDSHELF_AD_FILL_RATE");
    unsetenv("FIELDSHELF_AD_NETWORK");
    AdSettings::Reload();
}

TEST_P(AdSettingsOverride, IsRefusedNamingTheSettingWithoutEchoingAnIdentifier) {
    setenv(GetParam().variable, GetParam().value, 1);
    try {
        AdSettings::Reload();
        FAIL() << "accepted " << GetParam().value;
    } catch (const SettingsError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find(GetParam().variable), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().message), std::string::npos) << message;
        if (std::string(GetParam().message).find("lower-case") != std::string::npos) {
            EXPECT_EQ(message.find(GetParam().value), std::string::npos) << message;
        }
    }
}

// The key with capitals has the right length of 33, so only its letters can be at fault; the
// banner identifier is one character over its 14.
INSTANTIATE_TEST_SUITE_P(
    Ads, AdSettingsOverride,
    testing::Values(BadSetting{"KeyTooShort", "FIELDSHELF_AD_APP_KEY", "secretsecret", "33 lower-case"},
                    BadSetting{"KeyWithCapitals", "FIELDSHELF_AD_APP_KEY", "K3L1V5N0W0R6O2R9E7B4F5U9X7T3I1Y2Y",
                               "33 lower-case"},
                    BadSetting{"PlacementTooLong", "FIELDSHELF_AD_BANNER_ID", "bn2c7x4z9l1k5jq", "14 lower-case"},
                    BadSetting{"FillAboveOne", "FIELDSHELF_AD_FILL_RATE", "1.5", "not a number from"},
                    BadSetting{"DelayNotANumber", "FIELDSHELF_AD_LOAD_DELAY", "soon", "not a number from"},
                    BadSetting{"NetworkNotAFlag", "FIELDSHELF_AD_NETWORK", "maybe", "not true or false"}),
    [](const auto& info) { return std::string(info.param.name); });
