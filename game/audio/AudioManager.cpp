/*
 * Plays, silences and fades the scene's sound sources by clip name. InitData indexes the two
 * source lists into maps, and every later call finds its source through Lookup. The sound
 * settings, the turning down of "Music_Bg" and the fades all write the same source volume, so the
 * last writer wins and no earlier level is remembered. The fades are routines that run on this
 * component over many frames.
 */
#include "game/audio/AudioManager.h"

#include "engine/app/Random.h"
#include "engine/content/ContentError.h"
#include "game/core/DebugTool.h"
#include "game/data/UserDataManager.h"

using engine::AudioSource;
using SourceMap = std::map<std::string, engine::Ref<AudioSource>>;

namespace {

// A full fade from 0 to 1 takes about 100 steps; at one step per frame and 60 frames a second that
// is roughly 1.7 seconds.
constexpr float kFadeStep = 0.01f;
constexpr float kFadeWaitSeconds = 0.01f;
// How loud the background music stays under another track.
constexpr float kBackgroundUnderTrack = 0.3f;

bool MusicOn() { return UserDataManager::Instance().GetMusicStatu(); }
bool EffectsOn() { return UserDataManager::Instance().GetEffectStatu(); }

}  // namespace

void AudioManager::InitData() {
    // Cleared first so that a second InitData does not trip over its own entries in the duplicate
    // check.
    Dic_Effect.clear();
    Dic_Music.clear();
    BuildMap(List_Effect, "List_Effect", Dic_Effect);
    BuildMap(List_Music, "List_Music", Dic_Music);
    // Has to come after both maps are built, since the volumes are set through them.
    RefreshMusicStatu();
}

void AudioManager::BuildMap(const std::vector<engine::Ref<AudioSource>>& list, const char* listName, SourceMap& map) {
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string where = std::string("AudioManager.") + listName + "[" + std::to_string(i) + "]";
        AudioSource* source = list[i].get();
        if (source == nullptr) throw engine::ContentError(where + ": no sound source");
        // emplace leaves an existing entry alone and returns it, which lets the error name the
        // source that came first. Names must be unique within one list only; the same clip may
        // appear in both.
        const auto [it, added] = map.emplace(source->clip, source);
        if (!added) {
            throw engine::ContentError(where + ": clip \"" + source->clip + "\" is already played by source \"" +
                                       it->second->gameObject().name() + "\"; clip names must be unique in " +
                                       listName);
        }
    }
}

// Null stands for an unknown name as well as for a source that has since been destroyed; callers
// treat the two alike.
AudioSource* AudioManager::Lookup(const SourceMap& map, const std::string& name) {
    const auto it = map.find(name);
    if (it == map.end()) return nullptr;
    return it->second.get();
}

void AudioManager::SetVolumes(const SourceMap& map, float volume) {
    for (const auto& [name, ref] : map) {
        if (AudioSource* source = ref.get()) source->SetVolume(volume);
    }
}

void AudioManager::RefreshMusicStatu() {
    const bool music = MusicOn();
    const bool effects = EffectsOn();
    // A running fade does not look at the setting again and would raise its track from the silence
    // set below, so it is stopped first.
    if (!music) StopAllRoutines();
    // Switching on brings every track to full volume, also a "Music_Bg" that was turned down to
    // 0.3.
    SetVolumes(Dic_Music, music ? 1.0f : 0.0f);
    SetVolumes(Dic_Effect, effects ? 1.0f : 0.0f);
}

void AudioManager::StopAllMusic() {
    SetVolumes(Dic_Music, 0.0f);
    SetVolumes(Dic_Effect, 0.0f);
}

void AudioManager::PlayEffect(const std::string& effectName, bool isLoop) {
    if (!EffectsOn()) return;
    AudioSource* source = Lookup(Dic_Effect, effectName);
    if (source == nullptr) return;
    source->Play();
    // Looping is only ever switched on here; it stays on for later plays until StopEffect clears
    // it.
    if (isLoop) source->loop = true;
}

