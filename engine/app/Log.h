#pragma once
// The log sink every subsystem writes through. Lines go to standard error by default so that
// commands printing data on standard output stay clean; tests install their own sink.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Error };

using LogSink = std::function<void(LogLevel, std::string_view)>;

class Log {
public:
    static void Write(LogLevel level, std::string_view line);
    static void Info(std::string_view line) { Write(LogLevel::Info, line); }
    static void Error(std::string_view line) { Write(LogLevel::Error, line); }

    // Replaces the sink; an empty function restores the default. Returns the previous sink.
    static LogSink SetSink(LogSink sink);
};

}  // namespace engine
