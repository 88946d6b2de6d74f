/*
 * Checks one audio source on its own: what starts and stops it, how a clip's length and looping
 * decide whether it still plays, and how its volume is limited. Time passes only through world
 * steps of a sixtieth of a second.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/scene/World.h"

using engine::AudioSource;

TEST(AudioSource, PlaysOnAwakeStopsWhenSwitchedOffAndRunsOut) {
    engine::World world;
    // As a scene loads: fields are set before the creation hooks run.
    world.BeginBatch();
    auto& object = world.CreateObject("speaker");
    auto& source = object.AddComponent<AudioSource>();
    source.clip = "Music_Bg";
    world.EndBatch();
    EXPECT_TRUE(source.isPlaying()) << "plays on awake by default";
    EXPECT_EQ(source.playCount(), 1);

    object.SetActive(false);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.stopCount(), 1);
    object.SetActive(true);
    EXPECT_EQ(source.playCount(), 2);

    // A clip of known length that does not loop ends by itself; a looping one goes on.
    source.length = 0.5f;
    source.Play();
    // After 29 frames the position is about 0.483 s, just short of the 0.5 s length; the next
    // frame reaches the end.
    for (int i = 0; i < 29; ++i) world.Step(1.0f / 60.0f);
    EXPECT_TRUE(source.isPlaying());
    world.Step(1.0f / 60.0f);
    EXPECT_FALSE(source.isPlaying());
    source.loop = true;
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.0f, 1e-4f) << "position wraps at the clip's end";

    auto& quiet = world.CreateObject("quiet").AddComponent<AudioSource>();
    EXPECT_EQ(quiet.playCount(), 0) << "nothing to play without a clip";
    quiet.clip = "Effect_Buy";
    quiet.playOnAwake = false;
    quiet.SetEnabled(false);
    quiet.SetEnabled(true);
    EXPECT_EQ(quiet.playCount(), 0);
}

TEST(AudioSource, VolumeStaysBetweenSilenceAndFull) {
    engine::World world;
    auto& source = world.CreateObject("speaker").AddComponent<AudioSource>();
    struct Case {
        float set, expected;
    };
    // NaN needs its own case because every ordered comparison with it is false, so a plain clamp
    // could let it through.
    for (const Case c : {Case{0.4f, 0.4f}, Case{1.5f, 1.0f}, Case{-0.2f, 0.0f}, Case{NAN, 0.0f}}) {
        source.SetVolume(c.set);
        EXPECT_EQ(source.volume(), c.expected) << c.set;
    }
}
