#pragma once
// One economy run: the game booted headless from a record, the autoplayer at the controls, on a
// fixed 1/60 s step as fast as the machine goes, and what happened written down as game time.
// The wall clock is fixed and moved with the game (and by the hours an idler stays away), so a
// seed and a style always give the same run.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/content/FieldJson.h"

namespace autoplay {

struct SimOptions {
    uint64_t seed = 1;
    double hours = 1;  // game time to play at most
    std::string style = "guide";
    std::string scene = "Game";
    std::filesystem::path dataDir;  // the record to play from; a new record when it holds none
    // Game times (seconds) at which the game is quit and started again from its save.
    std::vector<double> restarts;
    // Stop once the guide reaches this step (-1: play on).
    int stopAtGuideStep = -1;
    // Stop once the guide is over.
    bool stopWhenGuideEnds = false;
    double patience = 900;
    // When set, every change of what the autoplayer tries is written there, one line each.
    std::filesystem::path tracePath;
};

struct SimProgress {
    double seconds = 0, totalSeconds = 0;
    int guideIndex = 0, guideSteps = 0, padsPaid = 0;
    long long coins = 0;
};

// A restart's check: what the record held before the quit and what the new start shows.
struct RestartCheck {
    double seconds = 0;
    int padsBefore = 0, padsAfter = 0;
    int guideBefore = 0, guideAfter = 0;
    long long coinsBefore = 0, coinsAfter = 0;
    std::vector<int> openBefore, openAfter;   // area ids of the open pads
    long long partBefore = 0, partAfter = 0;  // coins landed on the pad the guide shows
};

struct SimResult {
    engine::Json report;      // what report.json holds for this run
    std::string stuckReason;  // empty unless the autoplayer gave up
    bool guideFinished = false;
    bool negativeBalance = false;
    std::vector<RestartCheck> restarts;
};

// Plays one run. `progress` is called about once a second of wall time (may be empty).
SimResult RunSimulation(const SimOptions& options, const std::function<void(const SimProgress&)>& progress = {});

}  // namespace autoplay
