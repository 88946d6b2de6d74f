/*
 * Keeps the objects and components of a world and runs their hooks in a fixed order each frame. A
 * component is created, enabled, started and then updated; Refresh works out from its flags which
 * hook lists it belongs on. Destroying takes stages: objects are marked, Remove runs the last
 * hooks and moves them to a graveyard, and CompactComponents frees them once no list points at
 * them. Hooks can call back into the world at nearly any point, so loops here use indexes, copies
 * or swapped-out lists, and flags are set before the hook they belong to.
 */
#include "engine/scene/World.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <ctime>
#include <typeinfo>

#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

// The processor time this thread has used: a frame that took long on the clock but little here
// was kept waiting by the machine.
double ThreadCpuSeconds() {
    timespec now{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0) return 0.0;
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace

// Worlds can nest: the earlier current world is remembered and put back by the destructor, so they
// must end in the reverse of the order they began. The clock is shared, and a new world sets it
// back to zero.
World::World() : previous_(current_) {
    current_ = this;
    Time::deltaTime_ = 0;
    Time::time_ = 0;
    Time::frameCount_ = 0;
    Time::realtime_ = 0;
}

World::~World() {
    // Tear down like an unload of everything: hooks run, references expire.
    for (int pass = 0; pass < 8 && !objects_.empty(); ++pass) {
        // OnDestroy hooks may create new objects, hence several passes, with a limit in case they
        // never stop. Removal only empties slots, so they must be dropped before objects_ can read
        // as empty.
        for (GameObject* root : Roots()) Remove(*root);
        DropEmptySlots(true);
    }
    routines_.StopEverything();
    CompactComponents();
    // The systems go after the removals above, which still notify them, and after the lists that
    // point at them.
    systemLookups_.clear();
    for (auto& stepping : steppingIn_) stepping.clear();
    systems_.clear();
    current_ = previous_;
}

GameObject& World::CreateObject(const std::string& name, GameObject* parent) {
    const uint64_t id = nextInstanceId_++;
    auto object = std::unique_ptr<GameObject>(new GameObject(*this, name, id));
    GameObject& ref = *object;
    ref.scene_ = currentScene_;
    auto transform = std::make_unique<Transform>();
    transform->owner_ = &ref;
    transform->transform_ = transform.get();
    transform->stamps_ = &transformStamps_;
    transform->changed_ = ++transformStamps_;
    transform->isTransform_ = true;
    // Marked as already through its start-up, and kept out of OnComponentAdded, so the transform
    // gets none of the hooks other components get.
    transform->created_ = transform->started_ = transform->enableSent_ = true;
    ref.transform_ = transform.get();
    ref.components_.push_back(std::move(transform));
    ref.slot_ = objects_.size();
    objects_.push_back(std::move(object));
    // ids_ runs parallel to objects_ and only ever gets larger ids at its end; FindByInstanceId
    // searches it by halves and relies on that order.
    ids_.push_back(id);
    if (parent) {
        // Linked directly instead of through SetParent: the new object has no watches to move and
        // no components whose hooks could be due.
        ref.parent_ = parent;
        ref.transform_->parent_ = parent->transform_;
        parent->children_.push_back(&ref);
        ref.RefreshActiveInHierarchy();
    }
    return ref;
}

void World::OnComponentAdded(Component& component) {
    // Sequences only rise, so every list appended to here stays sorted by them, which EraseRemoved
    // needs.
    component.sequence_ = nextSequence_++;
    const Listed listed{component.sequence_, &component};
    components_.push_back(listed);
    auto [found, added] = entriesOfType_.try_emplace(std::type_index(typeid(component)));
    // The first component of a concrete type is tested against every index; later ones of that
    // type reuse the slots found then.
    if (added) {
        for (size_t slot = 0; slot < typeIndex_.size(); ++slot)
            if (typeIndex_[slot].matches && typeIndex_[slot].matches(&component)) found->second.push_back(slot);
    }
    for (size_t slot : found->second) typeIndex_[slot].members.push_back(listed);
    // Under an inactive object nothing runs yet; ActivateTree creates the component when the
    // object is switched on.
    if (!component.owner_->activeInHierarchy()) return;
    if (batchDepth_ > 0) {
        pendingCreate_.push_back(&component);
        return;
    }
    Create(component);
    // OnCreate may have disabled the component, switched its object off or already caused the
    // enable, so all three are looked at again.
    if (component.enabled_ && component.owner_->activeInHierarchy() && !component.enableSent_) Enable(component);
}

void World::EndBatch() {
    // Only the outermost batch runs the hooks: depth 2 drops to 1 and returns, 1 drops to 0 and
    // goes on. A call without an open batch does nothing.
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    // Hooks may add components of their own (which then run at once); take the list first.
    std::vector<Component*> pending;
    pending.swap(pendingCreate_);
    for (Component* c : pending) {
        // An earlier hook in this loop may have removed this component, created it through an
        // activation, or switched its object off. In the last case ActivateTree creates it later.
        if (c->removed_ || c->created_ || !c->owner_->activeInHierarchy()) continue;
        Create(*c);
        if (c->enabled_ && !c->removed_ && c->owner_->activeInHierarchy() && !c->enableSent_) Enable(*c);
    }
}

void World::Create(Component& c) {
    // Set before the hook, so an activation from inside OnCreate does not create the component
    // twice.
    c.created_ = true;
    Refresh(c);
    c.OnCreate();
}

void World::Refresh(Component& c) {
    if (c.isTransform_) return;
    const GameObject& o = *c.owner_;
    const bool live = !c.removed_ && c.enabled_ && !o.destroyed_ && o.activeInHierarchy();
    uint8_t due = 0;
    // Starting and updating exclude each other: a live component not yet started is due only for
    // its start, and once started_ is set it is due for the updates it has. Call this again after
    // changing any of the flags read here, or due_ goes stale.
    if (live && c.created_ && !c.started_) due |= kStarters;
    if (live && c.started_ && c.updates_) due |= kUpdaters;
    if (live && c.started_ && c.lateUpdates_) due |= kLateUpdaters;
    c.due_ = due;
    if (due & kStarters) starters_.Add(c);
    if (due & kUpdaters) updaters_.Add(c);
    if (due & kLateUpdaters) lateUpdaters_.Add(c);
}

void World::RefreshComponents(GameObject& object) {
    for (const auto& c : object.components_) Refresh(*c);
}

size_t World::NextIndexSlot() {
    // One counter for the whole process, so a slot number means the same thing in every world.
    static size_t next = 0;
    return next++;
}

size_t World::NextSystemSlot() {
    static size_t next = 0;
    return next++;
}

void World::ListStepping(WorldSystem& system) {
    for (size_t phase = 0; phase < kPhases; ++phase)
        if (system.StepsIn(static_cast<Phase>(phase))) steppingIn_[phase].push_back(&system);
}

void World::ForgetSystemMisses() {
    for (SystemLookup& lookup : systemLookups_)
        if (!lookup.found) lookup.known = false;
}

void World::Enable(Component& c) {
    // Set before the hook: if OnEnable disables the component again, OnEnabledChanged sees the
    // flag and sends the matching OnDisable.
    c.enableSent_ = true;
    c.OnEnable();
}

void World::Disable(Component& c) {
    c.enableSent_ = false;
    c.OnDisable();
}

void World::OnActiveChanged(GameObject& object, bool wasActive) {
    const bool active = object.activeInHierarchy();
    // The caller refreshes the object's activity first and passes the old value; when both are
    // equal no hook runs.
    if (wasActive && !active) DeactivateTree(object);
    if (!wasActive && active) ActivateTree(object);
}

void World::OnEnabledChanged(Component& c, bool wasActive) {
    // A component not yet created gets no enable hook here; whoever creates it checks enabled_
    // afterwards.
    if (!c.created_ || c.removed_) return;
    Refresh(c);
    const bool active = c.isActiveAndEnabled();
    if (active && !wasActive && !c.enableSent_) Enable(c);
    if (!active && c.enableSent_) Disable(c);
}

void World::ActivateTree(GameObject& object) {
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.isTransform_ || c.removed_) continue;
        if (!c.created_) {
            if (batchDepth_ > 0) {
                // The object may have been switched on more than once during the batch; the
                // component must be queued just once.
                if (std::find(pendingCreate_.begin(), pendingCreate_.end(), &c) == pendingCreate_.end())
                    pendingCreate_.push_back(&c);
                continue;
            }
            Create(c);
        }
        if (!object.activeInHierarchy()) return;  // a hook switched it off again
        if (c.enabled_ && !c.enableSent_) Enable(c);
    }
    // A copy, because hooks may add, remove or re-parent children during the walk. A child
    // switched off by its own flag stays off.
    const auto children = object.children_;
    for (GameObject* child : children) {
        if (child->active_ && object.activeInHierarchy()) ActivateTree(*child);
    }
}

