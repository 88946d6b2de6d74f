#pragma once
// How often a window draws. The game simulates on a fixed step paced to the wall clock
// (FramePacer), so drawing less often only runs more steps per drawn frame: the results are the
// same at either rate. A window draws at 60 fps while someone plays or the view moves; after a
// while with neither it may drop to 30 fps to spare the battery, and the battery setting holds
// 30 fps always.
namespace desktop {

class DrawRate {
public:
    static constexpr double kFull = 1.0 / 60;
    static constexpr double kSaving = 1.0 / 30;

    explicit DrawRate(bool alwaysSaving = false, double idleAfterSeconds = 10.0)
        : alwaysSaving_(alwaysSaving), idleAfter_(idleAfterSeconds) {}

    // Input arrived, or the camera moved, at `now` seconds: back to the full rate.
    void Activity(double now) { lastActivity_ = now; }
    // Seconds between two drawn frames as of `now`.
    double Interval(double now) const { return alwaysSaving_ || now - lastActivity_ >= idleAfter_ ? kSaving : kFull; }

private:
    bool alwaysSaving_;
    double idleAfter_;
    double lastActivity_ = 0;
};

}  // namespace desktop
