/*
 * Collects the cost of each frame into two records: a histogram of all frames, for the percentile,
 * and a short sorted list of the slowest ones with their stages. For one frame the calls run
 * BeginFrame, Stage for each timed piece, then EndFrame, which files the results. The histogram
 * keeps memory fixed however long the run is.
 */
#include "engine/app/FrameStats.h"

#include <cxxabi.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/time/Time.h"

namespace engine {
namespace {

constexpr size_t kBuckets = 1000000;  // one per microsecond up to a second

std::string TypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates with malloc, so std::free must release the buffer; on failure the
    // raw name is used.
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                 std::free);
    return status == 0 && plain ? plain.get() : type.name();
}

}  // namespace

FrameStats::FrameStats() : histogram_(kBuckets, 0) {}

void FrameStats::BeginFrame() { current_.clear(); }

void FrameStats::Stage(const char* stage, const std::type_info* system, double seconds) {
    // Only the pointer is kept, so the stage text must stay valid until EndFrame copies it.
    current_.push_back({stage, system, seconds});
}

void FrameStats::EndFrame(double seconds, double cpuSeconds) {
    ++frames_;
    total_ += seconds;
    const double micros = std::max(0.0, seconds * 1e6);
    // Costs are cut to whole microseconds: 2500.4 goes to bucket 2500, and anything from 999999 up
    // shares the last one.
    histogram_[static_cast<size_t>(std::min(micros, static_cast<double>(kBuckets - 1)))]++;
    if (slowest_.size() == kSlowestKept && seconds <= slowest_.back().seconds) return;
    // Names are made only for frames that make the list.
    Frame frame{frames_, Time::timeAsDouble(), seconds, cpuSeconds, {}};
    for (const Raw& raw : current_) {
        std::string name = raw.stage;
        if (raw.system) name += " " + TypeName(*raw.system);
        frame.stages.push_back({std::move(name), raw.seconds});
    }
    std::stable_sort(frame.stages.begin(), frame.stages.end(),
                     [](const StageTime& a, const StageTime& b) { return a.seconds > b.seconds; });
    // Ties go after the frames already listed. With 9, 6 and 4 ms kept, a 7 ms frame lands second
    // and the 4 ms one drops off.
    auto at = std::upper_bound(slowest_.begin(), slowest_.end(), seconds,
                               [](double s, const Frame& f) { return s > f.seconds; });
    slowest_.insert(at, std::move(frame));
    if (slowest_.size() > kSlowestKept) slowest_.pop_back();
}

double FrameStats::p99Seconds() const {
    if (frames_ == 0) return 0.0;
    // The smallest cost with at least 99 % of frames at or below it.
    const auto needed = static_cast<uint64_t>(std::ceil(0.99 * static_cast<double>(frames_)));
    // For 150 frames, 148.5 rounds up to 149, so one frame may lie above the result; with fewer
    // than 100 frames none may.
    uint64_t seen = 0;
    for (size_t i = 0; i < histogram_.size(); ++i) {
        seen += histogram_[i];
        // Returns the bucket's upper edge, 2501 microseconds for bucket 2500; the last bucket has
        // no edge, so the worst cost is used.
        if (seen >= needed) return i == kBuckets - 1 ? worstSeconds() : static_cast<double>(i + 1) * 1e-6;
    }
    return worstSeconds();
}

void FrameStats::Print(std::FILE* out) const {
    std::fprintf(out, "frame cost: %ld frames, mean %.3f ms, p99 %.3f ms, worst %.3f ms\n", frames_,
                 meanSeconds() * 1e3, p99Seconds() * 1e3, worstSeconds() * 1e3);
    for (const Frame& frame : slowest_) {
        std::fprintf(out, "slow frame %ld at %.2f s of game time: %.3f ms (%.3f ms of processor time)\n", frame.number,
                     frame.gameTime, frame.seconds * 1e3, frame.cpuSeconds * 1e3);
        size_t count = 0;
        for (const StageTime& stage : frame.stages) {
            if (count == 5) break;
            std::fprintf(out, "  %8.3f ms  %s\n", stage.seconds * 1e3, stage.name.c_str());
            ++count;
        }
        if (frame.stages.size() > count) {
            double rest = 0;
            for (size_t i = count; i < frame.stages.size(); ++i) rest += frame.stages[i].seconds;
            std::fprintf(out, "  %8.3f ms  the other %zu stages\n", rest * 1e3, frame.stages.size() - count);
        }
    }
}

}  // namespace engine
