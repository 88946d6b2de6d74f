/*
 * Checks how the music and effect settings, playback calls and fades change a set of audio sources
 * in a small simulated world. The fixture loads a player record, switches both settings on and
 * fills the manager's two lists, but leaves InitData to each test, because some tests change the
 * settings or lists first. Settings live in the shared UserDataManager and reach the sources when
 * InitData or RefreshMusicStatu runs. Results are read back from the sources as volumes and play
 * counts, with frames stepped by hand wherever time matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/Random.h"
#include "engine/content/ContentError.h"
#include "engine/scene/World.h"
#include "game/audio/AudioManager.h"
#include "game/data/UserDataManager.h"
#include "tests/support/GameTest.h"
#include "tests/support/TestSupport.h"

using engine::AudioSource;

namespace {

const std::vector<std::string> kEffects = {
    "Effect_Button",    "Effect_Buy",       "Effect_Lack",        "Effect_CoinFly",      "Effect_Pao",
    "Effect_Cashier",   "Effect_Head",      "Effect_ClickCatOne", "Effect_ClickCatTwo",  "Effect_CatAwake",
    "Effect_ResultOne", "Effect_ResultTwo", "Effect_ResultThree", "Effect_StartFishOne", "Effect_StartFishTwo"};
const std::vector<std::string> kMusic = {"Music_Bg", "Music_Fish"};

// A boot-scene-like audio manager: one child source per effect and per track, the tracks
// looping and playing on their own, and a fresh player record in a scratch data folder.
class AudioTest : public testing_support::GameTest {
protected:
    // The base is told not to expect a loaded record, since SetUp calls Load itself inside a log
    // capture.
    AudioTest() : GameTest(testing_support::Record::NotLoaded) {}
    void SetUp() override {
        {
            testing_support::LogCapture quiet;  // a first start logs that there is no save yet
            UserDataManager::Instance().Load();
        }
        SetSettings(true, true);

        auto& object = world.CreateObject("AudioManager");
        manager = &object.AddComponent<AudioManager>();
        for (const auto& name : kEffects) manager->List_Effect.push_back(AddSource(object, name, false));
        for (const auto& name : kMusic) manager->List_Music.push_back(AddSource(object, name, true));
    }
    // The source's creation hook runs inside AddComponent, while the clip is still empty, so
    // playing on awake cannot start it. Tracks are therefore started by hand, which gives every
    // music source a play count of 1 before a test begins; effects start at 0.
    AudioSource* AddSource(engine::GameObject& parent, const std::string& clip, bool music) {
        auto& object = world.CreateObject(clip, &parent);
        auto& source = object.AddComponent<AudioSource>();
        source.clip = clip;
        source.loop = music;
        source.playOnAwake = music;
        if (music) source.Play();
        return &source;
    }

    static void SetSettings(bool music, bool effects) {
        UserDataManager::Instance().SetMusicEnable(music);
        UserDataManager::Instance().SetEffectEnbale(effects);
    }

    AudioSource& Source(const std::string& name) {
        // The braces copy both lists, but the copied entries still refer to the same sources in
        // the world, so the returned reference stays good after the loop. Effects are searched
        // first and the first match wins.
        for (const auto& list : {manager->List_Effect, manager->List_Music}) {
            for (const auto& ref : list) {
                if (ref && ref->clip == name) return *ref.get();
            }
        }
        throw std::runtime_error("no source " + name);
    }

    // Every source's volume, effects first, in list order.
    std::vector<float> Volumes() {
        std::vector<float> volumes;
        for (const auto& ref : manager->List_Effect) volumes.push_back(ref->volume());
        for (const auto& ref : manager->List_Music) volumes.push_back(ref->volume());
        return volumes;
    }
    // Builds the list in the same order as Volumes: fifteen effect values, then two music values.
    // Expect(0, 1) is fifteen zeros followed by two ones.
    static std::vector<float> Expect(float effects, float music) {
        std::vector<float> volumes(kEffects.size(), effects);
        volumes.insert(volumes.end(), kMusic.size(), music);
        return volumes;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(1.0f / 60.0f);
    }

    AudioManager* manager = nullptr;
};

}  // namespace

TEST_F(AudioTest, SettingsDecideTheVolumesAndMusicKeepsPlaying) {
    struct Case {
        bool music, effects;
    };
    for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
        SetSettings(c.music, c.effects);
        manager->InitData();
        // Each setting governs its own list: music off with effects on gives fifteen volumes of 1
        // and two of 0. Music_Bg must still be playing then, because the setting mutes the track
        // instead of stopping it.
        EXPECT_EQ(Volumes(), Expect(c.effects ? 1.0f : 0.0f, c.music ? 1.0f : 0.0f)) << c.music << c.effects;
        EXPECT_TRUE(Source("Music_Bg").isPlaying());
    }
}

TEST_F(AudioTest, EffectsFollowTheEffectSetting) {
    SetSettings(true, false);
    manager->InitData();
    manager->PlayEffect("Effect_Buy", false);
    // With effects off the call does not start the source at all, so nothing can become audible
    // later when the setting is switched back on.
    EXPECT_EQ(Source("Effect_Buy").playCount(), 0);
    EXPECT_FALSE(Source("Effect_Buy").isPlaying());

    SetSettings(true, true);
    // Changed settings take hold here without a second InitData.
    manager->RefreshMusicStatu();
    manager->PlayEffect("Effect_Buy", false);
    EXPECT_EQ(Source("Effect_Buy").playCount(), 1);
    EXPECT_TRUE(Source("Effect_Buy").isPlaying());
    EXPECT_EQ(Source("Effect_Buy").volume(), 1.0f);

    manager->PlayEffect("Effect_Pao", true);
    EXPECT_TRUE(Source("Effect_Pao").loop);
    // The second argument of PlayEffect ends up in the source's loop flag, and stopping has to
    // clear that flag as well as end playback.
    manager->StopEffect("Effect_Pao");
    EXPECT_FALSE(Source("Effect_Pao").loop);
    EXPECT_FALSE(Source("Effect_Pao").isPlaying());
}

TEST_F(AudioTest, AdvertSilenceAndRestore) {
    SetSettings(true, false);
    manager->InitData();
    manager->StopAllMusic();
    EXPECT_EQ(Volumes(), Expect(0.0f, 0.0f));
    EXPECT_TRUE(Source("Music_Bg").isPlaying()) << "silenced, not stopped";
    Frames(10);
    EXPECT_EQ(Volumes(), Expect(0.0f, 0.0f)) << "silent until the settings are applied again";

    // Restoring goes by the settings, not by a blanket return to full volume: effects are off in
    // this test, so they stay at 0 while music returns to 1.
    manager->RefreshMusicStatu();
    EXPECT_EQ(Volumes(), Expect(0.0f, 1.0f));
}

TEST_F(AudioTest, RepeatedEffectRestartsTheOneSource) {
    manager->InitData();
    const size_t objects = world.ObjectCount();
    for (int coin = 0; coin < 10; ++coin) {
        manager->PlayEffect("Effect_CoinFly", false);
        Frames(6);
    }
    const AudioSource& coinFly = Source("Effect_CoinFly");
    EXPECT_EQ(coinFly.playCount(), 10);
    // Ten coins six frames apart start at frames 0, 6, 12 and so on, so the last starts at 9 * 6 =
    // 54. The six frames stepped after it leave the position at 0.1 s.
    EXPECT_EQ(coinFly.lastPlayFrame(), 54) << "the last coin restarted it";
    EXPECT_NEAR(coinFly.time(), 6.0f / 60.0f, 1e-4f);
    EXPECT_EQ(world.ObjectCount(), objects) << "no extra sources";
}

TEST_F(AudioTest, UnknownNamesAndCallsBeforeInitDataAreIgnored) {
    manager->PlayEffect("Effect_Buy", false);
    EXPECT_EQ(Source("Effect_Buy").playCount(), 0) << "no source is known before InitData";

    manager->InitData();
    testing_support::LogCapture log;
    const std::vector<float> before = Volumes();
    manager->PlayEffect("Effect_Nothing", true);
    manager->StopEffect("Effect_Nothing");
    manager->StopMusic("Music_Nothing");
    manager->PlayMusicFadeIn("Music_Nothing");
    Frames(3);
    EXPECT_EQ(Volumes(), before);
    for (const auto& name : kEffects) EXPECT_EQ(Source(name).playCount(), 0) << name;
    // The single play is the one from AddSource, so the unknown fade-in did not restart this track
    // either.
    EXPECT_EQ(Source("Music_Fish").playCount(), 1);

    // PlayMusic with an unknown name still turns the background down.
    manager->PlayMusic("Music_Nothing");
    EXPECT_FLOAT_EQ(Source("Music_Bg").volume(), 0.3f);
    EXPECT_EQ(Source("Music_Fish").playCount(), 1);
    manager->PlayMusic("Music_Fish");
    EXPECT_EQ(Source("Music_Fish").playCount(), 2);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(AudioTest, PlayMusicWithoutBackgroundTrackLogsInsteadOfFailing) {
    // The entry has to go before InitData, which is when the manager learns its sources. The
    // requested track must still start, and the one log line must name the absent background.
    manager->List_Music.erase(manager->List_Music.begin());  // drop Music_Bg
    manager->InitData();
    testing_support::LogCapture log;
    EXPECT_NO_THROW(manager->PlayMusic("Music_Fish"));
    EXPECT_EQ(Source("Music_Fish").playCount(), 2);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].text.find("Music_Bg"), std::string::npos);
}

TEST_F(AudioTest, FadesReachTheirTargets) {
    manager->InitData();
    manager->PlayMusicFadeIn("Music_Fish");
    EXPECT_EQ(Source("Music_Fish").playCount(), 2) << "the fade-in restarts the track";
    EXPECT_NEAR(Source("Music_Fish").volume(), 0.01f, 1e-6f) << "the first step is taken at once";
    // One step of 0.01 was taken at the call, so 49 more frames make 50 steps: the new track rises
    // from 0 to 0.5 while the background falls from 1 to 0.5.
    Frames(49);
    EXPECT_NEAR(Source("Music_Fish").volume(), 0.5f, 1e-4f);
    EXPECT_NEAR(Source("Music_Bg").volume(), 0.5f, 1e-4f);
    Frames(100);
    EXPECT_EQ(Source("Music_Fish").volume(), 1.0f);
    // The background's target is 0.3, and rounding may carry the last step just past it, so the
    // check allows up to one step below.
    EXPECT_GT(Source("Music_Bg").volume(), 0.29f - 1e-4f);
    EXPECT_LE(Source("Music_Bg").volume(), 0.3f);
    EXPECT_EQ(world.routines().Count(), 0u) << "both fades ended";

    // From the current volume, without restarting.
    Source("Music_Bg").SetVolume(0.6f);
    manager->StartRoutine(manager->MusicFadeInCurr("Music_Bg"));
    // Rising from 0.6 to 1 takes about 40 steps of 0.01, so 60 frames are enough.
    Frames(60);
    EXPECT_EQ(Source("Music_Bg").volume(), 1.0f);
    EXPECT_EQ(Source("Music_Bg").playCount(), 1);

    // A target below silence ends at silence instead of stepping forever.
    manager->StartRoutine(manager->MusicFadeOut("Music_Bg", -1.0f));
    // About 100 steps bring the volume from 1 to 0. It cannot go lower, so a fade that waited for
    // -1 would never finish.
    Frames(120);
    EXPECT_EQ(Source("Music_Bg").volume(), 0.0f);
    EXPECT_EQ(world.routines().Count(), 0u);
}

TEST_F(AudioTest, SwitchingMusicOffStopsTheFades) {
    manager->InitData();
    manager->PlayMusicFadeIn("Music_Fish");
    Frames(20);
    SetSettings(false, true);
    manager->RefreshMusicStatu();
    // The fades must be gone as soon as the settings are applied, before another frame runs.
    // Otherwise a remaining step could raise the muted track again.
    EXPECT_EQ(world.routines().Count(), 0u);
    Frames(100);
    EXPECT_EQ(Source("Music_Fish").volume(), 0.0f);
    EXPECT_EQ(Source("Music_Bg").volume(), 0.0f);

    // With music off a fade does not begin at all.
    manager->PlayMusicFadeIn("Music_Fish");
    manager->StartRoutine(manager->MusicFadeInCurr("Music_Bg"));
    EXPECT_EQ(world.routines().Count(), 0u);
    EXPECT_EQ(Source("Music_Fish").playCount(), 2);
    // Stopping music only works while music is on.
    manager->StopMusic("Music_Fish");
    EXPECT_TRUE(Source("Music_Fish").isPlaying());
}

TEST_F(AudioTest, DuplicateOrMissingSourcesFailInitData) {
    auto& extra = world.CreateObject("Second buy sound");
    auto& duplicate = extra.AddComponent<AudioSource>();
    duplicate.clip = "Effect_Buy";
    manager->List_Effect.push_back(&duplicate);
    try {
        manager->InitData();
        FAIL() << "duplicate clip names were accepted";
    } catch (const engine::ContentError& error) {
        const std::string message = error.what();
        // The fifteen regular effects fill indexes 0 to 14, so the added duplicate is reported at
        // 15.
        EXPECT_NE(message.find("List_Effect[15]"), std::string::npos) << message;
        EXPECT_NE(message.find("\"Effect_Buy\""), std::string::npos) << message;
    }

    manager->List_Effect.pop_back();
    manager->List_Music.push_back(&duplicate);  // the same name in the other list is fine
    EXPECT_NO_THROW(manager->InitData());

    manager->List_Music.push_back(nullptr);
    EXPECT_THROW(manager->InitData(), engine::ContentError);
}

TEST_F(AudioTest, CatAudioPlaysTheEffectOfTheDrawnBand) {
    const char* const bands[] = {"Effect_ClickCatOne",  "Effect_ClickCatTwo", "Effect_CatAwake",
                                 "Effect_ResultOne",    "Effect_ResultTwo",   "Effect_ResultThree",
                                 "Effect_StartFishOne", "Effect_StartFishTwo"};
    manager->InitData();
    engine::Random::InitState(12345);
    std::vector<float> draws;
    for (int i = 0; i < 200; ++i) draws.push_back(engine::Random::Value());

    // Seeding again makes PlayCatAudio draw the same numbers that were just recorded. This pairs
    // up only while each call takes exactly one number from the generator.
    engine::Random::InitState(12345);
    std::vector<int> seen(8, 0);
    for (float v : draws) {
        // Eight equal bands: a draw of 0.3 gives 2.4, hence band 2, Effect_CatAwake. A draw of
        // exactly 1 would give 8, past the end of the table, which the next check rules out.
        const int band = static_cast<int>(v * 8.0f);
        ASSERT_LT(band, 8);
        const int64_t before = Source(bands[band]).playCount();
        manager->PlayCatAudio();
        EXPECT_EQ(Source(bands[band]).playCount(), before + 1) << v;
        ++seen[band];
    }
    for (int band = 0; band < 8; ++band) EXPECT_GT(seen[band], 0) << bands[band];
    int64_t total = 0;
    for (const char* name : bands) total += Source(name).playCount();
    // One play per call in total shows that no call started a second effect from the table.
    EXPECT_EQ(total, 200);
}
