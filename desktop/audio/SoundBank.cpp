/*
 * Makes the game's effects and music from code instead of from recorded files. Each recipe fills a
 * Mix of fixed length in seconds with tones and noise and turns it into 16-bit samples; the two
 * songs do the same from chords and a melody counted in beats. SynthesizeSound looks a recipe up
 * by name and runs it anew on every call, and SynthesizeWav wraps the result as a WAV. Nothing is
 * cached here, so a caller that needs a sound often should keep it.
 */
#include "desktop/audio/SoundBank.h"

#include <functional>
#include <map>

#include "desktop/audio/Synth.h"
#include "desktop/audio/WavFile.h"

namespace desktop {

namespace {

using synth::MidiToHz;
using synth::Mix;
using synth::Noise;
using synth::Tone;
using synth::Wave;

// Each effect passes the first value to ToPcm and both songs pass the second, so the balance
// between effects and music is set here.
constexpr float kEffectPeak = 0.8f;
constexpr float kMusicPeak = 0.7f;

// A short bell note, the building block of the jingles.
void Bell(Mix& mix, float start, int note, float amplitude = 0.4f, float duration = 0.35f, float decay = 8) {
    Tone t;
    t.start = start, t.duration = duration, t.frequency = MidiToHz(note), t.wave = Wave::Bell;
    t.amplitude = amplitude, t.attack = 0.003f, t.decay = decay;
    mix.Add(t);
}

void Jingle(Mix& mix, const std::vector<int>& notes, float step) {
    for (size_t i = 0; i < notes.size(); ++i) {
        // The closing note lasts twice as long with a lower decay, so the jingle rings out. With
        // two notes a step of 0.12 apart, as in ResultOne, the last runs from 0.12 to 0.72 s,
        // inside that mix of 0.75 s.
        const bool last = i + 1 == notes.size();
        Bell(mix, step * static_cast<float>(i), notes[i], 0.4f, last ? 0.6f : 0.3f, last ? 4.0f : 9.0f);
    }
}

// A cat's call: up to a peak and down again, with a little vibrato and a nasal partial.
void Meow(Mix& mix, float low, float peak, float end, float rise, float fall) {
    for (float partial : {1.0f, 2.0f}) {
        // The partial at double frequency is much quieter, so it colours the call without being
        // heard as a second voice.
        const float amplitude = partial == 1.0f ? 0.5f : 0.12f;
        Tone up;
        // The rise runs 0.02 s past the point where the fall begins, and the fall fades in over
        // the same 0.02 s, which hides the join. ClickCatOne climbs from 520 to 780 Hz, turns at
        // 0.14 s and is down at 480 Hz by 0.38 s; its mix is 0.4 s long. Longer rise or fall times
        // need a longer mix.
        up.duration = rise + 0.02f, up.frequency = low * partial, up.endFrequency = peak * partial;
        up.wave = Wave::Triangle, up.amplitude = amplitude, up.attack = 0.03f, up.vibratoRate = 6,
        up.vibratoDepth = 0.015f;
        mix.Add(up);
        // Copied from the rise, so wave, amplitude and vibrato carry over and only what differs is
        // set again.
        Tone down = up;
        down.start = rise, down.duration = fall, down.frequency = peak * partial, down.endFrequency = end * partial;
        down.attack = 0.02f, down.decay = 2.5f;
        mix.Add(down);
    }
}

std::vector<int16_t> Button() {
    Mix mix(0.09f);
    // The values are, in order, start, duration, frequency, end frequency, wave, amplitude, attack
    // and decay. This tone slides from 1400 to 900 Hz, and the next adds a shorter, higher tick on
    // top.
    mix.Add(Tone{0, 0.07f, 1400, 900, Wave::Sine, 0.6f, 0.002f, 40});
    mix.Add(Tone{0, 0.03f, 2800, 0, Wave::Sine, 0.15f, 0.001f, 80});
    return mix.ToPcm(kEffectPeak);
}

std::vector<int16_t> Buy() {
    Mix mix(0.62f);
    Jingle(mix, {84, 88, 91, 96}, 0.06f);
    return mix.ToPcm(kEffectPeak);
}

std::vector<int16_t> Lack() {
    Mix mix(0.36f);
    mix.Add(Tone{0, 0.12f, 220, 200, Wave::SoftSquare, 0.45f, 0.004f, 6});
    // Lower than the first tone and also falling; it starts 0.02 s after that one ends, so two
    // separate buzzes are heard.
    mix.Add(Tone{0.14f, 0.2f, 185, 165, Wave::SoftSquare, 0.45f, 0.004f, 6});
    return mix.ToPcm(kEffectPeak);
}

std::vector<int16_t> CoinFly() {
    Mix mix(0.32f);
    mix.Add(Tone{0, 0.08f, MidiToHz(95), 0, Wave::Bell, 0.5f, 0.002f, 20});
    // Five semitones above the first note and started 0.03 s before that one ends, so the two run
    // together.
    mix.Add(Tone{0.05f, 0.26f, MidiToHz(100), 0, Wave::Bell, 0.5f, 0.002f, 12});
    return mix.ToPcm(kEffectPeak);
}

std::vector<int16_t> Pao() {
    Mix mix(0.12f);
    mix.Add(Tone{0, 0.1f, 700, 180, Wave::Sine, 0.7f, 0.001f, 25});
    mix.Add(Noise{0, 0.03f, 0.3f, 3000, 0, 0.001f, 80, 3});
    return mix.ToPcm(kEffectPeak);
}

std::vector<int16_t> Cashier() {
    Mix mix(0.62f);
    mix.Add(Noise{0, 0.06f, 0.5f, 6000, 2000, 0.001f, 40, 7});
    // All three notes start together as a chord, just after the noise has begun.
    for (int note : {88, 92, 95}) Bell(mix, 0.05f, note, 0.3f, 0.55f, 5);
    return mix.ToPcm(kEffectPeak);
}

std::vector<int16_t> Head() {
    Mix mix(0.26f);
    mix.Add(Tone{0, 0.12f, 500, 900, Wave::Triangle, 0.55f, 0.004f, 12});
    // Enters at 900 Hz, the pitch the first tone is gliding towards, so the two are heard as one
    // upward sweep.
    mix.Add(Tone{0.08f, 0.17f, 900, 1300, Wave::Sine, 0.35f, 0.004f, 14});
    return mix.ToPcm(kEffectPeak);
}

std::vector<int16_t> ClickCatOne() {
    Mix mix(0.4f);
    Meow(mix, 520, 780, 480, 0.14f, 0.24f);
    return mix.ToPcm(kEffectPeak);
}

std::vector<int16_t> ClickCatTwo() {
    Mix mix(0.3f);
    Meow(mix, 680, 950, 620, 0.1f, 0.18f);
    return mix.ToPcm(kEffectPeak);
}

std::vector<int16_t> CatAwake() {
    Mix mix(0.7f);
    Meow(mix, 420, 640, 360, 0.26f, 0.42f);
    return mix.ToPcm(kEffectPeak);
}

std::vector<int16_t> ResultOne() {
    Mix mix(0.75f);
    Jingle(mix, {79, 84}, 0.12f);
    return mix.ToPcm(kEffectPeak);
}

std::vector<int16_t> ResultTwo() {
    Mix mix(0.85f);
    Jingle(mix, {84, 88, 91}, 0.11f);
    return mix.ToPcm(kEffectPeak);
}

std::vector<int16_t> ResultThree() {
    Mix mix(1.2f);
    Jingle(mix, {84, 88, 91, 96}, 0.1f);
    // The first three jingle notes an octave lower, together as a chord, one step after the last
    // jingle note. They end at 1.18 s, just inside the mix.
    for (int note : {72, 76, 79}) Bell(mix, 0.4f, note, 0.25f, 0.78f, 3);
    return mix.ToPcm(kEffectPeak);
}

std::vector<int16_t> StartFishOne() {
    Mix mix(0.5f);
    mix.Add(Noise{0, 0.46f, 0.7f, 5000, 600, 0.005f, 6, 11});
    mix.Add(Tone{0, 0.15f, 300, 120, Wave::Sine, 0.4f, 0.002f, 15});
    return mix.ToPcm(kEffectPeak);
}

std::vector<int16_t> StartFishTwo() {
    Mix mix(0.7f);
    mix.Add(Noise{0, 0.36f, 0.5f, 800, 4000, 0.08f, 3, 23});
    for (int k = 0; k < 8; ++k) {
        // Ticks 0.035 s apart but only 0.016 s long, so they stay separate. The first comes as the
        // noise ends at 0.36 s and the last ends at about 0.62 s.
        mix.Add(Tone{0.36f + 0.035f * static_cast<float>(k), 0.016f, 2500, 0, Wave::Sine, 0.25f, 0.001f, 100});
    }
    return mix.ToPcm(kEffectPeak);
}

// Music is written in beats: notes as (beat, length in beats, MIDI note).
struct Note {
    // Counted from the start of the song, not of the bar: beat 4 is the first beat of the second
    // bar.
    float beat, length;
    int note;
};
using Chord = std::vector<int>;

// The number of bars sets the length of the mix, so a melody that is made longer needs more bars
// too.
struct Song {
    float bpm;
    std::vector<Chord> bars;  // one chord per four-beat bar
    std::vector<Note> melody;
};

// At 104 beats a minute a beat lasts about 0.577 s.
float BeatSeconds(const Song& song) { return 60.0f / song.bpm; }

std::vector<int16_t> MusicBg() {
    const Song song{
        104,
        {{60, 64, 67},
         {57, 60, 64},
         {53, 57, 60},
         {55, 59, 62},
         {60, 64, 67},
         {57, 60, 64},
         {53, 57, 60},
         {55, 59, 62}},
        {{0, 1, 76},     {1, 1, 79},        {2, 0.5f, 81},     {2.5f, 0.5f, 79}, {3, 1, 76},       {4, 1, 72},
         {5, 1, 76},     {6, 2, 74},        {8, 1, 81},        {9, 0.5f, 79},    {9.5f, 0.5f, 77}, {10, 1, 76},
         {11, 1, 72},    {12, 1.5f, 74},    {13.5f, 0.5f, 76}, {14, 2, 79},      {16, 1, 84},      {17, 1, 81},
         {18, 0.5f, 79}, {18.5f, 0.5f, 81}, {19, 1, 79},       {20, 1, 76},      {21, 1, 72},      {22, 2, 76},
         {24, 1, 77},    {25, 1, 76},       {26, 1, 74},       {27, 1, 72},      {28, 2, 74},      {30, 1.5f, 71}}};
    const float beat = BeatSeconds(song);
    // Eight bars of four beats give about 18.5 s. The last melody note ends at beat 31.4 of 32, so
    // it is over before the music ends.
    Mix mix(beat * 4.0f * static_cast<float>(song.bars.size()));
    for (size_t bar = 0; bar < song.bars.size(); ++bar) {
        const Chord& chord = song.bars[bar];
        const float start = beat * 4.0f * static_cast<float>(bar);
        for (int half : {0, 2}) {
            const float at = start + beat * static_cast<float>(half);
            // The chord's first note an octave down, on the first and third beats. At 1.8 beats it
            // ends shortly before the next one starts.
            mix.Add(Tone{at, beat * 1.8f, MidiToHz(chord[0] - 12), 0, Wave::Triangle, 0.35f, 0.01f, 1.5f});
            mix.Add(Tone{at, 0.18f, 110, 45, Wave::Sine, 0.3f, 0.002f, 14});  // soft kick
        }
        // Positions within the chord for eight half-beat steps: {60, 64, 67} is played as 60, 64,
        // 67, 64 and again. The index is not checked, so each chord needs at least three notes.
        static constexpr int kPattern[8] = {0, 1, 2, 1, 0, 1, 2, 1};
        for (int step = 0; step < 8; ++step) {
            const float at = start + beat * 0.5f * static_cast<float>(step);
            mix.Add(Tone{at, beat * 0.45f, MidiToHz(chord[static_cast<size_t>(kPattern[step])]), 0, Wave::Sine, 0.12f,
                         0.005f, 5});
            // Odd steps fall between the beats, which puts the light noise tick on the off-beat.
            if (step % 2 == 1)
                mix.Add(Noise{at, 0.05f, 0.05f, 8000, 0, 0.001f, 60, 101u + static_cast<uint32_t>(step)});
        }
    }
    for (const Note& n : song.melody) {
        // Held for 95% of the written length, so that repeated notes are heard apart.
        mix.Add(Tone{n.beat * beat, n.length * beat * 0.95f, MidiToHz(n.note), 0, Wave::Bell, 0.3f, 0.004f, 2.5f});
    }
    return mix.ToPcm(kMusicPeak);
}

std::vector<int16_t> MusicFish() {
    const Song song{
        88,
        {{57, 60, 64},
         {53, 57, 60},
         {60, 64, 67},
         {55, 59, 62},
         {57, 60, 64},
         {53, 57, 60},
         {55, 59, 62},
         {57, 60, 64}},
        {{0, 1.5f, 76},    {1.5f, 0.5f, 74},  {2, 2, 72},  {4, 1, 69},  {5, 1, 72},  {6, 2, 77},  {8, 1.5f, 79},
         {9.5f, 0.5f, 76}, {10, 2, 72},       {12, 2, 74}, {14, 2, 71}, {16, 1, 76}, {17, 1, 79}, {18, 2, 81},
         {20, 1.5f, 77},   {21.5f, 0.5f, 76}, {22, 2, 72}, {24, 1, 74}, {25, 1, 71}, {26, 2, 67}, {28, 3.5f, 69}}};
    const float beat = BeatSeconds(song);
    Mix mix(beat * 4.0f * static_cast<float>(song.bars.size()));
    for (size_t bar = 0; bar < song.bars.size(); ++bar) {
        const Chord& chord = song.bars[bar];
        const float start = beat * 4.0f * static_cast<float>(bar);
        for (int note : chord) {  // a pad that swells in and dies out within the bar
            mix.Add(Tone{start, beat * 3.9f, MidiToHz(note - 12), 0, Wave::Sine, 0.07f, beat, 0.6f});
        }
        for (int step = 0; step < 12; ++step) {  // rippling triplets
            const float at = start + beat / 3.0f * static_cast<float>(step);
            // Runs through the chord in threes and moves up an octave halfway through the bar:
            // with {57, 60, 64}, step 1 plays 60 and step 7 plays 72. Here too a chord needs three
            // notes.
            const int note = chord[static_cast<size_t>(step % 3)] + 12 * (step / 6);
            mix.Add(Tone{at, beat * 0.6f, MidiToHz(note), 0, Wave::Bell, 0.09f, 0.004f, 4});
        }
    }
    for (const Note& n : song.melody) {
        // The last two values add a slight vibrato to the melody, at rate 5 and depth 0.01.
        mix.Add(Tone{n.beat * beat, n.length * beat * 0.95f, MidiToHz(n.note), 0, Wave::Triangle, 0.28f, 0.03f, 1.2f, 5,
                     0.01f});
    }
    return mix.ToPcm(kMusicPeak);
}

// Built once, at the first call. It holds functions, not samples, so nothing is synthesized until
// a recipe is run. The transparent comparison lets a string_view be looked up without making a
// string.
const std::map<std::string, std::function<std::vector<int16_t>()>, std::less<>>& Recipes() {
    static const std::map<std::string, std::function<std::vector<int16_t>()>, std::less<>> recipes{
        {"Effect_Button", Button},
        {"Effect_Buy", Buy},
        {"Effect_Lack", Lack},
        {"Effect_CoinFly", CoinFly},
        {"Effect_Pao", Pao},
        {"Effect_Cashier", Cashier},
        {"Effect_Head", Head},
        {"Effect_ClickCatOne", ClickCatOne},
        {"Effect_ClickCatTwo", ClickCatTwo},
        {"Effect_CatAwake", CatAwake},
        {"Effect_ResultOne", ResultOne},
        {"Effect_ResultTwo", ResultTwo},
        {"Effect_ResultThree", ResultThree},
        {"Effect_StartFishOne", StartFishOne},
        {"Effect_StartFishTwo", StartFishTwo},
        {"Music_Bg", MusicBg},
        {"Music_Fish", MusicFish},
    };
    return recipes;
}

}  // namespace

// Kept by hand beside the recipe table, so a new effect must be added to both: a name listed only
// here yields an empty sound, and one only in the table is not listed.
const std::vector<std::string>& EffectNames() {
    static const std::vector<std::string> names{
        "Effect_Button",    "Effect_Buy",       "Effect_Lack",        "Effect_CoinFly",      "Effect_Pao",
        "Effect_Cashier",   "Effect_Head",      "Effect_ClickCatOne", "Effect_ClickCatTwo",  "Effect_CatAwake",
        "Effect_ResultOne", "Effect_ResultTwo", "Effect_ResultThree", "Effect_StartFishOne", "Effect_StartFishTwo"};
    return names;
}

const std::vector<std::string>& MusicNames() {
    static const std::vector<std::string> names{"Music_Bg", "Music_Fish"};
    return names;
}

std::vector<int16_t> SynthesizeSound(std::string_view name) {
    const auto& recipes = Recipes();
    const auto it = recipes.find(name);
    // An unknown name gives no samples rather than an error.
    if (it == recipes.end()) return {};
    return it->second();
}

std::vector<uint8_t> SynthesizeWav(std::string_view name) {
    const std::vector<int16_t> pcm = SynthesizeSound(name);
    // Returns no bytes at all instead of a WAV without sound; MixerDevice::Load turns such an
    // empty buffer down.
    if (pcm.empty()) return {};
    return EncodeWav(pcm, synth::kSampleRate, 1);
}

}  // namespace desktop
