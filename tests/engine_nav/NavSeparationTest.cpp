// The separation push between agents: a large crowd is searched through cells, and must push
// exactly as trying every pair does.
#include <gtest/gtest.h>

#include <vector>

#include "engine/nav/NavSeparation.h"

namespace {

using engine::SeparationAgent;
using engine::SeparationPushes;
using engine::Vector3;

constexpr float kRadius = 0.5f;  // reach between two centres: 1

SeparationAgent Walker(Vector3 at, Vector3 heading, int priority = 50, bool yields = true) {
    SeparationAgent a;
    a.position = at;
    a.heading = heading;
    a.priority = priority;
    a.yields = yields;
    a.maxPush = 0.05f;
    return a;
}

// A knot of agents overlapping each other in every way that matters: on one spot, head-on,
// just inside reach across a cell border, of lower and higher priority, one that does not yield.
std::vector<SeparationAgent> Knot() {
    return {
        Walker({0.99f, 0, 0.2f}, {1, 0, 0}),
        Walker({1.01f, 0, 0.2f}, {-1, 0, 0}),   // head-on with the first, across x = 1.0
        Walker({1.01f, 0, 0.2f}, {0, 0, 1}),    // on the same spot as the second
        Walker({1.95f, 0, 0.25f}, {0, 0, -1}),  // 0.94 from the one before: just inside reach
        Walker({1.5f, 0, -0.7f}, {0, 0, 1}, 40),
        Walker({0.4f, 0, 0.6f}, {0, 0, 0}, 50, false),
        Walker({1.3f, 0, 0.9f}, {1, 0, 0}, 70),
        Walker({-0.0f, 0, -0.01f}, {0.6f, 0, 0.8f}),
        Walker({2.99f, 0, 0.99f}, {-0.8f, 0, 0.6f}),  // near the corner of four cells
        Walker({2.2f, 0.5f, 0.3f}, {1, 0, 0}),        // a step higher: still near
        Walker({2.2f, 2.0f, 0.3f}, {1, 0, 0}),        // a floor higher: not near
    };
}

TEST(NavSeparationTest, ACrowdSearchedThroughCellsPushesAsEveryPairDoes) {
    const std::vector<SeparationAgent> knot = Knot();
    std::vector<Vector3> alone;
    SeparationPushes(knot, kRadius, alone);  // a few agents: every pair is tried

    // The same knot in a crowd large enough to be searched through cells; the others stand far
    // away, before and after it in the list, so they push nobody in the knot.
    std::vector<SeparationAgent> crowd;
    for (int i = 0; i < 30; ++i) crowd.push_back(Walker({-40.0f + 2.5f * i, 0, 30}, {1, 0, 0}));
    const std::size_t first = crowd.size();
    crowd.insert(crowd.end(), knot.begin(), knot.end());
    for (int i = 0; i < 30; ++i) crowd.push_back(Walker({-40.0f + 2.5f * i, 0, -30}, {1, 0, 0}, 10));
    std::vector<Vector3> inCrowd;
    SeparationPushes(crowd, kRadius, inCrowd);

    ASSERT_EQ(inCrowd.size(), crowd.size());
    int pushed = 0;
    for (std::size_t i = 0; i < knot.size(); ++i) {
        const Vector3 a = alone[i], b = inCrowd[first + i];
        EXPECT_EQ(a.x, b.x) << "agent " << i;
        EXPECT_EQ(a.y, b.y) << "agent " << i;
        EXPECT_EQ(a.z, b.z) << "agent " << i;
        if (!a.IsZero()) ++pushed;
    }
    EXPECT_GE(pushed, 7) << "the knot pushes most of its own";
    EXPECT_TRUE(alone[5].IsZero()) << "one that does not yield is not pushed";
    EXPECT_TRUE(alone[10].IsZero()) << "nobody stands near the one a floor up";
    for (std::size_t i = 0; i < crowd.size(); ++i) {
        if (i < first || i >= first + knot.size()) EXPECT_TRUE(inCrowd[i].IsZero()) << "far agent " << i;
    }
}

TEST(NavSeparationTest, AgentsOffAnySaneCellStillMeetTheirNeighbours) {
    // Two far out, overlapping; a crowd elsewhere makes the search go through cells.
    std::vector<SeparationAgent> crowd;
    for (int i = 0; i < 40; ++i) crowd.push_back(Walker({2.5f * i, 0, 0}, {1, 0, 0}));
    crowd.push_back(Walker({3e9f, 0, 0}, {0, 0, 1}));
    crowd.push_back(Walker({3e9f, 0, 0.3f}, {0, 0, -1}));
    std::vector<Vector3> pushes;
    SeparationPushes(crowd, kRadius, pushes);
    EXPECT_FALSE(pushes[40].IsZero());
    EXPECT_FALSE(pushes[41].IsZero());
}

}  // namespace
