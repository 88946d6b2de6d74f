#pragma once
// Game time of the running world, advanced once per frame by the frame loop.
#include <cstdint>

namespace engine {

class Time {
public:
    static float deltaTime() { return deltaTime_; }
    static float time() { return static_cast<float>(time_); }
    static double timeAsDouble() { return time_; }
    static int64_t frameCount() { return frameCount_; }
    // Wall seconds since the world started; headless runs count it as game time.
    static float realtimeSinceStartup() { return static_cast<float>(realtime_); }
    static float timeScale() { return timeScale_; }
    static void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

private:
    static inline float deltaTime_ = 0;
    static inline double time_ = 0;
    static inline int64_t frameCount_ = 0;
    static inline double realtime_ = 0;
    static inline float timeScale_ = 1;
    friend class World;
};

}  // namespace engine
