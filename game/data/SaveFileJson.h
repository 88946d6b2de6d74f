#pragma once
// The save file as JSON, for the command line: the record's members under the file's own member
// names ("_coin", ...), lists as arrays of their first `_size` items, `_coinData` as an array of
// {"ID", "AreaType", "GetCoin"} objects, unknown members as a generic view of what they hold.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

// Throws std::runtime_error with a message naming the file when it is missing, empty, cannot be
// deciphered with the pass phrase, or does not hold a player record the game would load.
nlohmann::json ReadSaveFileAsJson(const std::filesystem::path& path, const std::string& passPhrase);
