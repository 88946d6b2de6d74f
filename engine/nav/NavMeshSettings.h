#pragma once
// How the walkable area is derived from the scene: the size of the characters that walk it and
// the voxel resolution Recast rasterizes the ground with.
#include <cmath>

namespace engine {

struct NavMeshSettings {
    float agentRadius = 0.4f;     // clearance kept from obstacles and from the ground's edges
    float agentHeight = 2.0f;     // free space needed above the ground
    float agentMaxClimb = 0.4f;   // highest step between two walkable cells
    float agentMaxSlope = 45.0f;  // steepest walkable ground, in degrees
    float cellSize = 0.1f;        // horizontal voxel size
    // The mesh is built in square tiles of this many cells, so a change rebuilds only the tiles
    // it touches.
    int tileCells = 128;
    // Vertical voxel size: a power of two, so ground at whole or binary-fraction heights comes
    // out of the mesh at exactly its own height.
    float cellHeight = 1.0f / 32.0f;

    float tileSize() const { return static_cast<float>(tileCells) * cellSize; }
    // The radius in whole cells; the allowance keeps an exact multiple from rounding up.
    int radiusCells() const { return static_cast<int>(std::ceil(agentRadius / cellSize - 1e-3f)); }
    // Cells of neighbouring ground each tile looks at, so its edges match theirs.
    int borderCells() const { return radiusCells() + 3; }
};

}  // namespace engine
