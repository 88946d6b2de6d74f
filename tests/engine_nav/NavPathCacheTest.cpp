// Path queries are remembered per mesh: after any change to the mesh the same query must give
// what a mesh freshly built from the new input gives.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/nav/NavMesh.h"

namespace {

using engine::NavMesh;
using engine::NavMeshInput;
using engine::NavMeshPath;
using engine::NavMeshSettings;
using engine::NavObstacleVolume;
using engine::Vector3;

// A square centred on the origin with sides of twice half, made of two triangles that share a
// diagonal.
NavMeshInput Floor(float half) {
    NavMeshInput input;
    input.walkable = {{-half, 0, -half}, {-half, 0, half}, {half, 0, half},
                      {-half, 0, -half}, {half, 0, half},  {half, 0, -half}};
    return input;
}

// Takes the input by value and returns the extended copy, so a call can be nested around Floor()
// in the case list.
NavMeshInput WithCrate(NavMeshInput input, float x, float z, float half) {
    input.obstacles.push_back(NavObstacleVolume{
        {{x - half, 0, z - half}, {x + half, 0, z - half}, {x + half, 0, z + half}, {x - half, 0, z + half}}, 0, 2});
    return input;
}

// Compares exactly, without tolerance, because the same input should run through the same
// arithmetic. The sizes are compared first, which keeps the index valid for both paths.
bool Same(const NavMeshPath& a, const NavMeshPath& b) {
    if (a.status != b.status || a.corners.size() != b.corners.size()) return false;
    for (std::size_t i = 0; i < a.corners.size(); ++i) {
        const Vector3 p = a.corners[i], q = b.corners[i];
        if (p.x != q.x || p.y != q.y || p.z != q.z) return false;
    }
    return true;
}

// The name doubles as the googletest case name, so it may hold only letters, digits and
// underscores.
struct MeshChange {
    std::string name;
    NavMeshInput before;
    NavMeshInput after;
};

void PrintTo(const MeshChange& c, std::ostream* os) { *os << c.name; }

class NavPathCacheTest : public ::testing::TestWithParam<MeshChange> {};

TEST_P(NavPathCacheTest, AQueryAskedAgainAfterTheMeshChangedIsAnsweredFromTheNewMesh) {
    const MeshChange& c = GetParam();
    // The line between them passes through the origin, where the crate cases put their crate, and
    // both ends lie outside the floor of half size 4.
    const Vector3 from{-6, 0, 0.5f}, to{6, 0, -0.5f};
    auto mesh = NavMesh::Build(c.before, NavMeshSettings{});
    ASSERT_NE(mesh, nullptr);
    // Asking before the change gives the mesh an answer to remember; without it the later query
    // could not come out stale.
    const NavMeshPath first = mesh->CalculatePath(from, to);
    EXPECT_TRUE(Same(mesh->CalculatePath(from, to), first)) << "the same mesh gives the same answer";

    // A positive count shows that tiles of this same mesh object were rebuilt.
    ASSERT_GT(mesh->Update(c.after), 0);
    const NavMeshPath again = mesh->CalculatePath(from, to);
    // The reference is a separate mesh that has answered no query before. An empty input must
    // yield a mesh object too, as the case without a floor relies on it.
    auto fresh = NavMesh::Build(c.after, NavMeshSettings{});
    ASSERT_NE(fresh, nullptr);
    const NavMeshPath expected = fresh->CalculatePath(from, to);
    // If old and new paths were equal, a stale answer would go unnoticed in the next check.
    EXPECT_FALSE(Same(expected, first)) << "the change moves the path";
    EXPECT_TRUE(Same(again, expected)) << "the answer from before the change was kept";
}

INSTANTIATE_TEST_SUITE_P(Changes, NavPathCacheTest,
                         ::testing::Values(MeshChange{"CrateDroppedOnTheLine", Floor(10),
                                                      WithCrate(Floor(10), 0, 0, 1)},
                                           MeshChange{"CrateTakenAway", WithCrate(Floor(10), 0, 0, 1), Floor(10)},
                                           MeshChange{"FloorShrunkUnderTheEnds", Floor(10), Floor(4)},
                                           MeshChange{"FloorGone", Floor(10), NavMeshInput{}}),
                         [](const ::testing::TestParamInfo<MeshChange>& info) { return info.param.name; });

}  // namespace
