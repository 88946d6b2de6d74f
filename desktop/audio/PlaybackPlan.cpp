/*
 * Compares the sources of this frame with the tracks remembered from earlier ones and returns the
 * differences as mixer actions. The first pass handles the sources present, the second drops
 * tracks whose source was not seen. The actions must be carried out in order, as a channel stopped
 * early in a step may be started for another source later in it.
 */
#include "desktop/audio/PlaybackPlan.h"

#include <cmath>

namespace desktop {

namespace {
constexpr float kVolumeStep = 1.0f / 256.0f;  // finer than the mixer's 128 steps
}

std::vector<SoundAction> PlaybackPlan::Step(int64_t frame, const std::vector<SourceState>& sources) {
    std::vector<SoundAction> actions;
    if (frame < lastFrame_) lastFrame_ = -1;  // a new world counts its frames from the start again
    for (const SourceState& s : sources) {
        auto [it, fresh] = tracks_.try_emplace(s.key);
        Track& track = it->second;
        track.seenFrame = frame;
        // A new source has no earlier counter, so its last play frame decides: after frame 10, a
        // play in frame 11 starts it and one in frame 8 does not, unless it loops.
        const bool played =
            fresh ? s.playing && (s.loop || s.lastPlayFrame > lastFrame_) : s.playCount != track.playCount;
        track.playCount = s.playCount;
        if (played && s.playing && !s.clip.empty()) {
            if (track.channel < 0) track.channel = AllocateChannel();
            if (track.channel < 0) {
                // The counter is already stored, so a dropped start is not tried again until the
                // next Play.
                ++dropped_;
                continue;
            }
            actions.push_back({SoundAction::Kind::Start, track.channel, s.clip, s.loop, s.volume});
            track.sounding = true;
            track.volume = s.volume;
            continue;
        }
        if (!s.playing) {
            if (track.sounding) actions.push_back({SoundAction::Kind::Stop, track.channel, {}, false, 0});
            // The channel stays with the track, ready for a replay, but may now be taken by
            // another source.
            track.sounding = false;
            continue;
        }
        // Measured against the last volume sent, not the last frame's, so a slow fade adds up
        // until it is passed on.
        if (track.sounding && std::fabs(s.volume - track.volume) >= kVolumeStep) {
            actions.push_back({SoundAction::Kind::SetVolume, track.channel, {}, false, s.volume});
            track.volume = s.volume;
        }
    }
    for (auto it = tracks_.begin(); it != tracks_.end();) {
        if (it->second.seenFrame == frame) {
            ++it;
            continue;
        }
        if (it->second.sounding) actions.push_back({SoundAction::Kind::Stop, it->second.channel, {}, false, 0});
        Release(it->second);
        it = tracks_.erase(it);
    }
    lastFrame_ = frame;
    return actions;
}

int PlaybackPlan::ChannelOf(uint64_t key) const {
    const auto it = tracks_.find(key);
    return it == tracks_.end() ? -1 : it->second.channel;
}

int PlaybackPlan::AllocateChannel() {
    for (size_t c = 0; c < inUse_.size(); ++c) {
        if (inUse_[c]) continue;
        inUse_[c] = true;
        return static_cast<int>(c);
    }
    // No channel is free, so one changes hands; its in-use mark stays set because it has a new
    // owner at once.
    for (auto& [key, track] : tracks_) {
        if (track.channel < 0 || track.sounding) continue;
        const int channel = track.channel;
        track.channel = -1;
        return channel;
    }
    return -1;
}

void PlaybackPlan::Release(Track& track) {
    if (track.channel >= 0) inUse_[static_cast<size_t>(track.channel)] = false;
    track.channel = -1;
}

}  // namespace desktop
