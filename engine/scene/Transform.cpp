/*
 * Turns local poses into world poses by walking the parent chain on each call, and stores world
 * values by first converting them into the parent's space. Changes end in Touch, which stamps the
 * transform from the world's counter and tells the watcher; poseVersion and topStamps read those
 * stamps to say whether a cached pose still holds. SetParent relinks the object and its transform
 * together, moves the watch counts along, and only then lets activation hooks run.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <stdexcept>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
Vector3 Divide(Vector3 a, Vector3 b) {
    // A zero scale has flattened that axis, so nothing can be recovered: (6, 5, 4) over (2, 0, 4)
    // gives (3, 0, 1), not an infinity.
    auto safe = [](float v, float s) { return s == 0.0f ? 0.0f : v / s; };
    return {safe(a.x, b.x), safe(a.y, b.y), safe(a.z, b.z)};
}
}  // namespace

uint64_t Transform::poseVersion() const {
    // Stamps 12 here, 30 on the parent and 7 above give 30; the next change anywhere in the chain
    // takes a higher number, so the result grows.
    uint64_t newest = changed_;
    for (const Transform* t = parent_; t; t = t->parent_) newest = std::max(newest, t->changed_);
    return newest;
}

Transform::TopStamps Transform::topStamps() const {
    const Transform* top = this;
    uint64_t below = 0;
    for (const Transform* t = parent_; t; t = t->parent_) {
        // The stamp of `top` counts as below only once a higher transform is found. With stamps 5,
        // 9 and 12 up to the root, below ends at 9 and pose at 12.
        below = std::max(below, top->changed_);
        top = t;
    }
    return {top, below, std::max(below, top->changed_)};
}

// The same steps as TransformPoint, walked upwards without recursion.
Vector3 Transform::TransformPointBeforeTop(Vector3 local) const {
    const Transform* t = this;
    Vector3 point = local;
    for (;;) {
        const Vector3 turned = t->localRotation_ * Scale(t->localScale_, point);
        const Transform* p = t->parent();
        if (!p) return turned;
        point = turned + t->localPosition_;
        t = p;
    }
}

void Transform::Watch(TransformWatcher& watcher) {
    for (Transform* t = this; t; t = t->parent()) {
        t->watcher_ = &watcher;
        // Counting on the whole chain makes each count cover its subtree, so Touch need only look
        // at its own.
        ++t->watches_;
    }
}

void Transform::Unwatch() {
    for (Transform* t = this; t; t = t->parent()) {
        if (t->watches_ > 0) --t->watches_;
    }
}

// The watches at and under this transform leave the old parent's chain for the new one's.
void Transform::MoveWatches(GameObject* from, GameObject* to) {
    if (watches_ == 0) return;
    // With 3 watches moving, an old ancestor holding 5 keeps 2 and a new one holding 0 gets 3. The
    // new one needs the watcher too, because Touch calls it whenever the count is not zero.
    for (GameObject* o = from; o; o = o->parent()) o->transform().watches_ -= watches_;
    for (GameObject* o = to; o; o = o->parent()) {
        o->transform().watches_ += watches_;
        o->transform().watcher_ = watcher_;
    }
}

Vector3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
    const Transform* p = parent();
    localPosition_ = p ? p->InverseTransformPoint(world) : world;
    Touch();
}

Quaternion Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion world) {
    const Transform* p = parent();
    // World rotation is parent times local, so the parent's inverse must stand on the left.
    localRotation_ = p ? Quaternion::Inverse(p->rotation()) * world : world;
    Touch();
}

Vector3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? Scale(p->lossyScale(), localScale_) : localScale_;
}

void Transform::LookAt(Vector3 worldTarget) {
    Vector3 direction = worldTarget - position();
    if (direction.IsZero()) return;
    SetRotation(Quaternion::LookRotation(direction, Vector3::up));
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 world = localRotation_ * Scale(localScale_, local) + localPosition_;
    const Transform* p = parent();
    return p ? p->TransformPoint(world) : world;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Transform* p = parent();
    // Undoes the outermost transform first, then this one's position, rotation and scale, the
    // reverse of TransformPoint.
    Vector3 inParent = p ? p->InverseTransformPoint(world) : world;
    return Divide(Quaternion::Inverse(localRotation_) * (inParent - localPosition_), localScale_);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject& self = gameObject();
    GameObject* target = newParent ? &newParent->gameObject() : nullptr;
    if (target == self.parent_) return;
    // Checked before anything is changed: a loop in the chain would keep every walk to the root
    // from ending.
    for (const Transform* t = newParent; t; t = t->parent()) {
        if (t == this) throw std::logic_error("cannot parent \"" + self.name() + "\" under its own child");
    }
    // These must be read while the old links still stand; afterwards they would describe the pose
    // and activity under the new parent.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    const bool wasActive = self.activeInHierarchy();

    if (self.parent_) std::erase(self.parent_->children_, &self);
    MoveWatches(self.parent_, target);
    self.parent_ = target;
    parent_ = newParent;
    if (target) target->children_.push_back(&self);
    self.RefreshActiveInHierarchy();
    Touch();

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // A world scale of 2 under a parent scaled by 4 becomes a local 0.5.
        localScale_ = newParent ? Divide(worldScale, newParent->lossyScale()) : worldScale;
    }
    // Last, since the hooks this runs may read the pose or re-parent again.
    self.world().OnActiveChanged(self, wasActive);
}

int Transform::childCount() const { return static_cast<int>(gameObject().children().size()); }

Transform& Transform::GetChild(int index) const {
    const auto& list = gameObject().children();
    if (index < 0 || index >= static_cast<int>(list.size()))
        throw std::out_of_range("child index " + std::to_string(index) + " of \"" + gameObject().name() + "\"");
    return list[static_cast<size_t>(index)]->transform();
}

std::vector<Transform*> Transform::children() const {
    std::vector<Transform*> result;
    for (GameObject* child : gameObject().children()) result.push_back(&child->transform());
    return result;
}

Transform* Transform::Find(const std::string& name) const {
    for (GameObject* child : gameObject().children()) {
        if (child->name() == name) return &child->transform();
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform& other) const {
    // Starts at this transform, so a transform counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent()) {
        if (t == &other) return true;
    }
    return false;
}

}  // namespace engine
