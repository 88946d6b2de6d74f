/*
 * Keeps a world's navmesh in step with its surfaces and obstacles and moves agents over it.
 * Changes set dirty_, and the next use rebuilds at once unless Deferring() holds; then the
 * Navigation step hands the changed tiles to a worker and applies them some steps later. After
 * that the step prepares the agents, pushes them apart and advances them. slots_ and objects_ run
 * in parallel, and a registered agent's index_ names its entry in both.
 */
#include "engine/nav/NavMeshSystem.h"

#include <algorithm>
#include <cstddef>
#include <system_error>

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavSeparation.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace engine {

NavMeshSystem& NavMeshSystem::Of(World& world) {
    if (auto* system = world.GetSystem<NavMeshSystem>()) return *system;
    return world.AddSystem<NavMeshSystem>(world);
}

void NavMeshSystem::SetSettings(const NavMeshSettings& settings) {
    // A pending update was built with the old settings, so its tiles must not land in the new
    // mesh.
    DropDeferredUpdate();
    settings_ = settings;
    // Without a mesh Deferring() is false, so the next call to mesh() builds at once even in
    // deferred mode.
    mesh_.reset();
    dirty_ = true;
}

void NavMeshSystem::SetDeferredUpdates(bool deferred) {
    // Step counts a pending update down only while deferred_ is set, so it lands here rather than
    // waiting for the next rebuild.
    if (!deferred && pending_) LandDeferredUpdate();
    deferred_ = deferred;
}

void NavMeshSystem::Bake() {
    dirty_ = true;
    Rebuild();
}

NavMesh* NavMeshSystem::mesh() {
    if (dirty_ && !Deferring()) Rebuild();
    return meshIfCurrent();
}

NavMesh* NavMeshSystem::meshIfCurrent() const {
    // While deferring, a dirty mesh still counts as current: callers keep the old tiles until the
    // new ones land.
    if ((dirty_ && !Deferring()) || !mesh_ || mesh_->empty()) return nullptr;
    return mesh_.get();
}

void NavMeshSystem::Rebuild() {
    // The older update lands first. Were it applied after this rebuild, its tiles and input would
    // replace newer ones.
    if (pending_) LandDeferredUpdate();
    dirty_ = false;
    sceneChanged_ = false;
    NavMeshInput input = GatherInput();
    // Equal input is not enough: SetSettings drops the mesh but leaves builtFrom_ as it was, so
    // the mesh must exist too.
    if (mesh_ && input == builtFrom_) return;
    if (!mesh_) mesh_ = NavMesh::Create(settings_);
    if (!mesh_) return;
    const int changed = mesh_->Update(input);
    builtFrom_ = std::move(input);
    if (changed == 0) return;
    ++bakes_;
    TellAgentsMeshChanged();
}

void NavMeshSystem::TellAgentsMeshChanged() {
    NavMesh* current = meshIfCurrent();
    // The pointers are copied first, so an agent joining or leaving during a callback cannot
    // invalidate this iteration.
    std::vector<NavMeshAgent*> agents;
    agents.reserve(slots_.size());
    for (const Slot& slot : slots_) agents.push_back(slot.agent);
    for (NavMeshAgent* agent : agents) agent->OnMeshChanged(current);
}

void NavMeshSystem::StepDeferredUpdate() {
    // With kDeferredUpdateFrames at 3, an update started in step 10 counts down to 2 in step 11, 1
    // in step 12 and 0 in step 13, where it lands. The next line may then start another in that
    // same step, for changes made meanwhile.
    if (pending_ && --pending_->framesLeft <= 0) LandDeferredUpdate();
    if (!pending_ && dirty_ && Deferring()) StartDeferredUpdate();
}

void NavMeshSystem::StartDeferredUpdate() {
    // Cleared before gathering, so a MarkDirty that comes while the worker builds sets it again
    // and leads to another update.
    dirty_ = false;
    NavMeshInput input = GatherInput();
    if (input == builtFrom_) return;
    NavMeshChange change = mesh_->Prepare(input);
    if (change.empty()) {
        // The input differs but no tile needs building. Remembering it lets the next comparison
        // start from what the mesh now stands for.
        builtFrom_ = std::move(input);
        return;
    }
    PendingUpdate update;
    update.input = std::move(input);
    update.framesLeft = kDeferredUpdateFrames;
    // The lambda must be mutable because BuildTiles fills the captured change in place and the
    // result is then moved out of it.
    auto build = [change = std::move(change), settings = settings_]() mutable {
        NavMesh::BuildTiles(change, settings);
        return std::move(change);
    };
    try {
        update.built = std::async(std::launch::async, std::move(build));
    } catch (const std::system_error&) {
        // No thread to be had: the tiles are built when they land, in the same frame as ever.
        update.built = std::async(std::launch::deferred, std::move(build));
    }
    pending_ = std::move(update);
}

void NavMeshSystem::LandDeferredUpdate() {
    PendingUpdate update = std::move(*pending_);
    pending_.reset();
    // get() blocks until the tiles are built, so the landing step is the same however fast the
    // worker is.
    const int changed = mesh_->Apply(update.built.get());
    builtFrom_ = std::move(update.input);
    if (changed == 0) return;
    ++bakes_;
    TellAgentsMeshChanged();
}

void NavMeshSystem::DropDeferredUpdate() {
    if (!pending_) return;
    pending_->built.wait();
    pending_.reset();
    dirty_ = true;  // what it was built from is not in the mesh
}

NavMeshInput NavMeshSystem::GatherInput() const {
    NavMeshInput input;
    // Components of objects still loading count too, so a scene is built once, complete.
    for (const NavMeshSurface* surface : world_.FindObjectsOfType<NavMeshSurface>()) {
        if (surface->enabled() && !surface->gameObject().IsDestroyed()) surface->Box().AppendTopFace(input.walkable);
    }
    for (const NavMeshObstacle* obstacle : world_.FindObjectsOfType<NavMeshObstacle>()) {
        if (obstacle->enabled() && !obstacle->gameObject().IsDestroyed())
            input.obstacles.push_back(obstacle->Box().Volume());
    }
    return input;
}

std::optional<Vector3> NavMeshSystem::SamplePosition(Vector3 point, float maxDistance) {
    NavMesh* nav = mesh();
    if (!nav) return std::nullopt;
    return nav->SamplePosition(point, maxDistance);
}

NavMeshPath NavMeshSystem::CalculatePath(Vector3 from, Vector3 to) {
    NavMesh* nav = mesh();
    if (!nav) return {};
    return nav->CalculatePath(from, to);
}

void NavMeshSystem::Register(NavMeshAgent& agent) {
    if (agent.registered_) return;
    Slot slot;
    slot.transform = &agent.transform();
    // Takes up the state DropSlot parked when the agent last left, so disabling and enabling does
    // not reset it.
    slot.state = agent.parked_;
    slot.agent = &agent;
    // OnObjectDoomed reaches registered agents only, so a mark made before joining has to be read
    // from the object here.
    slot.state.doomed = agent.gameObject().IsDestroyed();
    agent.index_ = static_cast<std::uint32_t>(slots_.size());
    agent.system_ = this;
    agent.registered_ = true;
    slots_.push_back(slot);
    objects_.push_back(&agent.gameObject());
    agent.Mirror();
}

void NavMeshSystem::DropSlot(std::size_t i) {
    NavMeshAgent& agent = *slots_[i].agent;
    agent.parked_ = slots_[i].state;
    agent.registered_ = false;
    // Erasing rather than swapping in the last slot keeps the agents' moving order. Later agents
    // shift down by one: dropping slot 1 of 4 gives those at 2 and 3 the indices 1 and 2.
    slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(i));
    objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(i));
    for (std::size_t j = i; j < slots_.size(); ++j) slots_[j].agent->index_ = static_cast<std::uint32_t>(j);
}

