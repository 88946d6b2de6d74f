#include <gtest/gtest.h>

#include <cmath>

#include "NavTestWorld.h"

using namespace engine;
using namespace navtest;

namespace {

float SegmentDistanceToRect(Vector3 a, Vector3 b, Vector3 rectMin, Vector3 rectMax) {
    float closest = 1e9f;
    for (int i = 0; i <= 200; ++i)
        closest = std::min(closest, DistanceToRect(Vector3::Lerp(a, b, i / 200.0f), rectMin, rectMax));
    return closest;
}

TEST(NavMeshQueryTest, PathGoesAroundAWallAndKeepsTheAgentRadiusClear) {
    NavTestWorld w;
    w.Ground({}, kFloorSize);
    // A wall across the floor with a gap at its +z end.
    w.Obstacle({0, 1, -2}, {1, 2, 16});
    const Vector3 from{-5, 0, 0}, to{5, 0, 0};
    const NavMeshPath path = w.nav().CalculatePath(from, to);

    ASSERT_EQ(path.status, NavMeshPathStatus::Complete);
    ASSERT_GE(path.corners.size(), 3u);
    ExpectSamePoint(path.corners.front(), from);
    ExpectSamePoint(path.corners.back(), to);
    for (size_t i = 1; i < path.corners.size(); ++i) {
        EXPECT_GE(SegmentDistanceToRect(path.corners[i - 1], path.corners[i], {-0.5f, 0, -10}, {0.5f, 0, 6}),
                  kCornerClearance)
            << "segment " << i << " cuts the wall's clearance";
        EXPECT_GT(path.corners[i].z, -0.01f);
    }
    // Through the gap, which starts at z = 6 plus the radius.
    EXPECT_GT(path.Length(), 2 * std::sqrt(5.0f * 5.0f + 6.4f * 6.4f) - 0.2f);
}

TEST(NavMeshQueryTest, SamplePositionFindsTheGroundAtItsOwnHeightOnly) {
    NavTestWorld w;
    w.Ground({}, kFloorSize);
    w.Ground({30, 1, 0}, {10, 0, 10});        // a raised floor apart from the first
    w.Ground({50, 0.5f, 0}, {10, 1.0f, 10});  // a box whose top is at 1
    w.Obstacle({0, 1, 0}, {2, 2, 2});

    ExpectSamePoint(*w.nav().SamplePosition({3, 0.3f, 4}, 1), {3, 0, 4});
    ExpectSamePoint(*w.nav().SamplePosition({31, 1.2f, -2}, 1), {31, 1, -2});
    ExpectSamePoint(*w.nav().SamplePosition({52, 1.5f, 3}, 1), {52, 1, 3});
    // Beyond the search distance there is nothing.
    EXPECT_FALSE(w.nav().SamplePosition({3, 3, 4}, 1).has_value());
    EXPECT_FALSE(w.nav().SamplePosition({15, 0, 0}, 2).has_value());
    // The obstacle's top is no walkable island, and its footprint plus the radius is carved.
    EXPECT_FALSE(w.nav().SamplePosition({0, 2, 0}, 0.9f).has_value());
    ExpectSamePoint(*w.nav().SamplePosition({1.2f, 0, 0}, 1), {1.4f, 0, 0}, 1e-3f);
    // The floor ends the radius short of its edge.
    ExpectSamePoint(*w.nav().SamplePosition({9.9f, 0, 3}, 1), {9.6f, 0, 3}, 1e-3f);
}

TEST(NavMeshQueryTest, NoSurfacesMeansNoMeshAndNoAnswers) {
    NavTestWorld w;
    w.Obstacle({0, 1, 0}, {2, 2, 2});
    EXPECT_EQ(w.nav().mesh(), nullptr);
    EXPECT_FALSE(w.nav().SamplePosition({0, 0, 0}, 100).has_value());
    EXPECT_EQ(w.nav().CalculatePath({-1, 0, 0}, {1, 0, 0}).status, NavMeshPathStatus::Invalid);
}

TEST(NavMeshQueryTest, AnUnreachableEndGivesAPartialPathToTheClosestReachablePoint) {
    NavTestWorld w;
    w.Ground({}, kFloorSize);
    w.Ground({30, 0, 0}, {10, 0, 10});  // an island
    const NavMeshPath path = w.nav().CalculatePath({0, 0, 0}, {30, 0, 0});
    EXPECT_EQ(path.status, NavMeshPathStatus::Partial);
    ASSERT_FALSE(path.corners.empty());
    ExpectSamePoint(path.corners.back(), {9.6f, 0, 0}, 1e-3f);
}

TEST(NavMeshQueryTest, TheMeshIsRebuiltOnlyWhenItsInputChanges) {
    NavTestWorld w;
    w.Ground({}, kFloorSize);
    GameObject& wall = w.Obstacle({0, 1, 0}, {1, 2, 30});  // splits the floor in two
    EXPECT_EQ(w.nav().CalculatePath({-5, 0, 0}, {5, 0, 0}).status, NavMeshPathStatus::Partial);
    EXPECT_EQ(w.nav().bakeCount(), 1);

    w.nav().MarkDirty();
    w.nav().Bake();
    EXPECT_EQ(w.nav().bakeCount(), 1) << "the same input is not built again";

    wall.SetActive(false);
    EXPECT_EQ(w.nav().CalculatePath({-5, 0, 0}, {5, 0, 0}).status, NavMeshPathStatus::Complete);
    EXPECT_EQ(w.nav().bakeCount(), 2);

    // Moving by code is invisible to the system until it is told.
    wall.SetActive(true);
    w.nav().Bake();
    wall.transform().SetPosition({0, 1, 40});
    EXPECT_EQ(w.nav().CalculatePath({-5, 0, 0}, {5, 0, 0}).status, NavMeshPathStatus::Partial);
    w.nav().MarkDirty();
    EXPECT_EQ(w.nav().CalculatePath({-5, 0, 0}, {5, 0, 0}).status, NavMeshPathStatus::Complete);
}

}  // namespace

