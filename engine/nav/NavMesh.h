#pragma once
// A navigation mesh in square tiles and the queries on it. Update() takes the whole walkable
// input each time and rebuilds only the tiles whose share of it changed. The same update in three
// steps lets the slow middle one run on a worker: Prepare() works out which tiles change (reads
// the mesh), BuildTiles() runs Recast on them (touches no mesh), Apply() swaps them in.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/nav/NavMeshInput.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/nav/NavPathCache.h"
#include "engine/nav/NavPoint.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

// Tiles to drop and tiles to build, worked out by NavMesh::Prepare against the mesh as it was.
class NavMeshChange {
public:
    using TileKey = std::pair<int, int>;
    struct TileBytesFree {
        void operator()(unsigned char* bytes) const;
    };
    struct TileJob {
        TileKey key;
        NavMeshInput part;
        std::vector<float> signature;
        std::unique_ptr<unsigned char, TileBytesFree> bytes;  // built by BuildTiles
        int size = 0;
        int polygons = 0;
        std::string failure;
    };

    bool empty() const { return removed.empty() && rebuilt.empty() && !boundsChanged; }

    std::vector<TileKey> removed;
    std::vector<TileJob> rebuilt;
    bool boundsChanged = false;
    bool hasBounds = false;  // false when nothing is walkable: the old bounds stay
    Vector3 boundsMin;
    Vector3 boundsMax;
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
    // What Update(input) would change, not yet built; Apply it before the mesh changes otherwise.
    NavMeshChange Prepare(const NavMeshInput& input) const;
    // Runs Recast for the change's tiles, several at a time; safe on any thread while the mesh is in use.
    static void BuildTiles(NavMeshChange& change, const NavMeshSettings& settings);
    // Swaps the built tiles in; the number of tiles rebuilt or removed.
    int Apply(NavMeshChange change);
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
    // The straight path between from and to, both snapped as by Snap. A query asked before on
    // the same mesh is answered from memory.
    NavMeshPath CalculatePath(Vector3 from, Vector3 to) const;
    // Path queries answered so far (for measuring how often agents re-plan).
    uint64_t pathQueries() const { return pathQueries_; }
    // Slides from `from` towards `to` along the mesh, stopping at its boundary: where it ends and
    // the polygon it ends on; `from` itself (polygon 0) when there is no mesh under it. A polygon
    // `from` was last seen on, when `from` still lies over it, spares the search for it.
    NavPoint MoveAlongSurface(Vector3 from, Vector3 to, std::uint32_t lastPolygon = 0) const;
    // Whether the straight line from `from` to `to` stays on the mesh.
    bool LineIsClear(Vector3 from, Vector3 to) const;
    // The same from a point already known to lie on the given polygon (no search for it).
    bool LineIsClear(NavPoint from, Vector3 to) const;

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
    // What Nearest(p, NearExtents()) finds when p lies over the given polygon within climbing
    // height of it (no polygon can be nearer); nothing when it does not.
    std::optional<NavPoint> OverPolygon(std::uint32_t polygon, Vector3 p) const;
    void AddTile(NavMeshChange::TileJob& job);
    void RemoveTile(TileKey key);
    NavMeshPath FindPath(Vector3 from, Vector3 to) const;
    // Snap for a path's end, remembered on this mesh.
    std::optional<NavPoint> SnapEnd(Vector3 p) const;

    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    std::unique_ptr<dtQueryFilter> filter_;
    NavMeshSettings settings_;
    std::map<TileKey, Tile> tiles_;
    Vector3 boundsMin_;
    Vector3 boundsMax_;
    int polygons_ = 0;
    mutable NavPathCache paths_;  // answers on this mesh as it stands; cleared on every change
};

}  // namespace engine