void World::DeactivateTree(GameObject& object) {
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.isTransform_ || c.removed_) continue;
        if (c.enableSent_) Disable(c);
        // Routines stop even for a disabled component, because disabling one alone does not stop
        // them.
        routines_.StopAll(&c);
    }
    const auto children = object.children_;
    for (GameObject* child : children) {
        if (child->active_) DeactivateTree(*child);
    }
}

void World::Destroy(GameObject& object) {
    if (object.destroyed_) return;
    MarkDestroyed(object);
    // Only the top of the tree is queued, as Remove takes the children with it. A child destroyed
    // earlier is queued as well; whichever removal comes second finds it gone and returns.
    pendingDestroy_.push_back(&object);
}

void World::MarkDestroyed(GameObject& object) {
    object.destroyed_ = true;
    RefreshComponents(object);
    // A doomed object does nothing more this frame: no updates, no routine steps.
    for (auto& c : object.components_) routines_.StopAll(c.get());
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnObjectDoomed(object);
    for (GameObject* child : object.children_) MarkDestroyed(*child);
}

void World::Destroy(Component& component) {
    if (component.isTransform_) {
        // An object cannot be without its transform, so destroying that destroys the object.
        Destroy(component.gameObject());
        return;
    }
    if (component.removed_) return;
    // The component stays until the end of the frame, like an object.
    pendingComponentRemovals_.push_back(&component);
}

