/*
 * Watches walking customers through two parallel vectors, where slot i of one holds the walk to
 * measure and slot i of the other the customer to wake. Add turns the arrival distance into a
 * squared bound once, so Step compares squared lengths without a root and calls Arrived on those
 * inside it.
 */
#include "game/characters/RouteWalks.h"

#include <cmath>
#include <limits>

#include "engine/scene/Transform.h"
#include "game/characters/CharacterMovement.h"

RouteWalks& RouteWalks::Of(engine::World& world) {
    if (auto* system = world.GetSystem<RouteWalks>()) return *system;
    return world.AddSystem<RouteWalks>();
}

float SquaredReach(float arriveDistance) {
    // Written as a negation so that NaN also gives 0, a bound Step's strict comparison can never
    // pass.
    if (!(arriveDistance > 0)) return 0;  // no distance is below it
    // The square is within an ulp or two of the bound; step to the exact one.
    float reach = arriveDistance * arriveDistance;
    while (reach > 0 && std::sqrt(std::nextafter(reach, 0.0f)) >= arriveDistance) reach = std::nextafter(reach, 0.0f);
    while (std::sqrt(reach) < arriveDistance) reach = std::nextafter(reach, std::numeric_limits<float>::infinity());
    return reach;
}

void RouteWalks::Add(CharacterMovement& customer, engine::Vector3 target, float arriveDistance) {
    if (target.IsZero()) return;  // a point at the origin is never reached
    walks_.push_back({&customer.transform(), target, SquaredReach(arriveDistance)});
    customers_.push_back(&customer);
}

void RouteWalks::Remove(const CharacterMovement& customer) {
    for (size_t i = 0; i < customers_.size(); ++i) {
        if (customers_[i] != &customer) continue;
        // The last entry fills the gap, in both vectors alike so their indices still match; order
        // is not kept.
        walks_[i] = walks_.back();
        walks_.pop_back();
        customers_[i] = customers_.back();
        customers_.pop_back();
        return;
    }
}

void RouteWalks::Step(engine::Phase /*phase*/) {
    const Walk* walks = walks_.data();
    for (size_t i = 0, n = walks_.size(); i < n; ++i) {
        const Walk& w = walks[i];
        // Without a parent the local position already is the world position.
        const engine::Vector3 at = w.body->parent() ? w.body->position() : w.body->localPosition();
        if ((at - w.target).sqrMagnitude() < w.squaredReach) customers_[i]->Arrived();
    }
}
