#pragma once
// Gathers log lines and writes them out in batches. A busy headless frame logs a few lines, and a
// system call per line (a write to a terminal or a pipe) cost more than the frame's simulation.
//
// What it guarantees:
// - Lines come out whole and in the order they were added.
// - An urgent line (a warning or an error) is never held back: the batch goes out first, then the
//   line, at once.
// - An ordinary line waits at most kMaxWait: the batch goes out when a line arrives or
//   FlushIfStale is called after its oldest line has waited that long, when the next line would
//   not fit, and on Flush. The owner calls Flush when the program ends.
// Thread-safe: lines may come from worker threads (the save writer, navigation builders).
#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace engine {

class LogBatch {
public:
    using Clock = std::chrono::steady_clock;
    // Receives each batch: whole lines, each ending in '\n'.
    using Output = std::function<void(std::string_view)>;
    using Now = std::function<Clock::time_point()>;

    static constexpr size_t kCapacity = 8192;
    static constexpr Clock::duration kMaxWait = std::chrono::milliseconds(100);

    explicit LogBatch(Output output, Now now = Clock::now);

    // `line` without its newline.
    void Add(std::string_view line, bool urgent);
    void FlushIfStale();
    void Flush();
    // From now on every line goes out at once (a program past its last flush, exiting).
    void StopBatching();

private:
    void FlushLocked();

    Output output_;
    Now now_;
    std::mutex mutex_;
    std::string pending_;
    Clock::time_point oldest_{};
    bool batching_ = true;
};

}  // namespace engine