void World::DestroyImmediate(GameObject& object) {
    MarkDestroyed(object);
    Remove(object);
    // The hooks have run by now, but the memory stays until the next CompactComponents; this makes
    // FlushDestroyed call it.
    componentsDirty_ = true;
}

// Set on the root because UnloadCurrentScene looks at roots only, so the whole tree is kept.
void World::DontDestroyOnLoad(GameObject& object) { object.root().persistent_ = true; }

void World::Remove(GameObject& object) {
    if (!Holds(object)) return;  // already removed
    // Children go first, so their OnDestroy runs before the parent's. The copy is needed because
    // each removal erases the child from children_.
    const auto children = object.children_;
    for (GameObject* child : children) Remove(*child);

    // Systems hear of the removal while the object is still whole, so that those told of it
    // (a trigger volume's survivor, say) can still read its components.
    // Indexes, not iterators: a system may be created while another one runs.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnObjectRemoved(object);

    for (auto& owned : object.components_) {
        Component& c = *owned;
        if (c.isTransform_ || c.removed_) continue;
        if (c.enableSent_) Disable(c);
        routines_.StopAll(&c);
        // OnDestroy pairs with OnCreate: a component that was never active gets neither.
        if (c.created_) c.OnDestroy();
        routines_.StopAll(&c);  // OnDestroy may have started one
        // This sets removed_, which Refresh needs to clear the component's due hooks. The life
        // ends last, so references to the component still resolve inside its own OnDisable and
        // OnDestroy.
        NoteComponentRemoved(c);
        Refresh(c);
        NoteRemoved(c);
        c.EndLife();
    }

    if (object.parent_) std::erase(object.parent_->children_, &object);
    object.parent_ = nullptr;
    object.transform_->parent_ = nullptr;
    object.RefreshActiveInHierarchy();
    object.transform_->removed_ = true;
    object.transform_->EndLife();
    object.EndLife();
    componentsDirty_ = true;
    // Kept in memory until the lists that may still point at it are compacted.
    assert(objects_[object.slot_].get() == &object);
    // The slot is left null rather than erased, so the slot_ of the other objects and the pairing
    // with ids_ stay right until DropEmptySlots closes the gap.
    graveyard_.push_back(std::move(objects_[object.slot_]));
    ++emptySlots_;
}

