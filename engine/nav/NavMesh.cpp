/*
 * Keeps a Detour mesh in step with walkable triangles and obstacles, and answers position, path
 * and line queries on it. An update flows through Prepare(), which compares each tile's share of
 * the input with the stored signature, BuildTiles(), which fills the jobs with tile data, and
 * Apply(), which hands that data to Detour and forgets remembered paths. Queries find a polygon
 * near a point, then let Detour search, walk or cast from it. They share one query object, and
 * path queries write the cache and counter from const methods, so calls on one mesh must not
 * overlap.
 */
#include "engine/nav/NavMesh.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <exception>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <type_traits>

#include "engine/app/Log.h"
#include "engine/nav/NavMeshBuilder.h"

namespace engine {
namespace {

// OverPolygon() and MoveAlongSurface() take references as std::uint32_t; a Detour built with
// 64-bit references would lose bits there.
static_assert(std::is_same_v<dtPolyRef, std::uint32_t>, "the nav module expects 32-bit polygon references");

constexpr int kMaxSearchNodes = 4096;
// 10 bits of tile and 12 of polygon leave 10 bits of salt in a 32-bit polygon reference.
constexpr int kMaxTiles = 1024;
constexpr int kMaxPolygonsPerTile = 4096;
// A longer corridor is cut here; its last polygon is then not the end's, so FindPath() reports it
// as partial.
constexpr int kMaxPathPolygons = 1024;
constexpr int kMaxCorners = 256;
constexpr int kMaxVisited = 16;
constexpr int kMaxRayPolygons = 64;
// Threads that help build tiles besides the caller; a scene has a few dozen tiles at most.
constexpr std::size_t kMaxBuildHelpers = 7;

void Store(float out[3], Vector3 v) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

Vector3 Load(const float* v) { return {v[0], v[1], v[2]}; }

// An xz rectangle.
struct Rect {
    float minX, minZ, maxX, maxZ;

