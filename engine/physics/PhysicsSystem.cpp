#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {

bool KeyLess(uint64_t aLo, uint64_t aHi, uint64_t bLo, uint64_t bHi) { return aLo < bLo || (aLo == bLo && aHi < bHi); }

}  // namespace

PhysicsSystem& PhysicsSystem::Of(World& world) {
    if (PhysicsSystem* existing = world.GetSystem<PhysicsSystem>()) return *existing;
    return world.AddSystem<PhysicsSystem>();
}

PhysicsSystem::~PhysicsSystem() {
    // Transforms that outlive the system must not tell it of their changes.
    for (const Resting& r : resting_) {
        if (r.collider) r.collider->transform().Unwatch();
    }
    for (const Moving& m : moving_) {
        m.collider->transform().Unwatch();
        m.collider->transform().SetWatchTag(-1);
    }
}

void PhysicsSystem::Register(Collider& collider) {
    if (collider.slot_ >= 0) return;
    if (collider.sequence_ == 0) collider.sequence_ = ++nextSequence_;
    collider.slot_ = static_cast<int>(colliders_.size());
    colliders_.push_back(&collider);
    MarkPending(collider);
}

void PhysicsSystem::Unregister(Collider& collider) {
    const int slot = collider.slot_;
    if (slot < 0 || slot >= static_cast<int>(colliders_.size()) || colliders_[slot] != &collider) return;
    colliders_[slot] = colliders_.back();
    colliders_[slot]->slot_ = slot;
    colliders_.pop_back();
    collider.slot_ = -1;
    if (collider.pending_) {
        collider.pending_ = false;
        std::erase(pending_, &collider);
    }
    DropResting(collider);
    DropMoving(collider);
}

void PhysicsSystem::AddBody(Rigidbody& body) {
    bodies_.emplace(&body.gameObject(), &body);
    MarkPendingUnder(body.gameObject());
}

