/*
 * Turns hand-written values into byte sequences and back into text, so that tests can spell out
 * expected streams. The builders return fresh vectors that Cat joins in order; I64 and Header are
 * made from I32, so little-endian order is decided in one place. FromHex throws on malformed text,
 * while FromBase64 skips whatever is outside its alphabet. ReadAll and WriteAll raise no error of
 * their own: a file that cannot be opened reads as an empty vector.
 */
#pragma once
// Byte helpers for the persistence tests: hand-written streams in hex, base64 for outside vectors,
// whole-file reads and writes.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace persistence_test {

using Bytes = std::vector<uint8_t>;

// Hex digits; spaces, newlines and '|' (a visual separator) are ignored.
inline Bytes FromHex(std::string_view hex) {
    Bytes out;
    // A value of -1 means no half byte is pending, so a separator may even split a byte: "4|1"
    // gives 0x41.
    int high = -1;
    for (char c : hex) {
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else if (c == ' ' || c == '\n' || c == '|') continue;
        else throw std::invalid_argument("bad hex digit");
        if (high < 0) {
            high = digit;
        } else {
            out.push_back(static_cast<uint8_t>(high * 16 + digit));
            high = -1;
        }
    }
    if (high >= 0) throw std::invalid_argument("odd number of hex digits");
    return out;
}

inline std::string ToHex(const Bytes& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

inline Bytes FromBase64(std::string_view text) {
    Bytes out;
    uint32_t buffer = 0;
    int bits = 0;
    for (char c : text) {
        int v;
        if (c >= 'A' && c <= 'Z') v = c - 'A';
        else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
        else if (c >= '0' && c <= '9') v = c - '0' + 52;
        else if (c == '+') v = 62;
        else if (c == '/') v = 63;
        else continue;  // '=' and whitespace
        // Old bits are never masked out; they shift off the top, and the cast below keeps just
        // eight. For "TWE=", 19 and 22 make 1238, and 1238 >> 4 is 0x4D; adding 4 yields 0x61, and
        // the two bits left over are dropped.
        buffer = (buffer << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>(buffer >> bits));
        }
    }
    return out;
}

// A length-prefixed string as the format writes it (lengths below 128 only).
inline Bytes Str(std::string_view text) {
    Bytes out;
    out.reserve(text.size() + 1);
    out.push_back(static_cast<uint8_t>(text.size()));
    for (char c : text) out.push_back(static_cast<uint8_t>(c));
    return out;
}

inline Bytes I32(int32_t v) {
    // Shifting the unsigned copy gives the two's complement bytes for negatives too: -1 becomes FF
    // FF FF FF, and 258 becomes 02 01 00 00.
    const auto u = static_cast<uint32_t>(v);
    return {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
            static_cast<uint8_t>(u >> 24)};
}

inline Bytes I64(int64_t v) {
    // The low half goes first: 123456789012 is 0x1CBE991A14 and becomes 14 1A 99 BE 1C 00 00 00.
    Bytes out = I32(static_cast<int32_t>(static_cast<uint64_t>(v) & 0xFFFFFFFFu));
    const Bytes high = I32(static_cast<int32_t>(static_cast<uint64_t>(v) >> 32));
    out.insert(out.end(), high.begin(), high.end());
    return out;
}

inline Bytes B(std::initializer_list<uint8_t> bytes) { return Bytes(bytes); }

// The serialization header every stream starts with.
inline Bytes Header(int32_t root = 1) {
    // One record-type byte and four int32 values make 17 bytes: the root id, the header id -1,
    // then format version 1.0.
    Bytes out{0x00};
    for (int32_t v : {root, -1, 1, 0}) {
        const Bytes part = I32(v);
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

inline Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

inline Bytes ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteAll(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace persistence_test
