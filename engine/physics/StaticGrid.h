#pragma once
// The broadphase for colliders that do not move: boxes are put in and taken out one at a time
// as they change, and each step the moving boxes ask which of them may touch. Same cells as
// UniformGrid (x and z, hashed); a box over more than UniformGrid::kMaxCellsPerBox cells is kept
// aside and offered to every query. Internal to the physics module.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/physics/Bounds.h"
#include "engine/physics/UniformGrid.h"

namespace engine {

class StaticGrid {
public:
    struct Range {
        int32_t x0, z0, x1, z1;
        int64_t cells() const { return (int64_t{x1} - x0 + 1) * (int64_t{z1} - z0 + 1); }
        bool operator==(const Range&) const = default;
    };

    // Empties the grid.
    void Reset(float cellSize);
    float cellSize() const { return cellSize_; }
    Range RangeOf(const Bounds& box) const { return RangeOf(box.min(), box.max()); }
    Range RangeOf(Vector3 lo, Vector3 hi) const;

    // Puts box `index` in (an index already in is moved), or takes it out.
    void Insert(int index, const Bounds& box);
    void Remove(int index);

    // Calls visit(i) once for every box in the grid whose cells overlap `range`; the caller does
    // the exact test.
    template <class Visit>
    void ForEachNear(const Range& range, Visit&& visit) const;

private:
    static uint64_t KeyOf(int32_t x, int32_t z);
    bool IsLarge(const Range& r) const { return r.cells() > UniformGrid::kMaxCellsPerBox; }

    float cellSize_ = 4.0f;
    float cellsPerUnit_ = 0.25f;
    std::unordered_map<uint64_t, std::vector<int>> cells_;
    std::vector<Range> ranges_;  // by index
    std::vector<char> present_;  // by index
    std::vector<int> large_;
};

template <class Visit>
void StaticGrid::ForEachNear(const Range& r, Visit&& visit) const {
    if (IsLarge(r)) {
        for (int i = 0; i < static_cast<int>(ranges_.size()); ++i) {
            if (present_[i]) visit(i);
        }
        return;
    }
    for (int32_t x = r.x0; x <= r.x1; ++x) {
        for (int32_t z = r.z0; z <= r.z1; ++z) {
            const auto cell = cells_.find(KeyOf(x, z));
            if (cell == cells_.end()) continue;
            for (const int i : cell->second) {
                // A box sharing several cells with the query meets it in each: the first counts.
                const Range& s = ranges_[i];
                if ((s.x0 > r.x0 ? s.x0 : r.x0) == x && (s.z0 > r.z0 ? s.z0 : r.z0) == z) visit(i);
            }
        }
    }
    for (const int i : large_) visit(i);
}

}  // namespace engine
