/*
 * Runs the boot sequence as two entry paths into one loading routine. OnCreate loads the player
 * record and then either starts loading directly or shows the policy panel, in which case
 * BtnAcceptClick starts it. The waitingForConsent_ flag ties the panel, the buttons and OnStart
 * together, and lets consent start the routine once.
 */
#include "game/ui/LogoUIManager.h"

#include <algorithm>

#include "engine/app/Application.h"
#include "engine/scene/World.h"
#include "game/ads/ADManager.h"
#include "game/data/UserDataManager.h"

namespace {

// A scene held back from activation reports this much progress once it has loaded.
constexpr float kHeldProgress = 0.9f;
// The bar closes a fraction of the gap each frame and so only creeps towards 1, which is why the
// switch uses a threshold. With smoothness 0.1 and the scene already loaded, a bar starting at 0
// passes it after 44 frames.
constexpr float kSwitchAt = 0.99f;

}  // namespace

void LogoUIManager::OnCreate() {
    engine::Application::SetTargetFrameRate(60);
    // Has to come before GetAcceptPolicy below, which reads the loaded record.
    UserDataManager::Instance().Load();
    if (::LocalizationManager* texts = LocalizationManager.get()) texts->InitData();
    if (::AudioManager* audio = audioManager.get()) audio->InitData();
    if (UserDataManager::Instance().GetAcceptPolicy()) {
        StartLoading();
        return;
    }
    BindButtons();
    // BtnAcceptClick ignores clicks while this is false, including the one OnStart makes.
    waitingForConsent_ = true;
    if (engine::GameObject* panel = Panel_Policy.get()) panel->SetActive(true);
}

void LogoUIManager::OnStart() {
    if (waitingForConsent_ && acceptForPlayer_)
        if (engine::Button* accept = Btn_Accept.get()) accept->Click();
}

void LogoUIManager::BindButtons() {
    if (engine::Button* accept = Btn_Accept.get()) {
        accept->onClick.RemoveAllListeners();
        accept->onClick.AddListener([this] { BtnAcceptClick(); }, *this);
    }
    if (engine::Button* refuse = Btn_Refuse.get()) {
        refuse->onClick.RemoveAllListeners();
        refuse->onClick.AddListener([this] { BtnRefuseClick(); }, *this);
    }
}

void LogoUIManager::BtnAcceptClick() {
    if (!waitingForConsent_) return;  // a second tap in the same frame
    waitingForConsent_ = false;
    UserDataManager::Instance().SetAcceptPolicy(true);
    if (engine::GameObject* panel = Panel_Policy.get()) panel->SetActive(false);
    StartLoading();
}

void LogoUIManager::BtnRefuseClick() { engine::Application::Quit(0); }

void LogoUIManager::StartLoading() { StartRoutine(LoadSceneAsync()); }

engine::Routine LogoUIManager::LoadSceneAsync() {
    co_await engine::WaitFrame();
    ADManager::Instance().InitAdSdk();
    co_await engine::WaitFrame();
    asyncOperation = engine::LoadSceneAsync(gameObject().world(), sceneToLoad);
    // Set before the first progress check, so the scene cannot take over while the bar is still
    // short.
    asyncOperation->allowSceneActivation = false;
    while (!asyncOperation->isDone()) {
        const float progress = asyncOperation->progress();
        targetProgress = progress / kHeldProgress;
        // Progress 0.45 gives a target of 0.5, and a bar at 0 moves to 0.05 in that frame. The
        // clamp matters once progress exceeds 0.9, as the target then passes 1.
        currentProgress = std::clamp(currentProgress + (targetProgress - currentProgress) * smoothness, 0.0f, 1.0f);
        if (engine::Image* bar = Img_Slider.get()) bar->fillAmount = currentProgress;
        if (progress >= kHeldProgress && currentProgress >= kSwitchAt) asyncOperation->allowSceneActivation = true;
        co_await engine::WaitFrame();
    }
}