void AudioManager::StopEffect(const std::string& effectName) {
    if (!EffectsOn()) return;
    AudioSource* source = Lookup(Dic_Effect, effectName);
    if (source == nullptr) return;
    source->loop = false;
    source->Stop();
}

void AudioManager::PlayMusic(const std::string& musicName) {
    if (AudioSource* source = Lookup(Dic_Music, musicName)) source->Play();
    AudioSource* background = Lookup(Dic_Music, "Music_Bg");
    // The named track has already been started by now; without a background source only the
    // turning down is lost.
    if (background == nullptr) {
        DebugTool::LogError(DebugType::Warming, "PlayMusic: no music source \"Music_Bg\" to turn down");
        return;
    }
    background->SetVolume(kBackgroundUnderTrack);
}

void AudioManager::StopMusic(const std::string& musicName) {
    if (!MusicOn()) return;
    if (AudioSource* source = Lookup(Dic_Music, musicName)) source->Stop();
}

void AudioManager::PlayMusicFadeIn(const std::string& musicName) {
    if (!MusicOn()) return;
    StartRoutine(MusicFadeIn(musicName));
    // Both fades run side by side. From full volume the background needs about 70 steps to reach
    // 0.3, so it settles before the new track's 100 steps are done.
    if (musicName == "Music_Fish") StartRoutine(MusicFadeOut("Music_Bg", kBackgroundUnderTrack));
}

void AudioManager::PlayCatAudio() {
    static const char* const kCatEffects[] = {"Effect_ClickCatOne",  "Effect_ClickCatTwo", "Effect_CatAwake",
                                              "Effect_ResultOne",    "Effect_ResultTwo",   "Effect_ResultThree",
                                              "Effect_StartFishOne", "Effect_StartFishTwo"};
    const float value = engine::Random::Value();
    // Eight equal bands of [0, 1); a draw of exactly 1 plays nothing.
    for (int band = 0; band < 8; ++band) {
        // The first upper bound above the draw picks the effect: 0.30 is not below 0.125 or 0.25
        // but is below 0.375, so band 2 plays "Effect_CatAwake".
        if (value < 0.125f * static_cast<float>(band + 1)) {
            PlayEffect(kCatEffects[band], false);
            return;
        }
    }
}

// The fades hold the source weakly and end if it goes away; a name without a source ends them
// at once.
engine::Routine AudioManager::MusicFadeIn(std::string musicName) {
    if (!MusicOn()) co_return;
    engine::Ref<AudioSource> source = Lookup(Dic_Music, musicName);
    if (!source) co_return;
    // Silenced before Play so the track is not heard at its old volume for the first moment.
    source->SetVolume(0.0f);
    source->Play();
    // The reference is tested again after each wait, because the source can be destroyed between
    // two steps.
    while (source && source->volume() < 1.0f) {
        source->SetVolume(source->volume() + kFadeStep);
        co_await engine::WaitForSeconds(kFadeWaitSeconds);
    }
}

engine::Routine AudioManager::MusicFadeInCurr(std::string musicName) {
    if (!MusicOn()) co_return;
    engine::Ref<AudioSource> source = Lookup(Dic_Music, musicName);
    // From the 0.3 that a turned-down "Music_Bg" sits at, this takes about 70 steps.
    while (source && source->volume() < 1.0f) {
        source->SetVolume(source->volume() + kFadeStep);
        co_await engine::WaitForSeconds(kFadeWaitSeconds);
    }
}

engine::Routine AudioManager::MusicFadeOut(std::string musicName, float value) {
    if (!MusicOn()) co_return;
    engine::Ref<AudioSource> source = Lookup(Dic_Music, musicName);
    // A target below silence ends at silence.
    while (source && source->volume() > value && source->volume() > 0.0f) {
        // This only ever lowers: a track already at 0.2 with a target of 0.3 stays at 0.2. The
        // last step can pass the target by less than 0.01.
        source->SetVolume(source->volume() - kFadeStep);
        co_await engine::WaitForSeconds(kFadeWaitSeconds);
    }
}
