#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <tuple>

#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

bool KeyLess(uint64_t aLo, uint64_t aHi, uint64_t bLo, uint64_t bHi) { return aLo < bLo || (aLo == bLo && aHi < bHi); }

}  // namespace

PhysicsSystem& PhysicsSystem::Of(World& world) {
    if (PhysicsSystem* existing = world.GetSystem<PhysicsSystem>()) return *existing;
    return world.AddSystem<PhysicsSystem>();
}

void PhysicsSystem::Register(Collider& collider) {
    if (collider.slot_ >= 0) return;
    if (collider.sequence_ == 0) collider.sequence_ = ++nextSequence_;
    collider.slot_ = static_cast<int>(colliders_.size());
    colliders_.push_back(&collider);
    restingDirty_ = true;
}

void PhysicsSystem::Unregister(Collider& collider) {
    const int slot = collider.slot_;
    if (slot < 0 || slot >= static_cast<int>(colliders_.size()) || colliders_[slot] != &collider) return;
    colliders_[slot] = colliders_.back();
    colliders_[slot]->slot_ = slot;
    colliders_.pop_back();
    collider.slot_ = -1;
    restingDirty_ = true;
}

void PhysicsSystem::AddBody(Rigidbody& body) {
    restingDirty_ = true;
    bodies_.emplace(&body.gameObject(), &body);
}

void PhysicsSystem::RemoveBody(Rigidbody& body) {
    restingDirty_ = true;
    auto it = bodies_.find(&body.gameObject());
    if (it == bodies_.end() || it->second != &body) return;
    bodies_.erase(it);
    // A second Rigidbody on the same object takes over.
    for (Rigidbody* other : body.gameObject().GetComponents<Rigidbody>()) {
        if (other != &body && other->created()) {
            bodies_.emplace(&body.gameObject(), other);
            break;
        }
    }
}

Rigidbody* PhysicsSystem::BodyOf(const GameObject& object) const {
    if (bodies_.empty()) return nullptr;
    for (const GameObject* o = &object; o; o = o->parent()) {
        auto it = bodies_.find(o);
        if (it != bodies_.end()) return it->second->enabled() ? it->second : nullptr;
    }
    return nullptr;
}

void PhysicsSystem::Step(Phase phase) {
    if (phase != Phase::Triggers) return;
    Gather();
    FindShapePairs();
    std::vector<Event> events = Diff();
    Deliver(events);
}

void PhysicsSystem::Gather() {
    if (restingDirty_ || !RestingStillValid()) RebuildResting();
    // A collider that lost its body since the rebuild rests now: sort them again.
    if (!GatherMoving()) {
        RebuildResting();
        GatherMoving();
    }
}

bool PhysicsSystem::RestingStillValid() const {
    for (const RestingCheck& check : restingChecks_) {
        const Collider& c = *check.collider;
        if (c.gameObject().IsDestroyed() || c.isTrigger != check.trigger || c.transform().poseVersion() != check.pose ||
            c.LocalShapeValues() != check.values)
            return false;
    }
    return true;
}

