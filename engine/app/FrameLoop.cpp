/*
 * Turns a length of time into a whole number of equal steps and runs the world through them,
 * feeding scripted input ahead of each step and checking for a quit request between steps.
 */
#include "engine/app/FrameLoop.h"

#include <stdexcept>
#include <string>

#include <cmath>

#include "engine/app/Application.h"
#include "engine/app/Log.h"
#include "engine/input/InputScript.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace engine {

FrameLoopResult RunFixedStep(World& world, double seconds, float step, InputScript* script) {
    FrameLoopResult result;
    // A zero step gives infinity or NaN, and the check below is written so that both are refused.
    const double wanted = seconds / step;
    // Beyond what a run can step, llround would not give a frame count at all.
    if (!(wanted >= 0) || wanted > 1e15)
        throw std::invalid_argument("RunFixedStep: cannot run " + std::to_string(seconds) + " s");
    // Rounds rather than truncates: 10 s over the float 1/60 gives about 599.99997, which must
    // become 600 frames.
    const long frames = static_cast<long>(std::llround(wanted));
    for (long i = 0; i < frames && !Application::QuitRequested(); ++i) {
        if (script) script->FeedUntil(Time::timeAsDouble() + step, InputSystem::Of(world));
        world.Step(step);
        Log::FlushIfStale();
        ++result.frames;
    }
    result.seconds = result.frames * static_cast<double>(step);
    result.quitRequested = Application::QuitRequested();
    return result;
}

}  // namespace engine
