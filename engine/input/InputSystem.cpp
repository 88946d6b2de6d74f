/*
 * Gives a world its single input system on demand and moves that system's state on when a new
 * frame number is seen.
 */
#include "engine/input/InputSystem.h"

#include "engine/time/Time.h"

namespace engine {

InputSystem& InputSystem::Of(World& world) {
    if (auto* existing = world.GetSystem<InputSystem>()) return *existing;
    return world.AddSystem<InputSystem>();
}

void InputSystem::Step(Phase phase) {
    if (phase == Phase::Input) EnsureAdvanced();
}

void InputSystem::EnsureAdvanced() {
    const int64_t frame = Time::frameCount();
    if (frame == advancedFrame_) return;
    // Without this record, a second call in the frame would end its one-frame edges early.
    advancedFrame_ = frame;
    state_.Advance();
}

}  // namespace engine