void NavMeshSystem::Unregister(NavMeshAgent& agent) {
    if (agent.registered_ && agent.system_ == this) DropSlot(agent.index_);
}

void NavMeshSystem::OnObjectRemoved(GameObject& object) {
    // Runs backwards so that a drop shifts just the entries already checked. It goes on after a
    // match because one object may hold several agents.
    for (std::size_t i = objects_.size(); i-- > 0;) {
        if (objects_[i] == &object) DropSlot(i);
    }
}

void NavMeshSystem::OnObjectDoomed(GameObject& object) {
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        if (objects_[i] == &object) slots_[i].state.doomed = true;
    }
}

void NavMeshSystem::OnSceneUnloaded() {
    DropDeferredUpdate();
    dirty_ = true;
    // Makes Deferring() false until the next Rebuild, so the old scene's mesh is not served in the
    // meantime.
    sceneChanged_ = true;
}

void NavMeshSystem::Step(Phase phase) {
    if (phase != Phase::Navigation) return;
    // Comes before the check for agents, so updates also land and start in a world where nobody
    // walks.
    if (deferred_) StepDeferredUpdate();
    if (slots_.empty()) return;
    NavMesh* nav = mesh();
    const float dt = Time::deltaTime();
    // Written as a negation so that a NaN time step stops the agents as well as zero or a negative
    // one.
    if (!nav || !(dt > 0.0f)) {
        for (Slot& slot : slots_) {
            slot.state.velocity = Vector3::zero;
            slot.state.moving = false;
        }
        return;
    }
    // Moving agents calls no game code, so the list stays as it is for the whole step.
    mayYield_.clear();
    // Preparation is a pass of its own because Separate reads the positions and headings of many
    // agents, which must be up to date before anyone is pushed or advanced.
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        if (slot.state.doomed) continue;
        if (NavMeshAgent::Prepare(*nav, slot.state, *slot.transform, *slot.agent)) mayYield_.push_back(i);
    }
    Separate(*nav, dt);
    for (Slot& slot : slots_) {
        NavAgentState& s = slot.state;
        // A doomed object does nothing more this frame; one standing has nothing to walk.
        if (s.doomed || !NavMeshAgent::Walking(s)) {
            if (s.moving) {
                s.velocity = Vector3::zero;
                s.moving = false;
            }
            continue;
        }
        slot.agent->Advance(s, *slot.transform, dt);
    }
}

