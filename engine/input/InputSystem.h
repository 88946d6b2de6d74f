#pragma once
// Input of a world: the front-end (or a test script) queues device events on it between frames,
// and at the start of each frame (phase Input) they become that frame's state, which stays the
// same for the whole frame. Input:: reads the state of the current world's system.
#include <cstdint>

#include "engine/input/InputState.h"
#include "engine/scene/World.h"

namespace engine {

class InputSystem : public WorldSystem {
public:
    InputSystem() { ++generation_; }
    ~InputSystem() override { ++generation_; }
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // Changes whenever an input system is made or removed anywhere, so that Input:: can keep the
    // current world's system between calls instead of searching the world's systems each time.
    static uint64_t generation() { return generation_; }

    // The world's input, created on first use.
    static InputSystem& Of(World& world);

    void Step(Phase phase) override;
    bool StepsIn(Phase phase) const override { return phase == Phase::Input; }
    // Makes this frame's state from the queued events, once per frame whoever asks first.
    void EnsureAdvanced();

    const InputState& state() const { return state_; }

    // Feeding; each call is seen from the next frame on.
    void PressKey(KeyCode key) { state_.PressKey(key); }
    void ReleaseKey(KeyCode key) { state_.ReleaseKey(key); }
    void MouseMove(Vector2 position) { state_.MouseMove(position); }
    void MouseDown(int button = 0) { state_.MouseDown(button); }
    void MouseUp(int button = 0) { state_.MouseUp(button); }
    void TouchBegin(int fingerId, Vector2 position) { state_.TouchBegin(fingerId, position); }
    void TouchMove(int fingerId, Vector2 position) { state_.TouchMove(fingerId, position); }
    void TouchEnd(int fingerId, Vector2 position) { state_.TouchEnd(fingerId, position); }
    void TouchCancel(int fingerId, Vector2 position) { state_.TouchCancel(fingerId, position); }
    // The left mouse button doubles as finger 0 (for front-ends without a touch screen).
    void SetMouseActsAsTouch(bool on) { state_.SetMouseActsAsTouch(on); }

private:
    InputState state_;
    int64_t advancedFrame_ = -1;
    static inline uint64_t generation_ = 0;
};

}  // namespace engine
