#pragma once
#include <cstdint>

// Numbered messages sent through the MessageDispatcher.
enum class MsgType : uint32_t {
    None = 0,
    NpcCapacityLvup = 1,  // a carry-capacity upgrade was bought; every character re-reads its capacity
    NpcSpeedLvup = 2,     // a walking-speed upgrade was bought; every worker re-reads its speed
};
