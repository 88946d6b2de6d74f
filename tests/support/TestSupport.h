#pragma once
// Small helpers shared by the test suites: a scratch folder, a log capture.
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/app/Log.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace testing_support {

// A fresh folder under the system's temp folder, removed with its contents at scope end.
class TempDir {
public:
    TempDir() {
        std::random_device rd;
        path_ =
            std::filesystem::temp_directory_path() / ("fieldshelf-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Collects every log line written while it lives; restores the previous sink afterwards.
class LogCapture {
public:
    struct Line {
        engine::LogLevel level;
        std::string text;
    };
    LogCapture() {
        previous_ = engine::Log::SetSink([this](engine::LogLevel level, std::string_view text) {
            lines.push_back({level, std::string(text)});
        });
    }
    ~LogCapture() { engine::Log::SetSink(std::move(previous_)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Contains(const std::string& text) const {
        for (const auto& line : lines)
            if (line.text == text) return true;
        return false;
    }
    std::vector<Line> lines;

private:
    engine::LogSink previous_;
};

// Steps a world at a fixed step for about `seconds` of game time.
inline void StepFor(engine::World& world, float seconds, float step) {
    const double end = engine::Time::timeAsDouble() + seconds - step / 2;
    while (engine::Time::timeAsDouble() < end) world.Step(step);
}

// Steps until the condition holds; the seconds it took, or -1 when it did not within `limit`.
inline double StepUntil(engine::World& world, const std::function<bool()>& condition, float limit, float step) {
    const double start = engine::Time::timeAsDouble();
    while (!condition()) {
        if (engine::Time::timeAsDouble() - start > limit) return -1;
        world.Step(step);
    }
    return engine::Time::timeAsDouble() - start;
}

}  // namespace testing_support
