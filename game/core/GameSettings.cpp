#include "game/core/GameSettings.h"

#include <charconv>
#include <cstdlib>
#include <limits>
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

// Where a setting's value came from, for messages. Messages name the setting and what is wrong
// with it, never the value: a setting may be a secret (the pass phrase), and a log or a bug report
// must not carry it.
std::string Origin(const char* member, const char* variable, bool fromEnvironment) {
    return fromEnvironment ? std::string("setting ") + member + " (environment variable " + variable + ")"
                           : std::string("setting ") + member + " in settings.json";
}

// Reads the settings file and the environment once; every entry is checked here, so the rest of
// the game can take the values as they are. New settings add one line to Load below.
class Reader {
public:
    explicit Reader(const nlohmann::json& doc) : doc_(doc) {}

    std::string Text(const char* member, const char* variable) {
        if (const char* value = Env(variable)) return value;
        auto it = doc_.find(member);
        if (it == doc_.end()) throw SettingsError(Origin(member, variable, false) + " is missing");
        if (!it->is_string()) throw SettingsError(Origin(member, variable, false) + " is not a string");
        return it->get<std::string>();
    }

    template <class Int>
    Int Whole(const char* member, const char* variable, Int low, Int high) {
        Int value{};
        if (const char* text = Env(variable)) {
            const char* end = text + std::char_traits<char>::length(text);
            auto [stop, ec] = std::from_chars(text, end, value);
            if (ec == std::errc::result_out_of_range)
                throw SettingsError(Origin(member, variable, true) + " is out of range (" + Range(low, high) + ")");
            if (ec != std::errc() || stop != end)
                throw SettingsError(Origin(member, variable, true) + " is not a whole number");
            return Check(value, member, variable, true, low, high);
        }
        auto it = doc_.find(member);
        if (it == doc_.end()) throw SettingsError(Origin(member, variable, false) + " is missing");
        if (!it->is_number_integer()) throw SettingsError(Origin(member, variable, false) + " is not a whole number");
        // The reader keeps numbers above the signed range as unsigned; read them as such so that
        // nothing wraps into a negative number.
        if (it->is_number_unsigned()) {
            const uint64_t u = it->get<uint64_t>();
            if (u > static_cast<uint64_t>(high))
                throw SettingsError(Origin(member, variable, false) + " is out of range (" + Range(low, high) + ")");
            return Check(static_cast<Int>(u), member, variable, false, low, high);
        }
        const int64_t s = it->get<int64_t>();
        if (s < 0 && low >= 0)
            throw SettingsError(Origin(member, variable, false) + " is out of range (" + Range(low, high) + ")");
        if constexpr (std::is_signed_v<Int>) {
            if (s < static_cast<int64_t>(low) || s > static_cast<int64_t>(high))
                throw SettingsError(Origin(member, variable, false) + " is out of range (" + Range(low, high) + ")");
        }
        return Check(static_cast<Int>(s), member, variable, false, low, high);
    }

private:
    template <class Int>
    static std::string Range(Int low, Int high) {
        return std::to_string(low) + " to " + std::to_string(high);
    }
    template <class Int>
    static Int Check(Int value, const char* member, const char* variable, bool env, Int low, Int high) {
        if (value < low || value > high)
            throw SettingsError(Origin(member, variable, env) + " is out of range (" + Range(low, high) + ")");
        return value;
    }

    const nlohmann::json& doc_;
};

const std::string& SettingsText() {
    try {
        return engine::Resources::LoadText("settings");
    } catch (const engine::ResourceError& e) {
        throw SettingsError(e.what());
    }
}

}  // namespace

GameSettings GameSettings::Parse(const std::string& text) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The reader's own message quotes the text around the fault, which may be the pass phrase.
        throw SettingsError("settings.json is not valid JSON (at byte " + std::to_string(e.byte) + ")");
    } catch (const nlohmann::json::exception&) {
        throw SettingsError("settings.json is not valid JSON");
    }
    if (!doc.is_object()) throw SettingsError("settings.json does not hold a JSON object");

    constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
    Reader read(doc);
    GameSettings s;
    s.desKey = read.Text("desKey", "FIELDSHELF_DES_KEY");
    if (s.desKey.empty()) throw SettingsError("setting desKey is empty");
    s.maxCoin = read.Whole<int64_t>("maxCoin", "FIELDSHELF_MAX_COIN", 0, kMax64);
    s.maxDiamond = read.Whole<int64_t>("maxDiamond", "FIELDSHELF_MAX_DIAMOND", 0, kMax64);
    s.seed = read.Whole<uint64_t>("seed", "FIELDSHELF_SEED", 0, std::numeric_limits<uint64_t>::max());
    return s;
}

const GameSettings& GameSettings::Get() {
    if (!Current()) Current() = std::make_unique<GameSettings>(Parse(SettingsText()));
    return *Current();
}

void GameSettings::Reload() { Current() = std::make_unique<GameSettings>(Parse(SettingsText())); }
