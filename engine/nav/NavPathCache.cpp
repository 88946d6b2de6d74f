/*
 * Looks up finished paths and snapped points in two hash maps keyed by the raw bits of their
 * coordinates. Lookups need no tolerance, but points that differ in the last bit, or as 0.0 and
 * -0.0, are separate entries.
 */
#include "engine/nav/NavPathCache.h"

#include <bit>

namespace engine {

NavPathCache::Key NavPathCache::KeyOf(Vector3 from, Vector3 to) {
    return {std::bit_cast<std::uint32_t>(from.x), std::bit_cast<std::uint32_t>(from.y),
            std::bit_cast<std::uint32_t>(from.z), std::bit_cast<std::uint32_t>(to.x),
            std::bit_cast<std::uint32_t>(to.y),   std::bit_cast<std::uint32_t>(to.z)};
}

NavPathCache::PointKey NavPathCache::KeyOf(Vector3 p) {
    return {std::bit_cast<std::uint32_t>(p.x), std::bit_cast<std::uint32_t>(p.y), std::bit_cast<std::uint32_t>(p.z)};
}

template <std::size_t N>
std::size_t NavPathCache::KeyHash::operator()(const std::array<std::uint32_t, N>& key) const {
    std::uint64_t h = 1469598103934665603ull;
    for (const std::uint32_t word : key) h = (h ^ word) * 1099511628211ull;
    // Multiplying carries differences upwards only, and round coordinates such as 1.0f and 2.0f
    // differ just in their high bits. Folding the upper half down lets the low bits tell them
    // apart.
    return static_cast<std::size_t>(h ^ (h >> 29));
}

const NavMeshPath* NavPathCache::Find(Vector3 from, Vector3 to) const {
    const auto it = paths_.find(KeyOf(from, to));
    return it == paths_.end() ? nullptr : &it->second;
}

void NavPathCache::Store(Vector3 from, Vector3 to, const NavMeshPath& path) {
    // Emptying the map also ends the life of paths that Find returned by pointer, so callers must
    // not hold one across a Store.
    if (paths_.size() >= kCapacity) paths_.clear();
    paths_.insert_or_assign(KeyOf(from, to), path);
}

const std::optional<NavPoint>* NavPathCache::FindSnap(Vector3 p) const {
    const auto it = snaps_.find(KeyOf(p));
    return it == snaps_.end() ? nullptr : &it->second;
}

void NavPathCache::StoreSnap(Vector3 p, const std::optional<NavPoint>& snapped) {
    if (snaps_.size() >= kCapacity) snaps_.clear();
    snaps_.insert_or_assign(KeyOf(p), snapped);
}

}  // namespace engine
