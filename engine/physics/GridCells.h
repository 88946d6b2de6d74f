#pragma once
// Cell arithmetic shared by the physics grids: which cell a coordinate falls in, and one key for
// a cell of the ground plane.
#include <cstdint>

namespace engine::grid_cells {

// Cell indices stay far inside int32 so ranges and counts never overflow.
inline constexpr int32_t kCellLimit = 1 << 28;

// The cell of a coordinate, given the cells per world unit (the inverse of the cell size). Boxes
// that overlap share a cell because this never decreases as the coordinate grows.
inline int32_t CellOf(float coordinate, float cellsPerUnit) {
    const float scaled = coordinate * cellsPerUnit;
    if (!(scaled > -static_cast<float>(kCellLimit))) return -kCellLimit;  // NaN too
    if (scaled >= static_cast<float>(kCellLimit)) return kCellLimit;
    const auto whole = static_cast<int32_t>(scaled);  // toward zero
    return static_cast<float>(whole) > scaled ? whole - 1 : whole;
}

inline uint64_t KeyOf(int32_t x, int32_t z) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(z);
}

}  // namespace engine::grid_cells
