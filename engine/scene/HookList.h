#pragma once
// The components one of the frame's hooks may be due for (start, update, late update), in
// creation order, so that a pass visits what runs instead of every component the world holds.
//
// The world keeps, on each component, one bit per hook saying whether it is due now (World::
// Refresh), and adds the component here when its bit turns on. A component whose bit turns off
// stays until a compaction drops it; a pass skips it. The skipped visits pay for compactions, so
// these never cost more than the waste they remove.
//
// During a pass the list keeps the pass's place: a component added behind it waits for the next
// pass, one added ahead of it is visited in this one, exactly as if it had been listed all along;
// a compaction (a scene unloaded from a hook) keeps the place too.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

// Bit: this list's bit in Component::due_ and Component::listed_.
template <uint8_t Bit>
class HookList {
public:
    HookList() = default;
    HookList(const HookList&) = delete;
    HookList& operator=(const HookList&) = delete;

    // Adds the component at its creation-order place unless it is listed already.
    void Add(Component& component);

    // Calls hook(component) for each listed component that is due when the pass reaches it.
    template <class Hook>
    void Pass(Hook&& hook);

    // Drops every listed component that is not due.
    void Compact();

    size_t size() const { return entries_.size(); }
    bool running() const { return !cursors_.empty(); }

private:
    static bool Due(const Component& component) { return (component.due_ & Bit) != 0; }
    static constexpr size_t kAhead = 4;

    std::vector<Component*> entries_;
    // The entry each running pass visits, innermost last (a hook may run a nested frame).
    std::vector<ptrdiff_t*> cursors_;
    size_t waste_ = 0;  // not-due entries visited since the last compaction
};

template <uint8_t Bit>
void HookList<Bit>::Add(Component& component) {
    if (component.listed_ & Bit) return;
    component.listed_ |= Bit;
    const uint64_t sequence = component.sequence_;
    // Components mostly become due as they are made, so at the end.
    if (entries_.empty() || entries_.back()->sequence_ < sequence) {
        entries_.push_back(&component);
        return;
    }
    const auto at = std::lower_bound(entries_.begin(), entries_.end(), sequence,
                                     [](const Component* c, uint64_t s) { return c->sequence_ < s; });
    const ptrdiff_t index = at - entries_.begin();
    entries_.insert(at, &component);
    // Behind a running pass's place: the entry it visits moved one on.
    for (ptrdiff_t* cursor : cursors_)
        if (index <= *cursor) ++*cursor;
}

template <uint8_t Bit>
template <class Hook>
void HookList<Bit>::Pass(Hook&& hook) {
    ptrdiff_t cursor = 0;
    cursors_.push_back(&cursor);
    size_t skipped = 0;
    for (; cursor < static_cast<ptrdiff_t>(entries_.size()); ++cursor) {
        const size_t at = static_cast<size_t>(cursor);
        // The components lie scattered on the heap: ask for the next ones while this one runs.
        if (at + kAhead < entries_.size()) __builtin_prefetch(entries_[at + kAhead]);
        Component& c = *entries_[at];
        if (Due(c)) {
            hook(c);
        } else {
            ++skipped;
        }
    }
    cursors_.pop_back();
    waste_ += skipped;
    if (cursors_.empty() && waste_ > 0 && waste_ >= entries_.size()) Compact();
}

template <uint8_t Bit>
void HookList<Bit>::Compact() {
    waste_ = 0;
    // A running pass goes on with the entry after the one it visits: each cursor becomes the number
    // of entries kept up to it, less one.
    std::vector<ptrdiff_t> visiting;
    for (const ptrdiff_t* cursor : cursors_) visiting.push_back(*cursor);
    size_t kept = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        Component& c = *entries_[i];
        if (Due(c)) {
            entries_[kept++] = &c;
            continue;
        }
        c.listed_ &= static_cast<uint8_t>(~Bit);
        for (size_t k = 0; k < visiting.size(); ++k)
            if (static_cast<ptrdiff_t>(i) <= visiting[k]) --*cursors_[k];
    }
    entries_.resize(kept);
}

}  // namespace engine
