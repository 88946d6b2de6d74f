#pragma once
// The running world: every scene object, the frame loop and the systems that step with it.
//
// Frame order (World::Step), which much of the game relies on:
//   1. input and application events   (systems of phase Input)
//   2. OnStart of components not yet started
//   3. trigger enter/exit              (systems of phase Triggers)
//   4. OnUpdate of every enabled component on an active object, in creation order
//   5. navigation agents move          (systems of phase Navigation)
//   6. routines whose wait is over resume
//   7. tweens                          (systems of phase Tweens)
//   8. OnLateUpdate
//   9. objects destroyed this frame are removed (OnDisable, OnDestroy; references expire)
// Objects are identified by a run-unique instance id; references between them are weak (Ref<T>).
// One world is current at a time; the game's singletons look objects up in it.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/HookList.h"
#include "engine/scene/Ref.h"
#include "engine/scene/StageRecorder.h"

namespace engine {

enum class Phase { Input, Triggers, Navigation, Tweens };

// A subsystem stepped by the frame loop at its phase (physics, navigation, tweens, input).
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void Step(Phase phase) = 0;
    // The phases Step has work in; asked once, when the system is added. The frame calls Step
    // only for these (by default every phase).
    virtual bool StepsIn(Phase /*phase*/) const { return true; }
    // Told when an object is removed, before its components are torn down, so the system drops
    // what it keeps of it.
    virtual void OnObjectRemoved(GameObject& /*object*/) {}
    // Told when an object is marked destroyed (each of its children is told too); it stays whole
    // until the end of the frame. Lets a system stop looking at it without asking every step.
    virtual void OnObjectDoomed(GameObject& /*object*/) {}
    // Told once a scene was unloaded: its objects are gone, those marked to survive remain.
    virtual void OnSceneUnloaded() {}
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world the game's code runs in; null when none exists.
    static World* Current() { return current_; }

    // Creates an active object in the current scene, or under a parent.
    GameObject& CreateObject(const std::string& name, GameObject* parent = nullptr);

    // Removal takes effect at the end of the frame; the object and its children are marked now.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // Removes at once (tests, scene unloading).
    void DestroyImmediate(GameObject& object);
    void DontDestroyOnLoad(GameObject& object);

