#pragma once
// UTF-8 decoding for the text renderer. Malformed bytes never stop the decoder: each bad byte
// becomes U+FFFD and decoding goes on with the next byte, so any string the game holds can be
// drawn.
#include <cstddef>
#include <string_view>
#include <vector>

namespace desktop {

struct CodePoint {
    char32_t value;
    size_t offset;  // first byte in the source string
    size_t length;  // bytes it took (1 for a malformed byte)
};

// Every code point of the string, in order.
std::vector<CodePoint> DecodeUtf8(std::string_view text);

}  // namespace desktop
