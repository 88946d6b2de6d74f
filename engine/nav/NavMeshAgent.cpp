#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/math/Mathf.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

// Steps shorter than this are not taken: they only come from rounding near a stop.
constexpr float kMinStep = 1e-6f;
// A heading within this angle (its sine, squared; about 0.006 degrees) of the facing needs no turn.
constexpr float kFacingSlack = 1e-8f;

}  // namespace

NavMeshSystem& NavMeshAgent::System() const { return NavMeshSystem::Of(gameObject().world()); }

void NavMeshAgent::OnEnable() {
    NavMeshSystem& system = System();
    system.Register(*this);
    placed_ = false;
    needsPlacement_ = true;
    // While a scene is still loading the mesh may be stale; the next step places the agent then.
    if (NavMesh* mesh = system.meshIfCurrent()) Place(*mesh);
}

void NavMeshAgent::OnDisable() {
    System().Unregister(*this);
    ResetPath();
    placed_ = false;
}

void NavMeshAgent::OnDestroy() {
    if (registered_) System().Unregister(*this);
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    if (!isActiveAndEnabled() || gameObject().IsDestroyed()) return false;
    NavMeshSystem& system = System();
    system.Register(*this);
    request_ = target;
    target_ = target;
    hasRequest_ = true;
    arrived_ = false;
    ClearCorners();
    NavMesh* mesh = system.mesh();
    if (!mesh) return false;
    if (!placed_) needsPlacement_ = true;
    Settle(*mesh);
    return placed_ && Plan(*mesh);
}

bool NavMeshAgent::Warp(Vector3 position) {
    if (!isActiveAndEnabled() || gameObject().IsDestroyed()) return false;
    NavMeshSystem& system = System();
    system.Register(*this);
    NavMesh* mesh = system.mesh();
    if (!mesh) return false;
    const auto snapped = mesh->Snap(position);
    if (!snapped) return false;
    ResetPath();
    SetPlacedPosition(snapped->position);
    placed_ = true;
    needsPlacement_ = false;
    return true;
}

void NavMeshAgent::ResetPath() {
    hasRequest_ = false;
    arrived_ = false;
    ClearCorners();
    velocity_ = Vector3::zero;
}

Vector3 NavMeshAgent::destination() const { return hasRequest_ ? target_ : transform().position(); }

float NavMeshAgent::remainingDistance() const {
    if (corners_.empty()) return 0.0f;
    return RemainingFrom((next_ - Here()).magnitude());
}

bool NavMeshAgent::RemainsMoreThan(float distance) const {
    // Legs are never negative, so the first alone being longer settles it without the sum.
    const float toFirst = (next_ - Here()).magnitude();
    return toFirst > distance || RemainingFrom(toFirst) > distance;
}

float NavMeshAgent::RemainingFrom(float toFirstCorner) const {
    float distance = toFirstCorner;
    for (std::size_t i = 1; i < corners_.size(); ++i) distance += corners_[i].leg;
    return distance;
}

void NavMeshAgent::SetCorners(const Vector3* first, const Vector3* last) {
    corners_.clear();
    for (const Vector3* p = first; p != last; ++p) {
        corners_.push_back({*p, p == first ? 0.0f : (*p - *(p - 1)).magnitude()});
    }
    if (!corners_.empty()) next_ = corners_.front().point;
}

void NavMeshAgent::ClearCorners() { corners_.clear(); }

void NavMeshAgent::DropFirstCorner() {
    corners_.erase(corners_.begin());
    if (corners_.empty()) return;
    corners_.front().leg = 0.0f;
    next_ = corners_.front().point;
}

void NavMeshAgent::Place(NavMesh& mesh) {
    needsPlacement_ = false;
    const Vector3 here = transform().position();
    const auto snapped = mesh.Snap(here);
    placed_ = snapped.has_value();
    SetPlacedPosition(snapped ? snapped->position : here);
}

