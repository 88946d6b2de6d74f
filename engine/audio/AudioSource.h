#pragma once
// A sound source on a scene object: one clip (named by its sound asset), played from the start,
// stopped, looped, at a volume from 0 to 1. There is exactly one playback per source, so playing
// again while it still plays restarts the clip instead of layering a second copy.
//
// Headless, nothing is heard: the source keeps the state a front-end needs to make the sound
// (playing, loop, volume, when the current playback started) and counts what happened, which is
// what tests look at. A front-end detects a new start by playCount() changing.
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    std::string clip;  // the sound asset's name
    bool loop = false;
    bool playOnAwake = true;  // start playing when the source becomes enabled with a clip
    float length = 0.0f;      // the clip's length in seconds; 0 when not known

    template <class V>
    void Fields(V& v) {
        v("clip", clip);
        v("loop", loop);
        v("volume", volume_);
        v("playOnAwake", playOnAwake);
        v("length", length);
    }

    // Starts the clip from its beginning, restarting it when it already plays.
    void Play();
    void Stop();
    // Playing and, for a clip of known length that does not loop, not yet run out.
    bool isPlaying() const;
    // Playback position in seconds of game time (0 when stopped; wraps when looping a clip of known length).
    float time() const;

    float volume() const;
    // Clamped to [0, 1].
    void SetVolume(float volume);

    int64_t playCount() const { return playCount_; }
    int64_t stopCount() const { return stopCount_; }
    // Frame of the last Play (-1 before the first).
    int64_t lastPlayFrame() const { return lastPlayFrame_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    float volume_ = 1.0f;
    bool playing_ = false;
    double startTime_ = 0.0;
    int64_t playCount_ = 0;
    int64_t stopCount_ = 0;
    int64_t lastPlayFrame_ = -1;
};

}  // namespace engine
