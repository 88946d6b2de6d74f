#pragma once
// The settings panel: music and sound-effect switches (one button shown per state) and the way
// to the language panel. The audio follows a switch at once.
#include "engine/scene/Ref.h"
#include "game/ui/Panel_Base.h"

namespace engine {
class Button;
}
class Panel_Language;

class Panel_Setting : public Panel_Base {
public:
    engine::Ref<engine::Button> Btn_Music;
    engine::Ref<engine::Button> Btn_Effect;
    engine::Ref<engine::Button> Btn_MusicOff;
    engine::Ref<engine::Button> Btn_EffectOff;
    engine::Ref<engine::Button> Btn_Language;
    engine::Ref<::Panel_Language> Panel_Language;

    template <class V>
    void Fields(V& v) {
        Panel_Base::Fields(v);
        v("Btn_Music", Btn_Music);
        v("Btn_Effect", Btn_Effect);
        v("Btn_MusicOff", Btn_MusicOff);
        v("Btn_EffectOff", Btn_EffectOff);
        v("Btn_Language", Btn_Language);
        v("Panel_Language", Panel_Language);
    }

    using Panel_Base::Init;
    void Init() override;

    void ToggleMusic();
    void ToggleEffect();
    void OpenLanguage();

private:
    void DrawSwitches();
    int musicHandle_ = 0;
    int musicOffHandle_ = 0;
    int effectHandle_ = 0;
    int effectOffHandle_ = 0;
    int languageHandle_ = 0;
};
