/*
 * Examines generated sounds first as samples and then as played by a SoundPlayer on an engine
 * world. The bank tests synthesise effects and music by name and measure length, peaks and ends,
 * and one walks the boot scene's JSON to see that the clips named there have a sound. The player
 * tests change AudioSources, step the world and then update the player, in that order, before
 * reading channels and device state. SDL picks its driver from an environment variable, so it has
 * to be set before a player is constructed.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

#include "desktop/audio/SoundBank.h"
#include "desktop/audio/SoundPlayer.h"
#include "desktop/audio/Synth.h"
#include "desktop/audio/WavFile.h"
#include "engine/app/Resources.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/World.h"
#include "support/TestSupport.h"

using namespace desktop;

namespace {

int Peak(const std::vector<int16_t>& s, size_t from, size_t to) {
    int peak = 0;
    // The end is capped at the number of samples, so a range may reach past it, and an empty range
    // gives 0. Widening to int first lets -32768 count as 32768.
    for (size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    return peak;
}

WavInfo Decode(const std::string& name) {
    WavInfo info;
    // A failed decode is recorded but does not stop the caller, which goes on with whatever info
    // holds.
    EXPECT_TRUE(DecodeWav(SynthesizeWav(name), info)) << name;
    return info;
}

TEST(SoundBankTest, EverySoundIsAPlayableWavOfTheRightLength) {
    for (const auto* names : {&EffectNames(), &MusicNames()}) {
        // Tells the two lists apart by address, which needs MusicNames to return a reference to
        // the same list on each call.
        const bool music = names == &MusicNames();
        for (const std::string& name : *names) {
            const WavInfo wav = Decode(name);
            EXPECT_EQ(wav.sampleRate, synth::kSampleRate) << name;
            EXPECT_EQ(wav.channels, 1) << name;
            EXPECT_EQ(wav.bitsPerSample, 16) << name;
            // With one channel, samples divided by the rate gives seconds directly.
            const float seconds = static_cast<float>(wav.samples.size()) / synth::kSampleRate;
            if (music) {
                EXPECT_GT(seconds, 10.0f) << name;
            } else {
                EXPECT_GT(seconds, 0.05f) << name;
                EXPECT_LT(seconds, 1.5f) << name << ": an effect restarted quickly must stay short";
            }
            const int peak = Peak(wav.samples, 0, wav.samples.size());
            EXPECT_GT(peak, 16000) << name << " is audible";
            // 32767 is the largest 16-bit sample, so a peak below it means that the waveform never
            // reached the limit.
            EXPECT_LT(peak, 32767) << name << " does not clip";
        }
    }
    EXPECT_TRUE(SynthesizeWav("Effect_Nonexistent").empty());
}

TEST(SoundBankTest, MusicLoopsJoinAtRestAndEffectsEndSilent) {
    const size_t edge = 8;  // samples
    const int rest = 330;   // 1 % of full scale
    for (const std::string& name : EffectNames()) {
        const std::vector<int16_t> s = SynthesizeSound(name);
        // The subtraction is unsigned, so the sound must have at least eight samples for this
        // range to be its tail.
        EXPECT_LT(Peak(s, s.size() - edge, s.size()), rest) << name << " is cut off with a click";
    }
    for (const std::string& name : MusicNames()) {
        const std::vector<int16_t> s = SynthesizeSound(name);
        EXPECT_LT(Peak(s, 0, edge), rest) << name << " starts from rest";
        EXPECT_LT(Peak(s, s.size() - edge, s.size()), rest) << name << " ends at rest";
        // This is the step heard when the loop wraps round. The two limits above are not enough
        // for it: ends at 329 and -329 pass both and still lie 658 apart.
        EXPECT_LT(std::abs(s.back() - s.front()), 100) << name << ": no click where the loop joins";
    }
    // The music keeps playing all the way through: no bar is silent.
    for (const std::string& name : MusicNames()) {
        const std::vector<int16_t> s = SynthesizeSound(name);
        // The division rounds down, so up to seven samples at the very end fall outside the eight
        // bars.
        const size_t bar = s.size() / 8;
        for (size_t b = 0; b < 8; ++b) EXPECT_GT(Peak(s, b * bar, (b + 1) * bar), 5000) << name << " bar " << b;
    }
}

TEST(SoundBankTest, SynthesisIsDeterministicAndSoundsDiffer) {
    // Equal byte vectors collapse into one entry, so two names that gave the same sound would
    // leave the set smaller than the two lists together.
    std::set<std::vector<uint8_t>> distinct;
    for (const auto* names : {&EffectNames(), &MusicNames()}) {
        for (const std::string& name : *names) {
            const std::vector<uint8_t> first = SynthesizeWav(name);
            EXPECT_EQ(first, SynthesizeWav(name)) << name;
            distinct.insert(first);
        }
    }
    EXPECT_EQ(distinct.size(), EffectNames().size() + MusicNames().size());
}

// Descends through the values of objects and arrays, including those of an AudioSource itself, so
// nesting depth does not matter. Being a set, clips holds a name shared by several sources once.
void CollectClips(const nlohmann::json& node, std::set<std::string>& clips) {
    if (node.is_object()) {
        // The contains checks must come first, because operator[] on a const JSON object is
        // undefined for a key that is not there.
        if (node.contains("type") && node["type"] == "AudioSource" && node.contains("clip"))
            clips.insert(node["clip"].get<std::string>());
        for (const auto& [key, value] : node.items()) CollectClips(value, clips);
    } else if (node.is_array()) {
        for (const auto& value : node) CollectClips(value, clips);
    }
}

TEST(SoundBankTest, EveryClipOfTheBootSceneHasASound) {
    std::set<std::string> clips;
    CollectClips(nlohmann::json::parse(engine::Resources::LoadText("Scenes/Boot")), clips);
    // Without this, a scene in which no clip was found would pass with the loop never run.
    ASSERT_FALSE(clips.empty());
    for (const std::string& clip : clips) EXPECT_FALSE(SynthesizeSound(clip).empty()) << clip;
}

// The player on SDL's dummy driver: a real mixer, no sound card.
class SoundPlayerTest : public ::testing::Test {
protected:
    // The last argument replaces a value already set in the environment, so the tests do not open
    // a real sound card.
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }

    engine::AudioSource& MakeSource(const std::string& clip, bool loop, bool playOnAwake) {
        engine::GameObject& object = world.CreateObject(clip);
        engine::AudioSource& source = object.AddComponent<engine::AudioSource>();
        source.clip = clip;
        source.loop = loop;
        source.playOnAwake = playOnAwake;
        // The flag is set after the component has been added, and the helper also calls Play, so
        // such a source has been played before the first frame.
        if (playOnAwake) source.Play();
        return source;
    }
    void Frame(SoundPlayer& player) {
        // The world advances first, so the player sees the sources as they stand in the new frame.
        world.Step(1.0f / 60.0f);
        player.Update(world);
    }

    engine::World world;
};

TEST_F(SoundPlayerTest, PlaysRestartsSilencesAndStopsTheSources) {
    SoundPlayer player;
    if (!player.audible()) GTEST_SKIP() << "SDL's dummy audio driver is not available";
    engine::AudioSource& music = MakeSource("Music_Bg", true, true);
    engine::AudioSource& coin = MakeSource("Effect_CoinFly", false, false);
    Frame(player);
    const int musicChannel = player.ChannelOf(music);
    ASSERT_GE(musicChannel, 0);
    EXPECT_TRUE(player.device().Playing(musicChannel));
    // A source that has not been played holds no channel, which is reported as -1.
    EXPECT_EQ(player.ChannelOf(coin), -1);

    coin.Play();
    Frame(player);
    const int coinChannel = player.ChannelOf(coin);
    ASSERT_GE(coinChannel, 0);
    EXPECT_NE(coinChannel, musicChannel);
    EXPECT_TRUE(player.device().Playing(coinChannel));
    coin.Play();
    Frame(player);
    EXPECT_EQ(player.ChannelOf(coin), coinChannel) << "restarted on its own channel";

    music.SetVolume(0);  // music off: silent but running
    Frame(player);
    EXPECT_EQ(player.device().Volume(musicChannel), 0.0f);
    EXPECT_TRUE(player.device().Playing(musicChannel));
    music.SetVolume(1);
    Frame(player);
    EXPECT_EQ(player.device().Volume(musicChannel), 1.0f);

    music.Stop();
    Frame(player);
    EXPECT_FALSE(player.device().Playing(musicChannel));

    music.Play();
    Frame(player);
    ASSERT_TRUE(player.device().Playing(musicChannel));
    // From here on the reference to music must not be used, so the last check goes by the channel
    // number saved earlier.
    world.Destroy(music.gameObject());
    Frame(player);
    EXPECT_FALSE(player.device().Playing(musicChannel)) << "a removed source falls silent";
}

TEST(SoundPlayerSilentTest, WithoutADeviceTheGameGoesOnSilentLoggingOnce) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    testing_support::LogCapture log;
    {
        // The inner scope destroys the player before the variable is unset and the lines are
        // counted, so anything it logs on the way out is included.
        SoundPlayer player;
        EXPECT_FALSE(player.audible());
        engine::World world;
        engine::AudioSource& source = world.CreateObject("s").AddComponent<engine::AudioSource>();
        source.clip = "Effect_Buy";
        // Three plays in three frames give the player several chances to repeat its message.
        for (int i = 0; i < 3; ++i) {
            source.Play();
            world.Step(1.0f / 60.0f);
            player.Update(world);
        }
        EXPECT_EQ(player.ChannelOf(source), -1);
    }
    unsetenv("SDL_AUDIODRIVER");
    // Searching backwards from position 0 can match only at the start, so this counts lines that
    // begin with the prefix and ignores other logging.
    const auto audioLines = std::count_if(log.lines.begin(), log.lines.end(),
                                          [](const auto& line) { return line.text.rfind("Audio: ", 0) == 0; });
    EXPECT_EQ(audioLines, 1);
}

}  // namespace
