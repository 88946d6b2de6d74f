#pragma once
// The developer overlay's numbers: frames per second over the last half second or so, the time
// the machine spent on a frame (stepping and drawing), and the lines the overlay shows.
#include <cstdint>
#include <string>
#include <vector>

namespace desktop {

class FrameStats {
public:
    // A frame was shown at wall time `now` (seconds), after `busySeconds` of work.
    void Frame(double now, double busySeconds);
    double framesPerSecond() const { return fps_; }
    double frameMilliseconds() const { return busyMs_; }

    // "FPS 59.9   frame 4.1 ms", "coins 120   diamonds 3", "objects 412".
    std::vector<std::string> Lines(int64_t coins, int64_t diamonds, size_t objects) const;

private:
    double windowStart_ = -1;
    int windowFrames_ = 0;
    double windowBusy_ = 0;
    double fps_ = 0;
    double busyMs_ = 0;
};

}  // namespace desktop
