/*
 * Moves transform properties from a start value to an end value over time, with the running tweens
 * held in one shared list. Add appends a tween, and Step writes each eased value until the time is
 * up, then hands over to Complete. Ending a tween only sets its done flag; the erase at the end of
 * Step is the one place where entries leave the list, so callbacks can add or end tweens while it
 * is being walked.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "engine/math/Vector3.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

// In seconds: a 0.5 s tween counts as finished from 0.49999 s on, so rounding in the clock doesn't
// cost it an extra frame.
constexpr double kTimeTolerance = 1e-5;

Vector3 Read(const Transform& t, TweenState::Property p) {
    switch (p) {
        case TweenState::Property::Position:
            return t.position();
        case TweenState::Property::LocalPosition:
            return t.localPosition();
        case TweenState::Property::LocalScale:
            return t.localScale();
    }
    return Vector3::zero;
}

void Write(Transform& t, TweenState::Property p, Vector3 value) {
    switch (p) {
        case TweenState::Property::Position:
            t.SetPosition(value);
            return;
        case TweenState::Property::LocalPosition:
            t.SetLocalPosition(value);
            return;
        case TweenState::Property::LocalScale:
            t.SetLocalScale(value);
            return;
    }
}

bool TargetGone(const TweenState& tween) {
    const Transform* t = tween.target.get();
    return !t || t->gameObject().IsDestroyed();
}

}  // namespace

TweenSystem& TweenSystem::Of(World& world) {
    if (auto* existing = world.GetSystem<TweenSystem>()) return *existing;
    return world.AddSystem<TweenSystem>();
}

TweenHandle TweenSystem::Add(Transform& target, TweenState::Property property, Vector3 to, float duration, Ease ease) {
    auto tween = std::make_shared<TweenState>();
    tween->target = &target;
    tween->property = property;
    // The start value is read once, here; later outside changes to the property are overwritten by
    // the next step.
    tween->from = Read(target, property);
    tween->to = to;
    tween->startTime = Time::timeAsDouble();
    // Zero or negative durations become 0, and such a tween jumps to its end value at its first
    // step, not here.
    tween->duration = duration > 0 ? duration : 0;
    tween->ease = ease;
    tweens_.push_back(tween);
    return TweenHandle(tween);
}

void TweenSystem::Complete(TweenState& tween) {
    if (tween.done) return;
    // Set before the callback runs, so a callback that completes or kills this same tween finds it
    // already ended.
    tween.done = true;
    // With the target gone the tween ends silently, without its callback.
    if (TargetGone(tween)) return;
    Write(*tween.target, tween.property, tween.to);
    auto callback = std::move(tween.onComplete);
    tween.onComplete = nullptr;
    if (callback) callback();
}

int TweenSystem::KillAll(const Transform& target, bool complete) {
    int count = 0;
    // Complete runs callbacks that may add tweens and reallocate tweens_, so the loop walks a
    // copy. Tweens added that way are neither killed nor counted.
    const auto snapshot = tweens_;
    for (const auto& tween : snapshot) {
        if (tween->done || tween->target.get() != &target) continue;
        ++count;
        if (complete) {
            Complete(*tween);
        } else {
            tween->done = true;
        }
    }
    return count;
}

size_t TweenSystem::activeCount() const {
    return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->done; }));
}

void TweenSystem::Step(Phase phase) {
    if (phase != Phase::Tweens) return;
    const double now = Time::timeAsDouble();
    // The count is fixed up front and entries are reached by index, since a push_back in a
    // callback would invalidate iterators.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        const std::shared_ptr<TweenState> tween = tweens_[i];  // callbacks may add tweens
        if (tween->done) continue;
        if (TargetGone(*tween)) {
            tween->done = true;
            continue;
        }
        const double elapsed = now - tween->startTime;
        // A zero duration ends here too, before the division below.
        if (elapsed + kTimeTolerance >= tween->duration) {
            Complete(*tween);
            continue;
        }
        const float eased = EaseValue(tween->ease, static_cast<float>(elapsed / tween->duration));
        Write(*tween->target, tween->property, Vector3::LerpUnclamped(tween->from, tween->to, eased));
    }
    std::erase_if(tweens_, [](const auto& t) { return t->done; });
}

void TweenSystem::OnObjectRemoved(GameObject& object) {
    for (auto& tween : tweens_) {
        const Transform* t = tween->target.get();
        if (t && &t->gameObject() == &object) tween->done = true;
    }
}

}  // namespace engine
