// Soak run: the game scene with hired workers for a long stretch of game time on the fixed step,
// sampling memory and object counts every game hour (or every tenth of the run when shorter).
// Fails when the objects or the memory keep growing: the highest count of the last quarter of the
// run may not exceed the highest of the first quarter by more than half (plus a small margin).
//
//   soak [--hours H] [--scene NAME] [--workers N]   (default 24 h of game time, Game, 3 workers)
// CTest runs a short form (two minutes of game time).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/Log.h"
#include "engine/content/SceneLoader.h"
#include "engine/scene/World.h"
#include "game/characters/CharacterMovement.h"
#include "game/characters/Npc_Employee.h"
#include "game/core/GameStartup.h"
#include "game/data/UserDataManager.h"
#include "tests/support/TestSupport.h"

namespace {

long ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

struct Sample {
    double hours;
    size_t objects, customers, workers;
    long kib;
    int64_t coins;
};

}  // namespace

int main(int argc, char** argv) {
    double hours = 24;
    std::string scene = "Game";
    int workers = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--hours") hours = std::atof(argv[i + 1]);
        else if (option == "--scene") scene = argv[i + 1];
        else if (option == "--workers") workers = std::atoi(argv[i + 1]);
        else return std::fprintf(stderr, "usage: soak [--hours H] [--scene NAME] [--workers N]\n"), 2;
    }
    if (!(hours > 0) || hours > 24 * 365)
        return std::fprintf(stderr, "soak: --hours must be above 0 and at most a year\n"), 2;

    // The game's log lines are counted, not printed: a day of game time writes millions.
    long logLines = 0, logErrors = 0;
    engine::Log::SetSink([&](engine::LogLevel level, std::string_view) {
        ++logLines;
        logErrors += level == engine::LogLevel::Error;
    });
    testing_support::TempDir data;
    engine::Application::SetPersistentDataPath(data.path());
    UserDataManager::Instance().Load();
    UserDataManager::Instance().AddLevel(0, workers);
    UserDataManager::ResetForTests();  // the boot loads the record as the game does
    engine::World world;
    BootGame(world);
    engine::LoadScene(world, scene);

    constexpr float kStep = 1.0f / 60;
    const long frames = static_cast<long>(hours * 3600 * 60);
    const long every = std::max(1L, std::min(3600L * 60, frames / 10));
    std::vector<Sample> samples;
    const auto start = std::chrono::steady_clock::now();
    auto sample = [&](long frame) {
        samples.push_back({frame / 216000.0, world.ObjectCount(), world.FindObjectsOfType<CharacterMovement>().size(),
                           world.FindObjectsOfType<Npc_Employee>().size(), ResidentKiB(),
                           UserDataManager::Instance().GetCoin()});
        const Sample& s = samples.back();
        std::printf("%7.2f h  objects %6zu  customers %4zu  workers %2zu  memory %7ld KiB  coins %lld  log lines %ld\n",
                    s.hours, s.objects, s.customers, s.workers, s.kib, static_cast<long long>(s.coins), logLines);
        std::fflush(stdout);
    };
    sample(0);
    for (long frame = 1; frame <= frames && !engine::Application::QuitRequested(); ++frame) {
        world.Step(kStep);
        if (frame % every == 0) sample(frame);
    }
    QuitGame(world);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    const size_t quarter = std::max<size_t>(1, samples.size() / 4);
    auto most = [&](size_t from, size_t to, auto field) {
        long best = 0;
        for (size_t i = from; i < to; ++i) best = std::max(best, static_cast<long>(field(samples[i])));
        return best;
    };
    auto objects = [](const Sample& s) { return s.objects; };
    auto memory = [](const Sample& s) { return s.kib; };
    const long earlyObjects = most(0, quarter, objects),
               lateObjects = most(samples.size() - quarter, samples.size(), objects);
    const long earlyMemory = most(1, std::max<size_t>(2, quarter + 1), memory);
    const long lateMemory = most(samples.size() - quarter, samples.size(), memory);
    const bool objectsHold = lateObjects <= earlyObjects * 3 / 2 + 50;
    const bool memoryHolds = lateMemory <= earlyMemory * 3 / 2 + 16 * 1024;
    std::printf(
        "soak: %.2f h of game time in %.0f s; objects at most %ld early, %ld late; memory at most %ld KiB early, "
        "%ld KiB late; %ld log lines, %ld errors; %s\n",
        hours, wall, earlyObjects, lateObjects, earlyMemory, lateMemory, logLines, logErrors,
        objectsHold && memoryHolds ? "bounded" : "GROWING");
    return objectsHold && memoryHolds ? 0 : 1;
}
