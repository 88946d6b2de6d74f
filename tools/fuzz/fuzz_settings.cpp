// Fuzz target for the settings reader: any text as settings.json. A SettingsError is the expected
// refusal; a crash, a sanitizer report, a hang, another exception, or a message that shows the
// pass phrase is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/core/GameSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        GameSettings::Parse(text);
    } catch (const SettingsError& e) {
        // A pass phrase the input gives as "desKey" must never come back in the message.
        const auto at = text.find("\"desKey\": \"");
        if (at != std::string::npos) {
            const auto start = at + 11;
            const auto end = text.find('"', start);
            const std::string phrase = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (phrase.size() >= 8 && std::string(e.what()).find(phrase) != std::string::npos) std::abort();
        }
    }
    return 0;
}
