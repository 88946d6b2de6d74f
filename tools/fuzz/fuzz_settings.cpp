// Fuzz target for the settings reader: any text as settings.json. A SettingsError is the expected
// refusal; a crash, a sanitizer report, a hang, another exception, or a message that depends on
// the pass phrase is a finding.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/core/GameSettings.h"

namespace {

// The error message for a text, or nothing when it is accepted.
std::string Refusal(const std::string& text) {
    try {
        GameSettings::Parse(text);
        return {};
    } catch (const SettingsError& e) {
        return e.what();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string message = Refusal(text);
    // The pass phrase must not shape the message: the same text with the phrase's letters
    // replaced gives the same message. Plain phrases only, so the replacement keeps the JSON as
    // it is.
    const std::string opening = "\"desKey\": \"";
    const auto at = text.find(opening);
    if (message.empty() || at == std::string::npos) return 0;
    const auto start = at + opening.size();
    const auto end = text.find('"', start);
    if (end == std::string::npos || end - start < 8) return 0;
    std::string masked = text;
    for (size_t i = start; i < end; ++i) {
        const char c = text[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != ' ') return 0;
        masked[i] = 'Q';
    }
    if (Refusal(masked) != message) std::abort();
    return 0;
}
