/*
 * Keeps boxes in hashed x/z cells and updates them one at a time. Insert records the range of
 * cells a box was filed under, and Remove walks that recorded range, so ranges_ must keep matching
 * cells_ and large_ until the box is taken out.
 */
#include "engine/physics/StaticGrid.h"

#include <algorithm>

#include "engine/physics/GridCells.h"

namespace engine {
using grid_cells::CellOf;

uint64_t StaticGrid::KeyOf(int32_t x, int32_t z) { return grid_cells::KeyOf(x, z); }

StaticGrid::Range StaticGrid::RangeOf(Vector3 lo, Vector3 hi) const {
    return {CellOf(lo.x, cellsPerUnit_), CellOf(lo.z, cellsPerUnit_), CellOf(hi.x, cellsPerUnit_),
            CellOf(hi.z, cellsPerUnit_)};
}

void StaticGrid::Reset(float cellSize) {
    cellSize_ = cellSize;
    cellsPerUnit_ = 1.0f / cellSize;
    cells_.clear();
    ranges_.clear();
    present_.clear();
    large_.clear();
}

void StaticGrid::Insert(int index, const Bounds& box) {
    // Makes a repeated insert a move; otherwise the old cells would still list the index.
    Remove(index);
    const auto at = static_cast<size_t>(index);
    if (ranges_.size() <= at) {
        ranges_.resize(at + 1);
        present_.resize(at + 1, 0);
    }
    const Range r = RangeOf(box);
    ranges_[at] = r;
    present_[at] = 1;
    // An 8 by 8 range, 64 cells, still goes into the cells; 9 by 8 goes here.
    if (IsLarge(r)) {
        large_.push_back(index);
        return;
    }
    for (int32_t x = r.x0; x <= r.x1; ++x) {
        for (int32_t z = r.z0; z <= r.z1; ++z) cells_[KeyOf(x, z)].push_back(index);
    }
}

void StaticGrid::Remove(int index) {
    const auto at = static_cast<size_t>(index);
    // Unknown or already removed indices are ignored.
    if (at >= present_.size() || !present_[at]) return;
    present_[at] = 0;
    const Range& r = ranges_[at];
    if (IsLarge(r)) {
        std::erase(large_, index);
        return;
    }
    for (int32_t x = r.x0; x <= r.x1; ++x) {
        for (int32_t z = r.z0; z <= r.z1; ++z) {
            const auto cell = cells_.find(KeyOf(x, z));
            if (cell == cells_.end()) continue;
            std::erase(cell->second, index);
            // Dropping empty cells keeps the map from growing as boxes move about.
            if (cell->second.empty()) cells_.erase(cell);
        }
    }
}

}  // namespace engine
