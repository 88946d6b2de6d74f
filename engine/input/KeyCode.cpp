/*
 * Translates between key codes and their names through one table indexed by enum value, so both
 * directions agree. The table is built on the first lookup and kept from then on. Name to code
 * scans it ignoring case, while code to name indexes it directly.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <cctype>

namespace engine {
namespace {

constexpr int kKeyCount = static_cast<int>(KeyCode::Count);

const std::array<std::string, kKeyCount>& Names() {
    static const std::array<std::string, kKeyCount> names = [] {
        std::array<std::string, kKeyCount> n{};
        // Relies on A to Z being consecutive in KeyCode: i = 2 writes "C" into the slot of
        // KeyCode::C. The digits and F keys need the same.
        for (int i = 0; i < 26; ++i) n[static_cast<int>(KeyCode::A) + i] = std::string(1, char('A' + i));
        for (int i = 0; i < 10; ++i) n[static_cast<int>(KeyCode::Alpha0) + i] = std::string(1, char('0' + i));
        n[static_cast<int>(KeyCode::Space)] = "Space";
        n[static_cast<int>(KeyCode::Return)] = "Return";
        n[static_cast<int>(KeyCode::Escape)] = "Escape";
        n[static_cast<int>(KeyCode::Tab)] = "Tab";
        n[static_cast<int>(KeyCode::Backspace)] = "Backspace";
        n[static_cast<int>(KeyCode::LeftShift)] = "LeftShift";
        n[static_cast<int>(KeyCode::RightShift)] = "RightShift";
        n[static_cast<int>(KeyCode::LeftControl)] = "LeftControl";
        n[static_cast<int>(KeyCode::RightControl)] = "RightControl";
        n[static_cast<int>(KeyCode::UpArrow)] = "UpArrow";
        n[static_cast<int>(KeyCode::DownArrow)] = "DownArrow";
        n[static_cast<int>(KeyCode::LeftArrow)] = "LeftArrow";
        n[static_cast<int>(KeyCode::RightArrow)] = "RightArrow";
        for (int i = 0; i < 12; ++i) n[static_cast<int>(KeyCode::F1) + i] = "F" + std::to_string(i + 1);
        return n;
    }();
    return names;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The cast matters because tolower is undefined for negative char values other than EOF.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace

KeyCode KeyCodeFromName(std::string_view name) {
    const auto& names = Names();
    // Starts at 1 because slot 0 (None) holds an empty name, which an empty argument would match.
    for (int i = 1; i < kKeyCount; ++i) {
        if (EqualNoCase(names[i], name)) return static_cast<KeyCode>(i);
    }
    return KeyCode::None;
}

std::string KeyCodeName(KeyCode key) {
    const int index = static_cast<int>(key);
    // Also rejects Count and integers cast from outside the enum, which would index past the
    // table.
    if (index <= 0 || index >= kKeyCount) return "";
    return Names()[index];
}

}  // namespace engine