namespace {

void Floor(NavMeshInput& input, float half) {
    input.walkable.insert(
        input.walkable.end(),
        {{-half, 0, -half}, {-half, 0, half}, {half, 0, half}, {-half, 0, -half}, {half, 0, half}, {half, 0, -half}});
}

NavObstacleVolume Crate(float x, float z, float half) {
    return {{{x - half, 0, z - half}, {x + half, 0, z - half}, {x + half, 0, z + half}, {x - half, 0, z + half}}, 0, 2};
}

TEST(NavMeshQueryTest, TilesJoinSeamlesslyAndAChangeRebuildsOnlyTheTilesItTouches) {
    NavMeshInput input;
    Floor(input, 30);
    auto mesh = NavMesh::Build(input, NavMeshSettings{});
    ASSERT_NE(mesh, nullptr);
    EXPECT_GT(mesh->tileCount(), 16);
    const NavMeshPath diagonal = mesh->CalculatePath({-25, 0, -25}, {25, 0, 24});
    ASSERT_EQ(diagonal.status, NavMeshPathStatus::Complete);
    EXPECT_NEAR(diagonal.Length(), Vector3::Distance({-25, 0, -25}, {25, 0, 24}), 1e-3f) << "no detour at tile seams";

    EXPECT_EQ(mesh->Update(input), 0);
    // A crate in the middle of the tile that spans [0, 12.8) in x and z.
    input.obstacles.push_back(Crate(6.4f, 6.4f, 1));
    EXPECT_EQ(mesh->Update(input), 1);
    EXPECT_FALSE(mesh->SamplePosition({6.4f, 0, 6.4f}, 1.3f).has_value());
    // A crate on the corner of four tiles.
    input.obstacles.push_back(Crate(0, 0, 1));
    EXPECT_EQ(mesh->Update(input), 4);
    const NavMeshPath around = mesh->CalculatePath({-3, 0, -3}, {3, 0, 3});
    EXPECT_EQ(around.status, NavMeshPathStatus::Complete);
    EXPECT_GE(around.corners.size(), 3u);
}

}  // namespace
