#include "game/core/GameSettings.h"

#include <charconv>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/app/Resources.h"

namespace {

std::unique_ptr<GameSettings>& Current() {
    static std::unique_ptr<GameSettings> settings;
    return settings;
}

const char* Env(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

template <class Int>
Int ParseInt(const std::string& text, const char* what) {
    Int value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        throw SettingsError(std::string("setting ") + what + ": \"" + text + "\" is not a whole number");
    return value;
}

template <class Int>
Int ReadInt(const nlohmann::json& doc, const char* member, const char* env) {
    if (const char* value = Env(env)) return ParseInt<Int>(value, env);
    auto it = doc.find(member);
    if (it == doc.end() || !it->is_number_integer())
        throw SettingsError(std::string("settings.json: member \"") + member + "\" is missing or not a whole number");
    return it->get<Int>();
}

GameSettings Load() {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(engine::Resources::LoadText("settings"));
    } catch (const nlohmann::json::exception& e) {
        throw SettingsError(std::string("settings.json: ") + e.what());
    } catch (const engine::ResourceError& e) {
        throw SettingsError(e.what());
    }
    if (!doc.is_object()) throw SettingsError("settings.json: not a JSON object");

    GameSettings s;
    if (const char* key = Env("FIELDSHELF_DES_KEY")) {
        s.desKey = key;
    } else {
        auto it = doc.find("desKey");
        if (it == doc.end() || !it->is_string()) throw SettingsError("settings.json: member \"desKey\" is missing or not a string");
        s.desKey = it->get<std::string>();
    }
    s.maxCoin = ReadInt<int64_t>(doc, "maxCoin", "FIELDSHELF_MAX_COIN");
    s.maxDiamond = ReadInt<int64_t>(doc, "maxDiamond", "FIELDSHELF_MAX_DIAMOND");
    s.seed = ReadInt<uint64_t>(doc, "seed", "FIELDSHELF_SEED");
    return s;
}

}  // namespace

const GameSettings& GameSettings::Get() {
    if (!Current()) Current() = std::make_unique<GameSettings>(Load());
    return *Current();
}

void GameSettings::Reload() { Current() = std::make_unique<GameSettings>(Load()); }
