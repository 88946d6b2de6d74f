#pragma once
// The room registry: the shelves and cash desks of each room, and the choice of a queue position
// for a customer. Rooms 2, 3 and 4 have their own lists; every other room uses the main ones.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/scene/Ref.h"
#include "game/characters/PosData.h"
#include "game/core/MonoSingleton.h"

class GameSceneManager : public MonoSingleton<GameSceneManager> {
public:
    std::vector<engine::Ref<::ShelvesItem>> List_ShelvesItem;
    std::vector<engine::Ref<::ShelvesItem>> List_ShelvesItemRoomOne;
    std::vector<engine::Ref<::ShelvesItem>> List_ShelvesItemRoomTwo;
    std::vector<engine::Ref<::ShelvesItem>> List_ShelvesItemRoomThree;
    std::vector<engine::Ref<::CashDeskItem>> List_CashDeskItem;
    std::vector<engine::Ref<::CashDeskItem>> List_CashDeskItemRoomOne;
    std::vector<engine::Ref<::CashDeskItem>> List_CashDeskItemRoomTwo;
    std::vector<engine::Ref<::CashDeskItem>> List_CashDeskItemRoomThree;

    template <class V>
    void Fields(V& v) {
        MonoSingleton::Fields(v);
        v("List_ShelvesItem", List_ShelvesItem);
        v("List_ShelvesItemRoomOne", List_ShelvesItemRoomOne);
        v("List_ShelvesItemRoomTwo", List_ShelvesItemRoomTwo);
        v("List_ShelvesItemRoomThree", List_ShelvesItemRoomThree);
        v("List_CashDeskItem", List_CashDeskItem);
        v("List_CashDeskItemRoomOne", List_CashDeskItemRoomOne);
        v("List_CashDeskItemRoomTwo", List_CashDeskItemRoomTwo);
        v("List_CashDeskItemRoomThree", List_CashDeskItemRoomThree);
    }

    // Called once by the scene bootstrap; the lists come from the scene, so there is nothing to do.
    void InitData() {}

    // A position at an unlocked shelf of the room with the lowest first free position (ties
    // drawn at random); none when every queue is full or the room has no open shelf.
    std::optional<PosData> GetLineupPos(int32_t roomId) const;
    // A position at the first unlocked desk of the room with the lowest first free position;
    // room 2 falls back to the main desks. None when no desk has room.
    std::optional<PosData> GetCashDeskLineupPos(int32_t roomId) const;

private:
    const std::vector<engine::Ref<::ShelvesItem>>& ShelvesOf(int32_t roomId) const;
    const std::vector<engine::Ref<::CashDeskItem>>& DesksOf(int32_t roomId) const;
    static std::optional<PosData> BestDesk(const std::vector<engine::Ref<::CashDeskItem>>& desks);
};
