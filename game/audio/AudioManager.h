#pragma once
// Music and sound effects by name, following the player's two sound settings. The manager owns
// one source per effect and one per music track (scene settings), finds them by the name of
// their sound asset, and applies the settings by setting the sources' volumes: music keeps
// playing when switched off, it is only silent. Adverts silence everything (StopAllMusic) and
// restore the settings afterwards (RefreshMusicStatu). The settings are read from the player
// record on every call; the manager keeps no copy.
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "game/core/MonoSingleton.h"

class AudioManager : public MonoSingleton<AudioManager> {
public:
    std::vector<engine::Ref<engine::AudioSource>> List_Effect;
    std::vector<engine::Ref<engine::AudioSource>> List_Music;
    // Built by InitData, keyed by each source's clip name; empty before it, so sounds asked for
    // earlier find no source.
    std::map<std::string, engine::Ref<engine::AudioSource>> Dic_Effect;
    std::map<std::string, engine::Ref<engine::AudioSource>> Dic_Music;

    template <class V>
    void Fields(V& v) {
        MonoSingleton::Fields(v);
        v("List_Effect", List_Effect);
        v("List_Music", List_Music);
    }

    // Builds both maps from the lists, then applies the settings. Throws engine::ContentError
    // when a list has an empty entry or two sources with the same clip name.
    void InitData();
    // Applies the settings: volume 1 or 0 for all music and all effects; switching music off
    // also stops every running fade.
    void RefreshMusicStatu();
    // Silences every source (playback continues) until the next RefreshMusicStatu.
    void StopAllMusic();

    // With effects on, restarts the named effect from its beginning; isLoop switches looping on.
    // Unknown names and effects off: nothing.
    void PlayEffect(const std::string& effectName, bool isLoop = false);
    // With effects on, switches the named effect's looping off and stops it.
    void StopEffect(const std::string& effectName);

    // For the scene's controls and animation events.
    // Starts the named track, then turns "Music_Bg" down to 0.3.
    void PlayMusic(const std::string& musicName);
    void StopMusic(const std::string& musicName);
    // With music on, fades the named track in from silence; "Music_Fish" also fades "Music_Bg"
    // down to 0.3.
    void PlayMusicFadeIn(const std::string& musicName);
    // Plays one of eight cat and fishing effects, drawn at random.
    void PlayCatAudio();

    // The fades: 0.01 of volume per step, one step every 0.01 s of game time (in practice one
    // per frame). Each checks the music setting only when it begins.
    // From silence, restarting the track, up to full volume.
    engine::Routine MusicFadeIn(std::string musicName);
    // Up to full volume from where the track is now, without restarting it.
    engine::Routine MusicFadeInCurr(std::string musicName);
    // Down to value; playback continues.
    engine::Routine MusicFadeOut(std::string musicName, float value);

private:
    static void BuildMap(const std::vector<engine::Ref<engine::AudioSource>>& list, const char* listName,
                         std::map<std::string, engine::Ref<engine::AudioSource>>& map);
    static engine::AudioSource* Lookup(const std::map<std::string, engine::Ref<engine::AudioSource>>& map,
                                       const std::string& name);
    static void SetVolumes(const std::map<std::string, engine::Ref<engine::AudioSource>>& map, float volume);
};
