/*
 * Works out where the save data lives and which language the system uses, and holds the quit
 * request that a frame loop polls. The path, the folder name and the language override sit in
 * function-local statics, built on first use. The data path is decided once, by the setter or by
 * the first query, and later queries return the stored value. The language is read from the
 * environment on each call unless an override is present.
 */
#include "engine/app/Application.h"

#include <cstdlib>
#include <optional>

namespace engine {
namespace {

std::filesystem::path& DataPath() {
    static std::filesystem::path path;
    return path;
}

std::optional<SystemLanguage>& LanguageOverride() {
    static std::optional<SystemLanguage> language;
    return language;
}

std::string& DataFolderName() {
    static std::string name = "game";
    return name;
}

std::filesystem::path DefaultDataPath() {
    const std::string& name = DataFolderName();
    // A relative XDG_DATA_HOME is not valid and is ignored, as the base directory rules say (it
    // would put the save wherever the game happens to be started from).
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / name;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / name;
    // Without either variable the save goes under the working directory, as "game-data" for the
    // default name.
    return std::filesystem::current_path() / (name + "-data");
}

}  // namespace

SystemLanguage LanguageFromLocale(const std::string& locale) {
    // "ll_CC.codeset@modifier": the language and the country decide.
    std::string name = locale.substr(0, locale.find_first_of(".@"));
    // "zh_TW.UTF-8" has been cut to "zh_TW" and now splits into "zh" and "TW", which gives
    // ChineseTraditional. Matching is exact and case-sensitive.
    std::string lang = name.substr(0, name.find('_'));
    std::string country = name.find('_') == std::string::npos ? "" : name.substr(name.find('_') + 1);
    if (lang.empty() || lang == "C" || lang == "POSIX") return SystemLanguage::Unknown;
    if (lang == "zh") {
        if (country == "TW" || country == "HK" || country == "MO") return SystemLanguage::ChineseTraditional;
        if (country == "CN" || country == "SG") return SystemLanguage::ChineseSimplified;
        // A bare "zh" or another country does not tell the script, so the general value is
        // returned.
        return SystemLanguage::Chinese;
    }
    // "in" is the older ISO 639 code for Indonesian.
    static const std::pair<const char*, SystemLanguage> table[] = {
        {"en", SystemLanguage::English},    {"ja", SystemLanguage::Japanese},   {"ru", SystemLanguage::Russian},
        {"ko", SystemLanguage::Korean},     {"de", SystemLanguage::German},     {"fr", SystemLanguage::French},
        {"pt", SystemLanguage::Portuguese}, {"es", SystemLanguage::Spanish},    {"hi", SystemLanguage::Hindi},
        {"id", SystemLanguage::Indonesian}, {"in", SystemLanguage::Indonesian},
    };
    for (const auto& [code, language] : table) {
        if (lang == code) return language;
    }
    return SystemLanguage::Other;
}

const std::filesystem::path& Application::PersistentDataFolder() {
    auto& path = DataPath();
    // Empty means not decided yet, so setting an empty path brings the default back on the next
    // query.
    if (path.empty()) path = DefaultDataPath();
    return path;
}

const std::filesystem::path& Application::PersistentDataPath() {
    const auto& path = PersistentDataFolder();
    std::error_code ignored;
    // A failed creation is not reported here; the path comes back regardless, and the caller meets
    // the error when it writes.
    std::filesystem::create_directories(path, ignored);
    return path;
}

void Application::SetPersistentDataPath(std::filesystem::path path) { DataPath() = std::move(path); }

void Application::SetDataFolderName(std::string name) {
    // An empty name would make the data home itself the save folder.
    if (!name.empty()) DataFolderName() = std::move(name);
}

SystemLanguage Application::GetSystemLanguage() {
    if (LanguageOverride()) return *LanguageOverride();
    // The first non-empty variable decides alone: LC_ALL=C gives Unknown even when LANG=de_DE.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(var); value && *value) return LanguageFromLocale(value);
    }
    return SystemLanguage::Unknown;
}

void Application::SetSystemLanguageOverride(SystemLanguage language) { LanguageOverride() = language; }
void Application::ClearSystemLanguageOverride() { LanguageOverride().reset(); }

void Application::Quit(int exitCode) {
    // Records the request and returns, so the caller runs on; a second call replaces the exit
    // code.
    quitRequested_ = true;
    exitCode_ = exitCode;
}

void Application::ResetQuit() {
    quitRequested_ = false;
    exitCode_ = 0;
}

}  // namespace engine
