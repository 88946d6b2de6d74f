#pragma once
// Where a worker waits out a full shelf: a point on the walkable ground where its body touches no
// trigger volume, so standing there hands it nothing (a machine's or a plot's volume would load
// it with another chain's goods) and arriving there is always possible.
#include <optional>

#include "engine/math/Vector3.h"
#include "engine/physics/Bounds.h"

namespace engine {
class World;
}

// The world point (1, 0, 0) the worker steps away to by default.
inline constexpr engine::Vector3 kDefaultStepAwayPoint{1, 0, 0};

// A point is clear when a body of `body` (a world box whose centre is taken relative to `feet`)
// standing with its feet on it stays clear of every trigger volume of the world, locked items'
// included (they open later), and, when the world has a navmesh, stands over it.
// The clear point nearest `preferred` (itself when it is clear) that a worker standing at `feet`
// can walk to, searched on rings half a unit apart out to 30 units; nothing when there is none.
// Same world, same answer.
std::optional<engine::Vector3> FindStepAwayPoint(engine::World& world, engine::Vector3 preferred,
                                                 const engine::Bounds& body, engine::Vector3 feet);

// `kept` while it is still clear, else FindStepAwayPoint's answer; the
// world's volumes are listed once for both.
std::optional<engine::Vector3> KeepOrFindStepAwayPoint(engine::World& world, std::optional<engine::Vector3> kept,
                                                       engine::Vector3 preferred, const engine::Bounds& body,
                                                       engine::Vector3 feet);