    GameObject* Find(const std::string& name) const;  // active objects only
    GameObject* FindWithTag(const std::string& tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
    GameObject* FindByInstanceId(uint64_t id) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    // Root objects in creation order.
    std::vector<GameObject*> Roots() const;
    size_t ObjectCount() const { return objects_.size() - emptySlots_; }

    // Runs one frame of dt seconds of game time (scaled by Time::timeScale).
    void Step(float dt);
    // Times every stage of each Step from now on (null: stops); the recorder must outlive that.
    void SetStageRecorder(StageRecorder* recorder) { stageRecorder_ = recorder; }
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    // Scenes: objects belong to the scene that was current when they were created, except those
    // marked to survive (and everything under them). Unloading destroys the rest at once.
    void UnloadCurrentScene();
    int currentScene() const { return currentScene_; }

    // While a batch is open, creation hooks of new components wait; closing the outermost batch
    // runs them in creation order. Loading a scene or a template is one batch, so objects can
    // find each other (and their fields are set) before any of them is created.
    void BeginBatch() { ++batchDepth_; }
    void EndBatch();

    RoutineScheduler& routines() { return routines_; }

    // Systems stay until the world ends; the first one that is a T answers GetSystem<T>, and the
    // answer is remembered per type (a miss until the next AddSystem).
    template <class T, class... Args>
    T& AddSystem(Args&&... args) {
        auto system = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *system;
        systems_.push_back(std::move(system));
        ListStepping(ref);
        ForgetSystemMisses();
        return ref;
    }
    template <class T>
    T* GetSystem() const {
        const size_t slot = SystemSlot<T>();
        if (slot < systemLookups_.size() && systemLookups_[slot].known)
            return static_cast<T*>(systemLookups_[slot].found);
        return LookUpSystem<T>(slot);
    }

    // Called by GameObject and Component.
    void OnComponentAdded(Component& component);
    void OnActiveChanged(GameObject& object, bool wasActive);
    void OnEnabledChanged(Component& component, bool wasActive);
    // The object's activeInHierarchy or destroyed flag changed: so may what its components are due for.
    void RefreshComponents(GameObject& object);
    // The component's type turned out not to have OnUpdate or OnLateUpdate, or the component left
    // or rejoined the update pass.
    void OnHooksChanged(Component& component) { Refresh(component); }

private:
    // Works out again which hooks the component is due for and lists it for those. Called right
    // after any of the flags that decide it changes: created, enabled, started, removed, the
    // type's lack of a hook or the component leaving the update pass (SetUpdating), and the
    // object's activeInHierarchy and destroyed.
    void Refresh(Component& component);
    void NoteRemoved(const Component& component) { listsHoldingRemoved_ |= component.listed_; }
    static size_t NextSystemSlot();
    template <class T>
    static size_t SystemSlot() {
        static const size_t slot = NextSystemSlot();
        return slot;
    }
    template <class T>
    T* LookUpSystem(size_t slot) const;
    void ForgetSystemMisses();
    void ListStepping(WorldSystem& system);

    void Create(Component& component);
    void Enable(Component& component);
    void Disable(Component& component);
    void ActivateTree(GameObject& object);
    void DeactivateTree(GameObject& object);
    void MarkDestroyed(GameObject& object);
    void FlushDestroyed();
    void Remove(GameObject& object);
    void RunStarts();
    void StepSystems(Phase phase);
    void TimedStep(float dt);
    void UpdateAll();
    void LateUpdateAll();
    void CompactComponents();
    // Closes the gaps removals left in objects_. That renumbers every object behind the first
    // gap, so unless asked to close them now it waits until gaps are a quarter of the list.
    void DropEmptySlots(bool now = false);
    void CompactHookLists();

    static inline World* current_ = nullptr;
    World* previous_ = nullptr;

    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order; removed ones leave a gap
    size_t emptySlots_ = 0;
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    // The instance id of each entry of objects_, gaps included: ids grow with creation, so this is
    // sorted and finding an object by id is a binary search.
    std::vector<uint64_t> ids_;
    // Whether the object is still listed in objects_ (not removed yet).
    bool Holds(const GameObject& object) const {
        return object.slot_ < objects_.size() && objects_[object.slot_].get() == &object;
    }
    // A component with its creation order, so that lists of them are trimmed without visiting
    // the components (scattered on the heap) to ask whether they were removed.
    struct Listed {
        uint64_t sequence;
        Component* component;
    };
    // Drops the entries removed since the last compaction (removedSequences_); the list is in
    // creation order.
    void EraseRemoved(std::vector<Listed>& list) const;
    std::vector<Listed> components_;          // creation order; removed ones stay until compacted
    std::vector<uint64_t> removedSequences_;  // of components removed since the last compaction
    void NoteComponentRemoved(Component& component);
    // The same order, only those due (or lately due) for a hook; see HookList.
    static constexpr uint8_t kStarters = 1, kUpdaters = 2, kLateUpdaters = 4;
    HookList<kStarters> starters_;
    HookList<kUpdaters> updaters_;
    HookList<kLateUpdaters> lateUpdaters_;
    uint8_t listsHoldingRemoved_ = 0;  // hook lists to purge before removed components are freed
    uint64_t nextSequence_ = 1;
    // Lookups by type: per type asked for, its components in creation order, kept up to date as
    // components come and go, so a lookup costs what it finds rather than a scan of the world.
    struct TypeIndexEntry {
        bool (*matches)(Component*) = nullptr;  // null: the type was never asked for
        std::vector<Listed> members;
    };
    mutable std::vector<TypeIndexEntry> typeIndex_;  // by IndexSlot<T>()
    // Per component type added, the entries it belongs to; worked out once per type and again
    // when a type is first asked for.
    mutable std::unordered_map<std::type_index, std::vector<size_t>> entriesOfType_;
    static size_t NextIndexSlot();
    template <class T>
    static size_t IndexSlot() {
        static const size_t slot = NextIndexSlot();
        return slot;
    }
    template <class T>
    const std::vector<Listed>& Indexed() const;
    std::vector<Component*> pendingCreate_;
    std::vector<GameObject*> pendingDestroy_;
    std::vector<Component*> pendingComponentRemovals_;
    std::vector<GameObject*> objectsLosingComponents_;  // since the last compaction; may repeat
    std::vector<std::unique_ptr<WorldSystem>> systems_;
    static constexpr size_t kPhases = 4;
    std::vector<WorldSystem*> steppingIn_[kPhases];  // per phase, the systems with work in it, as added
    struct SystemLookup {
        void* found = nullptr;  // the T* asked for
        bool known = false;
    };
    mutable std::vector<SystemLookup> systemLookups_;  // by SystemSlot<T>()
    StageRecorder* stageRecorder_ = nullptr;
    RoutineScheduler routines_;
    uint64_t nextInstanceId_ = 1;
    uint64_t transformStamps_ = 0;  // the last change stamp handed to one of its transforms
    int batchDepth_ = 0;
    int currentScene_ = 1;
    bool componentsDirty_ = false;
};

template <class T>
const std::vector<World::Listed>& World::Indexed() const {
    const size_t slot = IndexSlot<T>();
    if (slot >= typeIndex_.size()) typeIndex_.resize(slot + 1);
    TypeIndexEntry& entry = typeIndex_[slot];
    if (!entry.matches) {
        entry.matches = [](Component* c) { return ComponentCast<T>(c) != nullptr; };
        for (const Listed& listed : components_)
            if (!listed.component->removed_ && entry.matches(listed.component)) entry.members.push_back(listed);
        entriesOfType_.clear();
    }
    return entry.members;
}

template <class T>
T* World::LookUpSystem(size_t slot) const {
    T* found = nullptr;
    for (const auto& s : systems_)
        if ((found = dynamic_cast<T*>(s.get()))) break;
    if (slot >= systemLookups_.size()) systemLookups_.resize(slot + 1);
    systemLookups_[slot] = {found, true};
    return found;
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    for (const Listed& listed : Indexed<T>()) {
        Component* c = listed.component;
        if (c->removed_) continue;
        if (includeInactive || c->gameObject().activeInHierarchy()) return ComponentCast<T>(c);
    }
    return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> result;
    for (const Listed& listed : Indexed<T>()) {
        Component* c = listed.component;
        if (c->removed_) continue;
        if (includeInactive || c->gameObject().activeInHierarchy()) result.push_back(ComponentCast<T>(c));
    }
    return result;
}

}  // namespace engine
