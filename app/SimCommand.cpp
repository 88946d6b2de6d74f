// fieldshelf sim: the autoplayer plays headless and writes the economy report. Several seeds or
// styles (comma lists) run as separate processes, --jobs at a time, each with its own data
// folder, and their reports are joined into one.
#include "SimCommand.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "autoplay/Report.h"
#include "autoplay/Simulation.h"
#include "autoplay/Style.h"
#include "engine/app/Application.h"

// Plays the economy simulation for each pair of style and seed and leaves a report in the report
// folder. SimCommand checks the options, then either runs a single pair in this process through
// RunOne or starts this same program once per pair. Each such process gets a single style and seed
// and so takes the RunOne path itself. The parent limits how many run at once, collects their exit
// statuses and joins their report.json files in the order of the list. Data folders that the sim
// picked itself are emptied before use, while a folder from --data-dir is left as it is.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Empty pieces are dropped, so "1,,2," gives "1" and "2", and a text of commas alone gives an
// empty list, which SimCommand refuses.
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> items;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) items.push_back(item);
    return items;
}

// stoull stops at the first character it cannot use, so "12x" gives used = 2 against a length of 3
// and is refused. It also accepts a minus sign and wraps the number round, which is why a leading
// '-' is tested separately.
uint64_t ParseSeed(const std::string& text) {
    size_t used = 0;
    unsigned long long value = 0;
    try {
        value = std::stoull(text, &used);
    } catch (const std::exception&) {
        // A failed or overflowing conversion leaves used at 0, which cannot match the length of a
        // text that is not empty; the empty text has its own test.
        used = 0;
    }
    if (used != text.size() || text.empty() || text[0] == '-')
        throw UsageError("option --seed: \"" + text + "\" is not a whole number");
    return value;
}

// Whether a file of a data folder is one the game writes there (the save, its temporary and
// kept copies, the analytics log and its rotation).
bool IsGameDataFile(const std::string& name) {
    if (name == "Profile.dat" || name == "Profile.dat.tmp" || name == "analytics.jsonl" || name == "analytics.jsonl.1")
        return true;
    const std::string kept = "Profile.dat.unreadable.";
    // At least one digit must follow the prefix: "Profile.dat.unreadable.12" counts as a game
    // file, "Profile.dat.unreadable." and "Profile.dat.unreadable.old" do not.
    return name.size() > kept.size() && name.rfind(kept, 0) == 0 &&
           name.find_first_not_of("0123456789", kept.size()) == std::string::npos;
}

// Gathers what the game wrote in a data folder and in the folders of earlier runs inside it
// (several seeds or styles each have one); anything else stops the gathering.
void GatherRunData(const fs::path& folder, std::vector<fs::path>& files, std::vector<fs::path>& folders) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // Links are tested first because is_directory follows them: a link to a folder elsewhere
        // would otherwise be entered and its contents listed for removal.
        if (entry.is_symlink() || !(entry.is_directory() || (entry.is_regular_file() && IsGameDataFile(name))))
            throw std::runtime_error(folder.string() + " holds \"" + name +
                                     "\", which a sim run does not write; nothing was removed (choose another "
                                     "--report folder, or empty that one yourself)");
        if (entry.is_directory()) {
            // The inner folder is listed only after its own contents, so for data/a/b the order is
            // b, then a. Removal depends on that order.
            GatherRunData(entry.path(), files, folders);
            folders.push_back(entry.path());
        } else {
            files.push_back(entry.path());
        }
    }
}

// Empties a run's own data folder before the run, so it starts from a new record. The folder is
// inside the report folder the user named, which may be one of theirs: anything in it that the
// game does not write stops the run with nothing removed.
void ClearRunData(const fs::path& folder) {
    std::error_code error;
    // symlink_status looks at the entry itself, so a link at this place is refused even when it
    // points to a folder.
    const fs::file_status status = fs::symlink_status(folder, error);
    if (!fs::exists(status)) return;
    if (!fs::is_directory(status))
        throw std::runtime_error(folder.string() + " is in the way of the run's data folder and is not a folder; " +
                                 "nothing was removed (choose another --report folder)");
    std::vector<fs::path> files, folders;
    // Gathering ends before the first removal, so a foreign file found late still leaves
    // everything in place.
    GatherRunData(folder, files, folders);
    // Files go first because fs::remove takes a folder only when it is empty. The run's own folder
    // stays.
    for (const auto& file : files) fs::remove(file);
    for (const auto& inner : folders) fs::remove(inner);  // innermost first, as gathered
}

