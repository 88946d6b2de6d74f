#pragma once
// The wall time of every frame of a `play --frames` run and of its parts, summarised once the run
// is over: the whole frame's median, 95th percentile and worst, and the median of each part, so a
// slow frame says whether stepping the world, building the draw lists, drawing or showing it
// (where a software renderer does most of its work) took the time.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace desktop {

class FrameTimes {
public:
    enum Part { Step, Build, Draw, Show };
    static constexpr size_t kParts = 4;

    // One frame: its whole time and the time of each part, in milliseconds.
    void Add(float frameMs, const std::array<float, kParts>& partMs);
    size_t size() const { return frames_.size(); }

    // The summary of the frames after the first `skip` (boot, loading, first uploads), one line
    // each: "frame times after the first second: median 16.1 ms, 95th percentile 19.0 ms, worst
    // 25.2 ms" and "median parts: stepping 2.0 ms, draw lists 1.1 ms, drawing 3.0 ms, showing
    // 10.0 ms". Empty when no more than twice `skip` frames were seen.
    std::vector<std::string> Summary(size_t skip) const;

private:
    std::vector<float> frames_;
    std::array<std::vector<float>, kParts> parts_;
};

}  // namespace desktop
