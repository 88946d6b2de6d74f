#pragma once
// Navigation: one navmesh per world, built with Recast from the scene's walkable ground, and the
// agents that walk it in the frame's Navigation phase.
//
// Guarantees
//  - The mesh is the top faces of every enabled NavMeshSurface on an active object, minus every
//    enabled NavMeshObstacle's outline, eroded by the agent radius. It is brought up to date
//    lazily, on the first query or step after a surface or obstacle was enabled, disabled, added
//    or removed, or at once by Bake(); only tiles whose share of the input changed are rebuilt.
//    After a change, agents still on their way plan again from where they stand.
//  - With deferred updates on (the game turns them on), a change to an existing mesh never
//    stalls a frame: the Navigation step that sees it works out the changed tiles, a worker
//    thread builds them, and they land on the Navigation step kDeferredUpdateFrames later
//    (waiting for the worker if it is late, so runs stay deterministic). Until then queries and
//    agents use the mesh as it was, and agents keep their paths. Changes made meanwhile are
//    gathered into the next update. The first build, the first after a scene was unloaded,
//    Bake() and new settings stay immediate.
//  - Agents move kinematically along Detour's straight path at `speed`, in the order they were
//    enabled, and land exactly on their destination (or exactly `stoppingDistance` short of it
//    along the path); they never overshoot. Paths are computed at once, never pending.
//  - A point over the mesh within climbing height of it is kept as is (a destination there is
//    reached exactly); anything else snaps to the closest mesh point.
//  - Avoidance is a separation push (see NavSeparation.h): deterministic, off for agents whose
//    obstacleAvoidanceType is None, and never applied to agents that stand still or are on their
//    final approach, so shared destinations stay reachable.
//  - Same inputs, same positions: no randomness, no clocks, no dependence on memory addresses.
// Assumes: characters of one size (settings); ground within a few hundred units of the origin.
// Data: the NavMesh (Detour tiles), the input it was built from, and the enabled agents: one
// array entry each holding the agent's step state (see NavAgentState), kept in step by notices
// (enable/disable, the object marked destroyed or removed, the agent's setters), never by
// polling. An entry is dropped in OnDisable and, for safety, in OnObjectRemoved.
#include <cstddef>
#include <future>
#include <memory>
#include <optional>
#include <vector>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshInput.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/nav/NavSeparation.h"
#include "engine/scene/World.h"

namespace engine {

class NavMeshSystem : public WorldSystem {
public:
    explicit NavMeshSystem(World& world) : world_(world) {}
    // The world's navigation system, created on first use.
    static NavMeshSystem& Of(World& world);

    const NavMeshSettings& settings() const { return settings_; }
    // New agent dimensions or resolution; the mesh is rebuilt before its next use.
    void SetSettings(const NavMeshSettings& settings);

    // Surfaces or obstacles changed in a way the system cannot see (moved, resized by code).
    void MarkDirty() { dirty_ = true; }
    // How many Navigation steps after a change its tiles land, in deferred mode.
    static constexpr int kDeferredUpdateFrames = 3;
    // Obstacle and surface changes are built on a worker and land a fixed number of frames later.
    void SetDeferredUpdates(bool deferred);
    bool deferredUpdates() const { return deferred_; }
    // Whether a deferred update is being built.
    bool updatePending() const { return pending_.has_value(); }

    // Rebuilds now the tiles whose walkable input changed (landing a pending update first).
    void Bake();
    // The current mesh, brought up to date first; null when nothing is walkable.
    NavMesh* mesh();
    // How many updates changed the mesh (an unchanged input rebuilds nothing).
    int bakeCount() const { return bakes_; }

    // The closest mesh point within maxDistance of point.
    std::optional<Vector3> SamplePosition(Vector3 point, float maxDistance);
    // The straight path from `from` to `to` over the mesh; Invalid without a mesh.
    NavMeshPath CalculatePath(Vector3 from, Vector3 to);

    void Step(Phase phase) override;
    bool StepsIn(Phase phase) const override { return phase == Phase::Navigation; }
    void OnObjectRemoved(GameObject& object) override;
    void OnObjectDoomed(GameObject& object) override;
    // The ground of the scene that left must not answer for the next one: the next use brings
    // the mesh up to date at once, deferred mode or not (a pending update is dropped).
    void OnSceneUnloaded() override;

    // Agents join while enabled; the order of joining is the order they move in.
    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    // The mesh if it is up to date, without building (for hooks that run mid-load).
    NavMesh* meshIfCurrent() const;

private:
    friend class NavMeshAgent;

    // An enabled agent: what the step reads of a standing one fills the first cache line.
    struct alignas(64) Slot {
        NavMeshAgent* agent = nullptr;
        Transform* transform = nullptr;
        NavAgentState state;
    };
    static_assert(offsetof(Slot, state) + offsetof(NavAgentState, next) <= 64);

    struct PendingUpdate {
        NavMeshInput input;
        std::future<NavMeshChange> built;
        int framesLeft = 0;
    };

    void Rebuild();
    // Whether changes wait for a deferred update rather than rebuilding at the next query.
    bool Deferring() const { return deferred_ && mesh_ && !mesh_->empty() && !sceneChanged_; }
    void StepDeferredUpdate();
    void StartDeferredUpdate();
    void LandDeferredUpdate();
    void DropDeferredUpdate();
    void TellAgentsMeshChanged();
    NavMeshInput GatherInput() const;
    void Separate(NavMesh& mesh, float dt);
    // Drops slot i, handing its state back to its agent.
    void DropSlot(std::size_t i);

    World& world_;
    NavMeshSettings settings_;
    std::unique_ptr<NavMesh> mesh_;
    NavMeshInput builtFrom_;
    bool dirty_ = true;
    int bakes_ = 0;
    std::vector<Slot> slots_;           // in the order the agents joined
    std::vector<GameObject*> objects_;  // each slot's object, for the notices about objects
    // The step's working lists, kept between frames: per slot whether it yields this frame; the
    // slots that may yield (avoidance on, walking).
    std::vector<unsigned char> yielding_;
    std::vector<std::size_t> mayYield_;
    std::vector<SeparationAgent> snapshot_;
    std::vector<std::size_t> inSnapshot_;
    std::vector<Vector3> pushes_;
    bool deferred_ = false;
    bool sceneChanged_ = false;             // a scene was unloaded since the last rebuild
    std::optional<PendingUpdate> pending_;  // last: its worker owns copies, never this system
};

}  // namespace engine
