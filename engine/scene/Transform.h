#pragma once
// Position, rotation and scale of a scene object relative to its parent. Every object has one,
// as its first component. World values are computed through the parent chain on demand.
#include <cstdint>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

class Transform;

// Told when a watched transform, or one above it, is set or re-parented: everything at and under
// it may have moved. Lets a system keep world poses of things that rarely move without asking
// every frame.
class TransformWatcher {
public:
    virtual void OnTransformChanged(Transform& changed) = 0;

protected:
    ~TransformWatcher() = default;
};

class Transform : public Component {
public:
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        Touch();
    }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) {
        localRotation_ = q;
        Touch();
    }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        Touch();
    }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

    Vector3 position() const;
    void SetPosition(Vector3 world);
    Quaternion rotation() const;
    void SetRotation(Quaternion world);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::forward; }
    Vector3 right() const { return rotation() * Vector3::right; }
    Vector3 up() const { return rotation() * Vector3::up; }
    void LookAt(Vector3 worldTarget);

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    Transform* parent() const { return parent_; }
    // Moves under a new parent (null: to the root); keeps the world pose unless told otherwise.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform& GetChild(int index) const;
    std::vector<Transform*> children() const;
    // The first direct child with that name, or null.
    Transform* Find(const std::string& name) const;
    bool IsChildOf(const Transform& other) const;

    // Changes whenever this transform or one of its parents is set or re-parented: equal values
    // mean the world pose is unchanged, so caches of world shapes can be kept.
    uint64_t poseVersion() const;
    // The stamp of this transform's own last change (set or re-parented), without its parents'.
    uint64_t ownChangeStamp() const { return changed_; }

    // The pose as seen from the topmost transform above this one (this one at the root): the
    // newest change stamp below the top (0 when this is the top) and the whole pose version.
    // While `belowTop` and the top's rotation and scale stay, only the top's position can move
    // this transform's world points.
    struct TopStamps {
        const Transform* top;
        uint64_t belowTop;
        uint64_t pose;
    };
    TopStamps topStamps() const;
    // TransformPoint(local) without the top's position added last: TransformPoint(local) equals
    // this plus topStamps().top->localPosition(), bit for bit.
    Vector3 TransformPointBeforeTop(Vector3 local) const;

    // Watching: the watcher hears of every change to this transform and to those above it, until
    // the watch is ended. Watches are counted (one per thing that depends on this pose) and follow
    // the transform when it is re-parented. One watcher per hierarchy.
    void Watch(TransformWatcher& watcher);
    void Unwatch();
    // True when this transform or one under it is watched.
    bool watched() const { return watches_ != 0; }
    // The watches at and under this transform.
    uint32_t watchCount() const { return watches_; }
    // A number the watcher keeps on the transform (-1 until it sets one): lets it tell what a
    // notice is about without a search.
    int32_t watchTag() const { return watchTag_; }
    void SetWatchTag(int32_t tag) { watchTag_ = tag; }

private:
    Vector3 localPosition_ = Vector3::zero;
    Quaternion localRotation_ = Quaternion::identity;
    Vector3 localScale_ = Vector3::one;
    friend class World;
    // The parent's transform (the parent object's), kept here so that walking up the chain reads
    // transforms only.
    Transform* parent_ = nullptr;
    // The stamp of the last change, from one counter per world (the world's transforms are only
    // ever compared with each other): the largest stamp along the parent chain grows whenever any
    // of them changes. Never 0.
    uint64_t changed_ = 0;
    uint64_t* stamps_ = nullptr;  // the world's counter
    // Watches at or under this transform, and who hears of their changes.
    uint32_t watches_ = 0;
    int32_t watchTag_ = -1;
    TransformWatcher* watcher_ = nullptr;

    void Touch() {
        changed_ = ++*stamps_;
        if (watches_ != 0) watcher_->OnTransformChanged(*this);
    }
    void MoveWatches(GameObject* from, GameObject* to);
};

}  // namespace engine
