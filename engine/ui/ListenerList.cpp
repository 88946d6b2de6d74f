/*
 * Keeps callbacks in the order added, each under an id that RemoveListener takes. Ids count up
 * from 1, so the 0 returned for an empty function matches no entry.
 */
#include "engine/ui/ListenerList.h"

#include <algorithm>

namespace engine {

int ListenerList::AddListener(Listener listener) {
    if (!listener) return 0;
    entries_.push_back({nextId_, std::move(listener), false, {}});
    return nextId_++;
}

int ListenerList::AddListener(Listener listener, const Object& owner) {
    if (!listener) return 0;
    entries_.push_back({nextId_, std::move(listener), true, owner.LifeToken()});
    return nextId_++;
}

void ListenerList::RemoveListener(int handle) {
    std::erase_if(entries_, [handle](const Entry& e) { return e.id == handle; });
}

void ListenerList::RemoveAllListeners() { entries_.clear(); }

void ListenerList::Invoke() {
    std::erase_if(entries_, [](const Entry& e) { return e.Gone(); });
    // Listeners may change entries_ while they run, so the loop uses a copy.
    const std::vector<Entry> calls = entries_;
    for (const Entry& e : calls) {
        // Checked again because an earlier listener may have destroyed this one's owner.
        if (!e.Gone()) e.listener();
    }
}

int ListenerList::listenerCount() const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.Gone(); }));
}

}  // namespace engine