    // Reads points[0] at once, so count must be at least 1.
    static Rect Of(const Vector3* points, std::size_t count) {
        Rect r{points[0].x, points[0].z, points[0].x, points[0].z};
        for (std::size_t i = 1; i < count; ++i) {
            r.minX = std::min(r.minX, points[i].x);
            r.minZ = std::min(r.minZ, points[i].z);
            r.maxX = std::max(r.maxX, points[i].x);
            r.maxZ = std::max(r.maxZ, points[i].z);
        }
        return r;
    }
    bool Finite() const {
        return std::isfinite(minX) && std::isfinite(minZ) && std::isfinite(maxX) && std::isfinite(maxZ);
    }
    bool Overlaps(const Rect& o) const { return minX <= o.maxX && o.minX <= maxX && minZ <= o.maxZ && o.minZ <= maxZ; }
};

// Clamped so that absurd coordinates give a huge tile range (refused) rather than overflow.
int TileIndex(float coordinate, float tileSize) {
    // Rounds down rather than towards zero: with 10-unit tiles, x = -3 gives -0.3 and so tile -1,
    // not 0.
    return static_cast<int>(std::clamp(std::floor(coordinate / tileSize), -1048576.0f, 1048576.0f));
}

// A tile's input flattened, to tell whether it changed since the tile was built.
std::vector<float> Signature(const NavMeshInput& part) {
    std::vector<float> out;
    for (const Vector3& p : part.walkable) out.insert(out.end(), {p.x, p.y, p.z});
    for (const NavObstacleVolume& o : part.obstacles) {
        // The footprint's size goes in front of its points, so the same numbers split differently
        // between obstacles give another signature.
        out.insert(out.end(), {static_cast<float>(o.footprint.size()), o.bottom, o.top});
        for (const Vector3& p : o.footprint) out.insert(out.end(), {p.x, p.z});
    }
    out.push_back(static_cast<float>(part.walkable.size()));
    return out;
}

}  // namespace

std::unique_ptr<NavMesh> NavMesh::Create(const NavMeshSettings& settings) {
    std::unique_ptr<NavMesh> nav(new NavMesh());
    nav->settings_ = settings;
    dtNavMeshParams params{};
    // Tile (0, 0) starts at the world origin, which TileIndex() and the areas in Prepare() take
    // for granted.
    params.orig[0] = params.orig[1] = params.orig[2] = 0.0f;
    params.tileWidth = params.tileHeight = settings.tileSize();
    params.maxTiles = kMaxTiles;
    params.maxPolys = kMaxPolygonsPerTile;
    nav->mesh_ = dtAllocNavMesh();
    if (!nav->mesh_ || dtStatusFailed(nav->mesh_->init(&params))) {
        Log::Error("Nav", "could not set up a navmesh");
        return nullptr;
    }
    nav->query_ = dtAllocNavMeshQuery();
    if (!nav->query_ || dtStatusFailed(nav->query_->init(nav->mesh_, kMaxSearchNodes))) {
        Log::Error("Nav", "could not set up navmesh queries");
        return nullptr;
    }
    nav->filter_ = std::make_unique<dtQueryFilter>();
    nav->filter_->setIncludeFlags(kNavWalkableFlag);
    nav->filter_->setExcludeFlags(0);
    return nav;
}

std::unique_ptr<NavMesh> NavMesh::Build(const NavMeshInput& input, const NavMeshSettings& settings) {
    auto nav = Create(settings);
    if (nav) nav->Update(input);
    return nav;
}

NavMesh::~NavMesh() {
    // The query goes first because it refers to the mesh; freeing the mesh also frees the tile
    // bytes it took over in AddTile().
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

void NavMeshChange::TileBytesFree::operator()(unsigned char* bytes) const { dtFree(bytes); }

int NavMesh::Update(const NavMeshInput& input) {
    NavMeshChange change = Prepare(input);
    BuildTiles(change, settings_);
    return Apply(std::move(change));
}

// Works in three passes: claim the tiles that triangles reach, gather each tile's share, then
// compare the shares with what the tiles were built from.
NavMeshChange NavMesh::Prepare(const NavMeshInput& input) const {
    const float tile = settings_.tileSize();
    const float border = static_cast<float>(settings_.borderCells()) * settings_.cellSize;
    // Every tile some walkable triangle reaches into, in a fixed order.
    std::map<TileKey, NavMeshInput> parts;
    for (std::size_t i = 0; i + 2 < input.walkable.size(); i += 3) {
        const Rect r = Rect::Of(&input.walkable[i], 3);
        if (!r.Finite()) continue;
        const int x0 = TileIndex(r.minX, tile), x1 = TileIndex(r.maxX, tile);
        const int z0 = TileIndex(r.minZ, tile), z1 = TileIndex(r.maxZ, tile);
        // The triangle's whole range is added to the tiles already claimed, even where they
        // coincide: 1000 claimed and a 5 by 5 range make 1025, which is refused. Clamped indices
        // can span over two million tiles each way, so the product needs 64 bits.
        if (static_cast<long long>(x1 - x0 + 1) * (z1 - z0 + 1) + static_cast<long long>(parts.size()) > kMaxTiles) {
            Log::Warn("Nav",
                      "walkable ground reaches beyond " + std::to_string(kMaxTiles) + " navmesh tiles; part left out");
            continue;
        }
        for (int tx = x0; tx <= x1; ++tx)
            for (int tz = z0; tz <= z1; ++tz) parts[{tx, tz}];
    }
    // Each tile's share: what overlaps it and its border.
    for (auto& [key, part] : parts) {
        // The border lets neighbouring tiles see the same ground along their shared edge. With
        // tile size 16 and border 2, key (1, 0) covers x 14 to 34 and z -2 to 18.
        const Rect area{key.first * tile - border, key.second * tile - border, (key.first + 1) * tile + border,
                        (key.second + 1) * tile + border};
        for (std::size_t i = 0; i + 2 < input.walkable.size(); i += 3) {
            if (Rect::Of(&input.walkable[i], 3).Overlaps(area))
                part.walkable.insert(part.walkable.end(), input.walkable.begin() + i, input.walkable.begin() + i + 3);
        }
        for (const NavObstacleVolume& obstacle : input.obstacles) {
            if (!obstacle.footprint.empty() &&
                Rect::Of(obstacle.footprint.data(), obstacle.footprint.size()).Overlaps(area))
                part.obstacles.push_back(obstacle);
        }
    }

    NavMeshChange change;
    for (const auto& [key, state] : tiles_)
        if (!parts.count(key)) change.removed.push_back(key);
    for (auto& [key, part] : parts) {
        std::vector<float> signature = Signature(part);
        auto existing = tiles_.find(key);
        // Numbers are compared in order, so the same triangles listed differently count as a
        // change. A tile that came out empty has an entry too and is not built again.
        if (existing != tiles_.end() && existing->second.signature == signature) continue;
        NavMeshChange::TileJob job;
        job.key = key;
        job.part = std::move(part);
        job.signature = std::move(signature);
        change.rebuilt.push_back(std::move(job));
    }
    if (!input.walkable.empty()) {
        Vector3 low = input.walkable.front(), high = low;
        for (const Vector3& p : input.walkable) {
            low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
        }
        // Vector3's == has a tolerance, so a shift of less than about 1e-5 does not count. Changed
        // bounds alone make Apply() clear the path cache, because NearestAnywhere() searches by
        // them.
        change.boundsChanged = !(low == boundsMin_) || !(high == boundsMax_);
        change.hasBounds = true;
        change.boundsMin = low;
        change.boundsMax = high;
    }
    return change;
}

void NavMesh::BuildTiles(NavMeshChange& change, const NavMeshSettings& settings) {
    // Tiles are built from their own share of the input alone, so they can be built side by side
    // and come out the same whichever thread builds which.
    std::vector<NavMeshChange::TileJob>& jobs = change.rebuilt;
    std::atomic<std::size_t> next{0};
    std::exception_ptr failed;
    std::mutex failedMutex;
    auto work = [&] {
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            NavMeshChange::TileJob& job = jobs[i];
            try {
                NavTileData data = BuildNavTile(job.part, settings, job.key.first, job.key.second);
                job.bytes.reset(data.bytes);
                job.size = data.size;
                job.polygons = data.polygons;
                job.failure = std::move(data.failure);
            } catch (...) {
                // An exception leaving a thread function would end the program. The first one is
                // kept for the caller, and the loop goes on with the remaining jobs.
                const std::lock_guard<std::mutex> lock(failedMutex);
                if (!failed) failed = std::current_exception();
            }
        }
    };
    // The caller builds too, so 3 jobs on 8 hardware threads give min(2, 7, 7) = 2 helpers.
    // hardware_concurrency() may return 0, which the max turns into no helpers.
    const std::size_t helpers =
        std::min<std::size_t>({jobs.size() > 0 ? jobs.size() - 1 : 0,
                               std::max(1u, std::thread::hardware_concurrency()) - 1u, kMaxBuildHelpers});
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    for (std::size_t i = 0; i < helpers; ++i) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // no more threads to be had: the ones running and this one do the rest
        }
    }
    work();
    // Helpers use this function's locals, so they must finish before it returns or rethrows.
    for (std::thread& thread : threads) thread.join();
    if (failed) std::rethrow_exception(failed);
}

