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
// shape pairs and the object pairs in contact. Colliders without a body rest: their world shapes
// are kept in a grid and computed again only when told of a change (their transform or a parent's
// is set or re-parented, a Rigidbody above them comes, goes or is switched, their shape values or
// trigger flag are set to new ones): a step is not spent on them otherwise. Colliders with a body
// watch their transforms too: a step looks only at those told that their transform or one above
// it was set or re-parented (or that they were sorted again), and the others keep their world
// shape as it was. They keep the pairs they found with resting colliders until they move or a
// resting collider near them changes; the resting colliders near their box grown by a margin are
// kept too, and the grid is asked again only when the box leaves the grown one or a resting
// collider near it changes. A doomed object's colliders leave at the next step.
// Colliders with a body meet each other through a hashed uniform grid, rebuilt every step in which
// one of them is a trigger. A step in which no pair changed tells nothing and leaves the contacts
// as they are.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/StaticGrid.h"
#include "engine/physics/UniformGrid.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

class PhysicsSystem : public WorldSystem, private TransformWatcher {
public:
    PhysicsSystem() = default;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;
    ~PhysicsSystem() override;

    // The world's physics system, created on first use.
    static PhysicsSystem& Of(World& world);

    void Step(Phase phase) override;
    bool StepsIn(Phase phase) const override { return phase == Phase::Triggers; }
    void OnObjectRemoved(GameObject& object) override;
    void OnObjectDoomed(GameObject& object) override;

    // Broadphase cell edge in world units (default 4): about the size of a typical volume.
    void SetCellSize(float size);

    // Colliders enabled on active objects, in registration order.
    const std::vector<Collider*>& colliders() const { return colliders_; }
    // True when the last step found the two objects in contact.
    bool InContact(const GameObject& a, const GameObject& b) const;
    size_t contactCount() const { return contacts_.size(); }
    // Colliders told of a change since the last step, to be sorted again at the next one.
    size_t pendingCount() const { return pending_.size(); }

    // The nearest Rigidbody on the object or its parents, when it is enabled; null otherwise.
    Rigidbody* BodyOf(const GameObject& object) const;

    // Called by Collider as it becomes enabled on an active object, as it stops being so, and
    // as it is destroyed.
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void ForgetCollider(Collider& collider);
    // Called by Collider as its trigger flag or shape values change.
    void ShapeChanged(Collider& collider) { MarkPending(collider); }
    // Called by Rigidbody as it is created and destroyed.
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    // Called by Rigidbody as it is enabled or disabled.
    void BodyChanged(Rigidbody& body);

private:
    struct ShapePair {
        uint64_t lo, hi;            // body ids, lo < hi
        uint64_t loOwner, hiOwner;  // ids of the colliders' own objects
        uint64_t loSeq, hiSeq;
        Collider* loCollider;
        Collider* hiCollider;
        GameObject* loBody;
        GameObject* hiBody;
        bool operator==(const ShapePair&) const = default;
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

    // A collider without a body, and the world shape computed from its transform and values.
    struct Resting {
        Collider* collider = nullptr;  // null: a free entry
        GameObject* owner = nullptr;
        uint64_t ownerId = 0;
        uint64_t sequence = 0;  // the collider's
        bool trigger = false;
        bool inGrid = false;  // its shape is finite
        Shape shape;
        Bounds box;
        Vector3 lo, hi;  // box.min() and box.max()
    };
    // A resting collider near a moving one, as it was when found: any change to it is noted in
    // changedResting_, which sends the moving colliders near it to find their candidates again.
    struct Candidate {
        Vector3 lo, hi;  // its box
        int slot;        // in resting_
        bool trigger;
    };
    static constexpr size_t kKeptPartners = 3;
    // A collider with a body, its world shape as of its transform's pose, and the pairs it found
    // with resting colliders.
    // What a step reads of one that was told of a change comes first (one cache line), what it
    // reads of one that moved next (one more), the rest after.
    struct alignas(64) Moving {
        const Transform* transform = nullptr;  // the collider's own
        uint64_t pose = 0;                     // 0: its shape is still to be computed
        Quaternion topRotation;
        Vector3 topScale;
        // What moves its shape by the top transform's position alone: while the top, the stamps
        // below it, the top's rotation and scale and the shape values stay, the shape's centre is
        // `offset` plus the top's position and nothing else about it changes.
        Vector3 offset;
        bool offsetKnown = false;
        // Its own transform was the top when its shape was computed: `pose` is that transform's
        // own stamp, and while the stamp stays, it is still the top (re-parenting stamps it).
        bool atTop = false;
        bool trigger = false;
        bool finite = false;
        bool moved = true;             // its shape, trigger flag or body changed since its pairs were found
        bool candidatesKnown = false;  // `candidates` hold every resting collider near `fat`
        bool noCandidates = false;     // and there are none

        Bounds box;  // of `shape`; its centre is the shape's
        // Its box grown by a margin when its candidates were found: while the box stays inside,
        // the resting colliders it can meet are among them.
        Vector3 fatLo, fatHi;
        uint64_t bodyId = 0;
        Collider* collider = nullptr;

