#pragma once
// The fixed rocker: a knob dragged inside a fixed base, overridden by the keyboard axes. Each
// frame it hands the character a unit ground direction (screen right = +x, screen up = +z) or
// the zero vector.
#include <cstdint>

#include "engine/math/Vector3.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Image;
struct Touch;
}  // namespace engine
class DragImage;
class PlayerController;

class Joystick : public engine::Component {
public:
    engine::Ref<engine::Image> scopeImag;
    engine::Ref<DragImage> moveImag;
    engine::Vector3 offset;
    engine::Ref<PlayerController> currPlayer;
    float keyMoveX = 0;
    float keyMoveY = 0;
    engine::Vector3 keyMoveDirection;
    int32_t restrict = 0;
    bool StartIen = false;
    int32_t fingerId = 0;
    engine::Vector3 currPos;

    template <class V>
    void Fields(V& v) {
        v("scopeImag", scopeImag);
        v("moveImag", moveImag);
        v("offset", offset);
        v("currPlayer", currPlayer);
        v("restrict", restrict);
        v("StartIen", StartIen);
        v("fingerId", fingerId);
        v("currPos", currPos);
    }

    void SetPlayer(PlayerController* player);
    // Starts the rocker step sequence unless it runs; its first step runs at once.
    void RockerMove();

    void OnUpdate() override;
    void OnDisable() override;

private:
    engine::Routine RockerStep();
    bool KnobDragged() const;
    engine::Vector3 BasePosition() const;
    void FollowTouch(const engine::Touch& touch);
    void CentreKnob();
};
