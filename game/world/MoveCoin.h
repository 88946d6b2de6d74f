#pragma once
// One flying coin, worth 10 coins of the balance. Lying on a pile it waits to be touched by the
// player's own character; then it flies in an arc to the character, credits the balance on
// arrival and destroys itself. Payment coins are created flying towards a pad.
#include <functional>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Transform;
class Collider;
}  // namespace engine

class MoveCoin : public engine::Component {
public:
    bool bCanGet = false;
    bool bStartMove = false;
    std::function<void()> moveFinishAc;
    bool isTrans = false;
    engine::Ref<engine::Transform> targetTransf;
    engine::Vector3 point0, point1, point2;
    float duration = 0.5f;
    float t = 0;

    template <class V>
    void Fields(V& v) {
        v("bCanGet", bCanGet);
        v("duration", duration);
        v("bStartMove", bStartMove);
        v("isTrans", isTrans);
        v("t", t);
    }

    // Flight to a fixed world point; moveFinish (may be empty) runs once on arrival.
    void Move(engine::Vector3 targetPos, std::function<void()> moveFinish);
    // Flight to a node that may move during the flight (the character's coin node).
    void MoveToTrans(engine::Transform& targetTrans, std::function<void()> moveFinish);
    // Credits one coin (10) to the balance and refreshes the coin display.
    void AddCoin();
    // Ends a flight at once: the coin reaches its end point, its callback runs and it removes
    // itself. Nothing happens to a coin that is not flying.
    void Land();

    void OnUpdate() override;
    // A coin debited from the balance is credited only when it lands: one still flying when the
    // app goes to the background or quits lands at once, so the saved record holds it.
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void FinishFlight();
    void StartFlight(engine::Vector3 targetPos, std::function<void()> moveFinish);
};
