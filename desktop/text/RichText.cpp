/*
 * Scans label text by hand for a small set of known tags, in two independent passes: one returns
 * the text without them, the other looks for a usable colour. Neither checks that tags are nested
 * or closed, so a lone opening or closing tag is handled like a paired one.
 */
#include "desktop/text/RichText.h"

#include <array>

namespace desktop {

namespace {

// Tag names whose markup is removed: <name>, <name=value>, </name>.
constexpr std::array<std::string_view, 6> kTags{"color", "size", "b", "i", "u", "material"};

// Takes what stands between the angle brackets. Names match exactly and in lower case.
bool IsMarkup(std::string_view tag) {
    if (tag.empty()) return false;
    if (tag.front() == '/') tag.remove_prefix(1);
    const size_t equals = tag.find('=');
    const std::string_view name = tag.substr(0, equals);
    for (std::string_view known : kTags) {
        // A tag with an equals sign needs a value after it: "size=30" is markup, "size=" stays in
        // the text.
        if (name == known) return equals == std::string_view::npos ? true : equals + 1 < tag.size();
    }
    return false;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<engine::Color> ParseColor(std::string_view value) {
    // One pair of matching quotes is dropped. The length test keeps a lone quote from counting as
    // both ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    if (!value.empty() && value.front() == '#') {
        value.remove_prefix(1);
        // Only 6 or 8 digits pass, so the loop below can read them in pairs without running off
        // the end.
        if (value.size() != 6 && value.size() != 8) return std::nullopt;
        // Alpha starts at 1 and stays there for the six-digit form.
        float channels[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < value.size(); i += 2) {
            const int hi = HexDigit(value[i]), lo = HexDigit(value[i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            // "ffcc00" gives 1, 0.8 and 0, since cc is 12 * 16 + 12 = 204 and 204 / 255 = 0.8.
            channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return engine::Color{channels[0], channels[1], channels[2], channels[3]};
    }
    struct Named {
        std::string_view name;
        engine::Color color;
    };
    static constexpr std::array<Named, 12> kNames{{{"red", {1, 0, 0, 1}},
                                                   {"green", {0, 0.5f, 0, 1}},
                                                   {"blue", {0, 0, 1, 1}},
                                                   {"yellow", {1, 1, 0, 1}},
                                                   {"white", {1, 1, 1, 1}},
                                                   {"black", {0, 0, 0, 1}},
                                                   {"orange", {1, 0.65f, 0, 1}},
                                                   {"grey", {0.5f, 0.5f, 0.5f, 1}},
                                                   {"gray", {0.5f, 0.5f, 0.5f, 1}},
                                                   {"cyan", {0, 1, 1, 1}},
                                                   {"magenta", {1, 0, 1, 1}},
                                                   {"purple", {0.5f, 0, 0.5f, 1}}}};
    for (const Named& named : kNames) {
        if (named.name == value) return named.color;
    }
    return std::nullopt;
}

}  // namespace

std::optional<engine::Color> FirstRichTextColor(std::string_view text) {
    constexpr std::string_view kOpen = "<color=";
    for (size_t at = text.find(kOpen); at != std::string_view::npos; at = text.find(kOpen, at + 1)) {
        const size_t close = text.find('>', at);
        // With no '>' from here on, no later tag can be complete either, so the search ends.
        if (close == std::string_view::npos) return std::nullopt;
        // A colour that does not parse is passed over, and the search goes on to the next tag.
        if (auto color = ParseColor(text.substr(at + kOpen.size(), close - at - kOpen.size()))) return color;
    }
    return std::nullopt;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos && IsMarkup(text.substr(i + 1, close - i - 1))) {
                i = close + 1;
                continue;
            }
        }
        // Only one character is copied after a '<' that opens no tag, so a real tag behind it is
        // still found: "a < b <b>x</b>" becomes "a < b x".
        out += text[i++];
    }
    return out;
}

}  // namespace desktop