int NavMesh::Apply(NavMeshChange change) {
    // Remembered answers hold polygon references and corners of the old tiles, so they go before
    // anything changes.
    if (!change.empty()) paths_.Clear();
    int changed = 0;
    for (const TileKey& key : change.removed) {
        RemoveTile(key);
        ++changed;
    }
    for (NavMeshChange::TileJob& job : change.rebuilt) {
        AddTile(job);
        ++changed;
    }
    polygons_ = 0;
    for (const auto& [key, state] : tiles_) polygons_ += state.polygons;
    if (change.hasBounds) {
        boundsMin_ = change.boundsMin;
        boundsMax_ = change.boundsMax;
    }
    return changed;
}

// Replaces a tile's contents and records its input even when no ground comes out, so that
// Prepare() does not queue the same input again.
void NavMesh::AddTile(NavMeshChange::TileJob& job) {
    const TileKey key = job.key;
    // Detour refuses a second tile at an occupied place, so the old one goes first.
    RemoveTile(key);
    Tile& state = tiles_[key];
    state.signature = std::move(job.signature);
    if (!job.failure.empty()) Log::Warn("Nav", job.failure);
    if (!job.bytes) return;
    if (job.polygons > kMaxPolygonsPerTile ||
        dtStatusFailed(mesh_->addTile(job.bytes.get(), job.size, DT_TILE_FREE_DATA, 0, nullptr))) {
        Log::Warn("Nav", "navmesh tile (" + std::to_string(key.first) + ", " + std::to_string(key.second) +
                             ") does not fit the mesh (too many tiles or polygons); left out");
        return;  // the bytes stay ours and are freed with the job
    }
    job.bytes.release();  // the mesh frees them when the tile goes
    // Set only once Detour holds the tile: a positive count means there is one to remove, which
    // RemoveTile() and tileCount() rely on.
    state.polygons = job.polygons;
}

