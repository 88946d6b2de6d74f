#pragma once
// The log sink every subsystem writes through. Lines go to standard error by default so that
// commands printing data on standard output stay clean; tests install their own sink.
// Standard error gets ordinary lines in batches (engine/app/LogBatch.h): at most 100 ms late,
// all of them out by a normal exit; warnings and errors go out at once, after what came before.
//
// One voice: an engine or front-end line names its subsystem first, "Subsystem: text"
// (Log::Warn("Nav", "...")). The game's category lines ("[Category]: text") arrive already
// formatted through the one-argument forms. Levels: Info for what happened, Warn for a content or
// input mistake the program steps around, Error for a failure that loses something.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warn, Error };

using LogSink = std::function<void(LogLevel, std::string_view)>;

class Log {
public:
    static void Write(LogLevel level, std::string_view line);
    static void Info(std::string_view line) { Write(LogLevel::Info, line); }
    static void Warn(std::string_view line) { Write(LogLevel::Warn, line); }
    static void Error(std::string_view line) { Write(LogLevel::Error, line); }

    static void Info(std::string_view subsystem, std::string_view text) {
        Write(LogLevel::Info, Line(subsystem, text));
    }
    static void Warn(std::string_view subsystem, std::string_view text) {
        Write(LogLevel::Warn, Line(subsystem, text));
    }
    static void Error(std::string_view subsystem, std::string_view text) {
        Write(LogLevel::Error, Line(subsystem, text));
    }
    // Writes out the lines standard error holds back; FlushIfStale only those held too long
    // (a frame loop calls it, so a quiet program still shows its last lines).
    static void Flush();
    static void FlushIfStale();

    // "subsystem: text"
    static std::string Line(std::string_view subsystem, std::string_view text);

    // Replaces the sink; an empty function restores the default. Returns the previous sink.
    static LogSink SetSink(LogSink sink);
};

}  // namespace engine