bool NavMeshAgent::Plan(NavMesh& mesh) {
    ClearCorners();
    arrived_ = false;
    const NavMeshPath path = mesh.CalculatePath(transform().position(), request_);
    if (path.status == NavMeshPathStatus::Invalid || path.corners.empty()) return false;
    target_ = path.corners.back();
    // The first corner is where the agent stands.
    if (path.corners.size() > 1) SetCorners(path.corners.data() + 1, path.corners.data() + path.corners.size());
    else SetCorners(&target_, &target_ + 1);
    if (remainingDistance() <= 0.0f) {
        ClearCorners();
        arrived_ = true;
    }
    return true;
}

void NavMeshAgent::OnMeshChanged(NavMesh* mesh) {
    polygon_ = 0;  // polygons of the old mesh say nothing about the new one
    if (!mesh) {
        placed_ = false;
        needsPlacement_ = true;
        ClearCorners();
        velocity_ = Vector3::zero;
        return;
    }
    if (needsPlacement_) return;  // placed on the next step
    if (placed_) {
        // Stay put if the new mesh is under the agent; step off ground that became an obstacle.
        const auto snapped = mesh->Snap(transform().position(), true);
        placed_ = snapped.has_value();
        if (snapped) SetPlacedPosition(snapped->position);
    }
    if (!placed_) {
        ClearCorners();
        velocity_ = Vector3::zero;
        return;
    }
    if (hasRequest_ && !arrived_) Plan(*mesh);
}

Vector3 NavMeshAgent::Heading() const {
    if (corners_.empty()) return Vector3::zero;
    const Vector3 d = next_ - Here();
    return Vector3{d.x, 0.0f, d.z}.normalized();
}

void NavMeshAgent::Nudge(NavMesh& mesh, Vector3 push) {
    const Vector3 here = Here();
    const NavPoint moved = mesh.MoveAlongSurface(here, here + push, polygon_);
    polygon_ = moved.polygon;
    if ((moved.position - here).IsZero()) return;
    SetPlacedPosition(moved.position);
    // Pushed aside but with the next corner still in plain view: the path holds.
    if (!corners_.empty() && mesh.LineIsClear(moved, next_)) return;
    Plan(mesh);
}

inline bool NavMeshAgent::FacesAlong(Vector3 direction) const {
    if (!turned_) return false;
    const Quaternion q = gameObject().transform().localRotation();
    if (!(q.x == turnedTo_.x && q.y == turnedTo_.y && q.z == turnedTo_.z && q.w == turnedTo_.w)) return false;
    const GameObject* parent = gameObject().parent();
    if (parent && parent->transform().poseVersion() != turnedUnder_) return false;
    const float along = facingX_ * direction.x + facingZ_ * direction.z;
    const float across = facingX_ * direction.z - facingZ_ * direction.x;
    const float flatSquared = direction.x * direction.x + direction.z * direction.z;
    return along > 0.0f && across * across <= kFacingSlack * flatSquared;
}

void NavMeshAgent::Advance(float dt) {
    velocity_ = Vector3::zero;
    if (!placed_ || isStopped || corners_.empty() || !(speed > 0.0f)) return;
    const Vector3 start = Here();
    // The legs after the first are measured once, when the path is planned.
    Vector3 direction = next_ - start;
    float directionLength = direction.magnitude();
    const float step = speed * dt;
    const float stop = std::max(0.0f, stoppingDistance);
    // When the first leg alone outlasts the step, it stands in for the whole path left: the
    // budget is the step either way and the step ends short of the first corner.
    const float remaining = directionLength - stop > step ? directionLength : RemainingFrom(directionLength);
    const float budget = std::min(step, remaining - stop);
    if (!(budget > kMinStep)) return;

    Vector3 position = start;
    if (budget >= remaining) {
        // The last step lands on the destination itself, not on a sum of rounded legs.
        if (corners_.size() > 1) {
            direction = corners_.back().point - corners_[corners_.size() - 2].point;
            directionLength = corners_.back().leg;
        }
        position = corners_.back().point;
        ClearCorners();
    } else {
        float left = budget;
        float length = directionLength;
        while (left > 0.0f && !corners_.empty()) {
            const Vector3 leg = next_ - position;
            if (length > 0.0f) {
                direction = leg;
                directionLength = length;
            }
            if (length > left) {
                position += leg * (left / length);
                break;
            }
            position = next_;
            left -= length;
            DropFirstCorner();
            if (!corners_.empty()) length = (next_ - position).magnitude();
        }
    }
    if (corners_.empty()) arrived_ = true;
    SetPlacedPosition(position);
    // Along the leg walked last, at the pace walked (a corner inside the frame does not slow it).
    if (directionLength > 1e-5f) velocity_ = direction / directionLength * (std::min(budget, remaining) / dt);
    if (!FacesAlong(direction)) Turn(direction, dt);
}

