/*
 * Shows whether a language row is the one in use and, when pressed, applies and stores its
 * language before telling the owner.
 */
#include "game/ui/Item_Language.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/config/LocalizationManager.h"
#include "game/data/UserDataManager.h"

void Item_Language::Init(int32_t languageIndex, std::function<void(Item_Language&)> selectAction) {
    selectCallback = std::move(selectAction);
    index = languageIndex;
    SetSelectStatu(index == UserDataManager::Instance().GetLanguage());
    if (engine::Button* button = Btn_Select.get()) {
        if (selectHandle_) button->onClick.RemoveListener(selectHandle_);
        selectHandle_ = button->onClick.AddListener([this] { Select(); }, *this);
    }
}

void Item_Language::SetSelectStatu(bool isSelect) {
    engine::Text* label = Text_Language.get();
    if (!label) return;
    const size_t entry = isSelect ? 1 : 0;
    // Entry 0 is the ordinary colour and entry 1 the selected one; a shorter list leaves the
    // colour alone, but the outline still changes.
    if (entry < List_Colors.size()) label->color = List_Colors[entry];
    label->outline = isSelect;
}

void Item_Language::Select() {
    AudioManager::Instance().PlayEffect("Effect_Head");
    LocalizationManager::Instance().SetLanguage(index);
    UserDataManager::Instance().SetLanguage(index);
    // Called last, so a callback that reads the stored language to update the rows sees the new
    // choice.
    if (selectCallback) selectCallback(*this);
}
