#include "engine/nav/NavSeparation.h"

#include <cmath>
#include <cstddef>

namespace engine {
namespace {

Vector3 Flat(Vector3 v) { return {v.x, 0.0f, v.z}; }

// Which way to step aside from `other`, as a horizontal unit vector.
Vector3 AwayFrom(const SeparationAgent& self, const SeparationAgent& other, std::size_t selfIndex,
                 std::size_t otherIndex) {
    const Vector3 offset = Flat(self.position - other.position);
    const Vector3 right{self.heading.z, 0.0f, -self.heading.x};
    const float distance = offset.magnitude();
    if (distance <= 1e-4f) {
        // Standing on the same spot: the order in the list decides the side.
        const Vector3 side = right.IsZero() ? Vector3::right : right;
        return selfIndex < otherIndex ? side : -side;
    }
    Vector3 away = offset / distance;
    // Walking into the other: slide to the side the other is not on.
    if (Vector3::Dot(self.heading, away) < -0.7f) {
        const float sideSign = Vector3::Dot(right, away) >= 0.0f ? 1.0f : -1.0f;
        away = (away + right * sideSign).normalized();
    }
    return away;
}

}  // namespace

std::vector<Vector3> SeparationPushes(const std::vector<SeparationAgent>& agents, float radius) {
    std::vector<Vector3> pushes(agents.size(), Vector3::zero);
    const float reach = radius * 2.0f;
    for (std::size_t i = 0; i < agents.size(); ++i) {
        const SeparationAgent& self = agents[i];
        if (!self.yields || self.maxPush <= 0.0f) continue;
        Vector3 push = Vector3::zero;
        for (std::size_t j = 0; j < agents.size(); ++j) {
            const SeparationAgent& other = agents[j];
            if (j == i || other.priority > self.priority) continue;
            const float dx = self.position.x - other.position.x;
            const float dz = self.position.z - other.position.z;
            if (std::fabs(dx) >= reach || std::fabs(dz) >= reach) continue;
            if (std::fabs(self.position.y - other.position.y) >= reach) continue;
            const float overlap = reach - std::sqrt(dx * dx + dz * dz);
            if (overlap <= 0.0f) continue;
            const float share = (other.yields && other.priority == self.priority) ? 0.5f : 1.0f;
            push += AwayFrom(self, other, i, j) * (overlap * share);
        }
        const float length = push.magnitude();
        if (length > self.maxPush) push *= self.maxPush / length;
        pushes[i] = push;
    }
    return pushes;
}

}  // namespace engine