void PhysicsSystem::RebuildResting() {
    restingDirty_ = false;
    // A body coming or going sends every collider through here again; those that rest as before
    // keep their world shapes, and the grid is kept when no resting box changed.
    std::vector<RestingCheck> before;
    std::vector<Proxy> beforeProxies;
    std::vector<Bounds> beforeBoxes;
    before.swap(restingChecks_);
    beforeProxies.swap(resting_);
    beforeBoxes.swap(restingBoxes_);
    std::unordered_map<const Collider*, size_t> wasAt;
    wasAt.reserve(before.size());
    for (size_t i = 0; i < before.size(); ++i) wasAt.emplace(before[i].collider, i);
    movingColliders_.clear();
    movingCache_.clear();
    for (Collider* c : colliders_) {
        GameObject& owner = c->gameObject();
        if (owner.IsDestroyed()) continue;  // doomed objects have left already; it stays so
        if (BodyOf(owner)) {
            movingColliders_.push_back(c);
            continue;
        }
        RestingCheck check{c, &c->transform(), c->transform().poseVersion(), c->LocalShapeValues(), c->isTrigger, -1};
        const auto found = wasAt.find(c);
        const RestingCheck* old = found != wasAt.end() ? &before[found->second] : nullptr;
        // A transform made later has a later stamp, so an equal pose means the same transform as it
        // was: the same values on it give the same world shape.
        const bool same =
            old && old->transform == check.transform && old->pose == check.pose && old->values == check.values;
        Shape shape;
        if (same && old->proxy >= 0) {
            shape = beforeProxies[static_cast<size_t>(old->proxy)].shape;
        } else if (same) {
            restingChecks_.push_back(check);
            continue;  // still not finite
        } else {
            shape = c->WorldShape();
        }
        if (shape.IsFinite()) {
            check.proxy = static_cast<int>(resting_.size());
            resting_.push_back({c, &owner, owner.instanceId(), owner.instanceId(), shape, c->isTrigger, false});
            restingBoxes_.push_back(shape.bounds());
        }
        restingChecks_.push_back(check);
    }
    const auto sameBox = [](const Bounds& a, const Bounds& b) {
        return a.center == b.center && a.extents == b.extents;
    };
    if (restingCellSize_ == grid_.cellSize() && beforeBoxes.size() == restingBoxes_.size() &&
        std::equal(beforeBoxes.begin(), beforeBoxes.end(), restingBoxes_.begin(), sameBox))
        return;
    restingGrid_.Build(restingBoxes_, grid_.cellSize());
    restingCellSize_ = grid_.cellSize();
}

bool PhysicsSystem::GatherMoving() {
    proxies_.clear();
    boxes_.clear();
    movingTriggers_.clear();
    movingCache_.resize(movingColliders_.size());
    for (size_t i = 0; i < movingColliders_.size(); ++i) {
        Collider* c = movingColliders_[i];
        GameObject& owner = c->gameObject();
        if (owner.IsDestroyed()) continue;  // doomed objects have left already
        // The body can only change with a re-parenting (which changes the pose version) or a
        // Rigidbody change (which rebuilds the lists, and with them this cache).
        MovingCache& cache = movingCache_[i];
        const uint64_t pose = c->transform().poseVersion();
        const std::array<float, 6> values = c->LocalShapeValues();
        if (!cache.known || cache.pose != pose || cache.values != values) {
            cache.rigidbody = BodyOf(owner);
            if (!cache.rigidbody) return false;
            cache.pose = pose;
            cache.values = values;
            cache.shape = c->WorldShape();
            cache.box = cache.shape.bounds();
            cache.known = true;
        }
        if (!cache.shape.IsFinite()) continue;
        GameObject* body = &cache.rigidbody->gameObject();
        proxies_.push_back({c, body, body->instanceId(), owner.instanceId(), cache.shape, c->isTrigger, true});
        boxes_.push_back(cache.box);
        movingTriggers_.push_back(c->isTrigger ? 1 : 0);
    }
    return true;
}

