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
    std::fprintf(stderr, "%s%.*s\n", level == LogLevel::Error ? "error: " : "", static_cast<int>(line.size()),
                 line.data());
}

LogSink Log::SetSink(LogSink sink) {
    LogSink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

}  // namespace engine
