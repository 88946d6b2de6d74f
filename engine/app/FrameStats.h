#pragma once
// The frame-time record of a run: mean, 99th percentile and worst cost of World::Step, and the
// slowest frames with the stages that ran in them, so a hitch can be found without a profiler.
// Attach it with World::SetStageRecorder; Print writes the summary.
#include <cstdint>
#include <cstdio>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/scene/StageRecorder.h"

namespace engine {

class FrameStats : public StageRecorder {
public:
    static constexpr size_t kSlowestKept = 3;

    struct StageTime {
        std::string name;  // the stage, with the system's type for a system's step
        double seconds;
    };
    struct Frame {
        long number;      // 1 for the first frame recorded
        double gameTime;  // seconds of game time at its end
        double seconds;
        double cpuSeconds;              // processor time of the frame's thread
        std::vector<StageTime> stages;  // slowest first
    };

    FrameStats();

    void BeginFrame() override;
    void Stage(const char* stage, const std::type_info* system, double seconds) override;
    void EndFrame(double seconds, double cpuSeconds) override;

    long frames() const { return frames_; }
    double meanSeconds() const { return frames_ ? total_ / static_cast<double>(frames_) : 0.0; }
    double worstSeconds() const { return slowest_.empty() ? 0.0 : slowest_.front().seconds; }
    // The cost no more than 1 % of frames exceed, to the microsecond.
    double p99Seconds() const;
    // The slowest frames, slowest first (at most kSlowestKept).
    const std::vector<Frame>& slowest() const { return slowest_; }

    void Print(std::FILE* out) const;

private:
    struct Raw {
        const char* stage;
        const std::type_info* system;
        double seconds;
    };
    std::vector<Raw> current_;
    std::vector<Frame> slowest_;
    std::vector<uint32_t> histogram_;  // frames by cost in whole microseconds; the last is "or more"
    long frames_ = 0;
    double total_ = 0;
};

}  // namespace engine