// The carriage return at the start redraws the same line each time. Half the time done gives 15 of
// 30 marks; a total of 0 counts as complete and avoids a division by zero.
void ShowProgress(const autoplay::SimProgress& p, const std::string& label) {
    const int width = 30;
    const double share = p.totalSeconds > 0 ? std::min(1.0, p.seconds / p.totalSeconds) : 1;
    const int filled = static_cast<int>(share * width);
    std::fprintf(stderr, "\r%s [%s%s] %3d%%  %5.2f h  guide %d/%d  pads %d  coins %lld ", label.c_str(),
                 std::string(filled, '#').c_str(), std::string(width - filled, '.').c_str(),
                 static_cast<int>(share * 100), p.seconds / 3600, p.guideIndex, p.guideSteps, p.padsPaid, p.coins);
    std::fflush(stderr);
}

// Returns 0, or 3 when the player got stuck. The report is written before that is decided, so a
// stuck run still leaves its findings.
int RunOne(const autoplay::SimOptions& options, const fs::path& reportDir, bool progressBar) {
    // Without a progress bar this stays empty, and an empty function is what RunSimulation
    // receives.
    std::function<void(const autoplay::SimProgress&)> progress;
    if (progressBar) progress = [&](const autoplay::SimProgress& p) { ShowProgress(p, options.style); };
    const autoplay::SimResult result = autoplay::RunSimulation(options, progress);
    if (progressBar) std::fprintf(stderr, "\n");
    autoplay::WriteReport(reportDir, engine::Json::array({result.report}));
    const auto& r = result.report;
    std::printf("sim %s seed %llu: %.0f s of game time, guide %d/%d, %zu pads, %lld coins served %lld lost %lld\n",
                options.style.c_str(), static_cast<unsigned long long>(options.seed), r["gameSeconds"].get<double>(),
                r["guide"]["reached"].get<int>(), r["guide"]["steps"].get<int>(), r["pads"].size(),
                r["coins"].empty() ? 0LL : r["coins"].back()[1].get<long long>(),
                r["customers"]["served"].get<long long>(), r["customers"]["lost"].get<long long>());
    std::printf("report: %s\n", (reportDir / "report.html").c_str());
    if (!result.stuckReason.empty()) {
        std::fprintf(stderr, "fieldshelf sim: stuck: %s\n", result.stuckReason.c_str());
        return 3;
    }
    return 0;
}

// The first four fields are filled in this order by the braces in SimCommand, so moving one
// changes what it receives. The status is the raw value from wait and needs the WIFEXITED macros
// to be read.
struct Job {
    std::string style;
    uint64_t seed;
    fs::path report, data;
    pid_t pid = 0;
    int status = 0;
};

}  // namespace

