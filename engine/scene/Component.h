#pragma once
// A behaviour attached to a scene object. The world calls its hooks at fixed moments:
//   OnCreate     once, when the object is created active (or first activated), or at once when
//                the component is added by code to an active object
//   OnEnable     each time the component becomes enabled on an active object (after OnCreate)
//   OnStart      once, before its first update
//   OnUpdate     every frame while enabled and active, in creation order
//   OnLateUpdate every frame, after routines and tweens
//   OnDisable    each time it stops being enabled and active
//   OnDestroy    once, when its object is removed at the end of the frame
// Components declare their scene-settable fields with a visitor:
//   template <class V> void Fields(V& v) { v("speed", speed); }
#include <cstdint>
#include <string>

#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Object.h"

namespace engine {

class GameObject;
class Transform;
class Collider;

class Component : public Object {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Routines owned by this component; they stop when its object is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    // Reaching these means the type does not override them: the world stops calling them.
    virtual void OnUpdate();
    virtual void OnLateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    bool created() const { return created_; }
    bool started() const { return started_; }

protected:
    // A component with nothing to do in OnUpdate for a while can leave the update pass and come
    // back when it has: away, it costs nothing a frame. The pass keeps creation order, so it runs
    // in the same frames as if it had stayed and returned early.
    void SetUpdating(bool on);

private:
    friend class GameObject;
    friend class World;
    template <uint8_t>
    friend class HookList;
    template <class T, class C>
    friend T* ComponentCast(C* component);
    // A frame's passes read the flags, the owner and the transform of every component they visit:
    // they come first, on the cache line the call through the vtable reads anyway.
    uint8_t due_ = 0;     // the hooks it is due for now, one bit each (World::Refresh)
    uint8_t listed_ = 0;  // the world's hook lists holding it, the same bits
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enableSent_ = false;  // OnEnable ran and OnDisable has not run since
    bool removed_ = false;
    bool isTransform_ = false;
    bool updates_ = true;       // false while out of the update pass: no OnUpdate, or SetUpdating(false)
    bool lateUpdates_ = true;   // the same for OnLateUpdate
    uint32_t classNumber_ = 0;  // its class's number for ComponentCast; 0 until first cast
    GameObject* owner_ = nullptr;
    Transform* transform_ = nullptr;  // the owner's, kept here so that reaching it skips the owner
    uint64_t sequence_ = 0;           // creation order in the world
};

}  // namespace engine

#include "engine/scene/GameObject.h"

namespace engine {
inline Transform& Component::transform() const { return *transform_; }

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
}  // namespace engine
