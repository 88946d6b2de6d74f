/*
 * Forwards tween requests to the TweenSystem of the target's world and lets handles steer the
 * tweens it returns. A handle locks its weak state on each call, so calls on an expired tween do
 * nothing.
 */
#include "engine/tween/Tween.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    // On a tween that is already done the callback is dropped, not called late.
    if (auto state = state_.lock(); state && !state->done) state->onComplete = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto state = state_.lock()) state->ease = ease;
    return *this;
}

void TweenHandle::Kill(bool complete) {
    auto state = state_.lock();
    // Checking done first keeps a second Kill from completing the tween again.
    if (!state || state->done) return;
    if (complete) {
        TweenSystem::Complete(*state);
    } else {
        // Only marks the state, so the target keeps the value it has reached.
        state->done = true;
    }
}

bool TweenHandle::IsActive() const {
    auto state = state_.lock();
    return state && !state->done;
}

TweenHandle Tween::Move(Transform& target, Vector3 position, float duration, Ease ease) {
    return TweenSystem::Of(target.gameObject().world())
        .Add(target, TweenState::Property::Position, position, duration, ease);
}

TweenHandle Tween::MoveLocal(Transform& target, Vector3 localPosition, float duration, Ease ease) {
    return TweenSystem::Of(target.gameObject().world())
        .Add(target, TweenState::Property::LocalPosition, localPosition, duration, ease);
}

TweenHandle Tween::Scale(Transform& target, Vector3 localScale, float duration, Ease ease) {
    return TweenSystem::Of(target.gameObject().world())
        .Add(target, TweenState::Property::LocalScale, localScale, duration, ease);
}

int Tween::Kill(Transform& target, bool complete) {
    // A world without a TweenSystem has no tweens to end, hence 0.
    auto* system = target.gameObject().world().GetSystem<TweenSystem>();
    return system ? system->KillAll(target, complete) : 0;
}

}  // namespace engine
