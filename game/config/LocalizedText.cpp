/*
 * Keeps a text label filled with the current language's text and font size. Enabling subscribes
 * UpdateText to the manager's language event and fills the label at once; disabling takes the
 * subscription back. With isStart set there is no subscription and OnStart does the filling.
 */
#include "game/config/LocalizedText.h"

#include "engine/app/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/config/LocalizationManager.h"
#include "game/core/DebugTool.h"
#include "game/core/GlobalConfig.h"

namespace {

// Builds an equal callback each time, which is how OnDisable can remove what OnEnable added
// without storing it.
LanguageChangeEvent::Callback UpdateTextOf(LocalizedText& label) {
    return LanguageChangeEvent::Callback::Of<&LocalizedText::UpdateText>(label);
}

}  // namespace

void LocalizedText::OnCreate() {
    // Kept here because UpdateText later overwrites the label's size.
    if (auto* label = GetComponent<engine::Text>()) fontSizeOriginal = label->fontSize;
    const auto count = static_cast<int32_t>(List_FontSize.size());
    if (count == 0 || count == GlobalConfig::LanguageMax) return;
    // A content mistake: name it and go on; languages without an entry keep the label's size.
    engine::Log::Warn(DebugTool::FormatLine(
        DebugType::Config, "LocalizedText on \"" + gameObject().name() + "\" (key \"" + key +
                               "\"): List_FontSize has " + std::to_string(count) + " entries, expected " +
                               std::to_string(GlobalConfig::LanguageMax) + " (one per language) or none"));
}

void LocalizedText::OnEnable() {
    if (isStart) return;
    LocalizationManager::Instance().OnLanguageChange.Subscribe(UpdateTextOf(*this));
    UpdateText();
}

void LocalizedText::OnStart() { UpdateText(); }

void LocalizedText::OnDisable() {
    if (!LocalizationManager::InstanceExists()) return;
    // With isStart there was no subscription, and Unsubscribe then changes nothing.
    LocalizationManager::Instance().OnLanguageChange.Unsubscribe(UpdateTextOf(*this));
}

void LocalizedText::UpdateText() {
    auto* label = GetComponent<engine::Text>();
    if (!label) return;
    const LocalizationManager& manager = LocalizationManager::Instance();
    label->text = manager.GetLocalizedText(key);
    label->fontSize = FontSizeFor(manager.currentLanguage);
}

int32_t LocalizedText::FontSizeFor(int32_t language) const {
    // With sizes {30, 0}, language 0 gets 30, language 1 the original because 0 is no size, and
    // language 2 the original because the list is too short.
    if (language < 0 || static_cast<size_t>(language) >= List_FontSize.size()) return fontSizeOriginal;
    const int32_t size = List_FontSize[static_cast<size_t>(language)];
    return size >= 1 ? size : fontSizeOriginal;
}
