#pragma once
// Paths already worked out on the current mesh, by their exact end points. Characters walk the
// same errands again and again (from a spot they stopped on exactly to a fixed spot), so most
// path queries repeat one asked before; the mesh is unchanged, so the answer is too. The owner
// clears the cache whenever the mesh changes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "engine/nav/NavMeshPath.h"

namespace engine {

class NavPathCache {
public:
    // Beyond this many paths the cache starts again empty, so memory stays bounded.
    static constexpr std::size_t kCapacity = 1024;

    // The path stored for exactly these end points (bit for bit), or null.
    const NavMeshPath* Find(Vector3 from, Vector3 to) const;
    void Store(Vector3 from, Vector3 to, const NavMeshPath& path);
    void Clear() { paths_.clear(); }
    std::size_t size() const { return paths_.size(); }

private:
    using Key = std::array<std::uint32_t, 6>;
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    static Key KeyOf(Vector3 from, Vector3 to);

    std::unordered_map<Key, NavMeshPath, KeyHash> paths_;
};

}  // namespace engine
