#include "game/characters/EmptyShelfWaits.h"

#include <stdexcept>

#include "engine/time/Time.h"
#include "game/characters/CharacterMovement.h"

EmptyShelfWaits& EmptyShelfWaits::Of(engine::World& world) {
    if (auto* system = world.GetSystem<EmptyShelfWaits>()) return *system;
    return world.AddSystem<EmptyShelfWaits>();
}

void EmptyShelfWaits::Add(CharacterMovement& customer, float waited, float patience) {
    waiters_.push_back({&customer, waited, patience, engine::Time::frameCount()});
}

const EmptyShelfWaits::Waiter* EmptyShelfWaits::Find(const CharacterMovement& customer) const {
    for (const Waiter& w : waiters_)
        if (w.customer == &customer) return &w;
    return nullptr;
}

float EmptyShelfWaits::Waited(const CharacterMovement& customer) const {
    const Waiter* w = Find(customer);
    if (!w) throw std::logic_error("EmptyShelfWaits: the customer is not counted here");
    return w->waited;
}

float EmptyShelfWaits::Remove(const CharacterMovement& customer) {
    const float waited = Waited(customer);
    const auto at = waiters_.begin() + (Find(customer) - waiters_.data());
    *at = waiters_.back();
    waiters_.pop_back();
    return waited;
}

bool EmptyShelfWaits::StepsIn(engine::Phase phase) const {
    return phase == engine::Phase::Input || phase == engine::Phase::Navigation;
}

void EmptyShelfWaits::Step(engine::Phase phase) {
    const float dt = engine::Time::deltaTime();
    if (phase == engine::Phase::Input) {
        // The same sum and test as the customer's own: the one that runs out comes back for it.
        for (const Waiter& w : waiters_)
            if (w.waited + dt > w.patience) w.customer->PatienceRunsOut();
        return;
    }
    // Navigation comes right after the update pass: whoever is still listed did not add this
    // frame's time itself (unless it only just sat down).
    const int64_t frame = engine::Time::frameCount();
    for (Waiter& w : waiters_)
        if (w.since != frame) w.waited += dt;
}
