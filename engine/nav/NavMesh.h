#pragma once
// A navigation mesh in square tiles and the queries on it. Update() takes the whole walkable
// input each time and rebuilds only the tiles whose share of it changed.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/nav/NavMeshInput.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/nav/NavMeshSettings.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

// A point on the mesh and the polygon it lies on.
struct NavPoint {
    std::uint32_t polygon = 0;
    Vector3 position;
};

class NavMesh {
public:
    // An empty mesh; null only when Detour cannot allocate one (logged).
    static std::unique_ptr<NavMesh> Create(const NavMeshSettings& settings);
    // Create and Update in one.
    static std::unique_ptr<NavMesh> Build(const NavMeshInput& input, const NavMeshSettings& settings);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Makes the mesh match input; the number of tiles rebuilt or removed (0: nothing changed).
    int Update(const NavMeshInput& input);
    bool empty() const { return polygons_ == 0; }

    // The closest mesh point within a box of the given half extents around p.
    std::optional<NavPoint> Nearest(Vector3 p, Vector3 halfExtents, bool* overPolygon = nullptr) const;
    // The closest mesh point anywhere: a search near p first, then over the whole mesh.
    std::optional<NavPoint> NearestAnywhere(Vector3 p, bool* overPolygon = nullptr) const;
    // Where a character asked to be at p ends up: p itself when it lies over the mesh within
    // climbing height of it (so it is reached exactly), otherwise the closest mesh point; with
    // nearOnly, only a mesh point within a unit or so counts.
    std::optional<NavPoint> Snap(Vector3 p, bool nearOnly = false) const;
    // The closest mesh point no farther than maxDistance from p.
    std::optional<Vector3> SamplePosition(Vector3 p, float maxDistance) const;
    // The straight path between from and to, both snapped as by Snap.
    NavMeshPath CalculatePath(Vector3 from, Vector3 to) const;
    // Path queries answered so far (for measuring how often agents re-plan).
    uint64_t pathQueries() const { return pathQueries_; }
    // Slides from `from` towards `to` along the mesh, stopping at its boundary.
    Vector3 MoveAlongSurface(Vector3 from, Vector3 to) const;
    // Whether the straight line from `from` to `to` stays on the mesh.
    bool LineIsClear(Vector3 from, Vector3 to) const;

    int polygonCount() const { return polygons_; }
    int tileCount() const;
    const NavMeshSettings& settings() const { return settings_; }

private:
    mutable uint64_t pathQueries_ = 0;
    using TileKey = std::pair<int, int>;
    struct Tile {
        std::vector<float> signature;  // the input it was built from, flattened
        int polygons = 0;              // 0: nothing walkable, no Detour tile
    };

    NavMesh() = default;
    Vector3 NearExtents() const { return {1.0f, settings_.agentHeight, 1.0f}; }
    bool RebuildTile(TileKey key, const NavMeshInput& part);
    void RemoveTile(TileKey key);

    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    std::unique_ptr<dtQueryFilter> filter_;
    NavMeshSettings settings_;
    std::map<TileKey, Tile> tiles_;
    Vector3 boundsMin_;
    Vector3 boundsMax_;
    int polygons_ = 0;
};

}  // namespace engine
