#pragma once
// A weak reference to a scene object or component: reads as absent once its target is gone.
// Dereferencing an absent one (-> or *) is a fault: debug builds stop there instead of going on
// with a null pointer; test with get() or bool first.
#include <cassert>
#include <cstddef>
#include <type_traits>

#include "engine/scene/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target) {
        if (target) token_ = static_cast<const Object*>(target)->LifeToken();
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return token_.expired() ? nullptr : target_; }
    T* operator->() const {
        assert(get() && "dereferencing an absent or destroyed Ref");
        return get();
    }
    T& operator*() const {
        assert(get() && "dereferencing an absent or destroyed Ref");
        return *get();
    }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

private:
    T* target_ = nullptr;
    Life token_;
};

}  // namespace engine
