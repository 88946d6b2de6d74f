#include "Commands.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <iostream>

#include "engine/app/Application.h"
#include "engine/app/FrameLoop.h"
#include "engine/content/SceneLoader.h"
#include "engine/input/InputScript.h"
#include "engine/scene/World.h"
#include "game/core/GameStartup.h"
#include "game/core/GlobalConfig.h"
#include "game/data/SaveFileJson.h"
#include "game/data/UserDataManager.h"

namespace {

std::filesystem::path SaveFilePath() { return engine::Application::PersistentDataPath() / "Profile.dat"; }

int SaveDump() {
    const auto path = SaveFilePath();
    if (!std::filesystem::exists(path)) {
        std::fprintf(stderr, "fieldshelf: no save file at %s\n", path.c_str());
        return 1;
    }
    std::cout << ReadSaveFileAsJson(path, GlobalConfig::DesKey()).dump(2) << "\n";
    return 0;
}

int SaveLoad() {
    engine::World world;
    UserDataManager::Instance().Load();
    std::cout << ReadSaveFileAsJson(SaveFilePath(), GlobalConfig::DesKey()).dump(2) << "\n";
    return 0;
}

int Headless(const CommandLine& line) {
    const double seconds = line.Number("seconds", 10);
    std::optional<engine::InputScript> script;
    if (auto path = line.Value("input")) script = engine::InputScript::Load(*path);
    engine::World world;
    BootGame(world);
    engine::LoadScene(world, line.Value("scene").value_or("Game"));
    const auto result = engine::RunFixedStep(world, seconds, engine::kFixedStep, script ? &*script : nullptr);
    if (auto path = line.Value("dump")) {
        std::ofstream out(*path);
        out << engine::DumpWorld(world).dump(1) << "\n";
        if (!out) throw std::runtime_error("cannot write the state dump to " + *path);
    }
    QuitGame(world);
    std::printf("headless: %ld frames, %.2f s of game time%s\n", result.frames, result.seconds,
                result.quitRequested ? ", stopped by a quit request" : "");
    return engine::Application::ExitCode();
}

}  // namespace

int RunCommand(const CommandLine& line) {
    const auto& words = line.words();
    if (auto dir = line.Value("data-dir")) engine::Application::SetPersistentDataPath(*dir);

    if (words[0] == "headless") {
        line.RequireOnly({"data-dir", "seconds", "scene", "input", "dump", "help"});
        if (words.size() != 1) throw UsageError("headless takes no further words");
        return Headless(line);
    }
    if (words[0] == "save") {
        line.RequireOnly({"data-dir", "help"});
        if (words.size() != 2) throw UsageError("save needs one of: dump, load");
        if (words[1] == "dump") return SaveDump();
        if (words[1] == "load") return SaveLoad();
        throw UsageError("save needs one of: dump, load (not \"" + words[1] + "\")");
    }
    throw UsageError("unknown command \"" + words[0] + "\"");
}