void PhysicsSystem::FindShapePairs() {
    newShapes_.clear();
    auto consider = [this](const Proxy& a, const Bounds& aBox, const Proxy& b, const Bounds& bBox) {
        if (a.bodyId == b.bodyId) return;
        if (!a.trigger && !b.trigger) return;
        if (!aBox.Intersects(bBox) || !Overlaps(a.shape, b.shape)) return;
        const Proxy& lo = a.bodyId < b.bodyId ? a : b;
        const Proxy& hi = a.bodyId < b.bodyId ? b : a;
        newShapes_.push_back({lo.bodyId, hi.bodyId, lo.ownerId, hi.ownerId, lo.collider->sequence_,
                              hi.collider->sequence_, lo.collider, hi.collider, lo.body, hi.body});
    };
    // Two moving colliders pair only when one of them is a trigger: the grid visits those alone.
    if (std::find(movingTriggers_.begin(), movingTriggers_.end(), 1) != movingTriggers_.end())
        grid_.ForEachPair(boxes_, movingTriggers_,
                          [&](int i, int j) { consider(proxies_[i], boxes_[i], proxies_[j], boxes_[j]); });
    for (size_t i = 0; i < proxies_.size(); ++i) {
        restingGrid_.ForEachNear(boxes_[i],
                                 [&](int r) { consider(proxies_[i], boxes_[i], resting_[r], restingBoxes_[r]); });
    }
    // Found in any order: sorting makes the events' order independent of how pairs were found.
    std::sort(newShapes_.begin(), newShapes_.end(), [](const ShapePair& a, const ShapePair& b) {
        return std::tie(a.lo, a.hi, a.loSeq, a.hiSeq) < std::tie(b.lo, b.hi, b.loSeq, b.hiSeq);
    });
}

// One contact from the run of shape pairs [begin, end) of one object pair. The representatives are
// the lowest-ordered colliders of each side among the overlapping shapes.
PhysicsSystem::Contact PhysicsSystem::MakeContact(const ShapePair* begin, const ShapePair* end) {
    const ShapePair* loBest = begin;
    const ShapePair* hiBest = begin;
    for (const ShapePair* s = begin + 1; s < end; ++s) {
        if (s->hiSeq < hiBest->hiSeq) hiBest = s;
    }
    Contact c;
    c.lo = begin->lo;
    c.hi = begin->hi;
    c.loBody = begin->loBody;
    c.hiBody = begin->hiBody;
    c.loRep = loBest->loCollider;
    c.hiRep = hiBest->hiCollider;
    c.loRepOwner = loBest->loOwner;
    c.hiRepOwner = hiBest->hiOwner;
    c.count = static_cast<int>(end - begin);
    return c;
}

// The weak references to a contact's representatives, taken over from what it was at the last
// step when the representative is the same one: most contacts last many steps, and taking a new
// reference costs a shared count.
void PhysicsSystem::TakeRepRefs(Contact& contact, Contact* before) {
    if (before && before->loRepRef.get() == contact.loRep) {
        contact.loRepRef = std::move(before->loRepRef);
    } else {
        contact.loRepRef = contact.loRep;
    }
    if (before && before->hiRepRef.get() == contact.hiRep) {
        contact.hiRepRef = std::move(before->hiRepRef);
    } else {
        contact.hiRepRef = contact.hiRep;
    }
}

std::vector<PhysicsSystem::Event> PhysicsSystem::Diff() {
    newContacts_.clear();
    for (size_t i = 0; i < newShapes_.size();) {
        size_t end = i + 1;
        while (end < newShapes_.size() && newShapes_[end].lo == newShapes_[i].lo &&
               newShapes_[end].hi == newShapes_[i].hi)
            ++end;
        newContacts_.push_back(MakeContact(newShapes_.data() + i, newShapes_.data() + end));
        i = end;
    }

    std::vector<Event> exits, enters;
    size_t o = 0, n = 0;
    while (o < contacts_.size() || n < newContacts_.size()) {
        const bool oldOnly =
            n == newContacts_.size() ||
            (o < contacts_.size() && KeyLess(contacts_[o].lo, contacts_[o].hi, newContacts_[n].lo, newContacts_[n].hi));
        const bool newOnly = !oldOnly && (o == contacts_.size() || KeyLess(newContacts_[n].lo, newContacts_[n].hi,
                                                                           contacts_[o].lo, contacts_[o].hi));
        if (oldOnly) {
            const Contact& gone = contacts_[o++];
            if (gone.heardLo || gone.heardHi) exits.push_back({false, gone, gone.loBody, gone.hiBody});
        } else if (newOnly) {
            Contact& fresh = newContacts_[n++];
            TakeRepRefs(fresh, nullptr);
            enters.push_back({true, fresh, fresh.loBody, fresh.hiBody});
        } else {
            Contact& kept = newContacts_[n++];
            Contact& before = contacts_[o++];
            TakeRepRefs(kept, &before);
            kept.heardLo = before.heardLo;
            kept.heardHi = before.heardHi;
            if (!kept.heardLo && !kept.heardHi) enters.push_back({true, kept, kept.loBody, kept.hiBody});
        }
    }
    contacts_.swap(newContacts_);
    shapes_.swap(newShapes_);
    exits.insert(exits.end(), std::make_move_iterator(enters.begin()), std::make_move_iterator(enters.end()));
    return exits;
}

