/*
 * Keeps each object's cached active state in step with its parents and hands new components to the
 * world.
 */
#include "engine/scene/GameObject.h"

#include "engine/scene/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name, uint64_t instanceId)
    : world_(&world), instanceId_(instanceId), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::RefreshActiveInHierarchy() {
    // Reads the parent's cached flag, so a parent has to be updated before its children.
    const bool now = active_ && (!parent_ || parent_->activeInHierarchy_);
    if (now == activeInHierarchy_) return;  // and so it is for everything under it
    activeInHierarchy_ = now;
    world_->RefreshComponents(*this);
    for (GameObject* child : children_) child->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
    if (active == active_) return;
    const bool wasActive = activeInHierarchy();
    active_ = active;
    // The whole subtree is brought up to date before the world hears of the change.
    RefreshActiveInHierarchy();
    world_->OnActiveChanged(*this, wasActive);
}

GameObject& GameObject::root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& ref = *component;
    // Owner and transform are set before the world is told, since hooks run from there may use
    // them.
    ref.owner_ = this;
    ref.transform_ = transform_;
    components_.push_back(std::move(component));
    world_->OnComponentAdded(ref);
}

bool GameObject::IsRemoved(const Component& c) { return c.removed_; }

}  // namespace engine
