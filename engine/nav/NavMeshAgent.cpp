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

NavMeshSystem& NavMeshAgent::System() const {
    if (registered_) return *system_;
    return NavMeshSystem::Of(gameObject().world());
}

NavAgentState& NavMeshAgent::S() { return registered_ ? system_->slots_[index_].state : parked_; }
const NavAgentState& NavMeshAgent::S() const { return registered_ ? system_->slots_[index_].state : parked_; }

void NavMeshAgent::Mirror() {
    NavAgentState& s = S();
    s.speed = speed_;
    s.stoppingDistance = stoppingDistance_;
    s.priority = static_cast<unsigned char>(std::clamp(avoidancePriority_, 0, 99));
    s.avoids = obstacleAvoidanceType_ != ObstacleAvoidanceType::None;
    s.stopped = isStopped_;
}

void NavMeshAgent::SetSpeed(float speed) {
    speed_ = speed;
    S().speed = speed;
}

void NavMeshAgent::SetStoppingDistance(float distance) {
    stoppingDistance_ = distance;
    S().stoppingDistance = distance;
}

void NavMeshAgent::SetAvoidancePriority(int priority) {
    avoidancePriority_ = priority;
    Mirror();
}

void NavMeshAgent::SetObstacleAvoidanceType(ObstacleAvoidanceType type) {
    obstacleAvoidanceType_ = type;
    Mirror();
}

void NavMeshAgent::SetStopped(bool stopped) {
    isStopped_ = stopped;
    S().stopped = stopped;
}

void NavMeshAgent::OnEnable() {
    NavMeshSystem& system = System();
    system.Register(*this);
    NavAgentState& s = S();
    s.placed = false;
    s.needsPlacement = true;
    // While a scene is still loading the mesh may be stale; the next step places the agent then.
    if (NavMesh* mesh = system.meshIfCurrent()) Place(*mesh);
}

void NavMeshAgent::OnDisable() {
    System().Unregister(*this);
    ResetPath();
    parked_.placed = false;
}

void NavMeshAgent::OnDestroy() {
    if (registered_) System().Unregister(*this);
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    if (!isActiveAndEnabled() || gameObject().IsDestroyed()) return false;
    NavMeshSystem& system = System();
    system.Register(*this);
    NavAgentState& s = S();
    request_ = target;
    target_ = target;
    s.hasRequest = true;
    s.arrived = false;
    ClearCorners();
    NavMesh* mesh = system.mesh();
    if (!mesh) return false;
    if (!s.placed) s.needsPlacement = true;
    Settle(*mesh, s, transform(), *this);
    return s.placed && Plan(*mesh);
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
    NavAgentState& s = S();
    SetPlacedPosition(s, transform(), snapped->position);
    s.placed = true;
    s.needsPlacement = false;
    return true;
}

void NavMeshAgent::ResetPath() {
    NavAgentState& s = S();
    s.hasRequest = false;
    s.arrived = false;
    ClearCorners();
    s.velocity = Vector3::zero;
    s.moving = false;
}

Vector3 NavMeshAgent::destination() const { return S().hasRequest ? target_ : transform().position(); }

float NavMeshAgent::remainingDistance() const {
    if (corners_.empty()) return 0.0f;
    return RemainingFrom((S().next - Here()).magnitude());
}

bool NavMeshAgent::RemainsMoreThan(const NavAgentState& s, float distance) const {
    // Legs are never negative, so the first alone being longer settles it without the sum.
    const float toFirst = (s.next - s.here).magnitude();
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
    NavAgentState& s = S();
    s.hasPath = !corners_.empty();
    if (s.hasPath) s.next = corners_.front().point;
}

void NavMeshAgent::ClearCorners() {
    corners_.clear();
    S().hasPath = false;
}

void NavMeshAgent::DropFirstCorner(NavAgentState& s) {
    corners_.erase(corners_.begin());
    s.hasPath = !corners_.empty();
    if (!s.hasPath) return;
    corners_.front().leg = 0.0f;
    s.next = corners_.front().point;
}

void NavMeshAgent::Place(NavMesh& mesh) {
    NavAgentState& s = S();
    s.needsPlacement = false;
    Transform& t = transform();
    const Vector3 here = t.position();
    const auto snapped = mesh.Snap(here);
    s.placed = snapped.has_value();
    SetPlacedPosition(s, t, snapped ? snapped->position : here);
}

