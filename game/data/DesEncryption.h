#pragma once
// The save file's cipher: Triple-DES (CBC, PKCS#7) with a key and initialisation vector taken
// straight from the pass phrase.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/crypto/TripleDesCbc.h"

namespace Tovrel::GameEngine::Libs::DataStore {

class DesEncryption {
public:
    static constexpr int32_t KeyLength = 24;
    static constexpr int32_t IVLength = 8;

    // Throws engine::CryptoError when the pass phrase is not ASCII or its key fails the
    // Triple-DES key checks.
    explicit DesEncryption(const std::string& key);

    std::vector<uint8_t> Encrypt(std::span<const uint8_t> bytes) const { return _algorithm.Encrypt(bytes); }
    // Throws engine::CryptoError for an empty or ragged input and for bad padding.
    std::vector<uint8_t> Decrypt(std::span<const uint8_t> bytes) const { return _algorithm.Decrypt(bytes); }

    // The pass phrase right-padded with '0' to at least 24 (8) characters, cut to 24 (8), as ASCII.
    static std::vector<uint8_t> MakeKey(const std::string& input);
    static std::vector<uint8_t> MakeIV(const std::string& input);

private:
    engine::TripleDesCbc _algorithm;
};

}  // namespace Tovrel::GameEngine::Libs::DataStore
