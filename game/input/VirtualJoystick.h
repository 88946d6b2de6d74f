#pragma once
// The floating stick: shown where the screen is pressed, its handle follows the finger and its
// base trails a finger that moves far away. The stick's direction overrides the keyboard axes.
// Each frame it hands the character a unit ground direction or the zero vector.
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine
class PlayerController;

class VirtualJoystick : public engine::Component,
                        public engine::IPointerDownHandler,
                        public engine::IDragHandler,
                        public engine::IPointerUpHandler {
public:
    // How far (canvas units) the handle may stray from the base's centre before the base trails it.
    static constexpr float TrailDistance = 125.0f;
    // Share of the base-to-handle distance the base covers per second (times the frame time).
    static constexpr float TrailRate = 3.0f;

    engine::Ref<engine::RectTransform> joystickBackground;
    engine::Ref<engine::RectTransform> joystickHandle;
    engine::Vector3 inputVector;
    engine::Ref<engine::Canvas> canvas;
    bool isActive = false;
    engine::Ref<PlayerController> currPlayer;
    engine::Vector2 position;
    float keyMoveX = 0;
    float keyMoveY = 0;
    engine::Vector3 finalDirection;

    template <class V>
    void Fields(V& v) {
        v("joystickBackground", joystickBackground);
        v("joystickHandle", joystickHandle);
        v("currPlayer", currPlayer);
        v("inputVector", inputVector);
        v("isActive", isActive);
        v("position", position);
        v("finalDirection", finalDirection);
    }

    void SetPlayer(PlayerController* player);
    float Horizontal() const { return inputVector.x; }
    float Vertical() const { return inputVector.y; }
    // Lets the base trail a handle that is more than TrailDistance from its centre.
    void DealPos();

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

    void OnCreate() override;
    void OnUpdate() override;

private:
    // True when the press lies over a "WorldBall" on the layer "MysticalScent".
    static bool PressHitsWorldBall(engine::Vector2 screenPosition);
};
