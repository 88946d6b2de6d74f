#pragma once
// A queue position handed out by the room registry: one shelf or one desk, and the index in its
// queue (0 is the head). At most one of the two references is set; neither means "none".
#include <cstdint>

#include "engine/scene/Ref.h"

class ShelvesItem;
class CashDeskItem;

struct PosData {
    engine::Ref<::ShelvesItem> ShelvesItem;
    engine::Ref<::CashDeskItem> CashDeskItem;
    int32_t PosIndex = 0;
};