void NavMeshSystem::Separate(NavMesh& nav, float dt) {
    // Only agents on their way yield; near the end of the path they stop yielding, so a spot
    // someone else stands on can still be reached. An agent pushes only those that yield to it,
    // so one less important than every agent that yields this frame pushes nobody and stays out
    // of the snapshot.
    const float finalApproach = settings_.agentRadius * 2.0f;
    // The highest priority number among those yielding, a higher number being less important; -1
    // means nobody yields.
    int leastImportantYielding = -1;
    yielding_.assign(slots_.size(), 0);
    for (const std::size_t i : mayYield_) {
        const NavAgentState& s = slots_[i].state;
        // The larger distance wins: with a radius of 0.4 the final approach is 0.8, but a stopping
        // distance of 2 ends yielding 2 units before the path's end.
        if (!slots_[i].agent->RemainsMoreThan(s, std::max(finalApproach, s.stoppingDistance))) continue;
        yielding_[i] = 1;
        leastImportantYielding = std::max(leastImportantYielding, static_cast<int>(s.priority));
    }
    if (leastImportantYielding < 0) return;
    snapshot_.clear();
    inSnapshot_.clear();
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        const NavAgentState& state = slots_[i].state;
        // If agents of priority 20 and 50 yield, the limit is 50: one standing with 40 is kept,
        // one with 60 is skipped.
        if (state.priority > leastImportantYielding) continue;
        SeparationAgent s;
        s.priority = state.priority;
        // A doomed agent was not prepared this step: its transform tells where it stands.
        s.position = state.doomed ? NavMeshAgent::Here(*slots_[i].transform, state) : state.here;
        s.yields = yielding_[i] != 0;
        // SeparationPushes reads the heading of the agent being pushed, and that one must yield,
        // so others need none.
        if (s.yields) s.heading = NavMeshAgent::Heading(state);
        // A push is capped at what the agent could walk this frame: speed 3 over 0.02 seconds
        // gives 0.06 units.
        s.maxPush = state.speed * dt;
        snapshot_.push_back(s);
        inSnapshot_.push_back(i);
    }
    SeparationPushes(snapshot_, settings_.agentRadius, pushes_);
    // The pushes are all worked out from the snapshot before the first Nudge, so one agent's shift
    // does not alter another's push. inSnapshot_ leads from a snapshot index back to its slot:
    // with slot 1 skipped, entry 1 belongs to slot 2.
    for (std::size_t i = 0; i < inSnapshot_.size(); ++i) {
        if (!pushes_[i].IsZero()) slots_[inSnapshot_[i]].agent->Nudge(nav, pushes_[i]);
    }
}

}  // namespace engine
