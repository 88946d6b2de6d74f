/*
 * Derives the cipher's key and initialisation vector from one pass phrase through a shared
 * pad-and-cut step, so the same phrase gives the same pair on each run.
 */
#include "game/data/DesEncryption.h"

#include <algorithm>

namespace Tovrel::GameEngine::Libs::DataStore {
namespace {

std::vector<uint8_t> PadAndCut(const std::string& input, std::size_t length) {
    // Non-ASCII characters would silently become '?' in an ASCII encoding and weaken the key.
    if (std::any_of(input.begin(), input.end(), [](char c) { return static_cast<unsigned char>(c) > 0x7F; }))
        throw engine::CryptoError("save pass phrase: must be ASCII characters only");
    // Filling with '0' first does the padding and the bounded copy does the cutting: "abc" at
    // length 8 becomes "abc00000", while a 30-character phrase loses its last 6 at length 24.
    std::vector<uint8_t> bytes(length, static_cast<uint8_t>('0'));
    std::copy_n(input.begin(), std::min(length, input.size()), bytes.begin());
    return bytes;
}

}  // namespace

DesEncryption::DesEncryption(const std::string& key) : _algorithm(MakeKey(key), MakeIV(key)) {}

std::vector<uint8_t> DesEncryption::MakeKey(const std::string& input) { return PadAndCut(input, KeyLength); }

std::vector<uint8_t> DesEncryption::MakeIV(const std::string& input) { return PadAndCut(input, IVLength); }

}  // namespace Tovrel::GameEngine::Libs::DataStore
