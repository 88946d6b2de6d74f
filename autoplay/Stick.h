#pragma once
// The autoplayer's thumb: it steers the character by holding the floating stick the way a finger
// does (a touch that goes down on the stick's area and drags towards where to walk), or, in a
// scene without a stick, by holding the arrow keys nearest to that heading. It also taps widgets.
// Everything goes through the world's input queue, seen from the next frame on.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class RectTransform;
class World;
}  // namespace engine

namespace autoplay {

class Stick {
public:
    // Walks along `worldDirection` (ground plane) from the next frame on; a zero vector lets go.
    // `heading` is the character's own turn of the stick's direction, undone here.
    void Steer(engine::World& world, engine::Vector3 worldDirection, engine::Quaternion heading);
    // Lets go at once (before a restart or a tap elsewhere).
    void Release(engine::World& world);
    // Presses and releases a finger over the middle of the widget (two frames).
    // Returns false when the widget has no area on the screen.
    static bool TapPoint(engine::RectTransform& widget, engine::Vector2& point);

    bool held() const { return held_; }

private:
    static constexpr int kFinger = 0;
    static constexpr float kReach = 60;  // pixels from the press point to the finger

    bool held_ = false;
    bool usesKeys_ = false;
    int keyX_ = 0, keyY_ = 0;
    engine::Vector2 pressPoint_;
    engine::Vector2 fingerPoint_;
};

}  // namespace autoplay
