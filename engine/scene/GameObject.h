#pragma once
// A scene object: name, tag, layer, active flag, a transform and a list of components.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/ComponentCast.h"
#include "engine/scene/Look.h"
#include "engine/scene/Object.h"

namespace engine {

class Component;
class Transform;
class World;

class GameObject : public Object {
public:
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return active_; }
    // Active itself and under active parents; kept up to date as either changes.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() const { return *transform_; }
    World& world() const { return *world_; }
    uint64_t instanceId() const { return instanceId_; }
    // Marked for removal at the end of the frame.
    bool IsDestroyed() const { return destroyed_; }

    // Adds a component; on an active object its OnCreate and OnEnable run before this returns.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* typed = ComponentCast<T>(c.get()); typed && !IsRemoved(*c)) return typed;
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> result;
        for (const auto& c : components_) {
            if (auto* typed = ComponentCast<T>(c.get()); typed && !IsRemoved(*c)) result.push_back(typed);
        }
        return result;
    }

    // Depth first, this object first; inactive objects only when asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // The hierarchy; Transform offers the same with positions kept.
    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    GameObject& root();

private:
    friend class World;
    friend class Transform;
    GameObject(World& world, std::string name, uint64_t instanceId);
    void Attach(std::unique_ptr<Component> component);
    static bool IsRemoved(const Component& c);
    // Works activeInHierarchy_ out again for this object and everything under it.
    void RefreshActiveInHierarchy();

    // What every frame reads comes first, so it shares a cache line with the object's start.
    World* world_;
    Transform* transform_ = nullptr;
    GameObject* parent_ = nullptr;
    bool active_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool persistent_ = false;  // survives scene changes (only meaningful on root objects)
    int layer_ = 0;
    int scene_ = 0;
    uint64_t instanceId_;
    size_t slot_ = 0;  // its place in the world's list of objects
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::string name_;
    std::string tag_ = "Untagged";

public:
    Look look;
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (GameObject* child : children_) {
        if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> result;
    if (!includeInactive && !activeInHierarchy()) return result;
    for (T* own : GetComponents<T>()) result.push_back(own);
    for (GameObject* child : children_) {
        for (T* found : child->GetComponentsInChildren<T>(includeInactive)) result.push_back(found);
    }
    return result;
}

}  // namespace engine

#include "engine/scene/Transform.h"
