#pragma once
// Trigger contacts, found once per frame in the Triggers phase.
//
// What it guarantees:
// - A contact is a pair of objects: each collider belongs to its body (the object of its attached
//   Rigidbody) or, without one, to its own object. Two colliders count when they overlap, at least
//   one is a trigger and at least one has a body; colliders of one body never pair.
// - Shapes are counted per pair of objects: OnTriggerEnter(other) goes to every enabled component
//   of both objects when the count goes from 0 to 1, OnTriggerExit(other) when it returns to 0.
//   `other` is a collider of the other object. A collider that is disabled, or whose object is
//   deactivated or doomed (Destroy called), has left by the next step; an object created inside a
//   volume enters it at the next step.
// - Events are collected first and handed out after the step, exits before enters, each sorted by
//   the instance ids of the two objects (lower first; the lower object hears first). Whatever
//   callbacks change (objects created, moved, disabled, destroyed) is seen by the next step.
// - When an object is removed while in contact, the survivors hear the exit at once, during the
//   removal: its collider is still readable then (name, tag, layer, transform) but its components
//   are already gone. Doomed objects hear nothing. A world being torn down tells nobody. A
//   collider destroyed on its own (its object stays) ends its contacts at the next step, named
//   through another collider of its object, or told only to its own object when it has none left.
// What it assumes: objects are moved by setting their transforms; nothing here moves them.
// Its data: the colliders enabled on active objects, and, from the last step, the overlapping
// shape pairs and the object pairs in contact. The broadphase is a hashed uniform grid for the
// colliders with a body, rebuilt every step in which one of them is a trigger, and a second one for
// those without, rebuilt only when one of them changes (its transform or a parent's, its shape
// values, its trigger flag, its registration, or any Rigidbody); those are checked each step
// without computing world shapes. A collider with a body keeps its world shape while its
// transform and shape values stay the same.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/StaticGrid.h"
#include "engine/physics/UniformGrid.h"
#include "engine/scene/Ref.h"
#include "engine/scene/World.h"

namespace engine {

class PhysicsSystem : public WorldSystem {
public:
    // The world's physics system, created on first use.
    static PhysicsSystem& Of(World& world);

    void Step(Phase phase) override;
    void OnObjectRemoved(GameObject& object) override;

    // Broadphase cell edge in world units (default 4): about the size of a typical volume.
    void SetCellSize(float size) {
        grid_.SetCellSize(size);
        restingDirty_ = true;
    }

    // Colliders enabled on active objects, in registration order.
    const std::vector<Collider*>& colliders() const { return colliders_; }
    // True when the last step found the two objects in contact.
    bool InContact(const GameObject& a, const GameObject& b) const;
    size_t contactCount() const { return contacts_.size(); }

    // The nearest Rigidbody on the object or its parents, when it is enabled; null otherwise.
    Rigidbody* BodyOf(const GameObject& object) const;

    // Called by Collider as it becomes enabled on an active object, as it stops being so, and
    // as it is destroyed.
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void ForgetCollider(Collider& collider);
    // Called by Rigidbody as it is created and destroyed.
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    // Called by Rigidbody as it is enabled or disabled.
    void BodiesChanged() { restingDirty_ = true; }

private:
    struct Proxy {
        Collider* collider;
        GameObject* body;
        uint64_t bodyId, ownerId;
        Shape shape;
        bool trigger, hasBody;
    };
    struct ShapePair {
        uint64_t lo, hi;            // body ids, lo < hi
        uint64_t loOwner, hiOwner;  // ids of the colliders' own objects
        uint64_t loSeq, hiSeq;
        Collider* loCollider;
        Collider* hiCollider;
        GameObject* loBody;
        GameObject* hiBody;
    };
    struct Contact {
        uint64_t lo, hi;
        GameObject* loBody;
        GameObject* hiBody;
        // The colliders passed as `other`: lowest registration order among the overlapping shapes.
        Collider* loRep;
        Collider* hiRep;
        Ref<Collider> loRepRef, hiRepRef;
        uint64_t loRepOwner, hiRepOwner;
        int count = 0;
        bool heardLo = false, heardHi = false;  // enter delivered to that side
    };
    struct Event {
        bool enter;
        Contact contact;
        Ref<GameObject> lo, hi;
    };

    // What a resting collider's cached shape was computed from.
    struct RestingCheck {
        Collider* collider;
        const Transform* transform;
        uint64_t pose;
        std::array<float, 6> values;
        bool trigger;
        int proxy;  // its entry in resting_, or -1 when its shape is not finite
    };
    void Gather();
    bool RestingStillValid() const;
    void RebuildResting();
    bool GatherMoving();
    void FindShapePairs();
    static Contact MakeContact(const ShapePair* begin, const ShapePair* end);
    static void TakeRepRefs(Contact& contact, Contact* before);
    std::vector<Event> Diff();
    template <class Pred>
    void DropShapes(Pred dropped);
    void Deliver(std::vector<Event>& events);
    void DeliverEnter(Event& event);
    void DeliverExit(const Contact& contact, Ref<GameObject> lo, Ref<GameObject> hi, uint64_t leavingId);
    bool Readable(const Collider* rep, const Ref<Collider>& ref, uint64_t owner, uint64_t leavingId) const;
    Contact* FindContact(uint64_t lo, uint64_t hi);
    const Contact* FindContact(uint64_t lo, uint64_t hi) const;
    static void Send(GameObject* receiver, Collider& other, bool enter);

    std::vector<Collider*> colliders_;
    // Created Rigidbodies by object: the per-step body lookup without a component search.
    std::unordered_map<const GameObject*, Rigidbody*> bodies_;
    uint64_t nextSequence_ = 0;
    UniformGrid grid_;
    StaticGrid restingGrid_;
    bool restingDirty_ = true;
    std::vector<RestingCheck> restingChecks_;
    std::vector<Proxy> resting_;  // colliders without a body, with a finite shape
    std::vector<Bounds> restingBoxes_;
    float restingCellSize_ = 0;  // the cell size restingGrid_ was built with
    // What a moving collider's shape was last computed from, with the result: a body that stands
    // still costs no world-shape computation.
    struct MovingCache {
        uint64_t pose = 0;
        std::array<float, 6> values{};
        Rigidbody* rigidbody = nullptr;
        Shape shape;
        Bounds box;
        bool known = false;
    };
    std::vector<Collider*> movingColliders_;  // colliders with a body, as of the last rebuild
    std::vector<MovingCache> movingCache_;    // one for each of movingColliders_
    std::vector<Proxy> proxies_;              // this step's moving colliders
    std::vector<Bounds> boxes_;
    std::vector<char> movingTriggers_;  // which of this step's moving colliders are triggers
    std::vector<ShapePair> shapes_, newShapes_;
    std::vector<Contact> contacts_, newContacts_;  // sorted by (lo, hi)
    // Objects removed by callbacks while events are handed out; their memory lasts until the frame ends.
    std::vector<uint64_t> removedDuringDelivery_;
    int delivering_ = 0;
};

}  // namespace engine
