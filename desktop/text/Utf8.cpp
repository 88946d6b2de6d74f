/*
 * Decodes a UTF-8 string into code points that keep their byte offset and length. A strict decoder
 * for one sequence reports malformed input as length 0, and the public loop turns that into a
 * one-byte step, so the resulting ranges cover the input without gaps.
 */
#include "desktop/text/Utf8.h"

namespace desktop {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The sequence starting at text[i]; length 0 when it is malformed.
CodePoint DecodeAt(std::string_view text, size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) return {lead, i, 1};
    size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return {kReplacement, i, 0};
    }
    // Catches a sequence cut off by the end of the string and keeps the loop below inside the
    // view.
    if (i + length > text.size()) return {kReplacement, i, 0};
    for (size_t k = 1; k < length; ++k) {
        const auto byte = static_cast<unsigned char>(text[i + k]);
        if (!IsContinuation(byte)) return {kReplacement, i, 0};
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        value = (value << 6) | (byte & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return {kReplacement, i, 0};
    return {value, i, length};
}

}  // namespace

std::vector<CodePoint> DecodeUtf8(std::string_view text) {
    std::vector<CodePoint> out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        CodePoint cp = DecodeAt(text, i);
        // Without this step the loop would never advance.
        if (cp.length == 0) cp.length = 1;
        out.push_back(cp);
        i += cp.length;
    }
    return out;
}

}  // namespace desktop
