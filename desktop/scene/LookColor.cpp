/*
 * Turns colour text into four floats by reading pairs of hex digits, and gives null on a wrong
 * length, a missing # or a non-hex digit.
 */
#include "desktop/scene/LookColor.h"

namespace desktop {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<Rgba> ParseLookColor(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    Rgba rgba{1, 1, 1, 1};
    // Seven characters fill three channels and leave alpha at 1: "#ff8000" gives 1, 0.502, 0, 1.
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const int high = HexDigit(text[1 + i * 2]);
        const int low = HexDigit(text[2 + i * 2]);
        if (high < 0 || low < 0) return std::nullopt;
        rgba[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return rgba;
}

}  // namespace desktop
