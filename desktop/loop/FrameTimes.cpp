/*
 * Stores every frame's times in order and does the sorting only when a summary is asked for. The
 * whole time and the parts are appended together, so one length check covers them all.
 */
#include "desktop/loop/FrameTimes.h"

#include <algorithm>
#include <cstdio>

namespace desktop {

namespace {

// The value at `share` of the way through the sorted samples.
float At(const std::vector<float>& sorted, double share) {
    // Rounds down to a real sample: with 100 of them, 0.95 picks index 94. The list must not be
    // empty.
    return sorted[static_cast<size_t>(share * static_cast<double>(sorted.size() - 1))];
}

// Sorts a copy, since skipping the first frames depends on the stored order.
std::vector<float> SortedAfter(const std::vector<float>& samples, size_t skip) {
    std::vector<float> sorted(samples.begin() + static_cast<std::ptrdiff_t>(skip), samples.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

}  // namespace

void FrameTimes::Add(float frameMs, const std::array<float, kParts>& partMs) {
    frames_.push_back(frameMs);
    for (size_t p = 0; p < kParts; ++p) parts_[p].push_back(partMs[p]);
}

std::vector<std::string> FrameTimes::Summary(size_t skip) const {
    // This also catches a run with no frames when skip is 0, so At and back() have a sample to
    // read.
    if (frames_.size() <= 2 * skip) return {};
    const std::vector<float> frames = SortedAfter(frames_, skip);
    char whole[160], parts[160];
    std::snprintf(whole, sizeof whole,
                  "frame times after the first second: median %.1f ms, 95th percentile %.1f ms, worst %.1f ms",
                  At(frames, 0.5), At(frames, 0.95), frames.back());
    float median[kParts];
    for (size_t p = 0; p < kParts; ++p) median[p] = At(SortedAfter(parts_[p], skip), 0.5);
    std::snprintf(parts, sizeof parts,
                  "median parts: stepping %.1f ms, draw lists %.1f ms, drawing %.1f ms, showing %.1f ms", median[Step],
                  median[Build], median[Draw], median[Show]);
    return {whole, parts};
}

}  // namespace desktop
