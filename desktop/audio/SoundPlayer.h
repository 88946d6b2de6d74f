#pragma once
// Makes the engine's sound sources audible: at start-up every sound of the bank is synthesised
// and loaded; each frame the world's sources (AudioSource: clip, playing, loop, volume, play
// counter) are compared with what sounds, and the mixer starts, restarts, stops and turns up or
// down what changed (PlaybackPlan). Music off, effects off and the adverts' silence are source
// volumes, so they are heard as such. Without an audio device the game goes on silent (logged
// once) and Update does nothing. Never throws from Update.
#include <cstdint>
#include <unordered_map>

#include "desktop/audio/MixerDevice.h"
#include "desktop/audio/PlaybackPlan.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Ref.h"

namespace engine {
class World;
}

namespace desktop {

class SoundPlayer {
public:
    // Opens the audio device (initialising SDL's audio subsystem itself) and loads the sounds.
    SoundPlayer();

    // Call once per frame, after the world has stepped.
    void Update(const engine::World& world);

    bool audible() const { return device_.open(); }
    // For tests and diagnostics: the channel a source plays on (-1 when none) and its state.
    int ChannelOf(const engine::AudioSource& source) const;
    const MixerDevice& device() const { return device_; }

private:
    struct Known {
        engine::Ref<engine::AudioSource> source;
        uint64_t key;
    };
    uint64_t KeyOf(engine::AudioSource& source);

    MixerDevice device_;
    PlaybackPlan plan_;
    std::unordered_map<const engine::AudioSource*, Known> keys_;
    uint64_t nextKey_ = 1;
    bool droppedLogged_ = false;
};

}  // namespace desktop
