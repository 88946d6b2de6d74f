#pragma once
// Paces a fixed-step simulation to the wall clock: the world steps 1/60 s of game time for each
// 1/60 s of real time, however fast the screen refreshes. When the machine falls far behind (a
// stall, a debugger), the lost time is dropped instead of being caught up in a burst.
namespace desktop {

class FramePacer {
public:
    explicit FramePacer(double step, int maxStepsPerFrame = 4, double maxLag = 0.25)
        : step_(step), maxSteps_(maxStepsPerFrame), maxLag_(maxLag) {}

    // Starts (or restarts, after a pause) the clock at `now` seconds; the first step is due at once.
    void Reset(double now) {
        next_ = now;
        started_ = true;
    }
    // How many steps to run now; the caller runs exactly that many.
    int StepsDue(double now);
    // Seconds until the next step is due (0 when one is due now).
    double WaitTime(double now) const { return next_ > now ? next_ - now : 0; }

private:
    double step_;
    int maxSteps_;
    double maxLag_;
    double next_ = 0;
    bool started_ = false;
};

}  // namespace desktop
