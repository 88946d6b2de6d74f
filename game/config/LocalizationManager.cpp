/*
 * Reads the language table into one key-to-text map per language, settles which language is
 * current and answers lookups by key. InitData fixes the language index first and then loads the
 * tables; until that has run, a lookup finds no table and gives the key back. SetLanguage changes
 * the shared index and then calls the subscribers, which have to ask again for their texts because
 * the event passes them nothing. Subscriptions carry serial numbers, which let the list change
 * while it is being called.
 */
#include "game/config/LocalizationManager.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/app/Log.h"
#include "game/config/ConfLanguageData.h"
#include "game/config/ConfigError.h"
#include "game/config/ConfigManager.h"
#include "game/core/DebugTool.h"
#include "game/core/GlobalConfig.h"
#include "game/data/UserDataManager.h"

namespace {

constexpr int32_t EnglishIndex = 2;

std::string RowName(int32_t id) { return "config row \"" + ConfigRowPath<ConfLanguageData>(id) + "\""; }

}  // namespace

void LanguageChangeEvent::Subscribe(const Callback& callback) { entries_.push_back({callback, nextSerial_++}); }

void LanguageChangeEvent::Unsubscribe(const Callback& callback) {
    auto last = std::find_if(entries_.rbegin(), entries_.rend(),
                             [&](const Entry& entry) { return entry.callback == callback; });
    if (last == entries_.rend()) return;
    // A reverse iterator's base() lies one past its element, so one step further gives the element
    // itself: in A, B, A the match is the last A, and next(last).base() points at index 2.
    entries_.erase(std::next(last).base());
}

// Compares serials, not callbacks: a callback removed and subscribed again during an Invoke equals
// the old one but has a new serial, so it waits for the next Invoke.
bool LanguageChangeEvent::StillSubscribed(uint64_t serial) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& entry) { return entry.serial == serial; });
}

void LanguageChangeEvent::Invoke() {
    // A subscriber may change the list (a label that disables another one), so walk a copy and
    // skip whoever left meanwhile: its object may be gone.
    std::erase_if(entries_, [](const Entry& entry) { return entry.callback.Expired(); });
    const std::vector<Entry> snapshot = entries_;
    for (const Entry& entry : snapshot) {
        if (!StillSubscribed(entry.serial)) continue;
        // The call tests Expired itself, so an object destroyed by an earlier subscriber in this
        // walk is passed over even though its entry is still listed.
        entry.callback();
    }
}

bool LocalizationManager::IsLanguageIndex(int32_t language) {
    return language >= 0 && language < GlobalConfig::LanguageMax;
}

void LocalizationManager::InitData() {
    currentLanguage = UserDataManager::Instance().GetLanguage();
    if (!IsLanguageIndex(currentLanguage)) {
        // Never chosen (-1), or a value no language has: take the device's and keep it.
        if (currentLanguage != -1)
            engine::Log::Warn(
                DebugTool::FormatLine(DebugType::Config, "saved language " + std::to_string(currentLanguage) +
                                                             " is not a language index; using the device language"));
        currentLanguage = GetDefaultLanguage();
        UserDataManager::Instance().SetLanguage(currentLanguage);
    }
    LoadLocalizedText();
    DebugTool::Log(DebugType::Config, "LocalizationManager language " + std::to_string(currentLanguage));
}

int32_t LocalizationManager::GetDefaultLanguage() const {
    return LanguageIndexFor(engine::Application::GetSystemLanguage());
}

int32_t LocalizationManager::LanguageIndexFor(engine::SystemLanguage language) {
    using engine::SystemLanguage;
    switch (language) {
        case SystemLanguage::Chinese:
        case SystemLanguage::ChineseSimplified:
            return 0;
        case SystemLanguage::ChineseTraditional:
            return 1;
        case SystemLanguage::Japanese:
            return 3;
        case SystemLanguage::Russian:
            return 4;
        case SystemLanguage::Korean:
            return 5;
        case SystemLanguage::German:
            return 6;
        case SystemLanguage::French:
            return 7;
        case SystemLanguage::Portuguese:
            return 8;
        case SystemLanguage::Spanish:
            return 9;
        case SystemLanguage::Indonesian:
            return 11;
        // Hindi is offered in the language panel but never picked for the player.
        default:
            return EnglishIndex;
    }
}

void LocalizationManager::LoadLocalizedText() {
    std::map<int32_t, TextTable> tables;
    for (int32_t language = 0; language < GlobalConfig::LanguageMax; ++language) tables[language];

    std::unordered_map<std::string, int32_t> rowOfKey;
    for (int32_t id = 1; id <= GlobalConfig::LanguageKeyMax; ++id) {
        ConfLanguageData row = ConfigManager::Instance().LoadConfigData<ConfLanguageData>(id);
        if (row.Key.empty()) throw ConfigError(RowName(id) + ": field Key is missing or empty");
        // emplace leaves an existing entry alone, so on a repeat, earlier still refers to the
        // first row with this key and the message can name both rows.
        const auto [earlier, added] = rowOfKey.emplace(row.Key, id);
        if (!added)
            throw ConfigError(RowName(id) + ": field Key \"" + row.Key + "\" repeats the key of " +
                              RowName(earlier->second));
        const auto texts = row.Texts();
        // The position in Texts() is the language index, so the two must keep the same order and
        // Texts() needs at least LanguageMax entries.
        for (int32_t language = 0; language < GlobalConfig::LanguageMax; ++language)
            tables[language].emplace(row.Key, *texts[static_cast<size_t>(language)]);
    }
    localizedText = std::move(tables);
}

std::string LocalizationManager::GetLocalizedText(const std::string& key) const {
    const auto table = localizedText.find(currentLanguage);
    if (table == localizedText.end()) return key;
    const auto text = table->second.find(key);
    // Only a missing key falls back to the key; a row whose text for this language is empty gives
    // an empty string.
    if (text == table->second.end()) return key;
    return text->second;
}

void LocalizationManager::SetLanguage(int32_t language) {
    if (!IsLanguageIndex(language)) {
        DebugTool::LogError(DebugType::Config, "SetLanguage: " + std::to_string(language) + " is not a language index");
        return;
    }
    // Set before Invoke, because subscribers read currentLanguage. Choosing the language already
    // in use still calls them.
    currentLanguage = language;
    if (OnLanguageChange.HasSubscribers()) OnLanguageChange.Invoke();
}
