#pragma once
// A character that walks the navmesh to a destination (see NavMeshSystem.h for the rules).
// Disabling the component (or its object) stops it and drops its path; code may then move the
// object freely. Enabling it again puts it back onto the mesh.
#include <cstdint>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class NavMesh;
class NavMeshSystem;

// Whether the agent steps aside for others; every level other than None means the same push.
enum class ObstacleAvoidanceType { None = 0, LowQuality = 1, MediumQuality = 2, GoodQuality = 3, HighQuality = 4 };

class NavMeshAgent : public Component {
public:
    float speed = 3.5f;           // units per second along the path
    float angularSpeed = 120.0f;  // degrees per second the object turns towards where it walks
    float stoppingDistance = 0.0f;
    int avoidancePriority = 50;  // 0 (most important) to 99; an agent yields to lower or equal
    ObstacleAvoidanceType obstacleAvoidanceType = ObstacleAvoidanceType::HighQuality;
    bool isStopped = false;  // keeps the path but does not walk it

    template <class V>
    void Fields(V& v) {
        v("speed", speed);
        v("angularSpeed", angularSpeed);
        v("stoppingDistance", stoppingDistance);
        v("avoidancePriority", avoidancePriority);
        v("obstacleAvoidanceType", obstacleAvoidanceType);
    }

    // Plans a path to target (snapped onto the mesh when off it). False when the agent is
    // disabled or no mesh is near; a request made before the mesh exists is planned once it does.
    bool SetDestination(Vector3 target);
    // Moves the agent to position (snapped onto the mesh) and drops its path. False when the
    // agent is disabled or no mesh is near; the agent then stays where it is.
    bool Warp(Vector3 position);
    // Forgets the destination; the agent stands still.
    void ResetPath();

    // Where the agent is going: the snapped destination, or its own position without one.
    Vector3 destination() const;
    // Path length left from the agent's position; 0 without a path.
    float remainingDistance() const;
    // True while a path is left to walk (it ends on arrival).
    bool hasPath() const { return !corners_.empty(); }
    bool pathPending() const { return false; }
    // The last frame's walking: along the current leg, at the pace walked; zero while standing.
    Vector3 velocity() const { return velocity_; }
    bool isOnNavMesh() const { return registered_ && placed_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class NavMeshSystem;

    NavMeshSystem& System() const;
    // Agents are mostly root objects, whose world pose is their local one: the walk reads and
    // writes it directly instead of through the parent chain.
    bool Root() const { return gameObject().parent() == nullptr; }
    Vector3 Here() const {
        const Transform& t = gameObject().transform();
        if (Root()) return t.localPosition();
        // Under a parent the world position costs a walk up the chain; unchanged since the agent
        // last put it there, it is the one the agent remembers.
        return t.poseVersion() == placedPose_ ? lastPosition_ : t.position();
    }
    // Puts the agent onto the mesh after it was enabled or moved by code; true when it did.
    bool Settle(NavMesh& mesh) {
        if (!needsPlacement_ && !((Here() - lastPosition_).sqrMagnitude() > kMovedByCode)) return false;
        Place(mesh);
        return true;
    }
    // The first half of a step: settles the agent (planning again from where it was put) and
    // says whether it may yield to others this frame (avoidance on and walking).
    bool Prepare(NavMesh& mesh) {
        if (Settle(mesh) && placed_ && hasRequest_ && !arrived_) Plan(mesh);
        return obstacleAvoidanceType != ObstacleAvoidanceType::None && Walking();
    }
    void Place(NavMesh& mesh);
    bool Plan(NavMesh& mesh);
    void OnMeshChanged(NavMesh* mesh);
    // Walking state the separation push needs.
    bool Walking() const { return placed_ && !isStopped && !corners_.empty(); }
    Vector3 Heading() const;
    void Nudge(NavMesh& mesh, Vector3 push);
    void Advance(float dt);
    // Whether the object still faces along direction as the agent last turned it (walking
    // straight on): then there is nothing to turn.
    bool FacesAlong(Vector3 direction) const;
    void Turn(Vector3 direction, float dt);
    void SetPlacedPosition(Vector3 p);
    // The path left when the first corner is toFirstCorner away.
    float RemainingFrom(float toFirstCorner) const;
    // Whether the path left is longer than distance (there is a path).
    bool RemainsMoreThan(float distance) const;
    void SetCorners(const Vector3* first, const Vector3* last);
    void ClearCorners();
    void DropFirstCorner();

    // A position further than this (squared) from where the agent left it was moved by code.
    static constexpr float kMovedByCode = 1e-8f;

    // What every step reads comes first, so that it shares as few cache lines as it can.
    bool registered_ = false;
    bool placed_ = false;
    bool needsPlacement_ = true;
    bool hasRequest_ = false;
    bool arrived_ = false;
    // The local rotation the agent last gave its object, the facing it stands for and the pose
    // of the parent then: while all hold and the heading lies along the facing, there is
    // nothing to turn.
    bool turned_ = false;
    Vector3 lastPosition_;       // where the agent put the object; anything else is a move by code
    std::uint32_t polygon_ = 0;  // the mesh polygon the agent was last pushed onto (0: none known)
    struct Corner {
        Vector3 point;
        float leg = 0.0f;  // from the corner before (unused for the first)
    };
    std::vector<Corner> corners_;  // still to walk through; the last is target_
    Vector3 next_;                 // the first corner's point, kept here for the step (with a path)
    Vector3 velocity_;
    float facingX_ = 0.0f;
    float facingZ_ = 1.0f;
    Quaternion turnedTo_;
    uint64_t placedPose_ = 0;   // the object's pose version when it stood at lastPosition_ (under a parent)
    uint64_t turnedUnder_ = 0;  // the parent's pose version when the agent turned (under a parent)
    // cos and sin of the largest turn a frame allows, for the angle they were worked out for.
    float turnStep_ = -1.0f;
    float turnCos_ = 1.0f;
    float turnSin_ = 0.0f;
    Vector3 request_;
    Vector3 target_;
};

}  // namespace engine
