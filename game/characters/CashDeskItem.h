#pragma once
// A cash desk: a queue of standing points where customers pay, the cashier serving now, and the
// coin pile that receives each payment.
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/core/SeekerList.h"
#include "game/progression/EmployItem.h"
#include "game/world/LineQueue.h"

namespace engine {
class Transform;
class Collider;
}  // namespace engine
class Cashier;
class CharacterMovement;
class GoldSpawner;

class CashDeskItem : public engine::Component {
public:
    engine::Ref<engine::GameObject> guideArrow;
    std::vector<engine::Ref<engine::Transform>> LineupPos;  // index 0 is the head, next to the desk
    engine::Ref<::Cashier> Cashier;
    engine::Ref<::GoldSpawner> GoldSpawner;
    engine::Ref<::EmployItem> EmployItem;  // the desk's cashier hire pad
    bool bIsUnlock = false;
    // Per queue position, the customer that holds it; empty or destroyed = free.
    LineQueue<CharacterMovement> List_UsedChara;
    int32_t lineupPos = 0;
    bool bIsGuide = false;

    template <class V>
    void Fields(V& v) {
        v("guideArrow", guideArrow);
        v("LineupPos", LineupPos);
        v("Cashier", Cashier);
        v("GoldSpawner", GoldSpawner);
        v("EmployItem", EmployItem);
        v("bIsUnlock", bIsUnlock);
        v("List_UsedChara", List_UsedChara.slots);
        v("lineupPos", lineupPos);
        v("bIsGuide", bIsGuide);
    }

    bool GetIsUnlocked() const { return bIsUnlock; }
    // Opens the desk with an empty queue, one free entry per standing point, and sets up its hire
    // pad; a cashier hired before a restart serves at once.
    void Unlock();

    // First free position, -1 when all are held.
    int32_t GetLineupPos() const;
    engine::Transform* GetLinePosTrans(int32_t index) const;
    bool GetPosAvaiable(int32_t posIndex) const;
    // Some position before posIndex is free (never for 0).
    bool GetPrePosAvailable(int32_t posIndex) const;
    void SetPosChara(int32_t posIndex, CharacterMovement* chara);
    // Spills coinCount coins (10 each) on the desk's pile.
    void AddProductCoin(int32_t coinCount);
    // Frees posIndex and closes the queue up behind it.
    void LeavePos(int32_t posIndex);
    // Moves everyone from posIndex on forward over the gaps and frees the rest.
    void ResetLine(int32_t posIndex);
    void SetGuideTarget();
    // Tells the customer of every change of the line's positions (CashLineChanged) until it
    // stops: a customer walking up to a position here waits for nothing else but its arrival.
    void Seek(CharacterMovement& customer);
    void StopSeeking(const CharacterMovement& customer);

    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    SeekerList<CharacterMovement> seekers_;
    void TellSeekers();
};
