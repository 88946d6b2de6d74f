#include "engine/app/FrameLoop.h"

#include <cmath>

#include "engine/app/Application.h"
#include "engine/input/InputScript.h"
#include "engine/time/Time.h"
#include "engine/scene/World.h"

namespace engine {

FrameLoopResult RunFixedStep(World& world, double seconds, float step, InputScript* script) {
    FrameLoopResult result;
    const long frames = static_cast<long>(std::llround(seconds / step));
    for (long i = 0; i < frames && !Application::QuitRequested(); ++i) {
        if (script) script->FeedUntil(Time::timeAsDouble() + step, InputSystem::Of(world));
        world.Step(step);
        ++result.frames;
    }
    result.seconds = result.frames * static_cast<double>(step);
    result.quitRequested = Application::QuitRequested();
    return result;
}

}  // namespace engine
