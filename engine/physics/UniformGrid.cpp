/*
 * Rebuilds a hash table of x/z cells from the boxes it is given. Build computes the cell ranges,
 * sets oversized boxes aside and sizes the table; Insert then links each remaining box into the
 * list of every cell it covers.
 */
#include "engine/physics/UniformGrid.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/GridCells.h"

namespace engine {
using grid_cells::CellOf;
using grid_cells::KeyOf;

void UniformGrid::SetCellSize(float size) {
    // The negated form also rejects NaN.
    if (!(size > 0 && std::isfinite(size))) return;
    cellSize_ = size;
    cellsPerUnit_ = 1.0f / size;
}

void UniformGrid::Build(const std::vector<Bounds>& boxes, const std::vector<char>& moving) {
    ranges_.resize(boxes.size());
    isLarge_.assign(boxes.size(), 0);
    entries_.clear();
    large_.clear();
    moverCells_.clear();
    size_t expected = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
        const Vector3 lo = boxes[i].min(), hi = boxes[i].max();
        Range r{CellOf(lo.x, cellsPerUnit_), CellOf(lo.z, cellsPerUnit_), CellOf(hi.x, cellsPerUnit_),
                CellOf(hi.z, cellsPerUnit_)};
        ranges_[i] = r;
        // Both ends count, so cells 2 to 4 make 3. The 64-bit subtraction keeps wide spans from
        // overflowing.
        const int64_t cells = (int64_t{r.x1} - r.x0 + 1) * (int64_t{r.z1} - r.z0 + 1);
        if (cells > kMaxCellsPerBox) {
            isLarge_[i] = 1;
            large_.push_back(static_cast<int>(i));
        } else {
            expected += static_cast<size_t>(cells);
        }
    }
    // At most half full, so probes stay short. Slots of earlier builds are told apart by their
    // stamp, so the table is not cleared every step.
    size_t capacity = 16;
    while (capacity < expected * 2) capacity *= 2;
    // After the stamp wraps to 0, old slots could match a new build, so the table is cleared. Zero
    // marks unused slots, so stamps restart at 1.
    if (cells_.size() != capacity || ++stamp_ == 0) {
        cells_.assign(capacity, Cell{0, 0, 0, -1, 0, false});
        stamp_ = 1;
    }
    for (size_t i = 0; i < boxes.size(); ++i) {
        if (isLarge_[i]) continue;
        const Range& r = ranges_[i];
        for (int32_t x = r.x0; x <= r.x1; ++x) {
            for (int32_t z = r.z0; z <= r.z1; ++z) Insert(x, z, static_cast<int>(i), moving[i]);
        }
    }
}

void UniformGrid::Insert(int32_t x, int32_t z, int index, bool moving) {
    const uint64_t key = KeyOf(x, z);
    const size_t mask = cells_.size() - 1;
    // The capacity is a power of two, so the mask acts as a modulo. Probing ends because at least
    // half the slots are free.
    size_t slot = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
    while (cells_[slot].stamp == stamp_ && cells_[slot].key != key) slot = (slot + 1) & mask;
    Cell& cell = cells_[slot];
    if (cell.stamp != stamp_) cell = Cell{key, x, z, -1, stamp_, false};
    if (moving && !cell.hasMover) {
        cell.hasMover = true;
        moverCells_.push_back(static_cast<int>(slot));
    }
    // The new entry goes in front and links to the old head; -1 ends the list.
    entries_.push_back({index, cell.head});
    cell.head = static_cast<int>(entries_.size()) - 1;
}

}  // namespace engine
