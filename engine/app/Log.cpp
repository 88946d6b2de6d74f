/*
 * Sends each log line to the installed sink or, with none installed, to a shared standard-error
 * batch. A sink gets the level and the bare line, while the default route turns warnings and
 * errors into prefixed text and marks them urgent.
 */
#include "engine/app/Log.h"

#include <cstdio>
#include <cstdlib>

#include "engine/app/LogBatch.h"

namespace engine {
namespace {
LogSink& CurrentSink() {
    static LogSink sink;
    return sink;
}

// Standard error, in batches. Never destroyed: lines logged by other objects' destructors at exit
// still go out (at once, after the exit flush).
LogBatch& StandardError() {
    static LogBatch* batch = [] {
        auto* made = new LogBatch([](std::string_view text) {
            std::fwrite(text.data(), 1, text.size(), stderr);
            std::fflush(stderr);
        });
        std::atexit([] { StandardError().StopBatching(); });
        return made;
    }();
    return *batch;
}
}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
    if (auto& sink = CurrentSink()) {
        sink(level, line);
        return;
    }
    if (level == LogLevel::Info) {
        StandardError().Add(line, false);
        return;
    }
    std::string marked = level == LogLevel::Error ? "error: " : "warning: ";
    marked += line;
    StandardError().Add(marked, true);
}

// Touches only the standard-error batch; an installed sink is not told.
void Log::Flush() { StandardError().Flush(); }

void Log::FlushIfStale() { StandardError().FlushIfStale(); }

std::string Log::Line(std::string_view subsystem, std::string_view text) {
    std::string line;
    line.reserve(subsystem.size() + 2 + text.size());
    line.append(subsystem).append(": ").append(text);
    return line;
}

LogSink Log::SetSink(LogSink sink) {
    LogSink previous = std::move(CurrentSink());
    // A moved-from std::function is left in an unspecified state, so the slot must be assigned
    // anew even when the new sink is empty.
    CurrentSink() = std::move(sink);
    return previous;
}

}  // namespace engine
