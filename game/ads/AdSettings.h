#pragma once
// The advert account and the local advert service's behaviour, from the "ads" block of
// content/settings.json; each value is overridable by an environment variable:
//   appId            FIELDSHELF_AD_APP_ID            14 lower-case letters or digits
//   appKey           FIELDSHELF_AD_APP_KEY           33 lower-case letters or digits (secret: never
//                                                    logged, not even in an error)
//   interstitialId   FIELDSHELF_AD_INTERSTITIAL_ID   placement IDs, 14 lower-case letters or digits
//   appOpenId        FIELDSHELF_AD_APP_OPEN_ID
//   rewardedId       FIELDSHELF_AD_REWARDED_ID
//   bannerId         FIELDSHELF_AD_BANNER_ID
//   channel          FIELDSHELF_AD_CHANNEL           channel and sub-channel strings
//   subChannel       FIELDSHELF_AD_SUB_CHANNEL
//   customDataKey    FIELDSHELF_AD_CUSTOM_DATA_KEY   the one custom data entry
//   customDataValue  FIELDSHELF_AD_CUSTOM_DATA_VALUE
//   userId           FIELDSHELF_AD_USER_ID           placeholder texts of the rewarded load
//   userExtraData    FIELDSHELF_AD_USER_EXTRA_DATA
// and in "ads"."service" (the local advert service):
//   loadDelaySeconds      FIELDSHELF_AD_LOAD_DELAY      seconds a load takes, 0 or more
//   fillRate              FIELDSHELF_AD_FILL_RATE       share of loads that get an advert, 0 to 1
//   network               FIELDSHELF_AD_NETWORK         true/false: the device is online
//   rewardedWatchedToEnd  FIELDSHELF_AD_WATCHED_TO_END  true/false (headless runs)
//   adSeconds             FIELDSHELF_AD_SECONDS         how long a full-screen advert plays
//   bannerRefreshSeconds  FIELDSHELF_AD_BANNER_REFRESH  0 turns refreshing off
// The local service's outcomes are drawn from the game's seed (GameSettings::seed).
#include <string>

#include "engine/ads/LocalAdService.h"

struct AdSettings {
    engine::AdAccount account;
    std::string interstitialId;
    std::string appOpenId;
    std::string rewardedId;
    std::string bannerId;
    std::string userId;
    std::string userExtraData;
    engine::LocalAdConfig service;
    bool network = true;

    // Loaded once, at first use; throws SettingsError naming the setting that is wrong.
    static const AdSettings& Get();
    static void Reload();
};
