#include "engine/app/FrameLoop.h"

#include <cmath>

#include "engine/app/Application.h"
#include "engine/scene/World.h"

namespace engine {

FrameLoopResult RunFixedStep(World& world, double seconds, float step) {
    FrameLoopResult result;
    const long frames = static_cast<long>(std::llround(seconds / step));
    for (long i = 0; i < frames && !Application::QuitRequested(); ++i) {
        world.Step(step);
        ++result.frames;
    }
    result.seconds = result.frames * static_cast<double>(step);
    result.quitRequested = Application::QuitRequested();
    return result;
}

}  // namespace engine
