#pragma once
// A screen overlay (1280 x 720, one canvas unit per pixel) with the fixed rocker or the floating
// stick, each steering its own character, and the input that drives them.
#include "CharacterWorld.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/input/DragImage.h"
#include "game/input/Joystick.h"
#include "game/input/VirtualJoystick.h"

namespace characters_test {

class JoystickWorld : public CharacterWorld {
protected:
    void SetUp() override {
        CharacterWorld::SetUp();
        engine::Screen::SetSize(1280, 720);
        canvas = &Node("Canvas").AddComponent<engine::Canvas>();
        Step();
    }

    engine::InputSystem& input() { return engine::InputSystem::Of(world); }

    // A character whose heading offset is off, so its walking direction is what the stick handed it.
    PlayerController& Walker(const std::string& name) {
        PlayerController& pc = Character(name, 0);
        pc.offsetRotation = engine::Quaternion::identity;
        return pc;
    }

    static engine::RectTransform& Widget(GameObject& o, engine::Vector2 anchored, engine::Vector2 size) {
        auto& rect = engine::RectTransform::Of(o);
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(anchored);
        return rect;
    }

    // The rocker: its base is centred on screen point kBase, the knob sits on it.
    Joystick& Rocker(PlayerController& pc, int restrict) {
        GameObject& base = Node("Scope", {}, &canvas->gameObject());
        auto& scope = base.AddComponent<engine::Image>();
        Widget(base, {kBase.x - 640, kBase.y - 360}, {200, 200});
        GameObject& knob = Node("Knob", {}, &base);
        knob.AddComponent<engine::Image>();
        auto& drag = knob.AddComponent<DragImage>();
        Widget(knob, {0, 0}, {80, 80});
        auto& rocker = Node("Joystick").AddComponent<Joystick>();
        rocker.scopeImag = &scope;
        rocker.moveImag = &drag;
        rocker.restrict = restrict;
        rocker.SetPlayer(&pc);
        return rocker;
    }

    // The floating stick over the whole screen; its base is 200 x 200.
    VirtualJoystick& Stick(PlayerController& pc) {
        world.BeginBatch();  // the stick hides its base when it is created, once the fields are set
        GameObject& area = Node("StickArea", {}, &canvas->gameObject());
        area.AddComponent<engine::Image>();
        auto& areaRect = engine::RectTransform::Of(area);
        areaRect.SetAnchorMin({0, 0});
        areaRect.SetAnchorMax({1, 1});
        areaRect.SetSizeDelta({0, 0});
        auto& stick = area.AddComponent<VirtualJoystick>();
        GameObject& base = Node("StickBase", {}, &area);
        GameObject& handle = Node("StickHandle", {}, &base);
        stick.joystickBackground = &Widget(base, {0, 0}, {200, 200});
        stick.joystickHandle = &Widget(handle, {0, 0}, {80, 80});
        stick.SetPlayer(&pc);
        world.EndBatch();
        return stick;
    }

    static Vector3 WorldOf(const engine::RectTransform& rect) { return rect.transform().position(); }

    static constexpr engine::Vector2 kBase{240, 160};
    engine::Canvas* canvas = nullptr;
};

}  // namespace characters_test