        Shape shape;
        // The resting partners of `pairs` by registration number (the first kKeptPartners of them)
        // and the body they were found for: whether the pairs found again are the same is told
        // from these without reading the pairs.
        uint32_t partnerCount = 0;
        uint64_t pairsBodyId = 0;
        uint64_t partners[kKeptPartners] = {};
        std::vector<Candidate> candidates;
        std::vector<ShapePair> pairs;  // with resting colliders
        GameObject* owner = nullptr;
        const Transform* top = nullptr;
        uint64_t belowTop = 0;
        Rigidbody* rigidbody = nullptr;
        GameObject* body = nullptr;
        uint64_t ownerId = 0;
        uint64_t sequence = 0;  // the collider's
    };

    void OnTransformChanged(Transform& changed) override;
    void MarkPending(Collider& collider);
    void MarkPendingUnder(GameObject& object);
    void TellWatchedUnder(GameObject& object);
    // Heard with nearly every move of a mover: kept to a few instructions.
    void MarkMoved(int slot) {
        if (movingTold_[slot]) return;
        movingTold_[slot] = 1;
        ListTold(slot);
    }
    void ListTold(int slot) {
        if (toldCount_ == told_.size()) return GrowTold(slot);
        told_[toldCount_++] = slot;
    }
    void GrowTold(int slot);
    void SortPending();
    void MakeResting(Collider& collider);
    void DropResting(Collider& collider);
    void MakeMoving(Collider& collider, Rigidbody& body);
    void DropMoving(Collider& collider);
    void SetBody(Moving& moving, Rigidbody& body);
    void CheckMoving();
    static bool SameChain(const Moving& moving, const Transform::TopStamps& stamps);
    static bool MovedWithTop(const Moving& moving, const Transform::TopStamps& stamps);
    static Shape WorldShapeKeepingOffset(Moving& moving, const Transform::TopStamps& stamps);
    bool Reshape(Moving& moving);
    static void ReshapeAtTop(Moving& moving);
    static void ShiftTo(Moving& moving, Vector3 center);
    static void Take(Moving& moving, const Shape& shape);
    void FindRestingPairs(Moving& moving);
    bool SamePartners(const Moving& moving) const;
    void FindCandidates(Moving& moving, Vector3 lo, Vector3 hi);
    static bool InsideFat(const Moving& moving);
    bool NearChangedResting(Vector3 lo, Vector3 hi) const;
    void UpdatePairs();
    bool ContactsSettled() const;
    void CollectShapePairs(bool movingTrigger);
    // One collider of a pair, as the records keep it (its sequence among them: reading the
    // collider itself would cost a cache line).
    struct Side {
        Collider* collider;
        uint64_t sequence, bodyId, ownerId;
        GameObject* body;
    };
    static Side SideOf(const Moving& m) { return {m.collider, m.sequence, m.bodyId, m.ownerId, m.body}; }
    static ShapePair MakePair(const Side& a, const Side& b);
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
    // Registered colliders told of a change, to be sorted into resting or moving at the next step.
    std::vector<Collider*> pending_;

    std::vector<Resting> resting_;
    std::vector<int> freeResting_;
    StaticGrid restingGrid_;
    // The boxes of resting colliders that changed (as they were and as they are) since the pairs
    // were last brought up to date: only moving colliders near them look again.
    std::vector<Bounds> changedResting_;

    std::vector<Moving> moving_;
    // Every moving collider watches its transform: a change to it or one above it marks the
    // collider told, and only told ones are looked at by the next step. A transform carrying one
    // mover keeps its slot as the watch tag (kSeveral when it carries more).
    static constexpr int32_t kSeveral = -2;
    std::vector<char> movingTold_;  // by slot in moving_
    // Slots marked told since the last step, the first toldCount_ of told_ (some may have left).
    std::vector<int> told_;
    size_t toldCount_ = 0;
    std::vector<ShapePair> found_;   // scratch: a moving collider's resting pairs as found again
    std::vector<int> partnerSlots_;  // scratch: their partners in resting_, in the order found
    int triggersMoving_ = 0;         // entries of moving_ that are triggers: without one, no step asks each
    UniformGrid grid_;
    std::vector<Bounds> boxes_;         // this step's moving triggers and the colliders they may meet
    std::vector<char> movingTriggers_;  // which of boxes_ are triggers
    std::vector<int> boxOwners_;        // the entry in moving_ of each of boxes_
    // Something changed the shape pairs since the last step: they are collected and compared.
    bool pairsChanged_ = true;

    std::vector<ShapePair> shapes_, newShapes_;
    std::vector<Contact> contacts_, newContacts_;  // sorted by (lo, hi)
    // Objects removed by callbacks while events are handed out; their memory lasts until the frame ends.
    std::vector<uint64_t> removedDuringDelivery_;
    int delivering_ = 0;
};

}  // namespace engine
