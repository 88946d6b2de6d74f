#include "game/characters/StepAwayPoint.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/Collider.h"
#include "engine/scene/World.h"

namespace {
constexpr float kRingStep = 0.5f;
constexpr float kSearchRadius = 30;
// Room kept around the body: avoidance may push a standing worker a little.
constexpr float kMargin = 0.3f;
// How far a point may lie from the mesh and still count as over it.
constexpr float kOnMeshTolerance = 0.05f;
}  // namespace

bool IsClearStepAwayPoint(engine::World& world, engine::Vector3 point, const engine::Bounds& body,
                          engine::Vector3 feet) {
    engine::Bounds standing{point + (body.center - feet), body.extents + engine::Vector3(kMargin, 0, kMargin)};
    for (engine::Collider* collider : world.FindObjectsOfType<engine::Collider>(true))
        if (collider->isTrigger && collider->bounds().Intersects(standing)) return false;
    engine::NavMeshSystem& nav = engine::NavMeshSystem::Of(world);
    if (!nav.mesh()) return true;  // nothing walkable is built: the agents walk straight
    const std::optional<engine::Vector3> onMesh = nav.SamplePosition(point, 1);
    if (!onMesh) return false;
    const float dx = onMesh->x - point.x, dz = onMesh->z - point.z;
    return dx * dx + dz * dz <= kOnMeshTolerance * kOnMeshTolerance;
}

namespace {

// Clear, and the worker can walk there from where it stands (ground cut off by obstacles would
// leave it walking for ever).
bool IsUsable(engine::World& world, engine::Vector3 point, const engine::Bounds& body, engine::Vector3 feet) {
    if (!IsClearStepAwayPoint(world, point, body, feet)) return false;
    engine::NavMeshSystem& nav = engine::NavMeshSystem::Of(world);
    return !nav.mesh() || nav.CalculatePath(feet, point).status == engine::NavMeshPathStatus::Complete;
}

}  // namespace

std::optional<engine::Vector3> FindStepAwayPoint(engine::World& world, engine::Vector3 preferred,
                                                 const engine::Bounds& body, engine::Vector3 feet) {
    if (IsUsable(world, preferred, body, feet)) return preferred;
    for (float radius = kRingStep; radius <= kSearchRadius; radius += kRingStep) {
        const int count = std::max(8, static_cast<int>(std::ceil(2 * engine::Mathf::PI * radius / kRingStep)));
        for (int i = 0; i < count; ++i) {
            const float angle = 2 * engine::Mathf::PI * static_cast<float>(i) / static_cast<float>(count);
            const engine::Vector3 point = preferred + engine::Vector3(std::cos(angle), 0, std::sin(angle)) * radius;
            if (IsUsable(world, point, body, feet)) return point;
        }
    }
    return std::nullopt;
}