void PhysicsSystem::Deliver(std::vector<Event>& events) {
    ++delivering_;
    for (Event& event : events) {
        if (event.enter) {
            DeliverEnter(event);
        } else {
            DeliverExit(event.contact, event.lo, event.hi, 0);
        }
    }
    if (--delivering_ == 0) removedDuringDelivery_.clear();
}

void PhysicsSystem::DeliverEnter(Event& event) {
    const Contact& c = event.contact;
    // A removal during an earlier callback may have ended the contact already.
    if (!FindContact(c.lo, c.hi) || !c.loRepRef || !c.hiRepRef) return;
    FindContact(c.lo, c.hi)->heardLo = true;
    Send(event.lo.get(), *c.hiRep, true);
    Contact* still = FindContact(c.lo, c.hi);
    if (!still || !c.loRepRef) return;
    still->heardHi = true;
    Send(event.hi.get(), *c.loRep, true);
}

void PhysicsSystem::DeliverExit(const Contact& c, Ref<GameObject> lo, Ref<GameObject> hi, uint64_t leavingId) {
    if (c.heardLo && Readable(c.hiRep, c.hiRepRef, c.hiRepOwner, leavingId)) Send(lo.get(), *c.hiRep, false);
    if (c.heardHi && Readable(c.loRep, c.loRepRef, c.loRepOwner, leavingId)) Send(hi.get(), *c.loRep, false);
}

// A representative may be passed as `other` while it lives, or when its object is being removed or
// was removed during this delivery: the world keeps removed objects in memory until the frame ends.
bool PhysicsSystem::Readable(const Collider* rep, const Ref<Collider>& ref, uint64_t owner, uint64_t leavingId) const {
    if (!rep) return false;
    if (ref) return true;
    if (owner == leavingId) return true;
    return std::find(removedDuringDelivery_.begin(), removedDuringDelivery_.end(), owner) !=
           removedDuringDelivery_.end();
}

void PhysicsSystem::Send(GameObject* receiver, Collider& other, bool enter) {
    if (!receiver || receiver->IsDestroyed()) return;
    // Callbacks may add or remove components; walk a snapshot and skip the ones that went away.
    std::vector<Ref<Component>> targets;
    targets.reserve(receiver->components().size());
    for (const auto& component : receiver->components()) targets.emplace_back(component.get());
    const Ref<GameObject> self(receiver);
    for (const Ref<Component>& target : targets) {
        Component* c = target.get();
        if (!self || receiver->IsDestroyed()) return;  // doomed by an earlier callback
        if (!c || !c->isActiveAndEnabled()) continue;
        if (enter) {
            c->OnTriggerEnter(other);
        } else {
            c->OnTriggerExit(other);
        }
    }
}

void PhysicsSystem::ForgetCollider(Collider& collider) {
    restingDirty_ = true;
    const Collider* gone = &collider;
    DropShapes([gone](const ShapePair& s) { return s.loCollider == gone || s.hiCollider == gone; });
    // Of an object that stays, only this component goes, and its memory with it at the end of the
    // frame: the exit told at the next step names another collider of the object instead, or,
    // when it has none, is told only to the object itself. (A removed object's collider can still
    // be named, as its removal tells the survivors within the same frame.)
    GameObject& owner = collider.gameObject();
    if (owner.IsDestroyed()) return;
    Collider* standIn = nullptr;
    for (Collider* c : owner.GetComponents<Collider>()) {
        if (c != gone) {
            standIn = c;
            break;
        }
    }
    for (Contact& c : contacts_) {
        if (c.loRep == gone) {
            c.loRep = standIn;
            c.loRepRef = standIn;
        }
        if (c.hiRep == gone) {
            c.hiRep = standIn;
            c.hiRepRef = standIn;
        }
    }
}

