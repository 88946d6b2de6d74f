#pragma once
// A list of callbacks without arguments, such as a button's click listeners. Invoke() calls
// them in the order they were added; listeners added or removed during a call take effect from
// the next call. A listener added with an owner is skipped (and dropped) once the owner is gone,
// so a click can never call into a destroyed object.
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Object.h"

namespace engine {

class ListenerList {
public:
    using Listener = std::function<void()>;

    // Returns a handle for RemoveListener (0 for an empty function, which is not added).
    int AddListener(Listener listener);
    int AddListener(Listener listener, const Object& owner);
    void RemoveListener(int handle);
    void RemoveAllListeners();
    void Invoke();
    // Listeners that would run (owners still alive).
    int listenerCount() const;

private:
    struct Entry {
        int id;
        Listener listener;
        bool owned;
        Life owner;
        bool Gone() const { return owned && owner.expired(); }
    };
    std::vector<Entry> entries_;
    int nextId_ = 1;
};

}  // namespace engine