void NavMesh::RemoveTile(TileKey key) {
    auto it = tiles_.find(key);
    if (it == tiles_.end()) return;
    if (it->second.polygons > 0) mesh_->removeTile(mesh_->getTileRefAt(key.first, key.second, 0), nullptr, nullptr);
    tiles_.erase(it);
}

int NavMesh::tileCount() const {
    int count = 0;
    for (const auto& [key, state] : tiles_) count += state.polygons > 0 ? 1 : 0;
    return count;
}

std::optional<NavPoint> NavMesh::Nearest(Vector3 p, Vector3 halfExtents, bool* overPolygon) const {
    float center[3], extents[3], nearest[3];
    Store(center, p);
    Store(extents, halfExtents);
    dtPolyRef ref = 0;
    bool over = false;
    // Detour reports success with reference 0 when the box holds no polygon, so both are checked.
    // overPolygon is written only on a hit.
    if (dtStatusFailed(query_->findNearestPoly(center, extents, filter_.get(), &ref, nearest, &over)) || ref == 0)
        return std::nullopt;
    if (overPolygon) *overPolygon = over;
    return NavPoint{ref, Load(nearest)};
}

std::optional<NavPoint> NavMesh::NearestAnywhere(Vector3 p, bool* overPolygon) const {
    if (auto near = Nearest(p, NearExtents(), overPolygon)) return near;
    // Half extents that reach the farther bound on each axis, plus a margin, so the box covers the
    // whole mesh. With bounds x 0 to 10 and p.x = -5, max(5, 15) + 1 = 16 covers -21 to 11.
    const Vector3 reach{std::max(std::fabs(p.x - boundsMin_.x), std::fabs(p.x - boundsMax_.x)) + 1.0f,
                        std::max(std::fabs(p.y - boundsMin_.y), std::fabs(p.y - boundsMax_.y)) + settings_.agentHeight,
                        std::max(std::fabs(p.z - boundsMin_.z), std::fabs(p.z - boundsMax_.z)) + 1.0f};
    return Nearest(p, reach, overPolygon);
}

std::optional<NavPoint> NavMesh::Snap(Vector3 p, bool nearOnly) const {
    bool over = false;
    auto near = nearOnly ? Nearest(p, NearExtents(), &over) : NearestAnywhere(p, &over);
    if (!near) return std::nullopt;
    // `over` is about xz alone, so the height is checked here. With a climb of 0.5, a p lying 0.3
    // above the mesh is kept, while at 0.8 the mesh point is returned.
    if (over && std::fabs(near->position.y - p.y) <= settings_.agentMaxClimb) near->position = p;
    return near;
}

std::optional<Vector3> NavMesh::SamplePosition(Vector3 p, float maxDistance) const {
    // Written as a negation so that NaN is refused along with negative distances.
    if (!(maxDistance >= 0.0f)) return std::nullopt;
    auto near = Nearest(p, {maxDistance, maxDistance, maxDistance});
    // The search box is a cube whose corners lie farther off than maxDistance, about 3.46 away for
    // 2, hence the test of the true distance.
    if (!near || Vector3::Distance(near->position, p) > maxDistance) return std::nullopt;
    return near->position;
}

NavMeshPath NavMesh::CalculatePath(Vector3 from, Vector3 to) const {
    ++pathQueries_;
    if (const NavMeshPath* known = paths_.Find(from, to)) return *known;
    NavMeshPath path = FindPath(from, to);
    paths_.Store(from, to, path);
    return path;
}

std::optional<NavPoint> NavMesh::SnapEnd(Vector3 p) const {
    // The outer pointer tells whether p was asked before, the inner optional whether a point was
    // found, so misses are remembered as well.
    if (const std::optional<NavPoint>* known = paths_.FindSnap(p)) return *known;
    const std::optional<NavPoint> snapped = Snap(p);
    paths_.StoreSnap(p, snapped);
    return snapped;
}

