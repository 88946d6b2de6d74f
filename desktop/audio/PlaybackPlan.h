#pragma once
// Decides, frame by frame, what the mixer must do so that it sounds like the engine's sound
// sources — without touching a device, so the decisions can be tested on their own.
//
// Each source owns one mixer channel from its first playback on. A Play since the last frame
// (its play counter moved) starts the clip on that channel from the beginning, replacing what
// the channel was playing, so a sound played again restarts instead of layering a second copy;
// several Plays within one frame give one start. A source that no longer plays stops its
// channel; a volume change follows; a source that has gone away stops and frees its channel.
// A source met for the first time starts if it plays and is looping (music that began before
// the player existed) or was played since the last frame. When every channel is taken, a
// channel is taken back from a source that is silent; failing that the start is dropped and
// counted.
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace desktop {

struct SourceState {
    uint64_t key = 0;       // stable for the source's life, never reused
    std::string_view clip;  // valid during Step
    int64_t playCount = 0;
    int64_t lastPlayFrame = -1;
    bool playing = false;
    bool loop = false;
    float volume = 1;
};

struct SoundAction {
    enum class Kind { Start, Stop, SetVolume };
    Kind kind;
    int channel;
    std::string_view clip;  // Start only; valid as long as the states given to Step
    bool loop = false;
    float volume = 1;
    bool operator==(const SoundAction&) const = default;
};

class PlaybackPlan {
public:
    explicit PlaybackPlan(int channels = 64) : inUse_(static_cast<size_t>(channels), false) {}

    std::vector<SoundAction> Step(int64_t frame, const std::vector<SourceState>& sources);

    // The source's channel, or -1.
    int ChannelOf(uint64_t key) const;
    int64_t droppedStarts() const { return dropped_; }

private:
    struct Track {
        int channel = -1;
        int64_t playCount = 0;
        bool sounding = false;
        float volume = -1;
        int64_t seenFrame = -1;
    };

    int AllocateChannel();
    void Release(Track& track);

    std::unordered_map<uint64_t, Track> tracks_;
    std::vector<bool> inUse_;
    int64_t lastFrame_ = -1;
    int64_t dropped_ = 0;
};

}  // namespace desktop
