#pragma once
// Writes the player record on a thread of its own so that no frame waits for the disk. The main
// thread hands over a copy of the record; the writer keeps only the newest one still waiting (an
// older one it has not started is replaced, since the newer holds all of it) and writes it
// crash-safely (FileIOHelper::SaveFile). Flush waits until the newest record handed over is on
// disk and reports a write that failed meanwhile.
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "game/data/UserData.h"

class SaveWriter {
public:
    explicit SaveWriter(std::string filePath);
    // Waits for the newest record, then stops the thread; a failure is logged, not thrown.
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    // Hands over the record to be written and returns at once, with the message of a write that
    // failed since the last call (for the caller to log on its own thread), or nothing.
    std::optional<std::string> Submit(UserData record);
    // Returns once every record handed over so far is written, or its successor is. Throws the
    // error of the newest write when it failed.
    void Flush();
    // Records handed over and records written (a replaced record counts as written by its
    // successor), for tests and benchmarks.
    uint64_t submitted() const;
    uint64_t written() const;

private:
    void Run();

    const std::string filePath_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::optional<UserData> pending_;
    uint64_t submitted_ = 0;
    uint64_t written_ = 0;
    std::exception_ptr failure_;  // of the newest write, cleared by a later success
    std::optional<std::string> unreported_;
    bool stopping_ = false;
    std::thread thread_;
};