void NavMeshAgent::Turn(Vector3 direction, float dt) {
    const float flatSquared = direction.x * direction.x + direction.z * direction.z;
    if (!(flatSquared >= 9.99999944e-11f) || !(angularSpeed > 0.0f)) return;
    const bool root = Root();
    // Agents only turn about the vertical axis. The facing is the object's forward seen from
    // above; it swings towards the goal by at most the frame's angle, with plain vector sums.
    const float toGoal = 1.0f / std::sqrt(flatSquared);
    const float goalX = direction.x * toGoal, goalZ = direction.z * toGoal;
    float faceX = goalX, faceZ = goalZ;
    const float maxStep = angularSpeed * dt;
    if (maxStep < 180.0f) {
        if (maxStep != turnStep_) {
            turnStep_ = maxStep;
            turnCos_ = std::cos(maxStep * Mathf::Deg2Rad);
            turnSin_ = std::sin(maxStep * Mathf::Deg2Rad);
        }
        const Transform& t = gameObject().transform();
        const Quaternion q = root ? t.localRotation() : t.rotation();
        float x = 2.0f * (q.x * q.z + q.w * q.y), z = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
        const float facingSquared = x * x + z * z;
        if (facingSquared > 1e-12f) {
            const float toUnit = 1.0f / std::sqrt(facingSquared);
            x *= toUnit;
            z *= toUnit;
        } else {
            x = 0.0f;  // looking straight up or down: counts as facing forward
            z = 1.0f;
        }
        if (x * goalX + z * goalZ < turnCos_) {
            // Short of the goal: turn the way it lies (clockwise seen from above when right behind).
            const float sine = z * goalX - x * goalZ >= 0.0f ? turnSin_ : -turnSin_;
            faceX = x * turnCos_ + z * sine;
            faceZ = z * turnCos_ - x * sine;
        }
    }
    // The yaw whose forward is the facing, from half-angle identities (one square root each way).
    float halfCos, halfSin;
    if (faceZ >= 0.0f) {
        halfCos = std::sqrt(0.5f * (1.0f + faceZ));
        halfSin = faceX / (2.0f * halfCos);
    } else {
        halfSin = std::copysign(std::sqrt(0.5f * (1.0f - faceZ)), faceX);
        halfCos = faceX / (2.0f * halfSin);
    }
    const Quaternion yaw(0.0f, halfSin, 0.0f, halfCos);
    Transform& t = gameObject().transform();
    if (root) {
        t.SetLocalRotation(yaw);
        turned_ = true;
        turnedTo_ = yaw;
        facingX_ = faceX;
        facingZ_ = faceZ;
        return;
    }
    // Turning leaves the position where the agent put it.
    const bool wasPlaced = t.poseVersion() == placedPose_;
    t.SetRotation(yaw);
    if (wasPlaced) placedPose_ = t.poseVersion();
    turned_ = true;
    turnedTo_ = t.localRotation();
    turnedUnder_ = gameObject().parent()->transform().poseVersion();
    facingX_ = faceX;
    facingZ_ = faceZ;
}

void NavMeshAgent::SetPlacedPosition(Vector3 p) {
    Transform& t = gameObject().transform();
    if (Root()) {
        t.SetLocalPosition(p);
        lastPosition_ = p;
        return;
    }
    t.SetPosition(p);
    lastPosition_ = p;
    placedPose_ = t.poseVersion();
}

}  // namespace engine
