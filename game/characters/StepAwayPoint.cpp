#include "game/characters/StepAwayPoint.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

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

// The world's trigger volumes for one search: each one's bounds are read the first time a point
// needs them, since a search tries many points and the world does not change meanwhile.
class TriggerVolumes {
public:
    explicit TriggerVolumes(engine::World& world) : colliders_(world.FindObjectsOfType<engine::Collider>(true)) {
        bounds_.resize(colliders_.size());
    }

    bool AnyIntersects(const engine::Bounds& box) {
        for (size_t i = 0; i < colliders_.size(); ++i) {
            if (!colliders_[i]->isTrigger()) continue;
            if (!bounds_[i]) bounds_[i] = colliders_[i]->bounds();
            if (bounds_[i]->Intersects(box)) return true;
        }
        return false;
    }

private:
    std::vector<engine::Collider*> colliders_;
    std::vector<std::optional<engine::Bounds>> bounds_;
};

bool IsClear(engine::World& world, TriggerVolumes& triggers, engine::Vector3 point, const engine::Bounds& body,
             engine::Vector3 feet) {
    engine::Bounds standing{point + (body.center - feet), body.extents + engine::Vector3(kMargin, 0, kMargin)};
    if (triggers.AnyIntersects(standing)) return false;
    engine::NavMeshSystem& nav = engine::NavMeshSystem::Of(world);
    if (!nav.mesh()) return true;  // nothing walkable is built: the agents walk straight
    const std::optional<engine::Vector3> onMesh = nav.SamplePosition(point, 1);
    if (!onMesh) return false;
    const float dx = onMesh->x - point.x, dz = onMesh->z - point.z;
    return dx * dx + dz * dz <= kOnMeshTolerance * kOnMeshTolerance;
}

// Clear, and the worker can walk there from where it stands (ground cut off by obstacles would
// leave it walking for ever).
bool IsUsable(engine::World& world, TriggerVolumes& triggers, engine::Vector3 point, const engine::Bounds& body,
              engine::Vector3 feet) {
    if (!IsClear(world, triggers, point, body, feet)) return false;
    engine::NavMeshSystem& nav = engine::NavMeshSystem::Of(world);
    return !nav.mesh() || nav.CalculatePath(feet, point).status == engine::NavMeshPathStatus::Complete;
}

std::optional<engine::Vector3> Search(engine::World& world, TriggerVolumes& triggers, engine::Vector3 preferred,
                                      const engine::Bounds& body, engine::Vector3 feet) {
    if (IsUsable(world, triggers, preferred, body, feet)) return preferred;
    for (float radius = kRingStep; radius <= kSearchRadius; radius += kRingStep) {
        const int count = std::max(8, static_cast<int>(std::ceil(2 * engine::Mathf::PI * radius / kRingStep)));
        for (int i = 0; i < count; ++i) {
            const float angle = 2 * engine::Mathf::PI * static_cast<float>(i) / static_cast<float>(count);
            const engine::Vector3 point = preferred + engine::Vector3(std::cos(angle), 0, std::sin(angle)) * radius;
            if (IsUsable(world, triggers, point, body, feet)) return point;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<engine::Vector3> FindStepAwayPoint(engine::World& world, engine::Vector3 preferred,
                                                 const engine::Bounds& body, engine::Vector3 feet) {
    return KeepOrFindStepAwayPoint(world, std::nullopt, preferred, body, feet);
}

std::optional<engine::Vector3> KeepOrFindStepAwayPoint(engine::World& world, std::optional<engine::Vector3> kept,
                                                       engine::Vector3 preferred, const engine::Bounds& body,
                                                       engine::Vector3 feet) {
    TriggerVolumes triggers(world);
    if (kept && IsClear(world, triggers, *kept, body, feet)) return kept;
    return Search(world, triggers, preferred, body, feet);
}
