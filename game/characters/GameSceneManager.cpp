// Room registry: picks queue positions. Shelves spread customers evenly (a random pick among the
// shortest queues); desks fill in list order, so the first desk of a room is served first.
#include "game/characters/GameSceneManager.h"

#include <string>

#include "engine/app/Random.h"
#include "game/characters/CashDeskItem.h"
#include "game/core/DebugTool.h"
#include "game/world/ShelvesItem.h"

// The list names run one behind the room ids: room 2 uses RoomOne, room 4 RoomThree. Any other id,
// 0 or 1 included, gets the main list.
const std::vector<engine::Ref<::ShelvesItem>>& GameSceneManager::ShelvesOf(int32_t roomId) const {
    switch (roomId) {
        case 2:
            return List_ShelvesItemRoomOne;
        case 3:
            return List_ShelvesItemRoomTwo;
        case 4:
            return List_ShelvesItemRoomThree;
        default:
            return List_ShelvesItem;
    }
}

const std::vector<engine::Ref<::CashDeskItem>>& GameSceneManager::DesksOf(int32_t roomId) const {
    switch (roomId) {
        case 2:
            return List_CashDeskItemRoomOne;
        case 3:
            return List_CashDeskItemRoomTwo;
        case 4:
            return List_CashDeskItemRoomThree;
        default:
            return List_CashDeskItem;
    }
}

std::optional<PosData> GameSceneManager::GetLineupPos(int32_t roomId) const {
    std::vector<::ShelvesItem*> best;
    // Holds every shelf tied at bestPos. For first free positions 2, 1, -1, 1 the first shelf is
    // dropped when the second beats it, the third is skipped, and the draw is between the second
    // and fourth with PosIndex 1.
    int32_t bestPos = -1;
    for (const auto& ref : ShelvesOf(roomId)) {
        ::ShelvesItem* shelf = ref.get();
        if (!shelf || !shelf->bIsUnlock) continue;
        const int32_t p = shelf->GetLineupPos();
        // Must come before the comparison: -1 marks a shelf with no free position and would
        // otherwise count as the lowest.
        if (p == -1) continue;
        if (bestPos == -1 || p < bestPos) {
            best.clear();
            bestPos = p;
        }
        if (p == bestPos) best.push_back(shelf);
    }
    if (best.empty()) return std::nullopt;
    const int count = static_cast<int>(best.size());
    PosData answer;
    answer.ShelvesItem = best[static_cast<size_t>(engine::Random::Range(0, count))];
    answer.PosIndex = bestPos;
    return answer;
}

// Takes the list as a parameter so that the same search can run again on the main desks.
std::optional<PosData> GameSceneManager::BestDesk(const std::vector<engine::Ref<::CashDeskItem>>& desks) {
    ::CashDeskItem* best = nullptr;
    int32_t bestPos = -1;
    for (const auto& ref : desks) {
        ::CashDeskItem* desk = ref.get();
        if (!desk || !desk->bIsUnlock) continue;
        const int32_t p = desk->GetLineupPos();
        if (p == -1) continue;
        // The strict comparison leaves a tie with the earlier desk: positions 1, 0, 0 choose the
        // second one. A later desk wins only with a shorter queue.
        if (!best || p < bestPos) {
            best = desk;
            bestPos = p;
        }
    }
    if (!best) return std::nullopt;
    PosData answer;
    answer.CashDeskItem = best;
    answer.PosIndex = bestPos;
    return answer;
}

std::optional<PosData> GameSceneManager::GetCashDeskLineupPos(int32_t roomId) const {
    std::optional<PosData> answer = BestDesk(DesksOf(roomId));
    // Reached when room 2 has no unlocked desk with a free position, so a customer there may be
    // sent to a main desk. Rooms 3 and 4 get no such second search.
    if (!answer && roomId == 2) answer = BestDesk(List_CashDeskItem);
    if (!answer) return std::nullopt;
    DebugTool::Log(DebugType::Npc, "GetLineupPos：" + std::to_string(answer->PosIndex));
    return answer;
}
