#pragma once
// Turns walkable triangles and obstacle volumes into one Detour tile with Recast.
#include <string>

#include "engine/nav/NavMeshInput.h"
#include "engine/nav/NavMeshSettings.h"

namespace engine {

// Detour tile data, allocated by Detour; a navmesh takes ownership when it adds the tile.
struct NavTileData {
    unsigned char* bytes = nullptr;
    int size = 0;
    int polygons = 0;
    std::string failure;  // why Recast gave up, when it did; empty otherwise
};

// Polygons carry this flag; queries include only flagged polygons.
inline constexpr unsigned short kNavWalkableFlag = 1;

// Builds tile (tileX, tileY) of the grid of settings.tileSize() squares from the world origin.
// The input should hold what overlaps the tile and its border. No bytes when nothing walkable
// lies in the tile, or when Recast fails (said in `failure`, for the caller to log). Never
// throws, logs nothing and touches no shared state, so it may run on a worker thread.
NavTileData BuildNavTile(const NavMeshInput& input, const NavMeshSettings& settings, int tileX, int tileY);

}  // namespace engine