void PhysicsSystem::RemoveBody(Rigidbody& body) {
    MarkPendingUnder(body.gameObject());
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

void PhysicsSystem::BodyChanged(Rigidbody& body) { MarkPendingUnder(body.gameObject()); }

Rigidbody* PhysicsSystem::BodyOf(const GameObject& object) const {
    if (bodies_.empty()) return nullptr;
    for (const GameObject* o = &object; o; o = o->parent()) {
        auto it = bodies_.find(o);
        if (it != bodies_.end()) return it->second->enabled() ? it->second : nullptr;
    }
    return nullptr;
}

void PhysicsSystem::SetCellSize(float size) {
    grid_.SetCellSize(size);
    if (grid_.cellSize() == restingGrid_.cellSize()) return;
    restingGrid_.Reset(grid_.cellSize());
    for (size_t i = 0; i < resting_.size(); ++i) {
        if (resting_[i].collider && resting_[i].inGrid) restingGrid_.Insert(static_cast<int>(i), resting_[i].box);
    }
}

void PhysicsSystem::MarkPending(Collider& collider) {
    if (collider.pending_ || collider.slot_ < 0) return;
    collider.pending_ = true;
    pending_.push_back(&collider);
}

// The registered colliders on the object and under it.
void PhysicsSystem::MarkPendingUnder(GameObject& object) {
    for (const auto& component : object.components()) {
        if (auto* collider = dynamic_cast<Collider*>(component.get())) MarkPending(*collider);
    }
    for (GameObject* child : object.children()) MarkPendingUnder(*child);
}

// The watching colliders on the object and under it hear that their pose may have changed: a
// resting one is sorted again, a moving one is looked at.
void PhysicsSystem::TellWatchedUnder(GameObject& object) {
    for (const auto& component : object.components()) {
        auto* collider = dynamic_cast<Collider*>(component.get());
        if (!collider) continue;
        if (collider->restingSlot_ >= 0) MarkPending(*collider);
        if (collider->movingSlot_ >= 0) MarkMoved(collider->movingSlot_);
    }
    for (GameObject* child : object.children()) {
        if (child->transform().watched()) TellWatchedUnder(*child);
    }
}

// A watching collider's transform, or one above it, was set or re-parented. Most often it is the
// transform of a single mover watched by nothing else: that one is marked without a search.
void PhysicsSystem::OnTransformChanged(Transform& changed) {
    if (changed.watchCount() == 1 && changed.watchTag() >= 0) return MarkMoved(changed.watchTag());
    TellWatchedUnder(changed.gameObject());
}

void PhysicsSystem::Step(Phase phase) {
    if (phase != Phase::Triggers) return;
    SortPending();
    CheckMoving();
    UpdatePairs();
    bool movingTrigger = false;
    if (triggersMoving_ > 0) {
        for (const Moving& m : moving_) movingTrigger |= m.trigger && m.finite;
    }
    // Moving triggers meet each other anew every step; otherwise a step in which no pair changed
    // and every contact was told leaves everything as it is.
    if (!pairsChanged_ && !movingTrigger && ContactsSettled()) return;
    pairsChanged_ = false;
    CollectShapePairs(movingTrigger);
    std::vector<Event> events = Diff();
    Deliver(events);
}

// Colliders told of a change go where they belong now: doomed ones leave, those under an enabled
// Rigidbody move, the others rest with their world shape computed again.
void PhysicsSystem::SortPending() {
    for (size_t i = 0; i < pending_.size(); ++i) {
        Collider& c = *pending_[i];
        c.pending_ = false;
        if (c.gameObject().IsDestroyed()) {
            DropResting(c);
            DropMoving(c);
        } else if (Rigidbody* body = BodyOf(c.gameObject())) {
            DropResting(c);
            MakeMoving(c, *body);
        } else {
            DropMoving(c);
            MakeResting(c);
        }
    }
    pending_.clear();
}

namespace {

bool SameVector(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Boxes given by their lowest and highest corners.
bool Inside(Vector3 lo, Vector3 hi, Vector3 outerLo, Vector3 outerHi) {
    return lo.x >= outerLo.x && lo.y >= outerLo.y && lo.z >= outerLo.z && hi.x <= outerHi.x && hi.y <= outerHi.y &&
           hi.z <= outerHi.z;
}
// Overlapping or touching.
bool Touching(Vector3 aLo, Vector3 aHi, Vector3 bLo, Vector3 bHi) {
    return aLo.x <= bHi.x && bLo.x <= aHi.x && aLo.y <= bHi.y && bLo.y <= aHi.y && aLo.z <= bHi.z && bLo.z <= aHi.z;
}
// Overlapping; touching is not (as Bounds::Intersects).
bool Overlapping(Vector3 aLo, Vector3 aHi, Vector3 bLo, Vector3 bHi) {
    return aLo.x < bHi.x && bLo.x < aHi.x && aLo.y < bHi.y && bLo.y < aHi.y && aLo.z < bHi.z && bLo.z < aHi.z;
}

bool SameShape(const Shape& a, const Shape& b) {
    return a.kind == b.kind && SameVector(a.center, b.center) && SameVector(a.axis[0], b.axis[0]) &&
           SameVector(a.axis[1], b.axis[1]) && SameVector(a.axis[2], b.axis[2]) && SameVector(a.half, b.half) &&
           a.radius == b.radius;
}

bool SameBox(const Bounds& a, const Bounds& b) {
    return SameVector(a.center, b.center) && SameVector(a.extents, b.extents);
}

bool FiniteBox(const Bounds& b) {
    // x - x is 0 for every finite x and not a number for the others, and so is any sum with one.
    const Vector3 c = b.center - b.center, e = b.extents - b.extents;
    return c.x + c.y + c.z + e.x + e.y + e.z == 0;
}

}  // namespace

// Enters the collider among the resting ones, or brings its entry up to date. A box that changed
// is noted as it was and as it is, so moving colliders near either look again.
void PhysicsSystem::MakeResting(Collider& collider) {
    const Shape shape = collider.WorldShape();
    const bool finite = shape.IsFinite();
    const Bounds box = shape.bounds();
    if (collider.restingSlot_ < 0) {
        int slot;
        if (freeResting_.empty()) {
            slot = static_cast<int>(resting_.size());
            resting_.emplace_back();
        } else {
            slot = freeResting_.back();
            freeResting_.pop_back();
        }
        collider.restingSlot_ = slot;
        resting_[slot] = {&collider,
                          &collider.gameObject(),
                          collider.gameObject().instanceId(),
                          collider.sequence_,
                          collider.isTrigger(),
                          finite,
                          shape,
                          box,
                          box.min(),
                          box.max()};
        collider.transform().Watch(*this);
        if (finite) {
            restingGrid_.Insert(slot, box);
            changedResting_.push_back(box);
        }
        return;
    }
    const int slot = collider.restingSlot_;
    Resting& r = resting_[slot];
    if (r.trigger == collider.isTrigger() && r.inGrid == finite && (!finite || SameShape(r.shape, shape))) return;
    if (r.inGrid) changedResting_.push_back(r.box);
    if (finite) changedResting_.push_back(box);
    const bool boxMoved = r.inGrid != finite || (finite && !SameBox(r.box, box));
    r.trigger = collider.isTrigger();
    r.inGrid = finite;
    r.shape = shape;
    r.box = box;
    r.lo = box.min();
    r.hi = box.max();
    if (!boxMoved) return;
    if (finite) {
        restingGrid_.Insert(slot, box);
    } else {
        restingGrid_.Remove(slot);
    }
}

void PhysicsSystem::DropResting(Collider& collider) {
    const int slot = collider.restingSlot_;
    if (slot < 0) return;
    Resting& r = resting_[slot];
    if (r.inGrid) {
        restingGrid_.Remove(slot);
        changedResting_.push_back(r.box);
    }
    collider.transform().Unwatch();
    r = Resting{};
    freeResting_.push_back(slot);
    collider.restingSlot_ = -1;
}

void PhysicsSystem::MakeMoving(Collider& collider, Rigidbody& body) {
    if (collider.movingSlot_ < 0) {
        collider.movingSlot_ = static_cast<int>(moving_.size());
        Moving& m = moving_.emplace_back();
        m.collider = &collider;
        m.owner = &collider.gameObject();
        m.transform = &collider.transform();
        m.ownerId = m.owner->instanceId();
        m.sequence = collider.sequence_;
        movingTold_.push_back(0);
        Transform& t = collider.transform();
        t.SetWatchTag(t.watchTag() == -1 ? collider.movingSlot_ : kSeveral);
        t.Watch(*this);
    }
    MarkMoved(collider.movingSlot_);
    Moving& m = moving_[collider.movingSlot_];
    SetBody(m, body);
    m.pose = 0;  // its shape is computed again
    m.offsetKnown = false;
    m.atTop = false;
    if (m.trigger != collider.isTrigger()) {
        m.trigger = collider.isTrigger();
        triggersMoving_ += m.trigger ? 1 : -1;
        m.moved = true;
    }
}

void PhysicsSystem::SetBody(Moving& m, Rigidbody& body) {
    if (m.rigidbody == &body) return;
    m.rigidbody = &body;
    m.body = &body.gameObject();
    m.bodyId = m.body->instanceId();
    m.moved = true;
}

void PhysicsSystem::DropMoving(Collider& collider) {
    const int slot = collider.movingSlot_;
    if (slot < 0) return;
    if (moving_[slot].trigger) --triggersMoving_;
    Transform& t = collider.transform();
    t.Unwatch();
    // Of several, which stay is not known here: their transform keeps saying several.
    if (t.watchTag() == slot) t.SetWatchTag(-1);
    const int last = static_cast<int>(moving_.size()) - 1;
    if (slot != last) {
        moving_[slot] = std::move(moving_.back());
        moving_[slot].collider->movingSlot_ = slot;
        Transform& moved = moving_[slot].collider->transform();
        if (moved.watchTag() == last) moved.SetWatchTag(slot);
        // A told one keeps its mark in its new place.
        movingTold_[slot] = movingTold_[last];
        if (movingTold_[slot]) ListTold(slot);
    }
    moving_.pop_back();
    movingTold_.pop_back();
    collider.movingSlot_ = -1;
    pairsChanged_ = true;
}

// A moving collider told that its transform or one above it changed gets its world shape again;
// a re-parenting may have given it another body, or none (it rests now). Changes to its shape
// values or trigger flag are told, and sort it again (see MakeMoving); so is its object being
// doomed. The others stand as they were.
void PhysicsSystem::CheckMoving() {
    // One that rests now leaves moving_, and the last entry takes its place: if told, it is listed
    // again.
    for (size_t k = 0; k < toldCount_; ++k) {
        const int i = told_[k];
        if (i >= static_cast<int>(moving_.size()) || !movingTold_[i]) continue;
        movingTold_[i] = 0;
        Moving& m = moving_[i];
        if (m.atTop) {
            // Its own stamp says whether it changed, and while it has no parent it is still the top.
            if (m.transform->ownChangeStamp() != m.pose) {
                if (!m.transform->parent()) {
                    ReshapeAtTop(m);
                } else {
                    Reshape(m);
                }
            }
        } else {
            Reshape(m);
        }
    }
}

// Brings the shape up to date with the transform's pose. False when the collider has no body any
// more: it rests now and has left moving_.
bool PhysicsSystem::Reshape(Moving& m) {
    Collider& c = *m.collider;
    const Transform::TopStamps stamps = m.transform->topStamps();
    const uint64_t pose = stamps.pose;
    if (pose == m.pose) return true;
    if (MovedWithTop(m, stamps)) {
        // Only the top's position moved: the body stays, and the shape shifts with it.
        m.pose = pose;
        ShiftTo(m, m.offset + m.top->localPosition());
        return true;
    }
    if (!SameChain(m, stamps)) {
        Rigidbody* body = BodyOf(*m.owner);
        if (!body) {
            DropMoving(c);
            MakeResting(c);
            return false;
        }
        SetBody(m, *body);
    }
    const bool first = m.pose == 0;
    m.pose = pose;
    const Shape shape = WorldShapeKeepingOffset(m, stamps);
    m.atTop = m.offsetKnown && m.top == m.transform;
    if (first || !SameShape(shape, m.shape)) Take(m, shape);
    return true;
}

// The same for a collider whose own transform was and still is the top: it keeps its body (a body
// that comes, goes or is switched sorts the collider again), and its shape comes straight from
// the transform's values, in the steps its world rotation, scale and points would take.
void PhysicsSystem::ReshapeAtTop(Moving& m) {
    const Collider& c = *m.collider;
    const Transform& t = *m.transform;
    m.pose = t.ownChangeStamp();
    const Quaternion rotation = t.localRotation();
    const Vector3 scale = t.localScale();
    const Vector3 position = t.localPosition();
    if (std::memcmp(&rotation, &m.topRotation, sizeof rotation) == 0 &&
        std::memcmp(&scale, &m.topScale, sizeof scale) == 0)
        return ShiftTo(m, m.offset + position);
    m.topRotation = rotation;
    m.topScale = scale;
    Shape shape;
    if (c.kind_ == Collider::Kind::Box) {
        const auto& box = static_cast<const BoxCollider&>(c);
        m.offset = rotation * Vector3::Scale(scale, box.center());
        shape = Shape::Box(m.offset + position, rotation, Vector3::Scale(box.size(), scale) * 0.5f);
    } else {
        const auto& sphere = static_cast<const SphereCollider&>(c);
        m.offset = rotation * Vector3::Scale(scale, sphere.center());
        const float largest = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
        shape = Shape::Sphere(m.offset + position, sphere.radius() * largest);
    }
    if (!SameShape(shape, m.shape)) Take(m, shape);
}

// The shape moved without turning or changing size.
void PhysicsSystem::ShiftTo(Moving& m, Vector3 center) {
    if (SameVector(center, m.box.center)) return;
    m.shape.center = center;
    m.box.center = center;
    m.finite = FiniteBox(m.box) || m.shape.IsFinite();
    m.moved = true;
}

void PhysicsSystem::Take(Moving& m, const Shape& shape) {
    m.shape = shape;
    m.box = shape.bounds();
    // A shape that is not finite has bounds that are not: finite bounds say enough.
    m.finite = FiniteBox(m.box) || shape.IsFinite();
    m.moved = true;
}

// Nothing at or above the collider was re-parented since its shape was last computed: the top is
// the same and no transform below it has a newer stamp (re-parenting stamps the transform moved).
// Its body is the same then, as Rigidbodies coming, going or switched are told.
bool PhysicsSystem::SameChain(const Moving& m, const Transform::TopStamps& stamps) {
    return m.offsetKnown && stamps.top == m.top && stamps.belowTop == m.belowTop;
}

bool PhysicsSystem::MovedWithTop(const Moving& m, const Transform::TopStamps& stamps) {
    if (!SameChain(m, stamps)) return false;
    const Quaternion rotation = m.top->localRotation();
    const Vector3 scale = m.top->localScale();
    return std::memcmp(&rotation, &m.topRotation, sizeof rotation) == 0 &&
           std::memcmp(&scale, &m.topScale, sizeof scale) == 0;
}

// The collider's world shape, noting what its centre owes to everything but the top's position
// for the shapes whose centre is the collider's own centre carried to world space.
Shape PhysicsSystem::WorldShapeKeepingOffset(Moving& m, const Transform::TopStamps& stamps) {
    const Collider& c = *m.collider;
    if (c.kind_ != Collider::Kind::Box && c.kind_ != Collider::Kind::Sphere) {
        m.offsetKnown = false;
        return c.WorldShape();
    }
    const bool box = c.kind_ == Collider::Kind::Box;
    const Vector3 center =
        box ? static_cast<const BoxCollider&>(c).center() : static_cast<const SphereCollider&>(c).center();
    m.offsetKnown = true;
    m.top = stamps.top;
    m.belowTop = stamps.belowTop;
    m.topRotation = stamps.top->localRotation();
    m.topScale = stamps.top->localScale();
    m.offset = c.transform().TransformPointBeforeTop(center);
    const Vector3 worldCenter = m.offset + stamps.top->localPosition();
    return box ? static_cast<const BoxCollider&>(c).WorldShapeAt(worldCenter)
               : static_cast<const SphereCollider&>(c).WorldShapeAt(worldCenter);
}

// A moving collider looks for resting partners again when it moved or a resting collider near
// it changed; otherwise its pairs stand. (A doomed resting collider has left already, as the step
// sorted what it was told: those near it look again.)
// Only the ones told since the last step can have moved; a change among the resting ones is
// looked for near every one.
void PhysicsSystem::UpdatePairs() {
    const auto update = [this](Moving& m) {
        if (!m.moved) return;
        m.moved = false;
        // Nothing rests near its fattened box, and it stays inside: it still meets nothing (its
        // pairs were found among the candidates).
        if (m.candidatesKnown && m.noCandidates && InsideFat(m)) return;
        FindRestingPairs(m);
    };
    if (changedResting_.empty()) {
        for (size_t k = 0; k < toldCount_; ++k) {
            if (told_[k] < static_cast<int>(moving_.size())) update(moving_[told_[k]]);
        }
    } else {
        for (Moving& m : moving_) {
            // A change near its fattened box may have put a new candidate there or altered one.
            if (m.candidatesKnown && NearChangedResting(m.fatLo, m.fatHi)) {
                m.candidatesKnown = false;
                m.moved = true;
            }
            update(m);
        }
        changedResting_.clear();
    }
    toldCount_ = 0;
}

// Out of the way of MarkMoved: the list grows only as the number of movers does.
void PhysicsSystem::GrowTold(int slot) {
    told_.resize(std::max<size_t>(64, told_.size() * 2));
    told_[toldCount_++] = slot;
}

bool PhysicsSystem::InsideFat(const Moving& m) { return Inside(m.box.min(), m.box.max(), m.fatLo, m.fatHi); }

bool PhysicsSystem::NearChangedResting(Vector3 lo, Vector3 hi) const {
    for (const Bounds& changed : changedResting_) {
        if (Touching(changed.min(), changed.max(), lo, hi)) return true;
    }
    return false;
}

void PhysicsSystem::FindRestingPairs(Moving& m) {
    partnerSlots_.clear();
    if (!m.finite) {
        m.candidatesKnown = false;
    } else {
        const Vector3 lo = m.box.min(), hi = m.box.max();
        if (!m.candidatesKnown || !InsideFat(m)) FindCandidates(m, lo, hi);
        for (const Candidate& other : m.candidates) {
            if (!m.trigger && !other.trigger) continue;
            if (!Overlapping(lo, hi, other.lo, other.hi)) continue;  // each box's corners worked out once
            const Resting& r = resting_[other.slot];
            if (m.bodyId == r.ownerId) continue;
            // Most found again are movers standing in or on a volume: that needs no full test.
            if (!ClearlyOverlapping(m.shape, r.shape) && !OverlapsWithinBounds(m.shape, r.shape)) continue;
            partnerSlots_.push_back(other.slot);
        }
    }
    if (SamePartners(m)) return;
    found_.clear();
    for (const int slot : partnerSlots_) {
        const Resting& r = resting_[slot];
        found_.push_back(MakePair(SideOf(m), {r.collider, r.sequence, r.ownerId, r.ownerId, r.owner}));
    }
    m.pairs.swap(found_);
    m.partnerCount = static_cast<uint32_t>(partnerSlots_.size());
    m.pairsBodyId = m.bodyId;
    for (size_t k = 0; k < partnerSlots_.size() && k < kKeptPartners; ++k) {
        m.partners[k] = resting_[partnerSlots_[k]].sequence;
    }
    pairsChanged_ = true;
}

// The partners just found are the ones `pairs` were made with, in the same order, for the same
// body: the pairs would come out the same (a registration number names one collider, and the rest
// of a resting side follows from it).
bool PhysicsSystem::SamePartners(const Moving& m) const {
    const size_t n = partnerSlots_.size();
    if (n != m.partnerCount) return false;
    if (n == 0) return true;
    if (m.pairsBodyId != m.bodyId) return false;
    for (size_t k = 0; k < n; ++k) {
        const uint64_t sequence = resting_[partnerSlots_[k]].sequence;
        if (k < kKeptPartners) {
            if (m.partners[k] != sequence) return false;
        } else {
            const ShapePair& kept = m.pairs[k];
            if ((kept.loSeq == m.sequence ? kept.hiSeq : kept.loSeq) != sequence) return false;
        }
    }
    return true;
}

// The resting colliders whose boxes overlap or touch the moving box grown by a margin: it can
// move a little and turn before it needs to ask the grid again.
void PhysicsSystem::FindCandidates(Moving& m, Vector3 lo, Vector3 hi) {
    constexpr float kMargin = 1.0f;
    const Vector3 margin{kMargin, kMargin, kMargin};
    m.fatLo = lo - margin;
    m.fatHi = hi + margin;
    m.candidatesKnown = true;
    m.candidates.clear();
    restingGrid_.ForEachNear(restingGrid_.RangeOf(m.fatLo, m.fatHi), [&](int slot) {
        const Resting& r = resting_[slot];
        if (Touching(r.lo, r.hi, m.fatLo, m.fatHi)) m.candidates.push_back({r.lo, r.hi, slot, r.trigger});
    });
    m.noCandidates = m.candidates.empty();
}

PhysicsSystem::ShapePair PhysicsSystem::MakePair(const Side& a, const Side& b) {
    // The lower body id comes first.
    if (b.bodyId < a.bodyId) return MakePair(b, a);
    return {a.bodyId, b.bodyId, a.ownerId, b.ownerId, a.sequence, b.sequence, a.collider, b.collider, a.body, b.body};
}

// True when every contact still has overlapping shapes and was told: nothing is owed.
bool PhysicsSystem::ContactsSettled() const {
    for (const Contact& c : contacts_) {
        if (c.count <= 0 || (!c.heardLo && !c.heardHi)) return false;
    }
    return true;
}

void PhysicsSystem::CollectShapePairs(bool movingTrigger) {
    newShapes_.clear();
    for (const Moving& m : moving_) newShapes_.insert(newShapes_.end(), m.pairs.begin(), m.pairs.end());
    // Two moving colliders pair only when one of them is a trigger: the grid visits those alone.
    if (movingTrigger) {
        boxes_.clear();
        movingTriggers_.clear();
        boxOwners_.clear();
        for (size_t i = 0; i < moving_.size(); ++i) {
            if (!moving_[i].finite) continue;
            boxes_.push_back(moving_[i].box);
            movingTriggers_.push_back(moving_[i].trigger ? 1 : 0);
            boxOwners_.push_back(static_cast<int>(i));
        }
        grid_.ForEachPair(boxes_, movingTriggers_, [&](int i, int j) {
            const Moving& a = moving_[boxOwners_[i]];
            const Moving& b = moving_[boxOwners_[j]];
            if (a.bodyId == b.bodyId || (!a.trigger && !b.trigger)) return;
            if (!a.box.Intersects(b.box) || !OverlapsWithinBounds(a.shape, b.shape)) return;
            newShapes_.push_back(MakePair(SideOf(a), SideOf(b)));
        });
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
    pairsChanged_ = true;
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
    pairsChanged_ = true;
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

// A doomed object's colliders leave when the next step sorts what it was told; so no step looks
// at the objects of the colliders it meets to see whether they are doomed.
void PhysicsSystem::OnObjectDoomed(GameObject& object) {
    for (Collider* collider : object.GetComponents<Collider>()) {
        if (collider->movingSlot_ >= 0 || collider->restingSlot_ >= 0) MarkPending(*collider);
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
    if (!ended.empty()) pairsChanged_ = true;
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