// Removes shape pairs and keeps the contacts they belonged to consistent: counts go down and
// representatives are chosen again among the shapes that still overlap. A contact whose count
// reaches 0 stays until the next step (which tells of its end) or until its object is removed.
template <class Pred>
void PhysicsSystem::DropShapes(Pred dropped) {
    std::vector<std::pair<uint64_t, uint64_t>> touched;
    for (const ShapePair& s : shapes_) {
        if (!dropped(s)) continue;
        if (Contact* c = FindContact(s.lo, s.hi)) {
            --c->count;
            touched.emplace_back(s.lo, s.hi);
        }
    }
    if (touched.empty()) return;
    std::erase_if(shapes_, dropped);
    for (const auto& [lo, hi] : touched) {
        Contact* c = FindContact(lo, hi);
        if (!c || c->count <= 0) continue;
        auto begin = std::lower_bound(shapes_.begin(), shapes_.end(), std::make_pair(lo, hi),
                                      [](const ShapePair& s, const std::pair<uint64_t, uint64_t>& key) {
                                          return KeyLess(s.lo, s.hi, key.first, key.second);
                                      });
        auto end = begin;
        while (end != shapes_.end() && end->lo == lo && end->hi == hi) ++end;
        if (begin == end) continue;
        Contact fresh = MakeContact(&*begin, &*begin + (end - begin));
        TakeRepRefs(fresh, c);
        fresh.heardLo = c->heardLo;
        fresh.heardHi = c->heardHi;
        *c = std::move(fresh);
    }
}

void PhysicsSystem::OnObjectRemoved(GameObject& object) {
    const uint64_t id = object.instanceId();
    if (delivering_ > 0) removedDuringDelivery_.push_back(id);
    // Its colliders went as they were destroyed; this catches any that were never told.
    DropShapes([id](const ShapePair& s) { return s.loOwner == id || s.hiOwner == id; });
    std::vector<Contact> ended;
    std::erase_if(contacts_, [&](Contact& c) {
        const bool mine = c.lo == id || c.hi == id || c.loRepOwner == id || c.hiRepOwner == id;
        if (!mine || (c.count > 0 && c.lo != id && c.hi != id)) return false;
        ended.push_back(std::move(c));
        return true;
    });
    // A world tears down by removing objects it never marked: nobody is told then.
    if (!object.IsDestroyed()) return;
    for (const Contact& c : ended) DeliverExit(c, c.loBody, c.hiBody, id);
}

PhysicsSystem::Contact* PhysicsSystem::FindContact(uint64_t lo, uint64_t hi) {
    auto it = std::lower_bound(contacts_.begin(), contacts_.end(), std::make_pair(lo, hi),
                               [](const Contact& c, const std::pair<uint64_t, uint64_t>& key) {
                                   return KeyLess(c.lo, c.hi, key.first, key.second);
                               });
    return it != contacts_.end() && it->lo == lo && it->hi == hi ? &*it : nullptr;
}

const PhysicsSystem::Contact* PhysicsSystem::FindContact(uint64_t lo, uint64_t hi) const {
    return const_cast<PhysicsSystem*>(this)->FindContact(lo, hi);
}

bool PhysicsSystem::InContact(const GameObject& a, const GameObject& b) const {
    const uint64_t x = a.instanceId(), y = b.instanceId();
    return FindContact(std::min(x, y), std::max(x, y)) != nullptr;
}

}  // namespace engine
