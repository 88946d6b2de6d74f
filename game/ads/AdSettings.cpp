/*
 * Builds one AdSettings value from the "ads" block of the settings resource and keeps it for the
 * whole program. Load parses the text, then fetches the values one by one through Identifier,
 * Text, Number and Flag, which all draw on Raw, where the environment is asked before the file.
 * There are no fallback values: the first setting that is missing or malformed ends the load with
 * a SettingsError. Get loads on first use and Reload replaces the kept value; both work on the
 * pointer held by Current.
 */
#include "game/ads/AdSettings.h"

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/app/Resources.h"
#include "game/core/GameSettings.h"

namespace {

std::unique_ptr<AdSettings>& Current() {
    // Built on the first call, so Get also works during the start-up of other static objects.
    static std::unique_ptr<AdSettings> settings;
    return settings;
}

const char* Env(const char* name) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as not set, so the file's value applies.
    return value && *value ? value : nullptr;
}

struct Source {
    const nlohmann::json& block;
    const char* prefix;  // for messages: "ads" or "ads.service"
};

std::string Where(const Source& source, const char* member, const char* env) {
    return std::string("setting ") + source.prefix + "." + member + " (" + env + ")";
}

// A value from the environment or the block, as text (numbers and booleans of the file as JSON).
std::string Raw(const Source& source, const char* member, const char* env, bool wantString) {
    // The environment wins before the block is searched, so a member may be absent from the file
    // when its variable is set.
    if (const char* value = Env(env)) return value;
    auto it = source.block.find(member);
    if (it == source.block.end() || (wantString && !it->is_string()))
        throw SettingsError("settings.json: member \"" + std::string(source.prefix) + "." + member + "\" is missing" +
                            (wantString ? " or not a string" : ""));
    // A file value of 0.5 becomes "0.5" and true becomes "true", the same form the environment
    // gives, so Number and Flag parse one kind of text. Strings skip dump(), which would add
    // quotes.
    return it->is_string() ? it->get<std::string>() : it->dump();
}

std::string Text(const Source& source, const char* member, const char* env) { return Raw(source, member, env, true); }

// Account identifiers: a fixed number of lower-case letters and digits. The value itself is left
// out of the message, since one of them is the secret key.
std::string Identifier(const Source& source, const char* member, const char* env, size_t length) {
    // In the file an identifier made only of digits still needs quotes, since Text refuses a JSON
    // number.
    std::string value = Text(source, member, env);
    bool ok = value.size() == length;
    for (char c : value) ok = ok && ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'));
    if (!ok)
        throw SettingsError(Where(source, member, env) + ": needs " + std::to_string(length) +
                            " lower-case letters or digits (has " + std::to_string(value.size()) + " characters)");
    return value;
}

double Number(const Source& source, const char* member, const char* env, double low, double high) {
    const std::string text = Raw(source, member, env, false);
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The end check refuses trailing text such as "5s". An empty string in the file would pass it
    // and read as 0, hence the separate test. The range includes both ends and is written as a
    // negation so that NaN, which fails every comparison, is refused too.
    if (text.empty() || end != text.c_str() + text.size() || !(value >= low && value <= high))
        throw SettingsError(Where(source, member, env) + ": \"" + text + "\" is not a number from " +
                            std::to_string(low) + " to " + std::to_string(high));
    return value;
}

bool Flag(const Source& source, const char* member, const char* env) {
    const std::string text = Raw(source, member, env, false);
    // The match is exact: "True" or "yes" throws instead of counting as false.
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    throw SettingsError(Where(source, member, env) + ": \"" + text + "\" is not true or false");
}

AdSettings Load() {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(engine::Resources::LoadText("settings"));
    } catch (const nlohmann::json::parse_error& e) {
        // The reader's own message quotes the text around the fault, which may be a secret.
        throw SettingsError("settings.json is not valid JSON (at byte " + std::to_string(e.byte) + ")");
    } catch (const nlohmann::json::exception&) {
        throw SettingsError("settings.json is not valid JSON");
    } catch (const engine::ResourceError& e) {
        throw SettingsError(e.what());
    }
    const nlohmann::json empty = nlohmann::json::object();
    auto block = doc.is_object() ? doc.find("ads") : doc.end();
    if (!doc.is_object() || block == doc.end() || !block->is_object())
        throw SettingsError("settings.json: member \"ads\" is missing or not an object");
    const Source ads{*block, "ads"};
    auto serviceBlock = block->find("service");
    // Without a "service" object the empty one takes its place, so the environment can still
    // supply these values and an error names the exact member that is missing.
    const Source service{serviceBlock != block->end() && serviceBlock->is_object() ? *serviceBlock : empty,
                         "ads.service"};

    AdSettings s;
    s.account.appId = Identifier(ads, "appId", "FIELDSHELF_AD_APP_ID", 14);
    s.account.appKey = Identifier(ads, "appKey", "FIELDSHELF_AD_APP_KEY", 33);
    s.account.channel = Text(ads, "channel", "FIELDSHELF_AD_CHANNEL");
    s.account.subChannel = Text(ads, "subChannel", "FIELDSHELF_AD_SUB_CHANNEL");
    s.account.customData[Text(ads, "customDataKey", "FIELDSHELF_AD_CUSTOM_DATA_KEY")] =
        Text(ads, "customDataValue", "FIELDSHELF_AD_CUSTOM_DATA_VALUE");
    s.account.debugLog = true;
    s.interstitialId = Identifier(ads, "interstitialId", "FIELDSHELF_AD_INTERSTITIAL_ID", 14);
    s.appOpenId = Identifier(ads, "appOpenId", "FIELDSHELF_AD_APP_OPEN_ID", 14);
    s.rewardedId = Identifier(ads, "rewardedId", "FIELDSHELF_AD_REWARDED_ID", 14);
    s.bannerId = Identifier(ads, "bannerId", "FIELDSHELF_AD_BANNER_ID", 14);
    s.userId = Text(ads, "userId", "FIELDSHELF_AD_USER_ID");
    s.userExtraData = Text(ads, "userExtraData", "FIELDSHELF_AD_USER_EXTRA_DATA");

    s.service.loadDelaySeconds = Number(service, "loadDelaySeconds", "FIELDSHELF_AD_LOAD_DELAY", 0, 3600);
    s.service.fillRate = Number(service, "fillRate", "FIELDSHELF_AD_FILL_RATE", 0, 1);
    s.network = Flag(service, "network", "FIELDSHELF_AD_NETWORK");
    s.service.rewardedWatchedToEnd = Flag(service, "rewardedWatchedToEnd", "FIELDSHELF_AD_WATCHED_TO_END");
    s.service.adSeconds = Number(service, "adSeconds", "FIELDSHELF_AD_SECONDS", 0, 600);
    s.service.bannerRefreshSeconds = Number(service, "bannerRefreshSeconds", "FIELDSHELF_AD_BANNER_REFRESH", 0, 3600);
    s.service.seed = GameSettings::Get().seed;
    return s;
}

}  // namespace

const AdSettings& AdSettings::Get() {
    // If Load throws, nothing is stored and the next Get tries again.
    if (!Current()) Current() = std::make_unique<AdSettings>(Load());
    return *Current();
}

// Load finishes before the old value is replaced, so a throw leaves the previous settings in
// force. After a success, references obtained from Get earlier are dangling; fetch them again.
void AdSettings::Reload() { Current() = std::make_unique<AdSettings>(Load()); }