void World::FlushDestroyed() {
    // OnDestroy hooks may destroy more objects; keep going until nothing is left.
    for (int pass = 0; pass < 64 && (!pendingDestroy_.empty() || !pendingComponentRemovals_.empty()); ++pass) {
        std::vector<Component*> components;
        // Swapped out so that hooks can queue more without disturbing this loop; those are taken
        // by the next pass. Anything left after the last pass waits for the next flush.
        components.swap(pendingComponentRemovals_);
        for (Component* c : components) {
            if (c->removed_) continue;
            if (c->enableSent_) Disable(*c);
            routines_.StopAll(c);
            if (c->created_) c->OnDestroy();
            NoteComponentRemoved(*c);
            Refresh(*c);
            NoteRemoved(*c);
            c->EndLife();
            componentsDirty_ = true;
            // The owner may stay alive, so CompactComponents has to trim its list. Listing it
            // twice does no harm: the second time there is nothing left to move.
            objectsLosingComponents_.push_back(c->owner_);
        }
        std::vector<GameObject*> objects;
        objects.swap(pendingDestroy_);
        for (GameObject* o : objects) Remove(*o);
    }
    if (componentsDirty_) CompactComponents();
}

void World::DropEmptySlots(bool now) {
    // Waits until a quarter of the slots are empty, to avoid shifting objects for each removal: of
    // 100 slots, 24 gaps are left alone and 25 are closed.
    if (emptySlots_ == 0 || (!now && emptySlots_ * 4 < objects_.size())) return;
    emptySlots_ = 0;
    // Only the objects behind the first gap change places.
    const auto first = std::find(objects_.begin(), objects_.end(), nullptr);
    if (first == objects_.end()) return;
    size_t kept = static_cast<size_t>(first - objects_.begin());
    for (size_t i = kept; i < objects_.size(); ++i) {
        if (!objects_[i]) continue;
        // Slots A, null, B, null, C become A, B, C, with B now at 1 and C at 2. Keeping the order
        // keeps ids_ sorted, and each moved object must learn its new slot.
        objects_[kept] = std::move(objects_[i]);
        ids_[kept] = ids_[i];
        objects_[kept]->slot_ = kept;
        ++kept;
    }
    objects_.resize(kept);
    ids_.resize(kept);
}

void World::NoteComponentRemoved(Component& c) {
    c.removed_ = true;
    removedSequences_.push_back(c.sequence_);
}

void World::EraseRemoved(std::vector<Listed>& list) const {
    // Both lists must be sorted by sequence; CompactComponents sorts the removed ones first. With
    // 3, 5, 8, 9 listed and 5, 9 removed, work starts at 5, moves 8 into its place, skips 9 and
    // leaves 3, 8.
    if (removedSequences_.empty()) return;
    const auto bySequence = [](const Listed& l, uint64_t s) { return l.sequence < s; };
    auto out = std::lower_bound(list.begin(), list.end(), removedSequences_.front(), bySequence);
    auto gone = removedSequences_.begin();
    for (auto in = out; in != list.end(); ++in) {
        while (gone != removedSequences_.end() && *gone < in->sequence) ++gone;
        if (gone != removedSequences_.end() && *gone == in->sequence) continue;
        *out++ = *in;
    }
    list.erase(out, list.end());
}

