#pragma once
// The game booted as it boots, on a fixed wall clock, with the interface template of the game
// scene: a returning player's record is set up before the scene starts, then the HUD and its
// panels are driven through their buttons.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/ads/LocalAdService.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/SceneLoader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/ADManager.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameStartup.h"
#include "game/data/UserDataManager.h"
#include "game/ui/UIManager.h"
#include "support/GameTest.h"
#include "support/TestSupport.h"

// 2026-03-10 in a zone two hours east of UTC; tests place the local time of day themselves.
inline int64_t LocalMs(int day, int hour, int minute = 0) {
    return engine::Clock::FromDateTime({2026, 3, day, hour, minute, 0, 0});
}
inline constexpr int32_t kZoneSeconds = 7200;

class UiWorld : public testing_support::GameTest {
protected:
    UiWorld() : GameTest(testing_support::Record::NotLoaded) {}

    // Boots with the clock at the given local time; `prepare` sets up the record before the
    // scene (and so the HUD) starts.
    void Boot(int64_t localNowMs, const std::function<void(UserDataManager&)>& prepare = {},
              const std::string& scene = "Game") {
        engine::Clock::SetFixed(localNowMs - int64_t{kZoneSeconds} * 1000, kZoneSeconds);
        UserDataManager::ResetForTests();
        BootGame(world);
        if (prepare) prepare(UserDataManager::Instance());
        engine::LoadScene(world, scene);
        if (scene != "Game") engine::Instantiate(world, engine::Prefab{"GameUI"});
        world.Step(1.0f / 60);
        ui = &UIManager::Instance();
    }
    // Starts the adverts over a local service that fills every request and is watched to the end.
    void StartAdverts() {
        engine::AdServices::Install(std::make_unique<engine::LocalAdService>(engine::LocalAdConfig{}));
        ADManager::Instance().InitAdSdk();
        Seconds(2);  // the rewarded advert loads
    }

    void Seconds(float s) { testing_support::StepFor(world, s, 1.0f / 60); }

    UserDataManager& Data() { return UserDataManager::Instance(); }

    template <class T>
    T& Get() {
        T* found = world.FindObjectOfType<T>(true);
        EXPECT_NE(found, nullptr);
        return *found;
    }
    engine::GameObject& Object(const std::string& name) {
        for (engine::GameObject* root : world.Roots())
            if (engine::GameObject* found = FindIn(*root, name)) return *found;
        ADD_FAILURE() << "no object " << name;
        return *world.Roots().front();
    }
    // A tap on a button: its click listeners, as the event system runs them.
    void Tap(const std::string& name) {
        engine::Button* button = Object(name).GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->interactable) << name << " does not take taps";
        ASSERT_TRUE(Object(name).activeInHierarchy()) << name << " is not on screen";
        button->Click();
    }
    bool Interactable(const std::string& name) { return Object(name).GetComponent<engine::Button>()->interactable; }
    bool Shown(const std::string& name) { return Object(name).activeInHierarchy(); }
    std::string TextOf(const std::string& name) { return Object(name).GetComponent<engine::Text>()->text; }
    int64_t Plays(const std::string& effect) {
        const auto& effects = AudioManager::Instance().Dic_Effect;
        const auto found = effects.find(effect);
        return found == effects.end() || !found->second ? -1 : found->second->playCount();
    }

    testing_support::TempDir& dir = dataDir;
    UIManager* ui = nullptr;

private:
    static engine::GameObject* FindIn(engine::GameObject& object, const std::string& name) {
        if (object.name() == name) return &object;
        for (engine::Transform* child : object.transform().children())
            if (engine::GameObject* found = FindIn(child->gameObject(), name)) return found;
        return nullptr;
    }
};
