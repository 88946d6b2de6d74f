#include "engine/physics/StaticGrid.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr double kCellLimit = 1 << 28;

int32_t CellOf(float coordinate, float cellSize) {
    const double cell = std::floor(static_cast<double>(coordinate) / cellSize);
    return static_cast<int32_t>(std::clamp(cell, -kCellLimit, kCellLimit));
}

}  // namespace

uint64_t StaticGrid::KeyOf(int32_t x, int32_t z) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(z);
}

StaticGrid::Range StaticGrid::RangeOf(const Bounds& box) const {
    const Vector3 lo = box.min(), hi = box.max();
    return {CellOf(lo.x, cellSize_), CellOf(lo.z, cellSize_), CellOf(hi.x, cellSize_), CellOf(hi.z, cellSize_)};
}

void StaticGrid::Build(const std::vector<Bounds>& boxes, float cellSize) {
    cellSize_ = cellSize;
    ranges_.clear();
    cells_.clear();
    large_.clear();
    for (size_t i = 0; i < boxes.size(); ++i) {
        const Range r = RangeOf(boxes[i]);
        ranges_.push_back(r);
        if (r.cells() > UniformGrid::kMaxCellsPerBox) {
            large_.push_back(static_cast<int>(i));
            continue;
        }
        for (int32_t x = r.x0; x <= r.x1; ++x) {
            for (int32_t z = r.z0; z <= r.z1; ++z) cells_[KeyOf(x, z)].push_back(static_cast<int>(i));
        }
    }
}

}  // namespace engine
