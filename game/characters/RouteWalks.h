#pragma once
// Customers walking their route to the next point have nothing to do until they get there (or a
// door sends them in, which wakes them itself). They leave the update pass and are watched here,
// together: at the start of each frame, before anything else can move them, each one's distance to
// its point is measured as the customer measures it, and the one that arrived is woken, so that it
// sees its arrival in the same frame and at its own place in the update pass. Nothing but the
// navigation step moves a walking customer, and that runs after the update pass.
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/World.h"

namespace engine {
class Transform;
}
class CharacterMovement;

// The customer's own test of having reached target: never for a target at the world origin.
inline bool ReachedPoint(engine::Vector3 position, engine::Vector3 target, float arriveDistance) {
    if (target.IsZero()) return false;
    return engine::Vector3::Distance(position, target) < arriveDistance;
}

// The least squared distance whose square root is not below arriveDistance: a squared distance
// below it is exactly a distance below arriveDistance, with no square root taken.
float SquaredReach(float arriveDistance);

class RouteWalks : public engine::WorldSystem {
public:
    static RouteWalks& Of(engine::World& world);

    // Watches the customer walk to target until it comes within arriveDistance of it (never, for a
    // target at the origin).
    void Add(CharacterMovement& customer, engine::Vector3 target, float arriveDistance);
    void Remove(const CharacterMovement& customer);

    bool StepsIn(engine::Phase phase) const override { return phase == engine::Phase::Input; }
    void Step(engine::Phase phase) override;

private:
    struct Walk {
        const engine::Transform* body;
        engine::Vector3 target;
        float squaredReach;
    };
    std::vector<Walk> walks_;
    std::vector<CharacterMovement*> customers_;
};