bool NavMeshAgent::Plan(NavMesh& mesh) {
    ClearCorners();
    NavAgentState& s = S();
    s.arrived = false;
    const NavMeshPath path = mesh.CalculatePath(transform().position(), request_);
    if (path.status == NavMeshPathStatus::Invalid || path.corners.empty()) return false;
    target_ = path.corners.back();
    // The first corner is where the agent stands.
    if (path.corners.size() > 1) SetCorners(path.corners.data() + 1, path.corners.data() + path.corners.size());
    else SetCorners(&target_, &target_ + 1);
    if (remainingDistance() <= 0.0f) {
        ClearCorners();
        s.arrived = true;
    }
    return true;
}

void NavMeshAgent::OnMeshChanged(NavMesh* mesh) {
    polygon_ = 0;  // polygons of the old mesh say nothing about the new one
    NavAgentState& s = S();
    if (!mesh) {
        s.placed = false;
        s.needsPlacement = true;
        ClearCorners();
        s.velocity = Vector3::zero;
        s.moving = false;
        return;
    }
    if (s.needsPlacement) return;  // placed on the next step
    if (s.placed) {
        // Stay put if the new mesh is under the agent; step off ground that became an obstacle.
        const auto snapped = mesh->Snap(transform().position(), true);
        s.placed = snapped.has_value();
        if (snapped) SetPlacedPosition(s, transform(), snapped->position);
    }
    if (!s.placed) {
        ClearCorners();
        s.velocity = Vector3::zero;
        s.moving = false;
        return;
    }
    if (s.hasRequest && !s.arrived) Plan(*mesh);
}

Vector3 NavMeshAgent::Heading(const NavAgentState& s) {
    if (!s.hasPath) return Vector3::zero;
    const Vector3 d = s.next - s.here;
    return Vector3{d.x, 0.0f, d.z}.normalized();
}

void NavMeshAgent::Nudge(NavMesh& mesh, Vector3 push) {
    NavAgentState& s = S();
    const Vector3 here = s.here;
    const NavPoint moved = mesh.MoveAlongSurface(here, here + push, polygon_);
    polygon_ = moved.polygon;
    if ((moved.position - here).IsZero()) return;
    SetPlacedPosition(s, transform(), moved.position);
    // Pushed aside but with the next corner still in plain view: the path holds.
    if (s.hasPath && mesh.LineIsClear(moved, s.next)) return;
    Plan(mesh);
}

inline bool NavMeshAgent::FacesAlong(const NavAgentState& s, const Transform& t, Vector3 direction) const {
    if (!s.turned) return false;
    const Quaternion q = t.localRotation();
    const Quaternion& to = s.turnedTo;
    if (!(q.x == to.x && q.y == to.y && q.z == to.z && q.w == to.w)) return false;
    const Transform* parent = t.parent();
    if (parent && parent->poseVersion() != turnedUnder_) return false;
    const float along = s.facingX * direction.x + s.facingZ * direction.z;
    const float across = s.facingX * direction.z - s.facingZ * direction.x;
    const float flatSquared = direction.x * direction.x + direction.z * direction.z;
    return along > 0.0f && across * across <= kFacingSlack * flatSquared;
}

void NavMeshAgent::Advance(NavAgentState& s, Transform& t, float dt) {
    // The step walks only agents that are walking (placed, not stopped, with a path).
    if (!(s.speed > 0.0f)) {
        s.velocity = Vector3::zero;
        s.moving = false;
        return;
    }
    const Vector3 start = s.here;
    // The legs after the first are measured once, when the path is planned.
    Vector3 direction = s.next - start;
    float directionLength = direction.magnitude();
    const float step = s.speed * dt;
    const float stop = std::max(0.0f, s.stoppingDistance);
    if (directionLength - stop > step && step > kMinStep) {
        // Most steps: the first leg alone outlasts the step, so the whole step is walked along
        // it and ends short of its corner, whatever the legs after it.
        const Vector3 position = start + direction * (step / directionLength);
        if (Root(t)) {
            s.here = position;
            s.lastPosition = position;
            t.SetLocalPosition(position);
        } else {
            SetPlacedPosition(s, t, position);
        }
        s.velocity = directionLength > 1e-5f ? direction / directionLength * (step / dt) : Vector3::zero;
        s.moving = true;
        if (!FacesAlong(s, t, direction)) Turn(s, t, direction, dt);
        return;
    }
    AdvanceAcrossCorners(s, t, dt, direction, directionLength);
}

