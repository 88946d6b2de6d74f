#pragma once
// A character that walks the navmesh to a destination (see NavMeshSystem.h for the rules).
// Disabling the component (or its object) stops it and drops its path; code may then move the
// object freely. Enabling it again puts it back onto the mesh. What the step reads (speed,
// stopping distance, priority, avoidance, stopped) is set through setters, which keep the
// navigation system's copy current; a move by code is seen by the next step.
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

// What a step reads and writes of an agent, kept by the navigation system in one array while the
// agent is registered (and in the agent itself while it is not), so that stepping a crowd walks
// that array and reaches an agent's component, object and transform only when something changes.
struct NavAgentState {
    // What every step reads of every agent, standing or not (with the system's two pointers it
    // fills one cache line).
    Vector3 here;          // where the agent stands, as read from its transform this step
    Vector3 lastPosition;  // where the agent put the object; anything else is a move by code
    float speed = 3.5f;
    float stoppingDistance = 0.0f;
    unsigned char priority = 50;  // avoidancePriority, clamped to 0-99
    bool avoids = true;           // obstacleAvoidanceType is not None
    bool stopped = false;         // isStopped
    bool doomed = false;          // its object is marked destroyed
    bool placed = false;
    bool needsPlacement = true;
    bool hasRequest = false;
    bool arrived = false;
    bool hasPath = false;  // corners are left to walk
    bool turned = false;   // turnedTo (and, under a parent, turnedUnder) hold the last turn
    bool moving = false;   // velocity is not zero
    // Read by walking agents only.
    Vector3 next;          // the first corner still to walk through (with a path)
    float facingX = 0.0f;  // the facing the agent last turned its object to, seen from above
    float facingZ = 1.0f;
    Vector3 velocity;
    Quaternion turnedTo;
    uint64_t placedPose = 0;  // the object's pose version when it stood at lastPosition (under a parent)
};

class NavMeshAgent : public Component {
public:
    float angularSpeed = 120.0f;  // degrees per second the object turns towards where it walks

    // Units per second along the path.
    float speed() const { return speed_; }
    void SetSpeed(float speed);
    float stoppingDistance() const { return stoppingDistance_; }
    void SetStoppingDistance(float distance);
    // 0 (most important) to 99; an agent yields to lower or equal.
    int avoidancePriority() const { return avoidancePriority_; }
    void SetAvoidancePriority(int priority);
    ObstacleAvoidanceType obstacleAvoidanceType() const { return obstacleAvoidanceType_; }
    void SetObstacleAvoidanceType(ObstacleAvoidanceType type);
    // Stopped, the agent keeps its path but does not walk it.
    bool isStopped() const { return isStopped_; }
    void SetStopped(bool stopped);

