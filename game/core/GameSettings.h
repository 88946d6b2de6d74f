#pragma once
// Ship-time settings from content/settings.json, each overridable by an environment variable
// for deployment and tests:
//   desKey      FIELDSHELF_DES_KEY      pass phrase of the save file's cipher
//   maxCoin     FIELDSHELF_MAX_COIN     highest coin balance the start-up check accepts
//   maxDiamond  FIELDSHELF_MAX_DIAMOND  highest diamond balance the start-up check accepts
//   seed        FIELDSHELF_SEED         seed of the game's random source
#include <cstdint>
#include <stdexcept>
#include <string>

class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct GameSettings {
    std::string desKey;
    int64_t maxCoin = 0;
    int64_t maxDiamond = 0;
    uint64_t seed = 0;

    // Loaded once, at first use; throws SettingsError naming the setting that is wrong (and never
    // its value).
    static const GameSettings& Get();
    // The settings a settings.json text and the environment give, every entry checked.
    static GameSettings Parse(const std::string& text);
    // Re-reads the file and the environment (tests that change either).
    static void Reload();
};
