/*
 * Counts due steps by moving one deadline forward a step at a time.
 */
#include "desktop/loop/FramePacer.h"

namespace desktop {

int FramePacer::StepsDue(double now) {
    if (!started_) Reset(now);
    // Too far behind, the deadline jumps to now, leaving one step due.
    if (now - next_ > maxLag_) next_ = now;
    int steps = 0;
    while (next_ <= now && steps < maxSteps_) {
        next_ += step_;
        ++steps;
    }
    return steps;
}

}  // namespace desktop