    template <class V>
    void Fields(V& v) {
        v("speed", speed_);
        v("angularSpeed", angularSpeed);
        v("stoppingDistance", stoppingDistance_);
        v("avoidancePriority", avoidancePriority_);
        v("obstacleAvoidanceType", obstacleAvoidanceType_);
        Mirror();  // a read may have changed them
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
    Vector3 velocity() const { return S().velocity; }
    bool isOnNavMesh() const { return registered_ && S().placed; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class NavMeshSystem;

    NavMeshSystem& System() const;
    // The agent's step state: in the system's array while registered, here otherwise.
    NavAgentState& S();
    const NavAgentState& S() const;
    // Copies the fields the step reads into the step state.
    void Mirror();
    // Agents are mostly root objects, whose world pose is their local one: the walk reads and
    // writes it directly instead of through the parent chain.
    static bool Root(const Transform& t) { return t.parent() == nullptr; }
    // Where the object stands now, read from its transform.
    static Vector3 Here(const Transform& t, const NavAgentState& s) {
        if (Root(t)) return t.localPosition();
        // Under a parent the world position costs a walk up the chain; unchanged since the agent
        // last put it there, it is the one the agent remembers.
        return t.poseVersion() == s.placedPose ? s.lastPosition : t.position();
    }
    Vector3 Here() const { return Here(transform(), S()); }
    // Puts the agent onto the mesh after it was enabled or moved by code; true when it did.
    // Reads the transform once and keeps what it read as the state's `here`.
    static bool Settle(NavMesh& mesh, NavAgentState& s, Transform& t, NavMeshAgent& agent) {
        s.here = Here(t, s);
        if (!s.needsPlacement && !((s.here - s.lastPosition).sqrMagnitude() > kMovedByCode)) return false;
        agent.Place(mesh);
        return true;
    }
    // The first half of a step: settles the agent (planning again from where it was put) and
    // says whether it may yield to others this frame (avoidance on and walking).
    static bool Prepare(NavMesh& mesh, NavAgentState& s, Transform& t, NavMeshAgent& agent) {
        if (Settle(mesh, s, t, agent) && s.placed && s.hasRequest && !s.arrived) agent.Plan(mesh);
        return s.avoids && Walking(s);
    }
    void Place(NavMesh& mesh);
    bool Plan(NavMesh& mesh);
    void OnMeshChanged(NavMesh* mesh);
    // Walking state the separation push needs.
    static bool Walking(const NavAgentState& s) { return s.placed && !s.stopped && s.hasPath; }
    // The horizontal unit direction towards the next corner (state `here` is current).
    static Vector3 Heading(const NavAgentState& s);
    void Nudge(NavMesh& mesh, Vector3 push);
    // Walks the step; s is this agent's state and t its transform (`here` is current).
    void Advance(NavAgentState& s, Transform& t, float dt);
    // The rest of a step that reaches the first corner or ends within stopping distance.
    [[gnu::noinline]] void AdvanceAcrossCorners(NavAgentState& s, Transform& t, float dt, Vector3 direction,
                                                float directionLength);
    // Whether the object still faces along direction as the agent last turned it (walking
    // straight on): then there is nothing to turn.
    bool FacesAlong(const NavAgentState& s, const Transform& t, Vector3 direction) const;
    void Turn(NavAgentState& s, Transform& t, Vector3 direction, float dt);
    void SetPlacedPosition(NavAgentState& s, Transform& t, Vector3 p);
    void SetPlacedPosition(Vector3 p) { SetPlacedPosition(S(), transform(), p); }
    // The world position p in the parent's space, as t.SetPosition works it out, from the
    // parent chain's pose kept while no ancestor changed (t has a parent).
    Vector3 InParentSpace(const Transform& t, Vector3 p);
    // The path left when the first corner is toFirstCorner away.
    float RemainingFrom(float toFirstCorner) const;
    // Whether the path left is longer than distance (there is a path); s is current.
    bool RemainsMoreThan(const NavAgentState& s, float distance) const;
    void SetCorners(const Vector3* first, const Vector3* last);
    void ClearCorners();
    void DropFirstCorner(NavAgentState& s);

    // A position further than this (squared) from where the agent left it was moved by code.
    static constexpr float kMovedByCode = 1e-8f;

    float speed_ = 3.5f;
    float stoppingDistance_ = 0.0f;
    int avoidancePriority_ = 50;
    ObstacleAvoidanceType obstacleAvoidanceType_ = ObstacleAvoidanceType::HighQuality;
    bool isStopped_ = false;
    bool registered_ = false;
    std::uint32_t index_ = 0;          // the agent's place in the system's array while registered
    NavMeshSystem* system_ = nullptr;  // the system it is registered with
    NavAgentState parked_;             // the step state while not registered
    std::uint32_t polygon_ = 0;        // the mesh polygon the agent was last pushed onto (0: none known)
    struct Corner {
        Vector3 point;
        float leg = 0.0f;  // from the corner before (unused for the first)
    };
    std::vector<Corner> corners_;  // still to walk through; the last is target_
    uint64_t turnedUnder_ = 0;     // the parent's pose version when the agent turned (under a parent)
    // The parent chain as last read, parent first: what taking a world position into the
    // parent's space needs of each ancestor. Valid while the parent is the same transform and its
    // pose version unchanged: every change to an ancestor, reparenting included, stamps it anew.
    struct Ancestor {
        Quaternion inverseRotation;
        Vector3 position;
        Vector3 scale;
    };
    static constexpr int kKeptAncestors = 4;
    uint64_t ancestorsPose_ = 0;                 // the parent's pose version they were read at
    const Transform* ancestorsUnder_ = nullptr;  // the parent they were read under
    int ancestorCount_ = 0;                      // 0: nothing kept
    Ancestor ancestors_[kKeptAncestors];
    // cos and sin of the largest turn a frame allows, for the angle they were worked out for.
    float turnStep_ = -1.0f;
    float turnCos_ = 1.0f;
    float turnSin_ = 0.0f;
    Vector3 request_;
    Vector3 target_;
};

}  // namespace engine
