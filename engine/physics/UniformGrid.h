#pragma once
// The trigger broadphase: a uniform grid over the ground plane (x and z), hashed by cell so the
// world needs no fixed extent and objects far apart cost nothing. A box goes into every cell it
// covers; a box that would cover more than kMaxCellsPerBox cells is kept aside and tested against
// every other box instead, so a huge volume does not flood the grid. Internal to the physics module.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/physics/Bounds.h"

namespace engine {

class UniformGrid {
public:
    static constexpr int64_t kMaxCellsPerBox = 64;

    // Cell edge in world units; values that are not positive and finite are ignored.
    void SetCellSize(float size);
    float cellSize() const { return cellSize_; }

    // Calls visit(i, j) with i < j once for every pair of boxes whose x/z cells overlap and of
    // which at least one is marked in `moving` (same length as boxes); the caller does the exact
    // test. The visiting order depends only on the arguments.
    template <class Visit>
    void ForEachPair(const std::vector<Bounds>& boxes, const std::vector<char>& moving, Visit&& visit);

private:
    struct Range {
        int32_t x0, z0, x1, z1;
    };
    // An open-addressing table of occupied cells; each holds a list of the boxes in it.
    struct Cell {
        uint64_t key;
        int32_t x, z;
        int head;        // first entry
        uint32_t stamp;  // the slot is in use when this equals the build's stamp
        bool hasMover;
    };
    struct Entry {
        int index;
        int next;
    };
    void Build(const std::vector<Bounds>& boxes, const std::vector<char>& moving);
    void Insert(int32_t x, int32_t z, int index, bool moving);

    float cellSize_ = 4.0f;
    float cellsPerUnit_ = 0.25f;
    std::vector<Range> ranges_;
    std::vector<Cell> cells_;
    std::vector<int> moverCells_;  // slots holding at least one moving box: the only ones visited
    uint32_t stamp_ = 0;
    std::vector<Entry> entries_;
    std::vector<int> large_;
    std::vector<char> isLarge_;
    std::vector<int> movers_, others_;
};

template <class Visit>
void UniformGrid::ForEachPair(const std::vector<Bounds>& boxes, const std::vector<char>& moving, Visit&& visit) {
    Build(boxes, moving);
    // Two boxes sharing several cells meet in each; only the first shared one counts.
    auto firstShared = [this](int i, int j, const Cell& cell) {
        const Range& a = ranges_[i];
        const Range& b = ranges_[j];
        return (a.x0 > b.x0 ? a.x0 : b.x0) == cell.x && (a.z0 > b.z0 ? a.z0 : b.z0) == cell.z;
    };
    auto offer = [&visit](int i, int j) { visit(i < j ? i : j, i < j ? j : i); };
    for (const int slot : moverCells_) {
        const Cell& cell = cells_[slot];
        movers_.clear();
        others_.clear();
        for (int e = cell.head; e >= 0; e = entries_[e].next) {
            const int index = entries_[e].index;
            (moving[index] ? movers_ : others_).push_back(index);
        }
        for (size_t a = 0; a < movers_.size(); ++a) {
            for (size_t b = a + 1; b < movers_.size(); ++b) {
                if (firstShared(movers_[a], movers_[b], cell)) offer(movers_[a], movers_[b]);
            }
            for (int other : others_) {
                if (firstShared(movers_[a], other, cell)) offer(movers_[a], other);
            }
        }
    }
    for (const int big : large_) {
        for (int other = 0; other < static_cast<int>(boxes.size()); ++other) {
            if (other == big || (isLarge_[other] && other < big)) continue;
            if (moving[big] || moving[other]) offer(big, other);
        }
    }
}

}  // namespace engine
