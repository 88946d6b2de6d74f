#include <gtest/gtest.h>

#include <map>
#include <random>
#include <utility>

#include "engine/physics/StaticGrid.h"
#include "engine/physics/UniformGrid.h"

using namespace engine;

namespace {

bool CellsTouch(const Bounds& a, const Bounds& b) {
    // Boxes that overlap (or touch) in x and z must be offered; the exact test is the caller's.
    return a.min().x <= b.max().x && b.min().x <= a.max().x && a.min().z <= b.max().z && b.min().z <= a.max().z;
}

TEST(UniformGridTest, OffersEveryOverlappingPairExactlyOnceWhateverTheSizes) {
    std::mt19937 rng(12345);
    std::uniform_real_distribution<float> place(-60, 60), small(0.05f, 3), large(20, 150);
    std::vector<Bounds> boxes;
    for (int i = 0; i < 400; ++i) {
        const float s = i % 25 == 0 ? large(rng) : small(rng);
        boxes.push_back({{place(rng), 0, place(rng)}, {s, 1, s * 0.5f}});
    }
    boxes.push_back({{1e7f, 0, -1e7f}, {1, 1, 1}});  // far away from everything
    boxes.push_back({{1e7f, 0, -1e7f + 1.5f}, {1, 1, 1}});
    boxes.push_back({{0, 0, 0}, {1e6f, 1, 1e6f}});  // covers the whole field

    // Every third box moves; pairs of two still boxes are never wanted.
    std::vector<char> moving(boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i) moving[i] = i % 3 == 0;
    moving[boxes.size() - 2] = 1;

    for (float cell : {1.0f, 4.0f, 16.0f}) {
        UniformGrid grid;
        grid.SetCellSize(cell);
        std::map<std::pair<int, int>, int> offered;
        grid.ForEachPair(boxes, moving, [&](int i, int j) {
            EXPECT_TRUE(moving[i] || moving[j]);
            EXPECT_LT(i, j);
            ++offered[{i, j}];
        });
        for (const auto& [pair, times] : offered) EXPECT_EQ(times, 1) << pair.first << "," << pair.second;
        int missing = 0;
        for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
            for (int j = i + 1; j < static_cast<int>(boxes.size()); ++j) {
                if ((moving[i] || moving[j]) && boxes[i].Intersects(boxes[j]) && !offered.count({i, j})) ++missing;
            }
        }
        EXPECT_EQ(missing, 0) << "cell size " << cell;
        // Mostly only near pairs are offered: far-apart boxes cost nothing.
        int far = 0;
        for (const auto& [pair, times] : offered) far += !CellsTouch(boxes[pair.first], boxes[pair.second]);
        EXPECT_LT(far, static_cast<int>(offered.size()));
    }
}

// Boxes put in, taken out and moved one at a time: every query offers each box that is in and
// meets it exactly once, and never one taken out.
TEST(StaticGridTest, OffersWhatIsInAfterBoxesComeGoAndMove) {
    std::mt19937 rng(777);
    std::uniform_real_distribution<float> place(-40, 40), small(0.05f, 3), large(30, 120);
    const auto randomBox = [&](int i) {
        const float s = i % 30 == 0 ? large(rng) : small(rng);
        return Bounds{{place(rng), 0, place(rng)}, {s, 1, s * 0.7f}};
    };
    for (float cell : {1.0f, 4.0f}) {
        StaticGrid grid;
        grid.Reset(cell);
        std::vector<Bounds> boxes;
        std::vector<bool> in;
        for (int i = 0; i < 300; ++i) {
            boxes.push_back(randomBox(i));
            in.push_back(true);
            grid.Insert(i, boxes.back());
        }
        for (int i = 0; i < 300; i += 3) {
            grid.Remove(i);
            in[i] = false;
        }
        for (int i = 1; i < 300; i += 5) {
            boxes[i] = randomBox(i);
            grid.Insert(i, boxes[i]);  // moves it, or puts it back
            in[i] = true;
        }
        for (int i = 0; i < 300; i += 7) {
            grid.Remove(i);
            in[i] = false;
        }
        for (int q = 0; q < 200; ++q) {
            const Bounds query = randomBox(q);
            std::map<int, int> offered;
            grid.ForEachNear(grid.RangeOf(query), [&](int i) { ++offered[i]; });
            for (const auto& [i, times] : offered) {
                EXPECT_TRUE(in[i]) << "box " << i << " was taken out";
                EXPECT_EQ(times, 1) << "box " << i;
            }
            for (int i = 0; i < 300; ++i) {
                if (in[i] && CellsTouch(query, boxes[i])) {
                    EXPECT_TRUE(offered.count(i)) << "box " << i << " cell " << cell;
                }
            }
        }
    }
}

}  // namespace
