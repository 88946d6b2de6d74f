#pragma once
// Moving or scaling a node over a duration of game time with an easing, then a callback.
//
// A tween takes its start value when it is created and counts its time from the frame it was
// created in: in each Tweens phase it sets the value for the game time elapsed since then, and
// once the duration has passed (within 10 microseconds, against rounding of the frame times) it
// sets the target value exactly, ends and calls its completion callback once. A tween whose
// target is destroyed (or marked for destruction) ends quietly, without its callback. Tweens
// keep stepping while their target is inactive. Handles are weak: one may outlive its tween.
#include <functional>
#include <memory>

#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"

namespace engine {

class Transform;
struct TweenState;

class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<TweenState> state) : state_(std::move(state)) {}

    // Replaces the completion callback.
    TweenHandle& OnComplete(std::function<void()> callback);
    TweenHandle& SetEase(Ease ease);
    // Ends the tween now; with complete, it first jumps to its target value and calls back.
    void Kill(bool complete = false);
    // Still running.
    bool IsActive() const;

private:
    std::weak_ptr<TweenState> state_;
};

struct Tween {
    // To a world position.
    static TweenHandle Move(Transform& target, Vector3 position, float duration, Ease ease = Ease::Linear);
    // To a position relative to the parent.
    static TweenHandle MoveLocal(Transform& target, Vector3 localPosition, float duration, Ease ease = Ease::Linear);
    // To a local scale.
    static TweenHandle Scale(Transform& target, Vector3 localScale, float duration, Ease ease = Ease::Linear);
    static TweenHandle Scale(Transform& target, float uniformScale, float duration, Ease ease = Ease::Linear) {
        return Scale(target, Vector3{uniformScale, uniformScale, uniformScale}, duration, ease);
    }
    // Ends every running tween of the target (see TweenHandle::Kill); returns how many.
    static int Kill(Transform& target, bool complete = false);
};

}  // namespace engine
