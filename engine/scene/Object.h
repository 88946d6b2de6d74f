#pragma once
// Base of everything that lives in a world: scene objects and their components.
// Each object has a life; weak references (Ref<T>) hold its token and read as absent once the
// object has been removed from its world (or destroyed without ever being in one).
#include "engine/scene/Life.h"

namespace engine {

class Object {
public:
    Object() : life_(Life::Begin()) {}
    virtual ~Object() { Life::End(life_); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Expired from the start when the object's life has ended already.
    Life LifeToken() const { return life_; }

protected:
    // Called by the world when the object is removed; references to it expire at once.
    void EndLife() {
        Life::End(life_);
        life_ = {};
    }

private:
    Life life_;
    friend class World;
};

}  // namespace engine
