#include "engine/physics/StaticGrid.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/physics/GridCells.h"

namespace engine {
using grid_cells::CellOf;

uint64_t StaticGrid::KeyOf(int32_t x, int32_t z) { return grid_cells::KeyOf(x, z); }

StaticGrid::Range StaticGrid::RangeOf(const Bounds& box) const {
    const Vector3 lo = box.min(), hi = box.max();
    return {CellOf(lo.x, cellSize_), CellOf(lo.z, cellSize_), CellOf(hi.x, cellSize_), CellOf(hi.z, cellSize_)};
}

namespace {
size_t SlotOf(uint64_t key, size_t mask) { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask; }
}  // namespace

void StaticGrid::Build(const std::vector<Bounds>& boxes, float cellSize) {
    cellSize_ = cellSize;
    ranges_.clear();
    large_.clear();
    members_.clear();
    std::vector<std::pair<uint64_t, int>> entries;  // (cell, box), sorted to make the runs
    for (size_t i = 0; i < boxes.size(); ++i) {
        const Range r = RangeOf(boxes[i]);
        ranges_.push_back(r);
        if (r.cells() > UniformGrid::kMaxCellsPerBox) {
            large_.push_back(static_cast<int>(i));
            continue;
        }
        for (int32_t x = r.x0; x <= r.x1; ++x) {
            for (int32_t z = r.z0; z <= r.z1; ++z) entries.emplace_back(KeyOf(x, z), static_cast<int>(i));
        }
    }
    std::sort(entries.begin(), entries.end());
    size_t distinct = 0;
    for (size_t e = 0; e < entries.size(); ++e) distinct += e == 0 || entries[e].first != entries[e - 1].first;
    size_t capacity = 16;
    while (capacity < distinct * 2) capacity *= 2;
    cells_.assign(capacity, Cell{0, 0, 0});
    const size_t mask = capacity - 1;
    for (size_t e = 0; e < entries.size();) {
        const uint64_t key = entries[e].first;
        const auto begin = static_cast<uint32_t>(members_.size());
        for (; e < entries.size() && entries[e].first == key; ++e) members_.push_back(entries[e].second);
        size_t slot = SlotOf(key, mask);
        while (cells_[slot].end != 0) slot = (slot + 1) & mask;
        cells_[slot] = Cell{key, begin, static_cast<uint32_t>(members_.size())};
    }
}

const StaticGrid::Cell* StaticGrid::Find(uint64_t key) const {
    if (members_.empty()) return nullptr;
    const size_t mask = cells_.size() - 1;
    for (size_t slot = SlotOf(key, mask);; slot = (slot + 1) & mask) {
        const Cell& cell = cells_[slot];
        if (cell.end == 0) return nullptr;
        if (cell.key == key) return &cell;
    }
}

}  // namespace engine
