/*
 * Turns the actions of a playback plan into SDL_mixer calls on numbered channels. Load must have
 * stored a clip under its name before a Start can find it; the device owns the decoded chunks
 * until it is destroyed. The open flag guards each public call that reaches the mixer, so a failed
 * start leaves a silent but usable object.
 */
#include "desktop/audio/MixerDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/app/Log.h"

namespace desktop {

namespace {
constexpr int kFrequency = 44100;
constexpr int kBufferSamples = 1024;
constexpr int kInitialChannels = 16;

// Out of range volumes are clamped first; 0.5 becomes 64 of the mixer's 128.
int MixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

MixerDevice::MixerDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Log::Warn("Audio", std::string("no audio driver (") + SDL_GetError() + "); the game goes on silent");
        return;
    }
    // Kept apart from open_, because the subsystem can be up while the device failed to open, and
    // the destructor must still shut it down.
    audioSubsystem_ = true;
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kBufferSamples) != 0) {
        engine::Log::Warn("Audio",
                          std::string("no audio device opened (") + Mix_GetError() + "); the game goes on silent");
        return;
    }
    open_ = true;
    channels_ = Mix_AllocateChannels(kInitialChannels);
}

MixerDevice::~MixerDevice() {
    if (open_) {
        // Channels stop first, then the chunks go, and only then the mixer closes, since chunks
        // must be freed while it is open.
        Mix_HaltChannel(-1);
        for (auto& [name, chunk] : chunks_) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
    }
    if (audioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerDevice::Load(const std::string& name, const std::vector<uint8_t>& wav) {
    if (!open_ || wav.empty()) return false;
    // The final 1 makes SDL_mixer close the stream even on failure. The chunk holds its own
    // decoded samples, so the caller's bytes may go afterwards.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (!chunk) {
        engine::Log::Error("Audio", "sound " + name + " did not load: " + Mix_GetError());
        return false;
    }
    if (auto it = chunks_.find(name); it != chunks_.end()) {
        Mix_FreeChunk(it->second);
        it->second = chunk;
        return true;
    }
    chunks_.emplace(name, chunk);
    return true;
}

void MixerDevice::EnsureChannels(int channel) {
    if (channel < channels_) return;
    // At least doubles, to keep reallocations rare: from 16, channel 16 gives 32 and channel 40
    // gives 41.
    channels_ = Mix_AllocateChannels(std::max(channel + 1, channels_ * 2));
}

void MixerDevice::Apply(const SoundAction& action) {
    // SDL_mixer reads channel -1 as all channels or any free one, so negative numbers must not get
    // through.
    if (!open_ || action.channel < 0) return;
    switch (action.kind) {
        case SoundAction::Kind::Start: {
            const auto it = chunks_.find(action.clip);
            if (it == chunks_.end()) {
                // A clip the bank does not make: the game asked for a sound it has no asset for.
                if (unknown_.insert(std::string(action.clip)).second) {
                    engine::Log::Warn("Audio", "no sound named " + std::string(action.clip) + "; it stays silent");
                }
                return;
            }
            EnsureChannels(action.channel);
            // Set before playing, so the clip does not begin at the channel's previous volume.
            Mix_Volume(action.channel, MixerVolume(action.volume));
            Mix_PlayChannel(action.channel, it->second, action.loop ? -1 : 0);
            return;
        }
        case SoundAction::Kind::Stop:
            if (action.channel < channels_) Mix_HaltChannel(action.channel);
            return;
        case SoundAction::Kind::SetVolume:
            if (action.channel < channels_) Mix_Volume(action.channel, MixerVolume(action.volume));
            return;
    }
}

bool MixerDevice::Playing(int channel) const {
    return open_ && channel >= 0 && channel < channels_ && Mix_Playing(channel) != 0;
}

float MixerDevice::Volume(int channel) const {
    if (!open_ || channel < 0 || channel >= channels_) return 0;
    // Passing -1 asks for the volume without changing it.
    return static_cast<float>(Mix_Volume(channel, -1)) / MIX_MAX_VOLUME;
}

}  // namespace desktop