void World::CompactComponents() {
    componentsDirty_ = false;
    std::sort(removedSequences_.begin(), removedSequences_.end());
    EraseRemoved(components_);
    CompactHookLists();
    for (TypeIndexEntry& entry : typeIndex_) EraseRemoved(entry.members);
    removedSequences_.clear();
    // Reads removed_ through the pointer, so it has to come before the graveyards are emptied.
    std::erase_if(pendingCreate_, [](Component* c) { return c->removed_; });
    DropEmptySlots();
    // Objects removed whole take their components with them; only those that lost a component
    // and stay need their lists trimmed.
    for (GameObject* object : objectsLosingComponents_) {
        auto& list = object->components_;
        for (auto& c : list) {
            // Moved out rather than destroyed here, since a hook of this component may still be
            // running; the null left behind is erased below.
            if (c && c->removed_) componentGraveyard_.push_back(std::move(c));
        }
        std::erase(list, nullptr);
    }
    objectsLosingComponents_.clear();
    // A hook that unloaded the scene may belong to what was removed, and its pass reads the
    // component after the hook returns: freeing waits for the end of the frame.
    if (starters_.running() || updaters_.running() || lateUpdaters_.running()) {
        // Left set so that the FlushDestroyed at the end of the frame comes back here and frees
        // them.
        componentsDirty_ = true;
        return;
    }
    graveyard_.clear();
    componentGraveyard_.clear();
}

GameObject* World::Find(const std::string& name) const {
    // Objects stand in creation order, so among equal names the oldest active one is returned. The
    // cost grows with the number of objects.
    for (const auto& o : objects_) {
        if (o && !o->destroyed_ && o->name_ == name && o->activeInHierarchy()) return o.get();
    }
    return nullptr;
}

GameObject* World::FindWithTag(const std::string& tag) const {
    for (const auto& o : objects_) {
        if (o && !o->destroyed_ && o->tag_ == tag && o->activeInHierarchy()) return o.get();
    }
    return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> result;
    for (const auto& o : objects_) {
        if (o && !o->destroyed_ && o->tag_ == tag && o->activeInHierarchy()) result.push_back(o.get());
    }
    return result;
}

GameObject* World::FindByInstanceId(uint64_t id) const {
    // Unlike the searches by name or tag, this also returns inactive objects and ones marked
    // destroyed but not yet removed.
    const auto at = std::lower_bound(ids_.begin(), ids_.end(), id);
    if (at == ids_.end() || *at != id) return nullptr;
    return objects_[static_cast<size_t>(at - ids_.begin())].get();  // null: removed
}

std::vector<GameObject*> World::Roots() const {
    std::vector<GameObject*> roots;
    for (const auto& o : objects_) {
        if (o && !o->parent_) roots.push_back(o.get());
    }
    return roots;
}

// Before removed components are freed: no list may point at them.
void World::CompactHookLists() {
    // The bits name the lists that may hold a removed component; the others need no walk.
    if (listsHoldingRemoved_ & kStarters) starters_.Compact();
    if (listsHoldingRemoved_ & kUpdaters) updaters_.Compact();
    if (listsHoldingRemoved_ & kLateUpdaters) lateUpdaters_.Compact();
    listsHoldingRemoved_ = 0;
}

void World::RunStarts() {
    // Components enabled during a start hook start in the same pass when they come later.
    starters_.Pass([this](Component& c) {
        // Set before the hook, so Refresh puts the component among the updaters and its first
        // OnUpdate can follow in the same frame.
        c.started_ = true;
        Refresh(c);
        c.OnStart();
    });
}

void World::StepSystems(Phase phase) {
    // Indexes, not iterators: a module may create its system while another one steps.
    const std::vector<WorldSystem*>& stepping = steppingIn_[static_cast<size_t>(phase)];
    if (!stageRecorder_) {
        for (size_t i = 0; i < stepping.size(); ++i) stepping[i]->Step(phase);
        return;
    }
    // Indexed by the phase's value, so the names must keep the order of the enum.
    static constexpr const char* kPhaseNames[] = {"input", "triggers", "navigation", "tweens"};
    for (size_t i = 0; i < stepping.size(); ++i) {
        WorldSystem& system = *stepping[i];
        const auto start = std::chrono::steady_clock::now();
        system.Step(phase);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        stageRecorder_->Stage(kPhaseNames[static_cast<int>(phase)], &typeid(system), took.count());
    }
}

