// fieldshelf: the game's command line.
//   fieldshelf play [--scene NAME] [--input FILE] [--screenshot FILE] [--frames N] [--dump FILE]
//                   [--window WxH] [--portrait]
//                                         play the game in a window
//   fieldshelf headless [--seconds N] [--scene NAME] [--input FILE] [--dump FILE]
//                                         run the game without a window on a fixed step
//   fieldshelf save dump                  print the save file's record as JSON
//   fieldshelf save load                  load (or create) the record as the game does, then print it
// Every command takes --data-dir DIR (default $XDG_DATA_HOME/fieldshelf) and --help.
#include <cstdio>
#include <iostream>

#include "CommandLine.h"
#include "Commands.h"
#include "game/data/UserDataManager.h"

namespace {

const char* kUsage =
    "usage: fieldshelf <command> [options]\n"
    "\n"
    "commands:\n"
    "  play [--scene NAME] [--input FILE] [--screenshot FILE] [--frames N] [--dump FILE]\n"
    "       [--window WxH] [--portrait]\n"
    "                           play the game in a window (default 1280x720; --portrait stands it\n"
    "                           upright) in scene NAME (default Game), replaying the timed input of\n"
    "                           FILE along with the keyboard, mouse and touch screen; F1 shows frame\n"
    "                           rate and balances. --frames N runs exactly N frames as fast as they\n"
    "                           draw, then quits; --screenshot writes the last frame as a PNG\n"
    "  headless [--seconds N] [--scene NAME] [--input FILE] [--dump FILE]\n"
    "                           run the game without a window on a fixed step for N seconds of game\n"
    "                           time (default 10), in scene NAME (default Game), replaying the timed\n"
    "                           input of FILE, writing every object's state as JSON to --dump, and\n"
    "                           printing the coins, guide step and pads paid at the end\n"
    "  play and headless start in the boot scene; on the first start it waits for the privacy\n"
    "  consent (a tap on Agree); --accept-policy gives it for the player on the first frame\n"
    "  sim [--seed S] [--hours H] [--style NAME] [--report DIR] [--jobs N] [--scene NAME]\n"
    "                           the autoplayer plays headless from a new record (or --data-dir's) for\n"
    "                           H hours of game time (default 1) and writes DIR/report.json and\n"
    "                           report.html (default sim-report); styles: guide, staff-early, idler;\n"
    "                           comma lists of seeds or styles run as N processes side by side;\n"
    "                           --trace FILE writes what the autoplayer tries, line by line\n"
    "  save dump                print the save file's record as JSON, changing nothing\n"
    "  save load                load the record as the game does (new record, upgrade, rewrite), then print it\n"
    "  content check            check the shipped scenes, templates and config rows against each other\n"
    "\n"
    "options for every command:\n"
    "  --data-dir DIR           folder of the save file (default $XDG_DATA_HOME/fieldshelf)\n"
    "  --help                   show this help\n";

// Saves handed to the background writer while a scene was torn down (the HUD records the
// last-seen time when it ends) must be on disk before the process's exit handlers run: they tear
// down the cipher library that the writer is still using.
struct FinishSavesOnExit {
    ~FinishSavesOnExit() {
        try {
            if (UserDataManager* data = UserDataManager::InstanceIfMade()) data->WaitForSaves();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "fieldshelf: the last save failed: %s\n", e.what());
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    FinishSavesOnExit finishSaves;
    try {
        CommandLine line(argc, argv, {"data-dir", "seconds", "scene", "input", "dump", "screenshot", "frames", "window", "seed", "hours", "style", "report", "jobs", "trace"});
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
        return 1;
    }
}
