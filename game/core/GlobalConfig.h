/*
 * Groups compile-time integers with one run-time value, the pass phrase, which is fetched from
 * GameSettings on each call.
 */
#pragma once
// The game's fixed tuning numbers. The save pass phrase is a setting (GameSettings).
#include <cstdint>
#include <string>

#include "game/core/GameSettings.h"

struct GlobalConfig {
    // The first use may load the settings and so throw SettingsError. The reference points into
    // the current settings object, which GameSettings::Reload replaces, so it must not be kept
    // across a reload.
    static const std::string& DesKey() { return GameSettings::Get().desKey; }

    static constexpr int32_t LanguageMax = 12;
    static constexpr int32_t LanguageKeyMax = 83;
    static constexpr int32_t FruitCount = 6;
    static constexpr int32_t EmployeeCount = 4;
    static constexpr int32_t LevelCount = 3;
    static constexpr int32_t LevelMax = 6;
    static constexpr int32_t WatchADMax = 5;
    static constexpr int32_t DailyRefreshHour = 6;
    static constexpr int32_t ADBuyCoinCount = 400;
    static constexpr int32_t DiamonCostCount = 5;
    static constexpr int32_t DiamondBuyCoinCount = 1000;
    static constexpr int32_t Int_RateGetDiamond = 5;
    static constexpr int32_t CashierLevelMax = 4;
    static constexpr int32_t ShowADStartUnlockCount = 6;
    static constexpr int32_t ShowADUnlockCount = 2;
    static constexpr int32_t ToSecondSectionGuide = 27;
    static constexpr int32_t ToThirdSectionGuide = 50;
};
