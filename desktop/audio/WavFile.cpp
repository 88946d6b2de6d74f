/*
 * Writes and reads WAV files with one fixed 44-byte header followed by 16-bit samples. Numbers go
 * through the small Put and Get helpers a byte at a time, lowest first, so the layout does not
 * depend on the machine's own byte order. The decoder relies on the encoder's exact offsets and
 * does not search for chunks.
 */
#include "desktop/audio/WavFile.h"

#include <cstring>

namespace desktop {

namespace {

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

// The top byte is widened to unsigned first, because shifting it as an int could reach the sign
// bit.
uint32_t Get32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t{p[3]} << 24); }
uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

constexpr size_t kHeaderSize = 44;

}  // namespace

std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int sampleRate, int channels) {
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    const auto rate = static_cast<uint32_t>(sampleRate);
    const auto count = static_cast<uint16_t>(channels);
    std::vector<uint8_t> out;
    out.reserve(kHeaderSize + dataBytes);
    PutTag(out, "RIFF");
    // The size that follows the tag leaves out the first 8 bytes: 44 - 8 = 36, plus the data.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, count);
    Put32(out, rate);
    // Bytes per second, then bytes per sample frame: 88200 and 2 for mono at 44100.
    Put32(out, rate * count * 2);
    Put16(out, static_cast<uint16_t>(count * 2));
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (int16_t s : samples) Put16(out, static_cast<uint16_t>(s));
    return out;
}

bool DecodeWav(const std::vector<uint8_t>& bytes, WavInfo& out) {
    // Must come first: the checks below read at fixed offsets within the header.
    if (bytes.size() < kHeaderSize) return false;
    const uint8_t* p = bytes.data();
    if (std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0 || std::memcmp(p + 12, "fmt ", 4) != 0 ||
        std::memcmp(p + 36, "data", 4) != 0)
        return false;
    if (Get32(p + 4) != bytes.size() - 8 || Get16(p + 20) != 1) return false;
    const uint32_t dataBytes = Get32(p + 40);
    if (dataBytes != bytes.size() - kHeaderSize || dataBytes % 2 != 0) return false;
    // Nothing is written to the result until every check has passed, so a refused file leaves it
    // as it was.
    out.channels = Get16(p + 22);
    out.sampleRate = static_cast<int>(Get32(p + 24));
    out.bitsPerSample = Get16(p + 34);
    out.samples.resize(dataBytes / 2);
    for (size_t i = 0; i < out.samples.size(); ++i)
        out.samples[i] = static_cast<int16_t>(Get16(p + kHeaderSize + 2 * i));
    return true;
}

}  // namespace desktop