void NavMeshAgent::AdvanceAcrossCorners(NavAgentState& s, Transform& t, float dt, Vector3 direction,
                                        float directionLength) {
    const Vector3 start = s.here;
    const float step = s.speed * dt;
    const float stop = std::max(0.0f, s.stoppingDistance);
    // When the first leg alone outlasts the step, it stands in for the whole path left: the
    // budget is the step either way and the step ends short of the first corner.
    const float remaining = directionLength - stop > step ? directionLength : RemainingFrom(directionLength);
    const float budget = std::min(step, remaining - stop);
    if (!(budget > kMinStep)) {
        s.velocity = Vector3::zero;
        s.moving = false;
        return;
    }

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
        while (left > 0.0f && s.hasPath) {
            const Vector3 leg = s.next - position;
            if (length > 0.0f) {
                direction = leg;
                directionLength = length;
            }
            if (length > left) {
                position += leg * (left / length);
                break;
            }
            position = s.next;
            left -= length;
            DropFirstCorner(s);
            if (s.hasPath) length = (s.next - position).magnitude();
        }
    }
    if (!s.hasPath) s.arrived = true;
    SetPlacedPosition(s, t, position);
    // Along the leg walked last, at the pace walked (a corner inside the frame does not slow it).
    s.velocity = Vector3::zero;
    if (directionLength > 1e-5f) s.velocity = direction / directionLength * (std::min(budget, remaining) / dt);
    s.moving = true;
    if (!FacesAlong(s, t, direction)) Turn(s, t, direction, dt);
}

void NavMeshAgent::Turn(NavAgentState& s, Transform& t, Vector3 direction, float dt) {
    const float flatSquared = direction.x * direction.x + direction.z * direction.z;
    if (!(flatSquared >= 9.99999944e-11f) || !(angularSpeed > 0.0f)) return;
    const bool root = Root(t);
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
    s.turned = true;
    s.facingX = faceX;
    s.facingZ = faceZ;
    if (root) {
        t.SetLocalRotation(yaw);
        s.turnedTo = yaw;
        return;
    }
    // Turning leaves the position where the agent put it.
    const bool wasPlaced = t.poseVersion() == s.placedPose;
    t.SetRotation(yaw);
    if (wasPlaced) s.placedPose = t.poseVersion();
    s.turnedTo = t.localRotation();
    turnedUnder_ = t.parent()->poseVersion();
}

void NavMeshAgent::SetPlacedPosition(NavAgentState& s, Transform& t, Vector3 p) {
    s.here = p;
    s.lastPosition = p;
    if (Root(t)) {
        t.SetLocalPosition(p);
        return;
    }
    t.SetLocalPosition(InParentSpace(t, p));
    s.placedPose = t.poseVersion();
}

namespace {

// As the transform divides by a scale: a zero axis gives zero.
Vector3 DivideByScale(Vector3 a, Vector3 b) {
    auto safe = [](float v, float s) { return s == 0.0f ? 0.0f : v / s; };
    return {safe(a.x, b.x), safe(a.y, b.y), safe(a.z, b.z)};
}

}  // namespace

Vector3 NavMeshAgent::InParentSpace(const Transform& t, Vector3 p) {
    const Transform* parent = t.parent();
    const uint64_t pose = parent->poseVersion();
    if (ancestorCount_ == 0 || pose != ancestorsPose_ || parent != ancestorsUnder_) {
        ancestorCount_ = 0;
        int count = 0;
        for (const Transform* a = parent; a; a = a->parent()) {
            if (count == kKeptAncestors) return parent->InverseTransformPoint(p);  // too deep to keep
            ancestors_[count++] = {Quaternion::Inverse(a->localRotation()), a->localPosition(), a->localScale()};
        }
        ancestorCount_ = count;
        ancestorsPose_ = pose;
        ancestorsUnder_ = parent;
    }
    // From the top of the chain down, the steps InverseTransformPoint takes.
    Vector3 v = p;
    for (int i = ancestorCount_; i-- > 0;) {
        const Ancestor& a = ancestors_[i];
        v = DivideByScale(a.inverseRotation * (v - a.position), a.scale);
    }
    return v;
}

}  // namespace engine
