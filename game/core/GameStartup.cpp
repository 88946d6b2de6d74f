#include "game/core/GameStartup.h"

#include "engine/EngineComponents.h"
#include "engine/app/Application.h"
#include "engine/app/Random.h"
#include "engine/app/Resources.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentError.h"
#include "engine/content/SceneLoader.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/scene/World.h"
#include "game/ads/ADManager.h"
#include "game/ads/AdSettings.h"
#include "game/audio/AudioManager.h"
#include "game/characters/CharacterComponents.h"
#include "game/characters/CustomerComponents.h"
#include "game/characters/StaffComponents.h"
#include "game/config/ConfigManager.h"
#include "game/config/LocalizationManager.h"
#include "game/config/LocalizedText.h"
#include "game/core/EngineSettings.h"
#include "game/core/GameManager.h"
#include "game/core/GameSettings.h"
#include "game/data/UserDataManager.h"
#include "game/input/GameInputComponents.h"
#include "game/progression/AreaManagerComponents.h"
#include "game/ui/HudComponents.h"
#include "game/ui/LogoUIManager.h"
#include "game/world/WorldComponents.h"

void RegisterGameComponents() {
    EngineSettings::Apply();  // layer names before any content names them
    engine::RegisterEngineComponents();
    engine::ComponentRegistry::Register<GameManager>("GameManager");
    engine::ComponentRegistry::Register<ConfigManager>("ConfigManager");
    engine::ComponentRegistry::Register<LocalizationManager>("LocalizationManager");
    engine::ComponentRegistry::Register<LocalizedText>("LocalizedText");
    engine::ComponentRegistry::Register<AudioManager>("AudioManager");
    engine::ComponentRegistry::Register<ADManager>("ADManager");
    engine::ComponentRegistry::Register<LogoUIManager>("LogoUIManager");
    RegisterWorldComponents();
    RegisterCharacterComponents();
    RegisterCustomerComponents();
    RegisterStaffComponents();
    RegisterGameInputComponents();
    RegisterAreaManagerComponents();
    RegisterHudComponents();
}

void BootGame(engine::World& world, const std::string& gameScene) {
    RegisterGameComponents();
    // A scene that is not there stops the start now, not once the consent is given and the
    // loading bar has run (or never, while the consent waits).
    if (!gameScene.empty()) engine::Resources::LoadText("Scenes/" + gameScene);
    engine::Random::InitState(GameSettings::Get().seed);
    AdSettings::Get();  // a wrong advert account stops the start here, not frames later
    // The boot scene holds the sound sources and the text manager; both stay under the
    // persistent root for the whole run. Its interface loads the record and starts them.
    // Areas opening change obstacles; their tiles are built off the frame instead of stalling it.
    engine::NavMeshSystem::Of(world).SetDeferredUpdates(true);
    engine::LoadScene(world, "Boot");
    LogoUIManager* logo = world.FindObjectOfType<LogoUIManager>();
    if (!logo) throw engine::ContentError("Scenes/Boot: no object carries a LogoUIManager");
    if (!gameScene.empty()) logo->sceneToLoad = gameScene;
}

void PauseGame(engine::World& world, bool paused) {
    world.SendApplicationPause(paused);
    // The app may be killed while it is in the background: the newest record goes to disk first.
    if (paused) UserDataManager::Instance().WaitForSaves();
}

void QuitGame(engine::World& world) {
    world.SendApplicationQuit();
    UserDataManager::Instance().Save();
    UserDataManager::Instance().WaitForSaves();
}
