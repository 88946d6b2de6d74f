#pragma once
// Marks a door's trigger volume (tagged "Door") with the room that lies behind it.
#include <cstdint>

#include "engine/scene/Component.h"

class DoorItem : public engine::Component {
public:
    int32_t RoomId = 0;

    template <class V>
    void Fields(V& v) {
        v("RoomId", RoomId);
    }
};
