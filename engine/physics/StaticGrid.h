#pragma once
// The broadphase for colliders that do not move: built once when they change, then asked each
// step which of them may touch a moving box. Same cells as UniformGrid (x and z, hashed); a box
// over more than UniformGrid::kMaxCellsPerBox cells is kept aside and offered to every query.
// Internal to the physics module.
#include <cstdint>
#include <vector>

#include "engine/physics/Bounds.h"
#include "engine/physics/UniformGrid.h"

namespace engine {

class StaticGrid {
public:
    void Build(const std::vector<Bounds>& boxes, float cellSize);

    // Calls visit(i) once for every built box whose cells overlap those of `box`; the caller
    // does the exact test. The order depends only on the built boxes and `box`.
    template <class Visit>
    void ForEachNear(const Bounds& box, Visit&& visit) const;

private:
    struct Range {
        int32_t x0, z0, x1, z1;
        int64_t cells() const { return (int64_t{x1} - x0 + 1) * (int64_t{z1} - z0 + 1); }
    };
    Range RangeOf(const Bounds& box) const;
    static uint64_t KeyOf(int32_t x, int32_t z);

    // An open-addressing table of occupied cells, at most half full; each names its run of
    // box indices in members_.
    struct Cell {
        uint64_t key;
        uint32_t begin, end;  // end == 0: the slot is free
    };
    const Cell* Find(uint64_t key) const;

    float cellSize_ = 4.0f;
    std::vector<Range> ranges_;
    std::vector<Cell> cells_;
    std::vector<int> members_;
    std::vector<int> large_;
};

template <class Visit>
void StaticGrid::ForEachNear(const Bounds& box, Visit&& visit) const {
    const Range r = RangeOf(box);
    if (r.cells() > UniformGrid::kMaxCellsPerBox) {
        for (int i = 0; i < static_cast<int>(ranges_.size()); ++i) visit(i);
        return;
    }
    for (int32_t x = r.x0; x <= r.x1; ++x) {
        for (int32_t z = r.z0; z <= r.z1; ++z) {
            const Cell* cell = Find(KeyOf(x, z));
            if (!cell) continue;
            for (uint32_t m = cell->begin; m < cell->end; ++m) {
                const int i = members_[m];
                // A box sharing several cells with the query meets it in each: the first counts.
                const Range& s = ranges_[i];
                if ((s.x0 > r.x0 ? s.x0 : r.x0) == x && (s.z0 > r.z0 ? s.z0 : r.z0) == z) visit(i);
            }
        }
    }
    for (const int i : large_) visit(i);
}

}  // namespace engine