void World::UpdateAll() {
    updaters_.Pass([](Component& c) { c.OnUpdate(); });
}

void World::LateUpdateAll() {
    lateUpdaters_.Pass([](Component& c) { c.OnLateUpdate(); });
}

void World::Step(float dt) {
    // With dt 0.02 and a time scale of 0.5, deltaTime_ is 0.01 while realtime_ still grows by
    // 0.02. At scale 0 the frame runs in full with a delta of 0.
    const float scaled = dt * Time::timeScale_;
    Time::deltaTime_ = scaled;
    Time::time_ += scaled;
    Time::realtime_ += dt;
    ++Time::frameCount_;
    if (stageRecorder_) {
        TimedStep(dt);
        return;
    }
    // Starts come before updates, so a component has started before its first update. Destruction
    // is last, so what was destroyed during the frame stays in memory until its stages are over.
    // TimedStep repeats this order and must be changed with it.
    StepSystems(Phase::Input);
    RunStarts();
    StepSystems(Phase::Triggers);
    UpdateAll();
    StepSystems(Phase::Navigation);
    routines_.ResumeDue();
    StepSystems(Phase::Tweens);
    LateUpdateAll();
    FlushDestroyed();
}

// The same frame as Step, each stage timed for the recorder.
void World::TimedStep(float /*dt*/) {
    StageRecorder& recorder = *stageRecorder_;
    using Clock = std::chrono::steady_clock;
    const auto frameStart = Clock::now();
    const double cpuStart = ThreadCpuSeconds();
    recorder.BeginFrame();
    // Wraps only the stages that are not system phases, hence the null system; StepSystems reports
    // each system itself.
    auto timed = [&](const char* stage, auto&& run) {
        const auto start = Clock::now();
        run();
        const std::chrono::duration<double> took = Clock::now() - start;
        recorder.Stage(stage, nullptr, took.count());
    };
    StepSystems(Phase::Input);
    timed("starts", [&] { RunStarts(); });
    StepSystems(Phase::Triggers);
    timed("update", [&] { UpdateAll(); });
    StepSystems(Phase::Navigation);
    timed("routines", [&] { routines_.ResumeDue(); });
    StepSystems(Phase::Tweens);
    timed("late update", [&] { LateUpdateAll(); });
    timed("destroy", [&] { FlushDestroyed(); });
    const std::chrono::duration<double> frame = Clock::now() - frameStart;
    recorder.EndFrame(frame.count(), ThreadCpuSeconds() - cpuStart);
}

void World::SendApplicationPause(bool paused) {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].component;
        // Disabled and inactive components are told too, as long as they were created. Removed
        // ones can remain in the list until it is compacted, so they are skipped.
        if (!c->removed_ && c->created_) c->OnApplicationPause(paused);
    }
}

void World::SendApplicationQuit() {
    // The size is read again on every turn, so a component added by one of these hooks is reached
    // as well.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].component;
        if (!c->removed_ && c->created_) c->OnApplicationQuit();
    }
}

void World::UnloadCurrentScene() {
    // Everything leaving is marked first, so nothing leaving hears of the others' removal.
    std::vector<GameObject*> leaving;
    for (GameObject* root : Roots()) {
        if (!root->persistent_) {
            MarkDestroyed(*root);
            leaving.push_back(root);
        }
    }
    for (GameObject* root : leaving) Remove(*root);
    // Carries out destructions that were already queued or that the hooks above asked for,
    // including those of persistent objects.
    FlushDestroyed();
    CompactComponents();
    // Raised after the old scene's last hooks, so an object created by one of them still gets the
    // old number; systems are told once the removals are done.
    ++currentScene_;
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnSceneUnloaded();
}

}  // namespace engine
