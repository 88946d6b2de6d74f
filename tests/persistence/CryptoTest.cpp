// The save file's cipher: Triple-DES CBC with PKCS#7 padding, the key checks, and the key and
// vector taken from the pass phrase.
#include <gtest/gtest.h>

#include <string>

#include "TestBytes.h"
#include "engine/crypto/TripleDesCbc.h"
#include "game/core/GlobalConfig.h"
#include "game/data/DesEncryption.h"

namespace {

using namespace persistence_test;
using engine::CryptoError;
using engine::TripleDesCbc;
using Tovrel::GameEngine::Libs::DataStore::DesEncryption;

Bytes Ascii(const std::string& text) { return Bytes(text.begin(), text.end()); }

const std::string kKey = "Harvest-Moon-Market-2024";

TripleDesCbc TestCipher() { return TripleDesCbc(Ascii(kKey), Ascii(kKey.substr(0, 8))); }

// Known answers computed with another implementation (Python's cryptography package).
TEST(TripleDesCbc, MatchesKnownCiphertextsAndPadsToWholeBlocks) {
    struct Case {
        std::string plain;
        std::string cipherHex;
    };
    const Case cases[] = {
        {"", "39e4b98af1a1b5ca"},
        {"carrots", "7a28d7eb31676b9e"},
        // A plaintext of exactly one block gains a whole block of padding.
        {"12345678", "96214d9cac35e9d95297acf5261ef54b"},
        {"The quick brown fox jumps", "a69c02fd664210751e2380f5ab911d406a15c229c774d5d92f9e38e3ed66ce69"},
    };
    const TripleDesCbc cipher = TestCipher();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(ToHex(cipher.Encrypt(Ascii(c.plain))), c.cipherHex);
        EXPECT_EQ(cipher.Decrypt(FromHex(c.cipherHex)), Ascii(c.plain));
    }
}

TEST(TripleDesCbc, PaddingOfAWholeBlockIsEightEights) {
    const TripleDesCbc cipher = TestCipher();
    const Bytes sealed = cipher.Encrypt(Ascii("16 bytes exactly"));
    ASSERT_EQ(sealed.size(), 24u);
    // In CBC the last block decrypts on its own with the block before it as the vector. It must hold
    // nothing but a full padding block (eight 0x08), which Decrypt strips to nothing.
    const TripleDesCbc lastBlock(Ascii(kKey), Bytes(sealed.begin() + 8, sealed.begin() + 16));
    EXPECT_TRUE(lastBlock.Decrypt(Bytes(sealed.begin() + 16, sealed.end())).empty());
}

TEST(TripleDesCbc, DecryptRefusesEmptyRaggedAndBadlyPaddedInput) {
    const TripleDesCbc cipher = TestCipher();
    EXPECT_THROW(cipher.Decrypt({}), CryptoError);
    EXPECT_THROW(cipher.Decrypt(Ascii("not a save!!!")), CryptoError);  // 13 bytes
    const Bytes sealed = cipher.Encrypt(Ascii("carrots and beets"));
    Bytes damaged = sealed;
    damaged.back() ^= 0x01;
    EXPECT_THROW(cipher.Decrypt(damaged), CryptoError);
    const TripleDesCbc other(Ascii("Another-Key-For-Testing!"), Ascii("Another-"));
    EXPECT_THROW(other.Decrypt(sealed), CryptoError);
}

TEST(TripleDesCbc, EveryPaddingByteIsChecked) {
    // The first ciphertext block of an encrypted 8-byte text decrypts on its own to that text, so
    // chosen texts stand for chosen final blocks.
    const TripleDesCbc cipher = TestCipher();
    auto firstBlockOf = [&](const char(&text)[9]) {
        const Bytes sealed = cipher.Encrypt(Bytes(text, text + 8));
        return Bytes(sealed.begin(), sealed.begin() + 8);
    };
    EXPECT_EQ(cipher.Decrypt(firstBlockOf("abcdef\x02\x02")), Ascii("abcdef"));
    EXPECT_THROW(cipher.Decrypt(firstBlockOf("abcdef\x05\x02")), CryptoError);
    EXPECT_THROW(cipher.Decrypt(firstBlockOf("a\x06\x07\x07\x07\x07\x07\x07")), CryptoError);
    EXPECT_THROW(cipher.Decrypt(firstBlockOf("abcdefg\x00")), CryptoError);
    EXPECT_THROW(cipher.Decrypt(firstBlockOf("abcdefg\x09")), CryptoError);
}

