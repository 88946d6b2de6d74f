#pragma once
// Every sound the game plays, synthesised at start-up (the game ships no sound files): the
// effects by their names, short tones, chirps and noise bursts, and the two looping music
// tracks, eight bars each that start and end at rest so the loop point does not click.
// The same name always gives the same bytes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

const std::vector<std::string>& EffectNames();
const std::vector<std::string>& MusicNames();

// Mono 16-bit samples at synth::kSampleRate; empty for a name the bank does not know.
std::vector<int16_t> SynthesizeSound(std::string_view name);
// The same as a WAV file in memory; empty for an unknown name.
std::vector<uint8_t> SynthesizeWav(std::string_view name);

}  // namespace desktop
