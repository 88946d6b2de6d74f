#pragma once
// Triple-DES (three independent 8-byte keys) in CBC mode with PKCS#7 padding, over OpenSSL's
// libcrypto. The save file's cipher.
//
// Guarantees: Encrypt always adds 1 to 8 padding bytes, so its output is a non-empty multiple of
// 8 bytes; Decrypt refuses an empty or ragged input and checks every padding byte; a key whose
// first third equals its second, or whose second equals its third (parity bits ignored), is
// refused at construction, because it degrades Triple-DES to single DES.
#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

typedef struct evp_cipher_st EVP_CIPHER;

namespace engine {

class CryptoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TripleDesCbc {
public:
    static constexpr std::size_t KeySize = 24;
    static constexpr std::size_t IvSize = 8;
    static constexpr std::size_t BlockSize = 8;

    // Throws CryptoError for a key or IV of the wrong size or a key that fails IsWeakKey.
    TripleDesCbc(std::span<const uint8_t> key, std::span<const uint8_t> iv);
    ~TripleDesCbc();
    TripleDesCbc(TripleDesCbc&& other) noexcept;
    TripleDesCbc& operator=(TripleDesCbc&& other) noexcept;
    TripleDesCbc(const TripleDesCbc&) = delete;
    TripleDesCbc& operator=(const TripleDesCbc&) = delete;

    std::vector<uint8_t> Encrypt(std::span<const uint8_t> plain) const;
    // Throws CryptoError when the input is empty, not a multiple of 8 bytes, or badly padded.
    std::vector<uint8_t> Decrypt(std::span<const uint8_t> cipher) const;

    // The standard Triple-DES key check: bytes 0-7 equal to 8-15, or 8-15 equal to 16-23, with
    // the lowest (parity) bit of every byte ignored.
    static bool IsWeakKey(std::span<const uint8_t> key);

private:
    std::vector<uint8_t> Run(std::span<const uint8_t> input, bool encrypt) const;

    EVP_CIPHER* cipher_ = nullptr;
    std::array<uint8_t, KeySize> key_{};
    std::array<uint8_t, IvSize> iv_{};
};

}  // namespace engine
