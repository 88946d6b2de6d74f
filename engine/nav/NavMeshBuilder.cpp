/*
 * Turns ground triangles and obstacle footprints into the Detour data of one navmesh tile by
 * running Recast's stages in a fixed order. Triangles become solid spans, then open spans with
 * obstacles and the agent's radius taken away, then regions, contours, polygons and height detail,
 * which are packed last. A build keeps its working data in locals, released on every return path.
 * The result is a filled tile, a text naming the tile and the step that failed, or a default value
 * when there is nothing to walk on.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <string>

namespace engine {
namespace {

// Recast's objects come from its own allocators and must go back through the matching rcFree
// function, not delete. With the function as a template argument the deleter holds no data.
template <class T, void (*Free)(T*)>
struct RecastFree {
    void operator()(T* p) const { Free(p); }
};
using HeightfieldPtr = std::unique_ptr<rcHeightfield, RecastFree<rcHeightfield, rcFreeHeightField>>;
using CompactPtr = std::unique_ptr<rcCompactHeightfield, RecastFree<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContoursPtr = std::unique_ptr<rcContourSet, RecastFree<rcContourSet, rcFreeContourSet>>;
using PolyMeshPtr = std::unique_ptr<rcPolyMesh, RecastFree<rcPolyMesh, rcFreePolyMesh>>;
using DetailPtr = std::unique_ptr<rcPolyMeshDetail, RecastFree<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// Carries the tile's coordinates so that each failing step only has to name itself. The returned
// data has nothing but its failure text set.
struct TileFailure {
    int x;
    int y;
    NavTileData operator()(const char* step) const {
        NavTileData none;
        none.failure = "building navmesh tile (" + std::to_string(x) + ", " + std::to_string(y) + ") failed at " + step;
        return none;
    }
};

// Needs at least one walkable point. The height range spans the whole input rather than this
// tile's part, so all tiles of one input share the same vertical origin.
rcConfig MakeConfig(const NavMeshInput& input, const NavMeshSettings& s, int tileX, int tileY) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Both roundings go against the agent: with cells 0.3 high, a height of 2.0 needs 7 free cells
    // and a climb of 0.4 allows 1.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    cfg.walkableRadius = s.radiusCells();
    cfg.maxEdgeLen = static_cast<int>(12.0f / s.cellSize);
    cfg.maxSimplificationError = 1.3f;
    // Areas are counted in cells: with a cell size of 0.25, the smallest region kept is 4 cells
    // and regions under 64 cells may be merged.
    cfg.minRegionArea = static_cast<int>(std::lround(0.25f / (s.cellSize * s.cellSize)));
    cfg.mergeRegionArea = static_cast<int>(std::lround(4.0f / (s.cellSize * s.cellSize)));
    cfg.maxVertsPerPoly = 6;
    // Height samples inside polygons follow steps between ground pieces to within a cell.
    cfg.detailSampleDist = s.cellSize * 6;
    cfg.detailSampleMaxError = s.cellHeight;
    cfg.tileSize = s.tileCells;
    cfg.borderSize = s.borderCells();
    cfg.width = cfg.height = cfg.tileSize + 2 * cfg.borderSize;

    float lowest = input.walkable.front().y;
    float highest = lowest;
    for (const Vector3& p : input.walkable) {
        lowest = std::min(lowest, p.y);
        highest = std::max(highest, p.y);
    }
    // The bounds grow by the same margin as the cell counts above. With tiles of 16 and a border
    // of 1.25, tile 2 covers 30.75 to 49.25.
    const float border = static_cast<float>(cfg.borderSize) * s.cellSize;
    cfg.bmin[0] = static_cast<float>(tileX) * s.tileSize() - border;
    cfg.bmin[2] = static_cast<float>(tileY) * s.tileSize() - border;
    cfg.bmax[0] = static_cast<float>(tileX + 1) * s.tileSize() + border;
    cfg.bmax[2] = static_cast<float>(tileY + 1) * s.tileSize() + border;
    // The floor of the field sits one cell below the lowest ground, on the cell-height grid, so
    // ground at a multiple of the cell height rasterizes without rounding (and tiles agree).
    cfg.bmin[1] = std::floor(lowest / s.cellHeight) * s.cellHeight - s.cellHeight;
    cfg.bmax[1] = highest + s.agentHeight + s.cellHeight;
    return cfg;
}

// Gives one area per whole triangle; leftover points are ignored. The upward share of the normal
// is the cosine of the slope, so a 45 degree limit asks for at least 0.707. The absolute value
// makes winding irrelevant, and a triangle without area is never walkable.
std::vector<unsigned char> WalkableAreas(const NavMeshInput& input, float maxSlopeDegrees) {
    const float minUp = std::cos(maxSlopeDegrees * 3.14159265358979f / 180.0f);
    std::vector<unsigned char> areas;
    for (std::size_t i = 0; i + 2 < input.walkable.size(); i += 3) {
        const Vector3 n =
            Vector3::Cross(input.walkable[i + 1] - input.walkable[i], input.walkable[i + 2] - input.walkable[i]);
        const float length = n.magnitude();
        const bool flatEnough = length > 0.0f && std::fabs(n.y) / length >= minUp;
        areas.push_back(flatEnough ? RC_WALKABLE_AREA : RC_NULL_AREA);
    }
    return areas;
}

void CarveObstacles(rcContext& ctx, const NavMeshInput& input, const NavMeshSettings& s, rcCompactHeightfield& chf) {
    for (const NavObstacleVolume& obstacle : input.obstacles) {
        if (obstacle.footprint.size() < 3) continue;
        std::vector<float> verts;
        for (const Vector3& p : obstacle.footprint) verts.insert(verts.end(), {p.x, obstacle.bottom, p.z});
        // Ground under an obstacle is lost unless a character fits between the two.
        rcMarkConvexPolyArea(&ctx, verts.data(), static_cast<int>(obstacle.footprint.size()),
                             obstacle.bottom - s.agentHeight, obstacle.top, RC_NULL_AREA, chf);
    }
}

}  // namespace

NavTileData BuildNavTile(const NavMeshInput& input, const NavMeshSettings& settings, int tileX, int tileY) {
    // Also protects MakeConfig, which reads the first point.
    if (input.walkable.size() < 3) return {};
    const TileFailure Fail{tileX, tileY};
    rcContext ctx(false);
    rcConfig cfg = MakeConfig(input, settings, tileX, tileY);

    HeightfieldPtr solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return Fail("the heightfield");
    // Triangles that are too steep are still rasterized, as unwalkable, so they keep blocking the
    // space they fill.
    const std::vector<unsigned char> areas = WalkableAreas(input, settings.agentMaxSlope);
    std::vector<float> verts;
    verts.reserve(input.walkable.size() * 3);
    for (const Vector3& p : input.walkable) verts.insert(verts.end(), {p.x, p.y, p.z});
    if (!rcRasterizeTriangles(&ctx, verts.data(), areas.data(), static_cast<int>(areas.size()), *solid,
                              cfg.walkableClimb))
        return Fail("rasterizing the ground");
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    CompactPtr chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return Fail("the compact heightfield");
    // The compact field holds its own copy of the spans, so the solid one can be freed early.
    solid.reset();
    CarveObstacles(ctx, input, settings, *chf);
    if (cfg.walkableRadius > 0 && !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return Fail("erosion");
    // The regions are grown from this distance field, so it has to come first and be computed
    // after the last change to the areas.
    if (!rcBuildDistanceField(&ctx, *chf)) return Fail("the distance field");
    if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return Fail("regions");

    ContoursPtr contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return Fail("contours");
    PolyMeshPtr pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh)) return Fail("the polygon mesh");
    DetailPtr dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return Fail("the detail mesh");
    // An empty tile is a normal result; passed on, Detour would refuse it and it would be reported
    // as a failure.
    if (pmesh->npolys == 0) return {};

    // Detour's query filter passes over polygons without flags, so walkable ones need theirs set
    // here.
    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kNavWalkableFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // These three are in world units, unlike their counterparts in cfg, which count cells.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    params.tileX = tileX;
    params.tileY = tileY;
    params.tileLayer = 0;
    rcVcopy(params.bmin, pmesh->bmin);
    // Recast reports floors one cell above the ground it rasterized, and the detail samples one
    // cell higher still; shift both back down so flat ground keeps its own height.
    params.bmin[1] -= cfg.ch;
    // Polygon vertices are stored in cells relative to bmin and moved with it, but detail vertices
    // are world positions and need their own shift. With cells 0.2 high they go down by 0.4.
    // params points at this same array, so the change must come before the tile is created.
    for (int i = 0; i < dmesh->nverts; ++i) dmesh->verts[i * 3 + 1] -= 2.0f * cfg.ch;
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    NavTileData tile;
    // Detour packs everything into one block it allocates, so the Recast meshes may be freed on
    // return.
    if (!dtCreateNavMeshData(&params, &tile.bytes, &tile.size)) return Fail("the Detour tile");
    tile.polygons = pmesh->npolys;
    return tile;
}

}  // namespace engine
