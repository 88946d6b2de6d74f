#pragma once
// The rules a farm scene's progression relies on, checked on the scene's JSON: the unlock pads
// against the pad order (config row 1), pad and hire prices, the guide's targets and hint keys,
// the section lists that workers search, and the openers of every plot, machine and shelf.
// Scenes without unlock pads (small test farms) are only held to the rules that apply to them.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct SceneRulesInput {
    std::string file;                  // "Scenes/Game", for the messages
    const nlohmann::json* scene;       // the parsed scene document
    const std::vector<int>* padOrder;  // UnlockAreas of config row 1, or null when unreadable
    const std::set<std::string>* textKeys;
};

// Calls `problem(where, what)` once for each breach.
void CheckSceneRules(const SceneRulesInput& input,
                     const std::function<void(const std::string&, const std::string&)>& problem);
