/*
 * Converts between UTF-8 bytes and code points, refusing malformed input in both directions.
 * DecodeUtf8 reports a bad sequence by returning 0, which IsValidUtf8 turns into false as it walks
 * the text, while AppendUtf8 throws. No state is kept between calls.
 */
#include "engine/nrbf/Utf8.h"

#include "engine/nrbf/Document.h"

namespace engine::nrbf {

// Writes codePoint only on success. Each continuation byte adds six bits: for E2 82 AC, cp starts
// as 0x2, becomes 0x82 and then 0x20AC, and the result is 3.
std::size_t DecodeUtf8(std::string_view text, uint32_t& codePoint) {
    if (text.empty()) return 0;
    const auto lead = static_cast<uint8_t>(text[0]);
    std::size_t length = 0;
    uint32_t cp = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    // C0 and C1 are left out because they could only start overlong two-byte forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<uint8_t>(text[i]);
        if ((next & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (next & 0x3F);
    }
    if (length == 3 && cp < 0x800) return 0;
    if (length == 4 && (cp < 0x10000 || cp > 0x10FFFF)) return 0;
    if (cp >= 0xD800 && cp <= 0xDFFF) return 0;
    codePoint = cp;
    return length;
}

bool IsValidUtf8(std::string_view text) {
    // Empty text must not reach DecodeUtf8, whose 0 would make a valid empty string look
    // malformed.
    while (!text.empty()) {
        uint32_t ignored = 0;
        const std::size_t length = DecodeUtf8(text, ignored);
        if (length == 0) return false;
        text.remove_prefix(length);
    }
    return true;
}

void AppendUtf8(std::string& out, uint32_t cp) {
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
        throw NrbfError("NRBF: char value " + std::to_string(cp) + " is not a Unicode scalar value");
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace engine::nrbf