TEST(TripleDesCbc, KeyChecksRefuseRepeatedThirdsIgnoringParityBits) {
    struct Case {
        std::string key;
        bool weak;
    };
    const Case cases[] = {
        {"AAAAAAAADDDDDDDDHHHHHHHH", false}, {"AAAAAAAAAAAAAAAADDDDDDDD", true},  // first third equals the second
        {"AAAAAAAADDDDDDDDDDDDDDDD", true},                                       // second equals the third
        {"AAAAAAAA@@@@@@@@DDDDDDDD", true},   // 'A' and '@' differ only in the parity bit
        {"AAAAAAAADDDDDDDDEEEEEEEE", true},   // so do 'D' and 'E'
        {"AAAAAAAADDDDDDDDDDDDDDDH", false},  // one byte apart beyond the parity bit
        {"AAAAAAAADDDDDDDDAAAAAAAA", false},  // first equals third: two-key Triple-DES, allowed
        {"000000000000000000000000", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(TripleDesCbc::IsWeakKey(Ascii(c.key)), c.weak);
        if (c.weak) {
            EXPECT_THROW(TripleDesCbc(Ascii(c.key), Ascii("12345678")), CryptoError);
        } else {
            EXPECT_NO_THROW(TripleDesCbc(Ascii(c.key), Ascii("12345678")));
        }
    }
    EXPECT_THROW(TripleDesCbc(Ascii("too short"), Ascii("12345678")), CryptoError);
    EXPECT_THROW(TripleDesCbc(Ascii(kKey), Ascii("1234")), CryptoError);
}

TEST(DesEncryption, KeyAndVectorArePaddedWithZerosAndCut) {
    struct Case {
        std::string passPhrase;
        std::string key;
        std::string iv;
    };
    const Case cases[] = {
        {"FieldShelf/Save!Tovrel#2026Q", "FieldShelf/Save!Tovrel#2", "FieldShe"},
        {"short", "short0000000000000000000", "short000"},
        {"", "000000000000000000000000", "00000000"},
        {"exactly-twenty-four-char", "exactly-twenty-four-char", "exactly-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.passPhrase);
        EXPECT_EQ(DesEncryption::MakeKey(c.passPhrase), Ascii(c.key));
        EXPECT_EQ(DesEncryption::MakeIV(c.passPhrase), Ascii(c.iv));
    }
    EXPECT_EQ(DesEncryption::KeyLength, 24);
    EXPECT_EQ(DesEncryption::IVLength, 8);
}

TEST(DesEncryption, RoundTripsAndRefusesWeakOrNonAsciiPassPhrases) {
    const DesEncryption cipher(GlobalConfig::DesKey());
    const Bytes plain = Ascii("a record of the farm");
    const Bytes sealed = cipher.Encrypt(plain);
    EXPECT_EQ(sealed.size() % 8, 0u);
    EXPECT_EQ(cipher.Decrypt(sealed), plain);
    // The vector is the key's first eight bytes, so the same pass phrase always gives the same file.
    EXPECT_EQ(DesEncryption(GlobalConfig::DesKey()).Encrypt(plain), sealed);

    EXPECT_THROW(DesEncryption("short"), CryptoError);  // pads to repeated '0' thirds
    EXPECT_THROW(DesEncryption("AAAAAAAAAAAAAAAABBBBBBBBxxxx"), CryptoError);
    EXPECT_THROW(DesEncryption("Feld\xc3\xa4Shelf/Save!Tovrel#2026"), CryptoError);
}

}  // namespace
