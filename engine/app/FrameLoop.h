#pragma once
// Runs a world on a fixed step without a window: the simulation, the tests and the command
// line's headless mode use it. Stops early when the application is asked to quit.
namespace engine {

class World;
class InputScript;

struct FrameLoopResult {
    long frames = 0;
    double seconds = 0;
    bool quitRequested = false;
};

constexpr float kFixedStep = 1.0f / 60.0f;

// A script, when given, feeds the world's input before each frame whose time reaches its events.
FrameLoopResult RunFixedStep(World& world, double seconds, float step = kFixedStep, InputScript* script = nullptr);

}  // namespace engine
