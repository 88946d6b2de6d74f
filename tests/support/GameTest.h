#pragma once
// The test world every game suite stands on: a scratch data folder with a fresh player record,
// the shipped content or a scratch content folder the test writes into, every component type
// registered, the random source at its start, and every process-wide setting and manager reset
// before the test and again after it, so no test sees what another one left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/AdService.h"
#include "engine/app/Application.h"
#include "engine/app/Random.h"
#include "engine/app/Resources.h"
#include "engine/app/Screen.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "game/audio/AudioManager.h"
#include "game/core/DebugTool.h"
#include "game/core/GameStartup.h"
#include "game/core/MessageDispatcher.h"
#include "game/data/UserDataManager.h"
#include "support/TestSupport.h"

namespace testing_support {

// Every process-wide setting and manager back to where a fresh run starts. (Scene managers live
// on objects of a world and go with it.)
inline void ResetGameGlobals() {
    engine::AdServices::Remove();
    UserDataManager::ResetForTests();
    MessageDispatcher::Release();
    engine::Resources::ResetContentRoot();
    engine::Application::ClearSystemLanguageOverride();
    engine::Application::ResetQuit();
    engine::Application::SetTargetFrameRate(60);
    engine::Random::ResetState();
    engine::Clock::UseSystem();
    engine::Time::SetTimeScale(1);
    engine::Screen::SetSize(1280, 720);
    engine::Screen::SetSafeArea({});
    DebugTool::SetDebugStatu(true);
}

enum class Record { Loaded, NotLoaded };

class GameTest : public ::testing::Test {
protected:
    // Record::NotLoaded leaves the first load to the test (or to the booting game).
    explicit GameTest(Record record = Record::Loaded) {
        ResetGameGlobals();
        engine::Application::SetPersistentDataPath(dataDir.path());
        RegisterGameComponents();
        if (record == Record::Loaded) UserDataManager::Instance().Load();
    }
    // The world goes first, while the record it saves to as it ends (the HUD's last-seen time)
    // still exists.
    ~GameTest() override {
        ownedWorld_.reset();
        ResetGameGlobals();
    }

    // Writes a content file (path relative to the content folder, with its extension) into the
    // scratch content folder and reads content from there from now on.
    void WriteContent(const std::string& relative, const std::string& text) {
        const auto path = contentDir.path() / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
        UseScratchContent();
    }
    // Copies a file or folder of the shipped content into the scratch content folder.
    void CopyShippedContent(const std::string& relative) {
        namespace fs = std::filesystem;
        const auto to = contentDir.path() / relative;
        fs::create_directories(to.parent_path());
        fs::copy(shippedContent / relative, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        UseScratchContent();
    }
    void UseScratchContent() {
        if (engine::Resources::ContentRoot() != contentDir.path()) engine::Resources::SetContentRoot(contentDir.path());
        engine::Resources::ClearCache();
    }

    // An empty object at `position`, under `parent` if given.
    engine::GameObject& Node(const std::string& name, engine::Vector3 position = {},
                             engine::GameObject* parent = nullptr) {
        engine::GameObject& o = world.CreateObject(name, parent);
        o.transform().SetPosition(position);
        return o;
    }
    // A trigger volume of the given size around position.
    engine::GameObject& Volume(const std::string& name, engine::Vector3 position, engine::Vector3 size = {2, 2, 2}) {
        engine::GameObject& o = Node(name, position);
        auto& box = o.AddComponent<engine::BoxCollider>();
        box.SetTrigger(true);
        box.SetSize(size);
        return o;
    }
    // Sound sources for the named effects, under the sound manager.
    void Sounds(const std::vector<std::string>& clips) {
        AudioManager& audio = AudioManager::Instance();
        for (const auto& clip : clips) {
            auto& source = Node("Sound_" + clip).AddComponent<engine::AudioSource>();
            source.playOnAwake = false;
            source.clip = clip;
            audio.List_Effect.emplace_back(source);
        }
        audio.InitData();
    }
    // How often the effect's source played (0 for an effect without one).
    int64_t Plays(const std::string& clip) const {
        for (engine::AudioSource* source : world.FindObjectsOfType<engine::AudioSource>(true))
            if (source->clip == clip) return source->playCount();
        return 0;
    }

    TempDir dataDir;
    TempDir contentDir;
    const std::filesystem::path shippedContent = engine::Resources::ContentRoot();

private:
    std::unique_ptr<engine::World> ownedWorld_ = std::make_unique<engine::World>();

protected:
    engine::World& world = *ownedWorld_;
};

}  // namespace testing_support
