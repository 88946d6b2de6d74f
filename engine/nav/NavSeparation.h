#pragma once
// The avoidance between walking agents: a separation push, computed for all agents from one
// snapshot of their positions, so the result does not depend on the order they move in.
//
// An agent that yields (avoidance on, walking, not on its final approach) is pushed out of
// the circle of every agent at least as important (avoidancePriority lower or equal); agents
// of equal priority that both yield share the overlap. Walking into someone head-on turns the
// push sideways so the agent slides past instead of stalling. A push never exceeds the
// agent's own step for the frame.
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

struct SeparationAgent {
    Vector3 position;
    Vector3 heading;  // horizontal unit direction of walking, or zero; read only for agents that yield
    int priority = 50;
    bool yields = false;
    float maxPush = 0.0f;
};

// One push per agent into `pushes` (zero for those that do not yield), horizontal. Agents that
// push each other are found through a grid of cells as wide as an agent, so a large crowd costs
// what its near neighbours cost; the pushes are the same as when every pair is tried.
void SeparationPushes(const std::vector<SeparationAgent>& agents, float radius, std::vector<Vector3>& pushes);

}  // namespace engine
