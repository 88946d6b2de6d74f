/*
 * Shows one button of each on/off pair according to the flags in the user data; both buttons of a
 * pair call the same toggle. A toggle flips the stored flag, has the audio manager refresh itself,
 * then redraws the pairs from the stored flags, so the panel keeps no copy of the state that could
 * drift.
 */
#include "game/ui/Panel_Setting.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/audio/AudioManager.h"
#include "game/data/UserDataManager.h"
#include "game/ui/Panel_Language.h"

namespace {
void ShowIf(engine::Button* button, bool shown) {
    if (button) button->gameObject().SetActive(shown);
}
}  // namespace

void Panel_Setting::Init() {
    Panel_Base::Init();
    gameObject().SetActive(true);
    DrawSwitches();
    musicHandle_ = Rehook(
        Btn_Music.get(), musicHandle_, [this] { ToggleMusic(); }, *this);
    musicOffHandle_ = Rehook(
        Btn_MusicOff.get(), musicOffHandle_, [this] { ToggleMusic(); }, *this);
    effectHandle_ = Rehook(
        Btn_Effect.get(), effectHandle_, [this] { ToggleEffect(); }, *this);
    effectOffHandle_ = Rehook(
        Btn_EffectOff.get(), effectOffHandle_, [this] { ToggleEffect(); }, *this);
    languageHandle_ = Rehook(
        Btn_Language.get(), languageHandle_, [this] { OpenLanguage(); }, *this);
}

void Panel_Setting::DrawSwitches() {
    const auto& data = UserDataManager::Instance();
    ShowIf(Btn_Music.get(), data.GetMusicStatu());
    // The off button takes the negated flag, so exactly one of the pair is active after each
    // redraw.
    ShowIf(Btn_MusicOff.get(), !data.GetMusicStatu());
    ShowIf(Btn_Effect.get(), data.GetEffectStatu());
    ShowIf(Btn_EffectOff.get(), !data.GetEffectStatu());
}

void Panel_Setting::ToggleMusic() {
    AudioManager::Instance().PlayEffect("Effect_Button");
    auto& data = UserDataManager::Instance();
    data.SetMusicEnable(!data.GetMusicStatu());
    AudioManager::Instance().RefreshMusicStatu();
    DrawSwitches();
}

void Panel_Setting::ToggleEffect() {
    // Switched first, so the click is heard only when effects have just come on.
    auto& data = UserDataManager::Instance();
    data.SetEffectEnbale(!data.GetEffectStatu());
    AudioManager::Instance().PlayEffect("Effect_Button");
    AudioManager::Instance().RefreshMusicStatu();
    DrawSwitches();
}

void Panel_Setting::OpenLanguage() {
    AudioManager::Instance().PlayEffect("Effect_Button");
    // The leading :: names the class, because inside this panel the plain name is the member
    // reference. This panel closes even when no language panel is set.
    if (::Panel_Language* panel = Panel_Language.get()) panel->Init();
    gameObject().SetActive(false);
}
