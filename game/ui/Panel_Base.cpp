#include "game/ui/Panel_Base.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/app/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/AudioManager.h"

void Panel_Base::Init() {
    rectTransformBase = &engine::RectTransform::Of(gameObject());
    FitSafeArea();
    closeHandle_ = Rehook(
        Btn_Close.get(), closeHandle_, [this] { CloseByButton(); }, *this);
    closeBgHandle_ = Rehook(
        Btn_CloseBg.get(), closeBgHandle_, [this] { CloseByButton(); }, *this);
    PlayOpening();
}

void Panel_Base::Init(std::function<void()> /*getAction*/) { Init(); }

void Panel_Base::Init(const std::any& /*data*/) { Init(); }

void Panel_Base::Exit() {
    if (engine::Button* button = Btn_Close.get(); button && closeHandle_) button->onClick.RemoveListener(closeHandle_);
    if (engine::Button* button = Btn_CloseBg.get(); button && closeBgHandle_)
        button->onClick.RemoveListener(closeBgHandle_);
    closeHandle_ = 0;
    closeBgHandle_ = 0;
}

bool Panel_Base::IsOpen() const { return gameObject().activeSelf(); }

void Panel_Base::CloseByButton() {
    AudioManager::Instance().PlayEffect("Effect_Button");
    gameObject().SetActive(false);
}

int Panel_Base::Rehook(engine::Button* button, int handle, std::function<void()> action, const engine::Object& owner) {
    if (!button) return 0;
    if (handle) button->onClick.RemoveListener(handle);
    return button->onClick.AddListener(std::move(action), owner);
}

void Panel_Base::FitSafeArea() {
    // The safe area is given in screen pixels; anchors are fractions of the parent's rectangle,
    // which is the whole screen for a panel under a full-screen canvas. Measuring against the
    // parent keeps the panel inside the safe area whatever its parent already leaves out.
    engine::RectTransform& rect = *rectTransformBase.get();
    const engine::Rect safe = engine::Screen::safeArea();
    engine::Rect parent{0, 0, float(engine::Screen::width()), float(engine::Screen::height())};
    if (engine::RectTransform* up = rect.parentRectTransform()) {
        const engine::Canvas* canvas = up->GetComponent<engine::Canvas>();
        // A root canvas covers the safe area itself (its rectangle fields are not used).
        parent = canvas && canvas->isRootCanvas() ? safe : up->screenRect();
    }
    if (parent.width <= 0 || parent.height <= 0) return;
    auto fraction = [](float value, float origin, float size) {
        return std::clamp((value - origin) / size, 0.0f, 1.0f);
    };
    rect.SetAnchorMin({fraction(safe.x, parent.x, parent.width), fraction(safe.y, parent.y, parent.height)});
    rect.SetAnchorMax({fraction(safe.x + safe.width, parent.x, parent.width),
                       fraction(safe.y + safe.height, parent.y, parent.height)});
}

void Panel_Base::PlayOpening() {
    engine::Animator* animator = Anim_Dialog.get();
    if (!animator) return;
    animator->SetTrigger("show");
    // The front-end has no clip for the trigger, so the card pops in here: from a little smaller
    // to full size with a slight overshoot.
    engine::Transform& card = animator->transform();
    engine::Tween::Kill(card);
    card.SetLocalScale({OpenStartScale, OpenStartScale, 1.0f});
    engine::Tween::Scale(card, engine::Vector3{1.0f, 1.0f, 1.0f}, OpenSeconds, engine::Ease::OutBack);
}
