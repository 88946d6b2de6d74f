#pragma once
// Cell arithmetic shared by the physics grids: which cell a coordinate falls in, and one key for
// a cell of the ground plane.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine::grid_cells {

// Cell indices stay far inside int32 so ranges and counts never overflow.
inline constexpr double kCellLimit = 1 << 28;

inline int32_t CellOf(float coordinate, float cellSize) {
    const double cell = std::floor(static_cast<double>(coordinate) / cellSize);
    return static_cast<int32_t>(std::clamp(cell, -kCellLimit, kCellLimit));
}

inline uint64_t KeyOf(int32_t x, int32_t z) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(z);
}

}  // namespace engine::grid_cells
