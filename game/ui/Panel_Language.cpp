/*
 * Shows the language rows and keeps one of them marked as selected. Each row reports a pick to
 * Picked, which updates the selection on all rows, and a background click leads through
 * CloseToSetting to the settings panel.
 */
#include "game/ui/Panel_Language.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/audio/AudioManager.h"
#include "game/ui/Item_Language.h"
#include "game/ui/Panel_Setting.h"

void Panel_Language::Init() {
    Panel_Base::Init();
    gameObject().SetActive(true);
    for (size_t i = 0; i < List_Items.size(); ++i)
        if (Item_Language* row = List_Items[i].get())
            row->Init(static_cast<int32_t>(i), [this](Item_Language& picked) { Picked(picked); });
    if (engine::Button* background = Btn_CloseBg.get()) {
        // The base Init has just hooked a plain close here, so it is removed first. Storing the
        // new handle in closeBgHandle_ lets the base Exit detach this listener.
        background->onClick.RemoveAllListeners();
        closeBgHandle_ = background->onClick.AddListener([this] { CloseToSetting(); }, *this);
    }
}

void Panel_Language::Picked(Item_Language& picked) {
    for (auto& each : List_Items)
        if (Item_Language* row = each.get()) row->SetSelectStatu(row == &picked);
}

void Panel_Language::CloseToSetting() {
    AudioManager::Instance().PlayEffect("Effect_Button");
    gameObject().SetActive(false);
    if (::Panel_Setting* settings = Panel_Setting.get()) settings->Init();
}
