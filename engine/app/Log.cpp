#include "engine/app/Log.h"

#include <cstdio>

namespace engine {
namespace {
LogSink& CurrentSink() {
    static LogSink sink;
    return sink;
}
}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
    if (auto& sink = CurrentSink()) {
        sink(level, line);
        return;
    }
    const char* mark = level == LogLevel::Error ? "error: " : level == LogLevel::Warn ? "warning: " : "";
    std::fprintf(stderr, "%s%.*s\n", mark, static_cast<int>(line.size()), line.data());
}

std::string Log::Line(std::string_view subsystem, std::string_view text) {
    std::string line;
    line.reserve(subsystem.size() + 2 + text.size());
    line.append(subsystem).append(": ").append(text);
    return line;
}

LogSink Log::SetSink(LogSink sink) {
    LogSink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

}  // namespace engine
