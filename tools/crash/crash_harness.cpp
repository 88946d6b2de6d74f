// Crash harness for the save file: starts a game process that saves as fast as it can, kills it
// with SIGKILL at a random moment, and checks what is on disk:
//   - the save is readable: the old record or a new one, never torn or unreadable;
//   - its balance never went back past the last save the game had confirmed (WaitForSaves);
//   - the next start loads it (a temporary file left by the kill is no obstacle).
// It also makes each step of the crash-safe write fail in turn (no space when creating, a short
// write, a failed flush, a failed rename) and checks that the old record stays.
//
//   crash_harness [--trials N] [--seed S] [--dir FOLDER]     (default 100 trials, a scratch folder)
// Exits 0 when every trial holds, 1 with the first failure otherwise.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/app/Application.h"
#include "game/core/GlobalConfig.h"
#include "game/data/FileIOHelper.h"
#include "game/data/SafeFile.h"
#include "game/data/UserDataGraph.h"
#include "game/data/UserDataManager.h"

namespace fs = std::filesystem;
namespace DataStore = Tovrel::GameEngine::Libs::DataStore;

namespace {

// The game side: load, then collect coins without end; every few coins wait for the disk and
// report the balance that is now saved.
[[noreturn]] void Child(const fs::path& dir, int confirmFd) {
    engine::Application::SetPersistentDataPath(dir);
    UserDataManager& data = UserDataManager::Instance();
    data.Load();
    for (long i = 1;; ++i) {
        data.AddCoin(10);
        if (i % 7 == 0) {
            data.WaitForSaves();
            const std::string line = std::to_string(data.GetCoin()) + "\n";
            if (::write(confirmFd, line.data(), line.size()) < 0) std::_Exit(3);
        }
    }
}

struct Tally {
    long trials = 0, unchanged = 0, advanced = 0;
};

// The balance the save holds; throws for a file that is not a readable record.
int64_t SavedCoin(const fs::path& file) {
    auto graph = DataStore::FileIOHelper::Instance().ReadFile(file.string());
    if (!graph) throw std::runtime_error("the save is empty");
    return UserDataGraph::FromGraph(*graph).coin();
}

bool KillTrial(const std::string& self, const fs::path& dir, std::mt19937& random, Tally& tally, int64_t& saved) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return std::perror("pipe"), false;
    const pid_t pid = ::fork();
    if (pid < 0) return std::perror("fork"), false;
    if (pid == 0) {
        ::close(pipeFds[0]);
        ::execl(self.c_str(), self.c_str(), "--child", dir.c_str(), std::to_string(pipeFds[1]).c_str(), nullptr);
        std::_Exit(4);
    }
    ::close(pipeFds[1]);
    // Long enough to start, load and save many times; short enough to land anywhere in a save.
    std::uniform_int_distribution<int> delay(2000, 40000);
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::string confirmed;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        confirmed.append(buffer, static_cast<size_t>(n));
    ::close(pipeFds[0]);
    if (WIFEXITED(status)) {
        std::fprintf(stderr, "trial %ld: the game exited by itself (status %d) instead of being killed\n", tally.trials,
                     WEXITSTATUS(status));
        return false;
    }
    int64_t lastConfirmed = saved;
    if (auto end = confirmed.rfind('\n'); end != std::string::npos) {
        auto start = confirmed.rfind('\n', end - 1);
        lastConfirmed = std::stoll(confirmed.substr(start == std::string::npos ? 0 : start + 1, end));
    }
    const fs::path file = dir / "Profile.dat";
    int64_t now = 0;
    try {
        now = fs::exists(file) ? SavedCoin(file) : 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "trial %ld: the save cannot be read after the kill: %s\n", tally.trials, e.what());
        return false;
    }
    if (now < lastConfirmed || now < saved) {
        std::fprintf(stderr, "trial %ld: the save holds %lld coins, less than the %lld confirmed before the kill\n",
                     tally.trials, static_cast<long long>(now), static_cast<long long>(std::max(lastConfirmed, saved)));
        return false;
    }
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().rfind("Profile.dat.unreadable", 0) == 0) {
            std::fprintf(stderr, "trial %ld: a start found the save unreadable\n", tally.trials);
            return false;
        }
    }
    (now == saved ? tally.unchanged : tally.advanced) += 1;
    saved = now;
    return true;
}

bool FaultTrials(const fs::path& dir) {
    using DataStore::WriteStep;
    const struct {
        const char* name;
        WriteStep step;
        int error;
    } faults[] = {{"no space", WriteStep::Create, ENOSPC},
                  {"short write", WriteStep::Write, ENOSPC},
                  {"failed flush", WriteStep::Flush, EIO},
                  {"failed rename", WriteStep::Rename, EXDEV}};
    engine::Application::SetPersistentDataPath(dir);
    UserDataManager::ResetForTests();
    UserDataManager& data = UserDataManager::Instance();
    data.Load();
    for (const auto& f : faults) {
        data.AddCoin(10);
        data.WaitForSaves();
        const int64_t before = SavedCoin(dir / "Profile.dat");
        DataStore::InjectWriteFault([&](WriteStep step) { return step == f.step ? f.error : 0; });
        data.AddCoin(10);
        bool failed = false;
        try {
            data.WaitForSaves();
        } catch (const DataStore::SaveFileError&) {
            failed = true;
        }
        DataStore::InjectWriteFault(nullptr);
        const int64_t after = SavedCoin(dir / "Profile.dat");
        if (!failed || after != before || fs::exists(dir / "Profile.dat.tmp")) {
            std::fprintf(stderr, "fault %s: reported %d, save %lld (was %lld)\n", f.name, failed,
                         static_cast<long long>(after), static_cast<long long>(before));
            return false;
        }
        std::printf("fault %-13s: reported, old record kept\n", f.name);
    }
    UserDataManager::ResetForTests();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0) Child(argv[2], std::atoi(argv[3]));
    long trials = 100;
    unsigned seed = std::random_device{}();
    fs::path dir;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--trials") trials = std::atol(argv[i + 1]);
        else if (option == "--seed") seed = static_cast<unsigned>(std::atol(argv[i + 1]));
        else if (option == "--dir") dir = argv[i + 1];
        else return std::fprintf(stderr, "usage: crash_harness [--trials N] [--seed S] [--dir FOLDER]\n"), 2;
    }
    const bool scratch = dir.empty();
    if (scratch) dir = fs::temp_directory_path() / ("fieldshelf-crash-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::printf("crash harness: %ld trials, seed %u, folder %s\n", trials, seed, dir.c_str());
    std::mt19937 random(seed);
    DataStore::FileIOHelper::Instance().InitDesEnc(GlobalConfig::DesKey());

    bool ok = FaultTrials(dir / "faults");
    Tally tally;
    int64_t saved = 0;
    const fs::path kills = dir / "kills";
    fs::create_directories(kills);
    for (; ok && tally.trials < trials; ++tally.trials) ok = KillTrial(argv[0], kills, random, tally, saved);
    std::printf("kills: %ld trials, %ld left the old record, %ld a newer one; last save %lld coins; %s\n", tally.trials,
                tally.unchanged, tally.advanced, static_cast<long long>(saved), ok ? "every save held" : "FAILED");
    if (scratch && ok) fs::remove_all(dir);
    return ok ? 0 : 1;
}
