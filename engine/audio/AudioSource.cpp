#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/time/Time.h"

namespace engine {

void AudioSource::Play() {
    playing_ = true;
    startTime_ = Time::timeAsDouble();
    ++playCount_;
    lastPlayFrame_ = Time::frameCount();
}

void AudioSource::Stop() {
    if (playing_) ++stopCount_;
    playing_ = false;
}

bool AudioSource::isPlaying() const {
    if (!playing_) return false;
    if (loop || length <= 0.0f) return true;
    return Time::timeAsDouble() - startTime_ < static_cast<double>(length);
}

float AudioSource::time() const {
    if (!isPlaying()) return 0.0f;
    const double elapsed = Time::timeAsDouble() - startTime_;
    if (loop && length > 0.0f) return static_cast<float>(std::fmod(elapsed, static_cast<double>(length)));
    return static_cast<float>(elapsed);
}

float AudioSource::volume() const {
    if (!(volume_ > 0.0f)) return 0.0f;  // also a volume that is not a number
    if (volume_ > 1.0f) return 1.0f;
    return volume_;
}

void AudioSource::SetVolume(float volume) {
    volume_ = volume;
    volume_ = this->volume();
}

// Sources stop when their object or the source itself is switched off, and a source that plays
// on awake starts whenever it comes on again. A source without a clip has nothing to play (a
// source added by code gets its clip after it has been enabled).
void AudioSource::OnEnable() {
    if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