int SimCommand(const CommandLine& line) {
    const auto seeds = SplitList(line.Value("seed").value_or("1"));
    const auto styles = SplitList(line.Value("style").value_or("guide"));
    if (seeds.empty()) throw UsageError("option --seed needs at least one seed");
    if (styles.empty()) throw UsageError("option --style needs at least one style");
    // Every style name is tried before any folder is emptied or any process started, so a typing
    // error in the last one costs nothing.
    for (const auto& s : styles) {
        try {
            autoplay::StyleNamed(s);
        } catch (const std::invalid_argument& e) {
            throw UsageError(e.what());
        }
    }
    const double hours = line.Number("hours", 1);
    if (!(hours > 0) || hours > 1000) throw UsageError("option --hours needs a number above 0 (at most 1000)");
    const double jobsNumber = line.Number("jobs", 1);
    // The default limit of Number, 1e9, keeps the cast within an int; 1.5 is refused because it
    // differs from 1.
    if (jobsNumber < 1 || jobsNumber != static_cast<int>(jobsNumber))
        throw UsageError("option --jobs needs a whole number of 1 or more");
    const int jobs = static_cast<int>(jobsNumber);
    const fs::path reportDir = line.Value("report").value_or("sim-report");
    if (std::error_code error; fs::exists(reportDir, error) && !fs::is_directory(reportDir, error))
        throw UsageError("option --report: " + reportDir.string() + " is a file, not a folder");
    const std::string scene = line.Value("scene").value_or("Game");

    autoplay::SimOptions options;
    options.hours = hours;
    options.scene = scene;
    if (auto trace = line.Value("trace")) options.tracePath = *trace;
    // Without --data-dir the run starts from a new record in a folder of its own.
    const bool ownData = !line.Value("data-dir");
    // With --data-dir, RunCommand has already set the persistent path, so it is read back here.
    const fs::path dataRoot = ownData ? reportDir / "data" : engine::Application::PersistentDataPath();

    if (seeds.size() == 1 && styles.size() == 1) {
        // The seed is parsed before the data folder is cleared, so a bad seed leaves the earlier
        // run's data alone.
        options.seed = ParseSeed(seeds[0]);
        options.style = styles[0];
        options.dataDir = dataRoot;
        if (ownData) ClearRunData(dataRoot);
        // The redrawn progress line is only for a terminal; in a log file it would pile up.
        return RunOne(options, reportDir, isatty(fileno(stderr)));
    }

    // Several runs: one process each, every one with its own data folder.
    std::vector<Job> all;
    for (const auto& style : styles)
        for (const auto& seed : seeds) {
            // For the style guide and the seeds 1 and 2 the folders end in guide-1 and guide-2.
            // All seeds are parsed in this loop, before the first process starts.
            Job job{style, ParseSeed(seed), reportDir / "runs" / (style + "-" + seed), dataRoot / (style + "-" + seed)};
            all.push_back(job);
        }
    const std::string self = fs::read_symlink("/proc/self/exe");
    size_t next = 0, running = 0, finished = 0;
    std::map<pid_t, size_t> byPid;
    while (finished < all.size()) {
        // Keeps up to --jobs processes going: with 2 jobs and 5 runs, two start at once and each
        // finish lets the next one in.
        while (running < static_cast<size_t>(jobs) && next < all.size()) {
            Job& job = all[next];
            if (ownData) ClearRunData(job.data);
            fs::create_directories(job.report);
            const std::string log = (job.report / "output.txt").string();
            // The child is always given --data-dir, so it does not clear its folder itself; the
            // parent did that just above when the folder is the sim's own.
            std::vector<std::string> args = {self,         "sim",
                                             "--seed",     std::to_string(job.seed),
                                             "--style",    job.style,
                                             "--hours",    std::to_string(hours),
                                             "--scene",    scene,
                                             "--report",   job.report.string(),
                                             "--data-dir", job.data.string()};
            std::vector<char*> argv;
            // These pointers reach into the strings of args, so args must stay unchanged until
            // posix_spawn has returned. The list ends with a null pointer, as argv requires.
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            // The actions run in order: output is opened on the log first, then the error stream
            // becomes a copy of it. Both therefore share one file position and do not overwrite
            // each other.
            posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            posix_spawn_file_actions_adddup2(&actions, 1, 2);
            pid_t pid = 0;
            const int err = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
            posix_spawn_file_actions_destroy(&actions);
            // posix_spawn returns the error number directly, so errno is not consulted.
            if (err != 0) throw std::runtime_error("cannot start a sim process: " + std::string(std::strerror(err)));
            job.pid = pid;
            byPid[pid] = next;
            ++next, ++running;
        }
        int status = 0;
        const pid_t done = ::wait(&status);
        if (done < 0) break;
        auto it = byPid.find(done);
        // A child that is not one of these runs changes no counter; counting it would end the loop
        // too early.
        if (it == byPid.end()) continue;
        all[it->second].status = status;
        --running, ++finished;
        std::fprintf(stderr, "sim: %zu of %zu runs done\n", finished, all.size());
    }

    engine::Json runs = engine::Json::array();
    int exitCode = 0;
    // Going by the list rather than by who finished first keeps the order of the joined report the
    // same from one invocation to the next.
    for (const auto& job : all) {
        std::ifstream in(job.report / "report.json");
        engine::Json report;
        try {
            in >> report;
        } catch (const std::exception&) {
            std::fprintf(stderr, "fieldshelf sim: the run %s seed %llu wrote no report (see %s)\n", job.style.c_str(),
                         static_cast<unsigned long long>(job.seed), (job.report / "output.txt").c_str());
            // A run without a readable report is left out, and the other runs are still joined.
            // This sets 1 even over a status kept from an earlier run.
            exitCode = 1;
            continue;
        }
        for (auto& run : report["runs"]) runs.push_back(run);
        // A process ended by a signal has no exit status and counts as 1. A stuck run, status 3,
        // has written its report, so its rows are already added above.
        const int code = WIFEXITED(job.status) ? WEXITSTATUS(job.status) : 1;
        if (code != 0) {
            std::fprintf(stderr, "fieldshelf sim: the run %s seed %llu ended with status %d (see %s)\n",
                         job.style.c_str(), static_cast<unsigned long long>(job.seed), code,
                         (job.report / "output.txt").c_str());
            // The first failing status is kept: 0, 3, 1 in list order gives 3.
            if (exitCode == 0) exitCode = code;
        }
    }
    autoplay::WriteReport(reportDir, runs);
    std::printf("report: %s\n", (reportDir / "report.html").c_str());
    return exitCode;
}
