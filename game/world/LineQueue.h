#pragma once
// A line of standing points in front of a shelf or a desk: one occupant per position, index 0 at
// the head. An empty or destroyed occupant reads as a free position.
//
// Customers claim a position only when every one ahead of it is held, so the line fills from the
// head; when someone leaves, CloseUp moves everyone behind forward over the gaps, in order, and
// frees what lies behind the last position handed out.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/scene/Ref.h"

template <class Occupant>
class LineQueue {
public:
    // Per position its occupant. Public so the owner's field visitor can dump it.
    std::vector<engine::Ref<Occupant>> slots;

    // An empty line of count positions.
    void Reset(size_t count) { slots.assign(count, nullptr); }

    size_t size() const { return slots.size(); }
    const engine::Ref<Occupant>& operator[](size_t i) const { return slots[i]; }
    auto begin() const { return slots.begin(); }
    auto end() const { return slots.end(); }

    // First free position, -1 when the line is full.
    int32_t FirstFree() const {
        for (size_t i = 0; i < slots.size(); ++i) {
            if (!slots[i]) return static_cast<int32_t>(i);
        }
        return -1;
    }
    // False for an index outside the line.
    bool IsFree(int32_t posIndex) const { return InRange(posIndex) && !slots[Index(posIndex)]; }
    // Some position before posIndex is free (never for 0).
    bool AnyFreeBefore(int32_t posIndex) const {
        for (int32_t i = 0; i < posIndex && InRange(i); ++i) {
            if (!slots[Index(i)]) return true;
        }
        return false;
    }
    bool IsHeldBy(int32_t posIndex, const Occupant* occupant) const {
        return InRange(posIndex) && slots[Index(posIndex)].get() == occupant;
    }
    // Ignored for an index outside the line.
    void Set(int32_t posIndex, Occupant* occupant) {
        if (InRange(posIndex)) slots[Index(posIndex)] = occupant;
    }
    int32_t HeldCount() const {
        int32_t held = 0;
        for (const auto& occupant : slots) {
            if (occupant) ++held;
        }
        return held;
    }

    // Moves every occupant from posIndex on forward over the gaps, telling each its new position
    // through moveUp(occupant, newIndex), then frees the positions behind. Counting from the last
    // position handed out (not from the number of occupants) keeps customers in front of a gap
    // where they stand.
    template <class MoveUp>
    void CloseUp(int32_t posIndex, MoveUp&& moveUp) {
        if (posIndex < 0) posIndex = 0;
        int32_t next = posIndex;
        for (size_t i = Index(posIndex); i < slots.size(); ++i) {
            Occupant* occupant = slots[i].get();
            if (!occupant) continue;
            Set(next, occupant);
            moveUp(*occupant, next);
            ++next;
        }
        for (size_t i = Index(next); i < slots.size(); ++i) slots[i] = nullptr;
    }

private:
    bool InRange(int32_t i) const { return i >= 0 && static_cast<size_t>(i) < slots.size(); }
    static size_t Index(int32_t i) { return static_cast<size_t>(i); }
};
