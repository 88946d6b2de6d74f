#pragma once
// Base of everything that lives in a world: scene objects and their components.
// Each object owns a life token; weak references (Ref<T>) hold the token and read as absent
// once the object has been removed from its world.
#include <memory>

namespace engine {

class Object {
public:
    Object() : life_(std::make_shared<bool>(true)) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::weak_ptr<const bool> LifeToken() const { return life_; }

protected:
    // Called by the world when the object is removed; references to it expire at once.
    void EndLife() { life_.reset(); }

private:
    std::shared_ptr<const bool> life_;
    friend class World;
};

}  // namespace engine
