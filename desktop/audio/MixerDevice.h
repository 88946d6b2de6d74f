#pragma once
// The thin layer over SDL_mixer: opens the audio device, keeps the loaded clips by name and
// carries out the playback plan's actions on its channels. When no device opens (no sound card,
// no audio driver) it says so once in the log and every call does nothing.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "desktop/audio/PlaybackPlan.h"

struct Mix_Chunk;

namespace desktop {

class MixerDevice {
public:
    MixerDevice();
    ~MixerDevice();
    MixerDevice(const MixerDevice&) = delete;
    MixerDevice& operator=(const MixerDevice&) = delete;

    bool open() const { return open_; }
    // Loads a WAV file from memory under a name (SDL converts it to the device's format).
    bool Load(const std::string& name, const std::vector<uint8_t>& wav);
    bool Has(std::string_view name) const { return chunks_.find(name) != chunks_.end(); }
    void Apply(const SoundAction& action);
    // Whether the channel is playing something (false on a closed device).
    bool Playing(int channel) const;
    // The channel's mixer volume from 0 to 1 (0 on a closed device).
    float Volume(int channel) const;

private:
    void EnsureChannels(int channel);

    std::map<std::string, Mix_Chunk*, std::less<>> chunks_;
    std::set<std::string, std::less<>> unknown_;
    int channels_ = 0;
    bool open_ = false;
    bool audioSubsystem_ = false;
};

}  // namespace desktop
