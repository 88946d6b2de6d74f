/*
 * Gathers frames into windows of at least half a second and publishes their averages when a window
 * closes, so the overlay's figures hold still in between.
 */
#include "desktop/loop/FrameStats.h"

#include <cstdio>

namespace desktop {

namespace {

constexpr double kWindow = 0.5;

}  // namespace

void FrameStats::Frame(double now, double busySeconds) {
    // A negative start means no frame has been seen yet.
    if (windowStart_ < 0) windowStart_ = now;
    ++windowFrames_;
    windowBusy_ += busySeconds;
    const double span = now - windowStart_;
    // Returning here also keeps the divisions below away from a zero span.
    if (span < kWindow) return;
    fps_ = windowFrames_ / span;
    busyMs_ = 1000.0 * windowBusy_ / windowFrames_;
    windowStart_ = now;
    windowFrames_ = 0;
    windowBusy_ = 0;
}

std::vector<std::string> FrameStats::Lines(int64_t coins, int64_t diamonds, size_t objects) const {
    char fps[64], money[96], count[48];
    std::snprintf(fps, sizeof fps, "FPS %.1f   frame %.2f ms", fps_, busyMs_);
    std::snprintf(money, sizeof money, "coins %lld   diamonds %lld", static_cast<long long>(coins),
                  static_cast<long long>(diamonds));
    std::snprintf(count, sizeof count, "objects %zu", objects);
    return {fps, money, count};
}

}  // namespace desktop
