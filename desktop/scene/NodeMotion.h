#pragma once
// How code moves the named nodes of a model. A model's nodes are posed by their names, so a new
// model moves as soon as its parts are named by these rules (the pivot is the node's origin):
//   "LegL", "LegR"   swing forward and back while walking (opposite each other); bend forward to
//                    sit
//   "ArmL", "ArmR"   swing opposite the legs while walking; held forward while carrying
//   "Head"           a slow nod while eating
//   "Spin"           turns about its up axis: always for coins, while working for machines
//   "Work"           bounces (squash and stretch) while the machine works
//   "Door"           swings open about its up axis by the motion's openness; "Door.R", the right
//                    leaf of a pair, swings the mirrored way so both open to the same side
//   "Stage1".."Stage3"  growth stages: only the stage the growth has reached shows
// Names may carry a suffix after a dot ("ArmL.001"), as Blender adds to duplicates.
#include <string_view>

#include "desktop/scene/Matrix4.h"

namespace desktop {

struct Motion {
    float seconds = 0;  // game time, for cycles that run on their own
    bool walking = false;
    float walkPhase = 0;  // radians of the gait cycle
    bool carrying = false;
    bool sitting = false;
    bool eating = false;
    bool working = false;
    bool spinning = false;
    float open = 0;    // 0 shut, 1 wide open
    float growth = 1;  // 0 just planted .. 1 ripe
};

struct NodeOffset {
    Matrix4 local;  // applied after the node's rest transform, about its pivot
    bool hidden = false;
    bool IsRest() const;
};

// The base name of a node, without Blender's ".001" suffix.
std::string_view NodeBaseName(std::string_view name);

NodeOffset OffsetOf(std::string_view nodeName, const Motion& motion);

}  // namespace desktop
