/*
 * Passes a component's changes on to its world: new enabled and hook flags are reported at once,
 * and routines go to the world's scheduler with the component as owner. Everything here goes
 * through owner_, so the component must be attached first.
 */
#include "engine/scene/Component.h"

#include "engine/scene/World.h"

namespace engine {

bool Component::isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    // Read before enabled_ changes, so the world can compare old and new state.
    const bool wasActive = isActiveAndEnabled();
    enabled_ = enabled;
    owner_->world().OnEnabledChanged(*this, wasActive);
}

void Component::OnUpdate() {
    updates_ = false;
    owner_->world().OnHooksChanged(*this);
}

void Component::OnLateUpdate() {
    lateUpdates_ = false;
    owner_->world().OnHooksChanged(*this);
}

void Component::SetUpdating(bool on) {
    if (updates_ == on) return;
    updates_ = on;
    owner_->world().OnHooksChanged(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return owner_->world().routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle handle) { owner_->world().routines().Stop(handle); }

void Component::StopAllRoutines() { owner_->world().routines().StopAll(this); }

}  // namespace engine
