/*
 * Keeps the mixer in step with the world's sound sources. The constructor loads the bank into the
 * device; after that each Update lists the state of every source still alive, hands the list to
 * the plan and applies the actions it returns. Keys tie the frames together, because an address
 * alone can pass from one source to another.
 */
#include "desktop/audio/SoundPlayer.h"

#include <vector>

#include "desktop/audio/SoundBank.h"
#include "engine/app/Log.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace desktop {

SoundPlayer::SoundPlayer() {
    if (!device_.open()) return;
    for (const auto* names : {&EffectNames(), &MusicNames()}) {
        for (const std::string& name : *names) device_.Load(name, SynthesizeWav(name));
    }
}

uint64_t SoundPlayer::KeyOf(engine::AudioSource& source) {
    auto it = keys_.find(&source);
    // A remembered address whose source has gone belongs to a new source now.
    if (it != keys_.end() && it->second.source.get() == &source) return it->second.key;
    const uint64_t key = nextKey_++;
    // Overwrites on purpose: a stale entry may still sit at this address, and a plain insert would
    // keep its old key.
    keys_.insert_or_assign(&source, Known{engine::Ref<engine::AudioSource>(source), key});
    return key;
}

int SoundPlayer::ChannelOf(const engine::AudioSource& source) const {
    const auto it = keys_.find(&source);
    // An entry left behind by a source that has gone counts as unknown, even when the address
    // matches.
    if (it == keys_.end() || it->second.source.get() != &source) return -1;
    return plan_.ChannelOf(it->second.key);
}

void SoundPlayer::Update(const engine::World& world) {
    if (!device_.open()) return;
    std::vector<SourceState> states;
    for (engine::AudioSource* source : world.FindObjectsOfType<engine::AudioSource>(true)) {
        if (source->gameObject().IsDestroyed()) continue;  // leaving: its sound stops with it
        states.push_back({KeyOf(*source), source->clip, source->playCount(), source->lastPlayFrame(),
                          source->isPlaying(), source->loop, source->volume()});
    }
    // Drops entries whose source has gone, so the map does not grow with every source ever seen.
    std::erase_if(keys_, [](const auto& entry) { return !entry.second.source; });
    for (const SoundAction& action : plan_.Step(engine::Time::frameCount(), states)) device_.Apply(action);
    if (plan_.droppedStarts() > 0 && !droppedLogged_) {
        droppedLogged_ = true;
        engine::Log::Warn("Audio", "every mixer channel is in use; some sounds are not played");
    }
}

}  // namespace desktop
