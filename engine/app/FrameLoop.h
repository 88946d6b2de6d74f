#pragma once
// Runs a world on a fixed step without a window: the simulation, the tests and the command
// line's headless mode use it. Stops early when the application is asked to quit.
namespace engine {

class World;

struct FrameLoopResult {
    long frames = 0;
    double seconds = 0;
    bool quitRequested = false;
};

constexpr float kFixedStep = 1.0f / 60.0f;

FrameLoopResult RunFixedStep(World& world, double seconds, float step = kFixedStep);

}  // namespace engine
