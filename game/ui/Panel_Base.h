#pragma once
// The base of every dialog panel: it fits the panel into the screen's safe area when it opens,
// plays the opening animation and wires the close buttons (the "X" and the dimmed background).
// Subclasses fill and show themselves in their own Init() after calling the base one; the base
// never shows the panel's object.
#include <any>
#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Animator;
class Button;
class RectTransform;
}  // namespace engine

class Panel_Base : public engine::Component {
public:
    static constexpr float OpenSeconds = 0.22f;
    static constexpr float OpenStartScale = 0.82f;

    engine::Ref<engine::Button> Btn_Close;
    engine::Ref<engine::Button> Btn_CloseBg;
    engine::Ref<engine::Animator> Anim_Dialog;
    engine::Ref<engine::RectTransform> rectTransformBase;

    template <class V>
    void Fields(V& v) {
        v("Btn_Close", Btn_Close);
        v("Btn_CloseBg", Btn_CloseBg);
        v("Anim_Dialog", Anim_Dialog);
    }

    // Fits the panel to the safe area, makes both close buttons close it (once per click, however
    // often the panel was opened) and fires the animation's "show" trigger.
    virtual void Init();
    virtual void Init(std::function<void()> getAction);
    virtual void Init(const std::any& data);
    // Detaches the close handling that Init attached; does not hide the panel.
    virtual void Exit();

    bool IsOpen() const;

protected:
    // What a close button does: the click sound, then the panel's object is hidden.
    void CloseByButton();
    // Replaces the handler a close button got from Init (0: none yet) with `action`.
    static int Rehook(engine::Button* button, int handle, std::function<void()> action, const engine::Object& owner);
    int closeHandle_ = 0;
    int closeBgHandle_ = 0;

private:
    void FitSafeArea();
    void PlayOpening();
};
