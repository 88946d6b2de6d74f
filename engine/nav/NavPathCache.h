#pragma once
// Paths already worked out on the current mesh, by their exact end points. Characters walk the
// same errands again and again (from a spot they stopped on exactly to a fixed spot), so most
// path queries repeat one asked before; the mesh is unchanged, so the answer is too. Where a path
// is new, its ends are mostly not (a fixed spot): where each end snapped to is kept as well. The
// owner clears the cache whenever the mesh changes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "engine/nav/NavMeshPath.h"
#include "engine/nav/NavPoint.h"

namespace engine {

class NavPathCache {
public:
    // Beyond this many paths the cache starts again empty, so memory stays bounded.
    static constexpr std::size_t kCapacity = 1024;

    // The path stored for exactly these end points (bit for bit), or null.
    const NavMeshPath* Find(Vector3 from, Vector3 to) const;
    void Store(Vector3 from, Vector3 to, const NavMeshPath& path);
    // Where exactly this point snapped to (nothing: it did not), or null when not asked yet.
    const std::optional<NavPoint>* FindSnap(Vector3 p) const;
    void StoreSnap(Vector3 p, const std::optional<NavPoint>& snapped);
    void Clear() {
        paths_.clear();
        snaps_.clear();
    }

private:
    using Key = std::array<std::uint32_t, 6>;
    using PointKey = std::array<std::uint32_t, 3>;
    struct KeyHash {
        template <std::size_t N>
        std::size_t operator()(const std::array<std::uint32_t, N>& key) const;
    };
    static Key KeyOf(Vector3 from, Vector3 to);
    static PointKey KeyOf(Vector3 p);

    std::unordered_map<Key, NavMeshPath, KeyHash> paths_;
    std::unordered_map<PointKey, std::optional<NavPoint>, KeyHash> snaps_;
};

}  // namespace engine
