#pragma once
// The boot scene's interface. When created it sets the frame-rate target, loads the player
// record, starts the texts and the sounds, and then either asks for consent to the privacy policy
// (very first start: nothing else happens until the player answers) or goes straight to loading:
// the advert service starts, the game scene loads in the background with its activation held
// back, and the bar closes a share (smoothness) of the remaining gap every frame. The game scene
// is switched to only once it has loaded and the bar has passed 0.99, so even an instant load
// shows the bar running to its end.
//
// Accepting saves the consent; refusing closes the game and saves nothing, so the next start asks
// again. Runs without a player (headless) can have the consent given for them.
#include <memory>
#include <string>

#include "engine/content/AsyncSceneLoad.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/audio/AudioManager.h"
#include "game/config/LocalizationManager.h"

class LogoUIManager : public engine::Component {
public:
    std::string sceneToLoad = "Game";
    engine::Ref<engine::Image> Img_Slider;
    engine::Ref<engine::Button> Btn_Accept;
    engine::Ref<engine::Button> Btn_Refuse;
    engine::Ref<engine::GameObject> Panel_Policy;
    engine::Ref<::LocalizationManager> LocalizationManager;
    engine::Ref<::AudioManager> audioManager;
    float smoothness = 0.1f;
    float targetProgress = 0;
    float currentProgress = 0;
    std::shared_ptr<engine::AsyncOperation> asyncOperation;

    template <class V>
    void Fields(V& v) {
        v("sceneToLoad", sceneToLoad);
        v("Img_Slider", Img_Slider);
        v("Btn_Accept", Btn_Accept);
        v("Btn_Refuse", Btn_Refuse);
        v("Panel_Policy", Panel_Policy);
        v("LocalizationManager", LocalizationManager);
        v("audioManager", audioManager);
        v("smoothness", smoothness);
    }

    void OnCreate() override;
    void OnStart() override;

    void BtnAcceptClick();
    void BtnRefuseClick();

    // Headless runs started with the consent flag: the panel, when it shows, is accepted through
    // its own button on the first frame, as a tap would.
    static void SetAcceptPolicyForPlayer(bool accept) { acceptForPlayer_ = accept; }

private:
    void BindButtons();
    void StartLoading();
    engine::Routine LoadSceneAsync();

    static inline bool acceptForPlayer_ = false;
    bool waitingForConsent_ = false;
};
