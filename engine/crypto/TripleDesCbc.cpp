/*
 * Validates and stores the key, IV and cipher once, then encrypts and decrypts whole buffers
 * through OpenSSL. Encrypt pads before calling Run, and Decrypt checks and strips the padding
 * after it. Run makes a new context for each call and starts from the stored IV, so one call
 * leaves nothing behind for the next. Failures detected here are thrown as CryptoError.
 */
#include "engine/crypto/TripleDesCbc.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <utility>

namespace engine {
namespace {

std::string OpenSslReason(const char* what) {
    std::string message = std::string("Triple-DES: ") + what;
    if (unsigned long code = ERR_get_error(); code != 0) {
        char buffer[256];
        ERR_error_string_n(code, buffer, sizeof buffer);
        message += " (";
        message += buffer;
        message += ")";
    }
    // ERR_get_error took only the oldest entry; the rest are dropped so that a later message can't
    // report them.
    ERR_clear_error();
    return message;
}

struct ContextDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

// The mask 0xFE drops the lowest bit, so 0x10 and 0x11 count as equal. Both spans must have the
// same length, because only the end of the first is checked.
bool EqualIgnoringParity(std::span<const uint8_t> a, std::span<const uint8_t> b) {
    return std::equal(a.begin(), a.end(), b.begin(), [](uint8_t x, uint8_t y) { return (x & 0xFE) == (y & 0xFE); });
}

}  // namespace

bool TripleDesCbc::IsWeakKey(std::span<const uint8_t> key) {
    // A key of another size can't be split into thirds; the constructor rejects it before asking
    // here.
    if (key.size() != KeySize) return false;
    return EqualIgnoringParity(key.subspan(0, 8), key.subspan(8, 8)) ||
           EqualIgnoringParity(key.subspan(8, 8), key.subspan(16, 8));
}

TripleDesCbc::TripleDesCbc(std::span<const uint8_t> key, std::span<const uint8_t> iv) {
    if (key.size() != KeySize) throw CryptoError("Triple-DES: key must be 24 bytes, got " + std::to_string(key.size()));
    if (iv.size() != IvSize)
        throw CryptoError("Triple-DES: initialisation vector must be 8 bytes, got " + std::to_string(iv.size()));
    if (IsWeakKey(key))
        throw CryptoError("Triple-DES: weak key (one 8-byte third repeats the next); choose another pass phrase");
    std::copy(key.begin(), key.end(), key_.begin());
    std::copy(iv.begin(), iv.end(), iv_.begin());
    // The fetched cipher is owned by this object. If the fetch fails, cipher_ is null and the
    // throw leaves nothing to free.
    cipher_ = EVP_CIPHER_fetch(nullptr, "DES-EDE3-CBC", nullptr);
    if (!cipher_) throw CryptoError(OpenSslReason("cipher DES-EDE3-CBC is not available"));
}

TripleDesCbc::~TripleDesCbc() { EVP_CIPHER_free(cipher_); }

// Taking the pointer out of the source leaves one owner, so the cipher is freed once.
TripleDesCbc::TripleDesCbc(TripleDesCbc&& other) noexcept
    : cipher_(std::exchange(other.cipher_, nullptr)), key_(other.key_), iv_(other.iv_) {}

TripleDesCbc& TripleDesCbc::operator=(TripleDesCbc&& other) noexcept {
    // Without this test, a self-move would free the cipher and then keep using it.
    if (this != &other) {
        EVP_CIPHER_free(cipher_);
        cipher_ = std::exchange(other.cipher_, nullptr);
        key_ = other.key_;
        iv_ = other.iv_;
    }
    return *this;
}

std::vector<uint8_t> TripleDesCbc::Encrypt(std::span<const uint8_t> plain) const {
    // PKCS#7: always 1 to 8 bytes, each holding the padding length.
    const std::size_t padding = BlockSize - plain.size() % BlockSize;
    std::vector<uint8_t> padded(plain.begin(), plain.end());
    padded.insert(padded.end(), padding, static_cast<uint8_t>(padding));
    return Run(padded, true);
}

std::vector<uint8_t> TripleDesCbc::Decrypt(std::span<const uint8_t> cipher) const {
    if (cipher.empty()) throw CryptoError("Triple-DES: ciphertext is empty");
    if (cipher.size() % BlockSize != 0)
        throw CryptoError("Triple-DES: ciphertext length " + std::to_string(cipher.size()) + " is not a multiple of 8");
    std::vector<uint8_t> plain = Run(cipher, false);
    // Safe to read: the input held at least one block, and Run returns as many bytes as it was
    // given.
    const uint8_t padding = plain.back();
    if (padding < 1 || padding > BlockSize) throw CryptoError("Triple-DES: bad padding (wrong key or damaged data)");
    if (!std::all_of(plain.end() - padding, plain.end(), [padding](uint8_t b) { return b == padding; }))
        throw CryptoError("Triple-DES: bad padding (wrong key or damaged data)");
    plain.resize(plain.size() - padding);
    return plain;
}

std::vector<uint8_t> TripleDesCbc::Run(std::span<const uint8_t> input, bool encrypt) const {
    // Padding is added and checked above, so OpenSSL runs on whole blocks only.
    if (input.size() > INT_MAX - BlockSize) throw CryptoError("Triple-DES: input too large");
    std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) throw CryptoError(OpenSslReason("cannot create a cipher context"));
    if (EVP_CipherInit_ex2(ctx.get(), cipher_, key_.data(), iv_.data(), encrypt ? 1 : 0, nullptr) != 1)
        throw CryptoError(OpenSslReason("cannot initialise the cipher"));
    // With OpenSSL's own padding left on, encryption would add a second padding block and
    // decryption would strip the one Decrypt checks.
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);

    std::vector<uint8_t> output(input.size() + BlockSize);
    int written = 0;
    int finalWritten = 0;
    if (EVP_CipherUpdate(ctx.get(), output.data(), &written, input.data(), static_cast<int>(input.size())) != 1)
        throw CryptoError(OpenSslReason("cipher update failed"));
    if (EVP_CipherFinal_ex(ctx.get(), output.data() + written, &finalWritten) != 1)
        throw CryptoError(OpenSslReason("cipher final block failed"));
    // Trims the spare block, leaving only the bytes that OpenSSL reported.
    output.resize(static_cast<std::size_t>(written + finalWritten));
    return output;
}

}  // namespace engine
