#pragma once
// UTF-8 checks for the strings and chars of an NRBF stream.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::nrbf {

// Decodes the one code point starting at text[0]. Returns its length in bytes (1 to 4), or 0 when
// the bytes are not well-formed UTF-8 (overlong forms and surrogates included).
std::size_t DecodeUtf8(std::string_view text, uint32_t& codePoint);
bool IsValidUtf8(std::string_view text);
// Appends the UTF-8 form of a code point; throws NrbfError for a surrogate or a value past U+10FFFF.
void AppendUtf8(std::string& out, uint32_t codePoint);

}  // namespace engine::nrbf
