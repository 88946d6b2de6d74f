/*
 * Checks which command was asked for and runs it: a windowless run, play in a window, the sim, a
 * dump or load of the save, or the content check. RunCommand sets the data folder first, then
 * refuses unknown options and extra words before it starts any work. The commands share
 * process-wide state, namely the data folder and the UserDataManager record, whose saves are
 * written in the background. For that reason the commands here that load or play the record wait
 * for its saves before they read the file or return.
 */
#include "Commands.h"
#include "SimCommand.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>

#include "engine/app/Application.h"
#include "engine/app/FrameLoop.h"
#include "engine/app/FrameStats.h"
#include "engine/content/SceneLoader.h"
#include "engine/input/InputScript.h"
#include "engine/scene/World.h"
#include "game/characters/Crowd.h"
#include "game/content/ContentCheck.h"
#include "game/core/GameStartup.h"
#include "game/core/GlobalConfig.h"
#include "game/data/SaveFileJson.h"
#include "game/data/UserDataManager.h"
#include "game/ui/LogoUIManager.h"
#ifdef FIELDSHELF_HAVE_DESKTOP
#include "desktop/play/Play.h"
#endif

namespace {

// This comes to 31,536,000 seconds, the limit handed to Number for --seconds.
constexpr double kMostSeconds = 365.0 * 24 * 3600;

std::filesystem::path SaveFilePath() { return engine::Application::PersistentDataPath() / "Profile.dat"; }

int SaveDump() {
    // Looking changes nothing, not even by making the data folder.
    const auto path = engine::Application::PersistentDataFolder() / "Profile.dat";
    if (!std::filesystem::exists(path)) {
        std::fprintf(stderr, "fieldshelf: no save file at %s\n", path.c_str());
        return 1;
    }
    std::cout << ReadSaveFileAsJson(path, GlobalConfig::DesKey()).dump(2) << "\n";
    return 0;
}

// The wait sits between loading and reading, so a save that the load set going is on disk before
// the file is printed.
int SaveLoad() {
    engine::World world;
    UserDataManager::Instance().Load();
    UserDataManager::Instance().WaitForSaves();
    std::cout << ReadSaveFileAsJson(SaveFilePath(), GlobalConfig::DesKey()).dump(2) << "\n";
    return 0;
}

int Headless(const CommandLine& line) {
    // A year of game time is far beyond any run; more is a typing error, not a request.
    const double seconds = line.Number("seconds", 10, kMostSeconds);
    std::optional<engine::InputScript> script;
    if (auto path = line.Value("input")) script = engine::InputScript::Load(*path);
    engine::FrameLoopResult result;
    std::optional<engine::FrameStats> stats;
    if (line.Has("frame-stats")) stats.emplace();
    // The text is built while the world and its crowd still exist, and printed after they are
    // gone, below the other result lines.
    std::string crowdLine;
    {
        engine::World world;
        // The policy choice is set before the boot, so the boot scene starts with it in place.
        LogoUIManager::SetAcceptPolicyForPlayer(line.Has("accept-policy"));
        BootGame(world, line.Value("scene").value_or("Game"));
        engine::Ref<Crowd> crowd = line.Has("crowd") ? &Crowd::Keep(world) : nullptr;
        // The recorder is attached after BootGame, so the statistics cover the frames of the run
        // and not the boot. The world gets a plain pointer to stats, which is declared outside
        // this block and so outlives the world.
        if (stats) world.SetStageRecorder(&*stats);
        result = engine::RunFixedStep(world, seconds, engine::kFixedStep, script ? &*script : nullptr);
        // The dump shows the state right after the last frame, before QuitGame changes anything.
        // The one check after writing also catches a file that could not be opened.
        if (auto path = line.Value("dump")) {
            std::ofstream out(*path);
            out << engine::DumpWorld(world).dump(1) << "\n";
            if (!out) throw std::runtime_error("cannot write the state dump to " + *path);
        }
        // Detached before the quit, so nothing done while the world is torn down is counted.
        world.SetStageRecorder(nullptr);
        if (crowd) {
            crowdLine = crowd->filled() ? "crowd: " + std::to_string(crowd->customers()) + " customers, " +
                                              std::to_string(crowd->workers()) + " workers, " +
                                              std::to_string(crowd->coins()) + " coins\n"
                                        : "crowd: not added, the scene has no customer route\n";
        }
        QuitGame(world);
    }
    // Objects leaving with the world may still save (the last-seen time); the writer must be
    // done before the program's statics go.
    UserDataManager::Instance().WaitForSaves();
    std::printf("headless: %ld frames, %.2f s of game time%s\n", result.frames, result.seconds,
                result.quitRequested ? ", stopped by a quit request" : "");
    const UserDataManager& record = UserDataManager::Instance();
    std::printf("progress: %lld coins, guide step %d, %d pads paid\n", static_cast<long long>(record.GetCoin()),
                record.GetGuideIndex(), record.GetUnlockedCount());
    std::fputs(crowdLine.c_str(), stdout);
    if (stats) stats->Print(stdout);
    return engine::Application::ExitCode();
}

int Play(const CommandLine& line) {
#ifdef FIELDSHELF_HAVE_DESKTOP
    desktop::PlayOptions options;
    if (auto scene = line.Value("scene")) options.scene = *scene;
    options.inputScript = line.Value("input");
    options.screenshot = line.Value("screenshot");
    options.dump = line.Value("dump");
    options.portrait = line.Has("portrait");
    options.acceptPolicy = line.Has("accept-policy");
    options.crowd = line.Has("crowd");
    options.battery = line.Has("battery");
    // Value is asked first so that an absent option leaves options.frames unset rather than at a
    // fallback. Number caps the value at 1e9, so the cast to long fits, and 2.5 is refused because
    // it differs from 2.
    if (line.Value("frames")) {
        const double frames = line.Number("frames", 1);
        if (frames < 1 || frames != static_cast<long>(frames))
            throw UsageError("option --frames needs a whole number of 1 or more");
        options.frames = static_cast<long>(frames);
    }
    // A screenshot without a frame count needs just one frame; a given --frames keeps its value.
    if (options.screenshot && !options.frames) options.frames = 1;
    if (auto size = line.Value("window")) {
        options.window = desktop::ParseWindowSize(*size);
        if (!options.window)
            throw UsageError("option --window: \"" + *size + "\" is not WIDTHxHEIGHT (64 to 16384 each)");
    }
    const int status = desktop::RunPlay(options);
    UserDataManager::Instance().WaitForSaves();  // as in Headless: nothing left writing at exit
    return status;
#else
    (void)line;
    std::fprintf(stderr,
                 "fieldshelf: this build has no window (SDL2 was not found when it was built); "
                 "use `fieldshelf headless` for the simulation\n");
    return 1;
#endif
}

// A folder of its own that goes when the command ends, however it ends.
struct ScratchFolder {
    // mkdtemp replaces the six X characters in place, so afterwards this string holds the real
    // folder name that the destructor removes.
    std::string path = (std::filesystem::temp_directory_path() / "fieldshelf-check-XXXXXX").string();
    ScratchFolder() {
        if (!mkdtemp(path.data())) throw std::runtime_error("cannot make a scratch folder for the content check");
    }
    ~ScratchFolder() {
        // The overload with an error code is used because an exception leaving a destructor would
        // end the program.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

int ContentCheckCommand() {
    // Building the scenes runs their creation hooks, and the boot scene's loads and saves the
    // player record: a scratch folder keeps the check away from the player's save.
    ScratchFolder scratch;
    // This replaces a folder set through --data-dir, so the check works in the scratch folder
    // whatever the command line says. The scratch object is the first local, so it is destroyed
    // last.
    engine::Application::SetPersistentDataPath(scratch.path);
    // Saves into the scratch folder are thrown away, and a setting they need that is broken is
    // one of the check's own findings: their failures are not the check's result.
    try {
        UserDataManager::Instance().Load();
    } catch (const std::exception&) {
    }
    const auto problems = CheckContent();
    try {
        // The writer has to finish before the scratch folder is removed at the end of this
        // function.
        UserDataManager::Instance().WaitForSaves();
    } catch (const std::exception&) {
    }
    for (const auto& problem : problems) std::printf("%s\n", problem.c_str());
    std::printf("content check: %zu problem%s\n", problems.size(), problems.size() == 1 ? "" : "s");
    return problems.empty() ? 0 : 1;
}

}  // namespace

// The line must hold at least one word, since words[0] is read without a check; main answers an
// empty line itself. The data folder is set before any command runs, because the commands look up
// their save through it.
int RunCommand(const CommandLine& line) {
    const auto& words = line.words();
    if (auto dir = line.Folder("data-dir")) engine::Application::SetPersistentDataPath(*dir);

    if (words[0] == "headless") {
        // Options are checked before the count of words, so a line with both mistakes reports the
        // unknown option.
        line.RequireOnly(
            {"data-dir", "seconds", "scene", "input", "dump", "accept-policy", "frame-stats", "crowd", "help"});
        if (words.size() != 1) throw UsageError("headless takes no further words");
        return Headless(line);
    }
    if (words[0] == "play") {
        line.RequireOnly({"data-dir", "scene", "input", "dump", "screenshot", "frames", "window", "portrait",
                          "accept-policy", "crowd", "battery", "help"});
        if (words.size() != 1) throw UsageError("play takes no further words");
        return Play(line);
    }
    if (words[0] == "sim") {
        line.RequireOnly({"data-dir", "seed", "hours", "style", "report", "jobs", "scene", "trace", "help"});
        if (words.size() != 1) throw UsageError("sim takes no further words");
        return SimCommand(line);
    }
    if (words[0] == "save") {
        line.RequireOnly({"data-dir", "help"});
        // The second word is required here, so words[1] below exists.
        if (words.size() != 2) throw UsageError("save needs one of: dump, load");
        if (words[1] == "dump") return SaveDump();
        if (words[1] == "load") return SaveLoad();
        throw UsageError("save needs one of: dump, load (not \"" + words[1] + "\")");
    }
    if (words[0] == "content") {
        line.RequireOnly({"data-dir", "help"});
        if (words.size() != 2 || words[1] != "check") throw UsageError("content needs: check");
        return ContentCheckCommand();
    }
    throw UsageError("unknown command \"" + words[0] + "\"");
}