NavMeshPath NavMesh::FindPath(Vector3 from, Vector3 to) const {
    NavMeshPath path;
    const auto start = SnapEnd(from);
    const auto end = SnapEnd(to);
    if (!start || !end) return path;
    float startPos[3], endPos[3];
    Store(startPos, start->position);
    Store(endPos, end->position);
    dtPolyRef polygons[kMaxPathPolygons];
    int count = 0;
    const dtStatus found = query_->findPath(start->polygon, end->polygon, startPos, endPos, filter_.get(), polygons,
                                            &count, kMaxPathPolygons);
    if (dtStatusFailed(found) || count == 0) return path;
    // When the end cannot be reached, Detour still succeeds with a corridor to the nearest polygon
    // it found, so only the last polygon tells.
    bool partial = polygons[count - 1] != end->polygon;
    if (partial) {
        // The end cannot be reached: stop at the reachable point closest to it.
        float closest[3];
        if (dtStatusSucceed(query_->closestPointOnPoly(polygons[count - 1], endPos, closest, nullptr)))
            std::copy(closest, closest + 3, endPos);
    }

    float corners[kMaxCorners * 3];
    int cornerCount = 0;
    const dtStatus straight = query_->findStraightPath(startPos, endPos, polygons, count, corners, nullptr, nullptr,
                                                       &cornerCount, kMaxCorners);
    if (dtStatusFailed(straight) || cornerCount == 0) return path;
    // More corners than the buffer holds leave a path that stops short, though the corridor may
    // have reached the end.
    if (dtStatusDetail(straight, DT_BUFFER_TOO_SMALL)) partial = true;
    for (int i = 0; i < cornerCount; ++i) path.corners.push_back(Load(&corners[i * 3]));
    path.status = partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
    return path;
}

std::optional<NavPoint> NavMesh::OverPolygon(std::uint32_t polygon, Vector3 p) const {
    // A reference carries its tile's salt, so one kept from before the tile was replaced is
    // rejected here.
    if (polygon == 0 || !query_->isValidPolyRef(polygon, filter_.get())) return std::nullopt;
    float point[3], closest[3];
    Store(point, p);
    bool over = false;
    if (dtStatusFailed(query_->closestPointOnPoly(polygon, point, closest, &over)) || !over) return std::nullopt;
    if (!(std::fabs(point[1] - closest[1]) <= settings_.agentMaxClimb)) return std::nullopt;
    return NavPoint{polygon, Load(closest)};
}

NavPoint NavMesh::MoveAlongSurface(Vector3 from, Vector3 to, std::uint32_t lastPolygon) const {
    auto start = OverPolygon(lastPolygon, from);
    // Without a usable remembered polygon the start is searched for in a small box; finding none
    // there means no move at all.
    if (!start) start = Nearest(from, NearExtents());
    if (!start) return {0, from};
    float startPos[3], endPos[3], result[3];
    Store(startPos, start->position);
    Store(endPos, to);
    dtPolyRef visited[kMaxVisited];
    int visitedCount = 0;
    if (dtStatusFailed(query_->moveAlongSurface(start->polygon, startPos, endPos, filter_.get(), result, visited,
                                                &visitedCount, kMaxVisited)) ||
        visitedCount == 0)
        return {0, from};
    // moveAlongSurface does not project its result onto the ground's height, so that is looked up
    // on the last polygon visited; should the lookup fail, the height it gave stays.
    float height = result[1];
    if (dtStatusSucceed(query_->getPolyHeight(visited[visitedCount - 1], result, &height))) result[1] = height;
    return {visited[visitedCount - 1], Load(result)};
}

bool NavMesh::LineIsClear(Vector3 from, Vector3 to) const {
    const auto start = Nearest(from, NearExtents());
    if (!start) return false;
    return LineIsClear(*start, to);
}

bool NavMesh::LineIsClear(NavPoint from, Vector3 to) const {
    if (from.polygon == 0) return false;
    float startPos[3], endPos[3], hitNormal[3];
    Store(startPos, from.position);
    Store(endPos, to);
    float t = 0.0f;
    dtPolyRef crossed[kMaxRayPolygons];
    int crossedCount = 0;
    // A ray that meets a wall gives t from 0 to 1, while one that arrives gives the largest float,
    // hence the test t > 1 below.
    const dtStatus status = query_->raycast(from.polygon, startPos, endPos, filter_.get(), &t, hitNormal, crossed,
                                            &crossedCount, kMaxRayPolygons);
    // A ray that runs past the visited buffer counts as blocked: the caller plans instead.
    return dtStatusSucceed(status) && !dtStatusDetail(status, DT_BUFFER_TOO_SMALL) && t > 1.0f;
}

}  // namespace engine
