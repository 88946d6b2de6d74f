// fieldshelf: the game's command line. The commands and options are in Usage.cpp.
#include <cstdio>
#include <iostream>
#include <string>

#include "CommandLine.h"
#include "Commands.h"
#include "Usage.h"
#include "game/core/EngineSettings.h"
#include "game/data/UserDataManager.h"

namespace {

// What the program said last about a failure, so the exit does not repeat it word for word.
std::string& LastFailure() {
    static std::string text;
    return text;
}

// Saves handed to the background writer while a scene was torn down (the HUD records the
// last-seen time when it ends) must be on disk before the process's exit handlers run: they tear
// down the cipher library that the writer is still using.
struct FinishSavesOnExit {
    ~FinishSavesOnExit() {
        // A run that never touched the record (help, a usage mistake) has nothing to finish and
        // must not create the data folder by asking.
        if (!UserDataManager::InstanceExists()) return;
        try {
            UserDataManager::Instance().WaitForSaves();
        } catch (const std::exception& e) {
            // A disk that stays full fails the save made while the game ends as well.
            if (LastFailure() != e.what()) std::fprintf(stderr, "fieldshelf: the last save failed: %s\n", e.what());
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    EngineSettings::Apply();
    FinishSavesOnExit finishSaves;
    try {
        CommandLine line(argc, argv,
                         {"data-dir", "seconds", "scene", "input", "dump", "screenshot", "frames", "window", "seed",
                          "hours", "style", "report", "jobs", "trace"});
        const auto& words = line.words();
        if (words.empty() || line.Has("help") || words[0] == "help") {
            std::fputs(kUsage, stdout);
            return words.empty() && !line.Has("help") ? 2 : 0;
        }
        return RunCommand(line);
    } catch (const UsageError& e) {
        std::fprintf(stderr, "fieldshelf: %s\n\n%s", e.what(), kUsage);
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fieldshelf: %s\n", e.what());
        LastFailure() = e.what();
        return 1;
    }
}
