#include "engine/nav/NavSeparation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace engine {
namespace {

// Below this many agents trying every pair is cheaper than sorting them into cells.
constexpr std::size_t kGridFrom = 32;

Vector3 Flat(Vector3 v) { return {v.x, 0.0f, v.z}; }

// Which way to step aside from `other`, as a horizontal unit vector.
Vector3 AwayFrom(const SeparationAgent& self, const SeparationAgent& other, std::size_t selfIndex,
                 std::size_t otherIndex) {
    const Vector3 offset = Flat(self.position - other.position);
    const Vector3 right{self.heading.z, 0.0f, -self.heading.x};
    const float distance = offset.magnitude();
    if (distance <= 1e-4f) {
        // Standing on the same spot: the order in the list decides the side.
        const Vector3 side = right.IsZero() ? Vector3::right : right;
        return selfIndex < otherIndex ? side : -side;
    }
    Vector3 away = offset / distance;
    // Walking into the other: slide to the side the other is not on.
    if (Vector3::Dot(self.heading, away) < -0.7f) {
        const float sideSign = Vector3::Dot(right, away) >= 0.0f ? 1.0f : -1.0f;
        away = (away + right * sideSign).normalized();
    }
    return away;
}

// Whether `other` stands within reach of `self` and is at least as important (cheap, inline).
bool MayPush(const SeparationAgent& self, const SeparationAgent& other, float reach) {
    if (other.priority > self.priority) return false;
    return std::fabs(self.position.x - other.position.x) < reach &&
           std::fabs(self.position.z - other.position.z) < reach &&
           std::fabs(self.position.y - other.position.y) < reach;
}

// The push `other` gives `self`, added to push (MayPush holds).
void AddPush(const std::vector<SeparationAgent>& agents, std::size_t i, std::size_t j, float reach, Vector3& push) {
    const SeparationAgent& self = agents[i];
    const SeparationAgent& other = agents[j];
    const float dx = self.position.x - other.position.x;
    const float dz = self.position.z - other.position.z;
    const float overlap = reach - std::sqrt(dx * dx + dz * dz);
    if (overlap <= 0.0f) return;
    const float share = (other.yields && other.priority == self.priority) ? 0.5f : 1.0f;
    push += AwayFrom(self, other, i, j) * (overlap * share);
}

void Limit(Vector3& push, float maxPush) {
    if (push.x == 0.0f && push.y == 0.0f && push.z == 0.0f) return;
    const float length = push.magnitude();
    if (length > maxPush) push *= maxPush / length;
}

// Agents sorted by the cell they stand in, cells a little wider than reach (so rounding cannot
// hide a neighbour): whoever can push an agent stands in its cell or one of the eight around it. Agents off any sane cell (not finite, or absurdly far)
// share one list that every agent tries.
class CellIndex {
public:
    CellIndex(const std::vector<SeparationAgent>& agents, float reach) : cell_(reach * 1.01f) {
        entries_.reserve(agents.size());
        for (std::size_t j = 0; j < agents.size(); ++j) {
            std::int64_t key = 0;
            if (Key(agents[j].position, 0, 0, key)) entries_.push_back({key, j});
            else stray_.push_back(j);
        }
        std::sort(entries_.begin(), entries_.end());
    }

    // Everyone who may push the agent at p, in the order of the list (so sums add up as ever).
    void Near(Vector3 p, std::vector<std::size_t>& out) const {
        out.assign(stray_.begin(), stray_.end());
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dz = -1; dz <= 1; ++dz) {
                std::int64_t key = 0;
                if (!Key(p, dx, dz, key)) continue;
                auto it = std::lower_bound(entries_.begin(), entries_.end(), Entry{key, 0});
                for (; it != entries_.end() && it->first == key; ++it) out.push_back(it->second);
            }
        }
        std::sort(out.begin(), out.end());
    }

private:
    using Entry = std::pair<std::int64_t, std::size_t>;
    static constexpr float kLimit = 1e6f;  // cells either way from the origin

    bool Key(Vector3 p, int dx, int dz, std::int64_t& key) const {
        const float cx = std::floor(p.x / cell_), cz = std::floor(p.z / cell_);
        if (!(std::fabs(cx) < kLimit && std::fabs(cz) < kLimit)) return false;
        const auto x = static_cast<std::int64_t>(cx) + dx, z = static_cast<std::int64_t>(cz) + dz;
        key = x * 4'000'000 + z;
        return true;
    }

    float cell_;
    std::vector<Entry> entries_;
    std::vector<std::size_t> stray_;
};

}  // namespace

void SeparationPushes(const std::vector<SeparationAgent>& agents, float radius, std::vector<Vector3>& pushes) {
    pushes.assign(agents.size(), Vector3::zero);
    const float reach = radius * 2.0f;
    const bool grid = agents.size() >= kGridFrom && reach > 0.0f && std::isfinite(reach);
    if (!grid) {
        for (std::size_t i = 0; i < agents.size(); ++i) {
            if (!agents[i].yields || agents[i].maxPush <= 0.0f) continue;
            for (std::size_t j = 0; j < agents.size(); ++j) {
                if (j != i && MayPush(agents[i], agents[j], reach)) AddPush(agents, i, j, reach, pushes[i]);
            }
            Limit(pushes[i], agents[i].maxPush);
        }
        return;
    }
    const CellIndex cells(agents, reach);
    std::vector<std::size_t> near;
    for (std::size_t i = 0; i < agents.size(); ++i) {
        if (!agents[i].yields || agents[i].maxPush <= 0.0f) continue;
        cells.Near(agents[i].position, near);
        for (const std::size_t j : near) {
            if (j != i && MayPush(agents[i], agents[j], reach)) AddPush(agents, i, j, reach, pushes[i]);
        }
        Limit(pushes[i], agents[i].maxPush);
    }
}

}  // namespace engine
