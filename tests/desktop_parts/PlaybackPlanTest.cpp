/*
 * Drives a PlaybackPlan frame by frame with made-up source states and compares the start, stop and
 * volume actions it returns. Tests change Source objects; Frame takes a snapshot of each and hands
 * them to Step under the next frame number, and the plan answers with what changed since the step
 * before. A sound played in the coming frame must carry that frame's number, which is why the
 * tests call Play(frame + 1) before Frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "desktop/audio/PlaybackPlan.h"

using namespace desktop;
using Kind = SoundAction::Kind;

namespace {

// One source's state as the engine shows it; tests change it between frames.
struct Source {
    // The key and clip must stay the first two members, because the tests build sources as
    // Source{2, "Effect_Pao"}.
    uint64_t key;
    const char* clip = "Effect_CoinFly";
    int64_t playCount = 0;
    int64_t lastPlayFrame = -1;
    bool playing = false;
    bool loop = false;
    float volume = 1;

    void Play(int64_t frame) {
        // The count rises even when the frame number is the same, so two plays within one frame
        // leave a count that is two higher.
        ++playCount;
        lastPlayFrame = frame;
        playing = true;
    }
    SourceState State() const { return {key, clip, playCount, lastPlayFrame, playing, loop, volume}; }
};

class PlaybackPlanTest : public ::testing::Test {
protected:
    std::vector<SoundAction> Frame(std::vector<const Source*> sources) {
        std::vector<SourceState> states;
        for (const Source* s : sources) states.push_back(s->State());
        // The number goes up before the step, so the first call is frame 1 and frame + 1 names the
        // coming one until this line runs.
        return plan.Step(++frame, states);
    }
    static SoundAction Start(int channel, const char* clip, bool loop = false, float volume = 1) {
        return {Kind::Start, channel, clip, loop, volume};
    }
    // Action lists are compared as a whole, so the fields a stop does not need are set to the
    // values the plan is expected to leave in them.
    static SoundAction Stop(int channel) { return {Kind::Stop, channel, {}, false, 0}; }
    static SoundAction Volume(int channel, float v) { return {Kind::SetVolume, channel, {}, false, v}; }

    PlaybackPlan plan;
    int64_t frame = 0;
};

TEST_F(PlaybackPlanTest, ReplayingRestartsTheSameChannelInsteadOfLayering) {
    Source coin{1};
    Source other{2, "Effect_Pao"};
    EXPECT_TRUE(Frame({&coin, &other}).empty());
    // Ten coins collected one after another restart one channel ten times.
    for (int i = 0; i < 10; ++i) {
        coin.Play(frame + 1);
        EXPECT_EQ(Frame({&coin, &other}), (std::vector<SoundAction>{Start(0, "Effect_CoinFly")})) << i;
    }
    // Two plays within one frame give one start.
    coin.Play(frame + 1);
    coin.Play(frame + 1);
    other.Play(frame + 1);
    EXPECT_EQ(Frame({&coin, &other}), (std::vector<SoundAction>{Start(0, "Effect_CoinFly"), Start(1, "Effect_Pao")}));
    EXPECT_TRUE(Frame({&coin, &other}).empty()) << "nothing changed";
}

TEST_F(PlaybackPlanTest, StopsAndVolumesFollowTheSource) {
    Source music{1, "Music_Bg"};
    music.loop = true;
    music.Play(0);
    EXPECT_EQ(Frame({&music}), (std::vector<SoundAction>{Start(0, "Music_Bg", true)}))
        << "a looping source met for the first time starts";
    music.volume = 0;  // music switched off: silent, still running
    EXPECT_EQ(Frame({&music}), (std::vector<SoundAction>{Volume(0, 0)}));
    music.volume = 0.001f;  // below what the mixer can tell apart
    EXPECT_TRUE(Frame({&music}).empty());
    music.volume = 0.3f;
    EXPECT_EQ(Frame({&music}), (std::vector<SoundAction>{Volume(0, 0.3f)}));
    music.playing = false;
    EXPECT_EQ(Frame({&music}), (std::vector<SoundAction>{Stop(0)}));
    // The change is not sent while the source is stopped; the next start carries the volume of 1
    // instead.
    music.volume = 1;
    EXPECT_TRUE(Frame({&music}).empty()) << "no volume changes for a stopped source";
    music.Play(frame + 1);
    EXPECT_EQ(Frame({&music}), (std::vector<SoundAction>{Start(0, "Music_Bg", true, 1)}));

    // Played and stopped within one frame: nothing starts, and what sounded stops.
    music.Play(frame + 1);
    music.playing = false;
    EXPECT_EQ(Frame({&music}), (std::vector<SoundAction>{Stop(0)}));
}

TEST_F(PlaybackPlanTest, FirstSightStartsOnlyWhatIsCurrent) {
    Source old{1};
    old.Play(0);  // a one-shot played long before: its sound is over
    // Two empty frames bring the number to 2, so the sources are first seen in frame 3. The old
    // one was last played in frame 0, the fresh one in frame 3, and the silent one never.
    Frame({});
    Frame({});
    Source fresh{2, "Effect_Buy"};
    fresh.Play(frame + 1);  // created and played this frame
    Source silent{3};
    EXPECT_EQ(Frame({&old, &fresh, &silent}), (std::vector<SoundAction>{Start(0, "Effect_Buy")}));
    Source clipless{4, ""};
    clipless.Play(frame + 1);
    EXPECT_TRUE(Frame({&old, &fresh, &silent, &clipless}).empty()) << "no clip, nothing to play";
}

TEST_F(PlaybackPlanTest, ASourceThatGoesAwayStopsAndFreesItsChannel) {
    Source a{1}, b{2, "Effect_Buy"};
    a.Play(1);
    b.Play(1);
    Frame({&a, &b});
    EXPECT_EQ(plan.ChannelOf(1), 0);
    // Leaving a source out of the list is how the plan learns that it is gone.
    EXPECT_EQ(Frame({&b}), (std::vector<SoundAction>{Stop(0)}));
    EXPECT_EQ(plan.ChannelOf(1), -1);
    Source c{3, "Effect_Lack"};
    c.Play(frame + 1);
    EXPECT_EQ(Frame({&b, &c}), (std::vector<SoundAction>{Start(0, "Effect_Lack")})) << "channel 0 is reused";
}

TEST_F(PlaybackPlanTest, WhenChannelsRunOutSilentSourcesGiveTheirsBack) {
    // Two channels are enough to run out quickly. This plan is stepped directly, because Frame
    // works on the fixture's own plan.
    PlaybackPlan small(2);
    std::vector<SourceState> states;
    Source a{1}, b{2}, c{3};
    a.Play(1), b.Play(1), c.Play(1);
    auto actions = small.Step(1, {a.State(), b.State(), c.State()});
    EXPECT_EQ(actions.size(), 2u);
    // Three plays meet two channels, so one start is dropped and counted.
    EXPECT_EQ(small.droppedStarts(), 1);
    a.playing = false;  // a falls silent: its channel can go to c
    c.Play(2);
    actions = small.Step(2, {a.State(), b.State(), c.State()});
    // The order matters: with the stop after the start, the sound just begun on channel 0 would be
    // cut off.
    EXPECT_EQ(actions, (std::vector<SoundAction>{Stop(0), Start(0, "Effect_CoinFly")}));
    EXPECT_EQ(small.ChannelOf(3), 0);
    EXPECT_EQ(small.ChannelOf(1), -1);
    a.Play(3);
    small.Step(3, {a.State(), b.State(), c.State()});
    // By now c sounds on channel 0 and b on channel 1, so the new play of a raises the count from
    // 1 to 2.
    EXPECT_EQ(small.droppedStarts(), 2) << "both channels sound; a waits for the next free one";
}

}  // namespace
