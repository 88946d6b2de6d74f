#pragma once
// A small farm built in code: a scratch save, a scratch content folder (the shipped config rows
// plus a few unit templates), characters with carry slots, and a fixed 1/60 s step.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/Resources.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/SceneLoader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/World.h"
#include "game/audio/AudioManager.h"
#include "game/characters/PlayerController.h"
#include "game/config/ConfigManager.h"
#include "game/data/UserDataManager.h"
#include "game/world/CropItem.h"
#include "game/world/FruitItem.h"
#include "game/world/WorldComponents.h"
#include "tests/support/GameTest.h"
#include "tests/support/TestSupport.h"

namespace farmtest {

using engine::Transform;
using engine::Vector3;

inline constexpr float kDt = 1.0f / 60.0f;
inline constexpr int kCarrySlots = 8;

// Unit templates written into the scratch content folder.
inline const char* const kTemplates[][2] = {
    {"Fruit",
     R"({"name": "Fruit", "components": [{"type": "FruitItem", "ProductionItemID": 1, "rotateAngles": [0, 90, 0]}]})"},
    {"RipeUnit", R"({"name": "RipeUnit", "components": [{"type": "FruitItem", "bPlantFinish": true}]})"},
    {"HangFruit", R"({"name": "HangFruit", "children": [{"id": "top", "name": "Top", "position": [0, 1, 0]}],
                      "components": [{"type": "FruitItem", "bResetParent": true, "transf_TopPos": "top"}]})"},
    {"Chicken", R"({"name": "Chicken", "components": [{"type": "FruitItem", "fruitType": 1},
                    {"type": "NavMeshAgent", "speed": 3.5}, {"type": "Animator"}]})"},
    {"RipeChicken",
     R"({"name": "RipeChicken", "components": [{"type": "FruitItem", "fruitType": 1, "bPlantFinish": true}]})"},
};

// The shipped config rows and settings plus the unit templates above as the content folder.
class FarmWorld : public testing_support::GameTest {
protected:
    FarmWorld() : GameTest(testing_support::Record::NotLoaded) {
        {
            testing_support::LogCapture quiet;  // a first start logs that there is no save yet
            UserDataManager::Instance().Load();
        }
        UserDataManager::Instance().SetEffectEnbale(true);
        CopyShippedContent("Configs");
        CopyShippedContent("settings.json");
        for (const auto& [name, text] : kTemplates) WriteContent("Templates/" + std::string(name) + ".json", text);

        auto& audio = world->CreateObject("AudioManager");
        auto& source = world->CreateObject("Effect_Pao", &audio).AddComponent<engine::AudioSource>();
        source.clip = "Effect_Pao";
        source.playOnAwake = false;
        pao = &source;
        audio.AddComponent<AudioManager>().List_Effect.push_back(&source);
        AudioManager::Instance().InitData();
    }
    ~FarmWorld() override {
        world->UnloadCurrentScene();
        // Content here is complete: any error line means the code took a wrong path.
        for (const auto& line : log.lines) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    }

    static ConfCropData Row(int32_t id) { return ConfigManager::Instance().LoadConfigData<ConfCropData>(id); }

    Transform& Node(const std::string& name, Vector3 position, Transform* parent = nullptr) {
        auto& object = world->CreateObject(name, parent ? &parent->gameObject() : nullptr);
        object.transform().SetPosition(position);
        return object.transform();
    }

    // A plot (or pen) of type T at `at`, with `spots` spots 1.5 apart and template `unit` for crop cropID.
    template <class T = CropItem>
    T& Plot(const std::string& name, int spots, int32_t cropID, const std::string& unit, Vector3 at = {}) {
        Transform& node = Node(name, at);
        T& plot = node.gameObject().AddComponent<T>();
        plot.ID = cropID;
        plot.List_FruitItems.assign(static_cast<size_t>(cropID), engine::Prefab{});
        plot.List_FruitItems[static_cast<size_t>(cropID - 1)] = engine::Prefab{unit};
        for (int i = 0; i < spots; ++i)
            plot.List_FruitPoss.push_back(
                &Node(name + "Spot" + std::to_string(i), at + Vector3{1.5f * static_cast<float>(i), 0, 0}, &node));
        return plot;
    }

    // A character tagged "Player" with eight carry slots stacked above it and room for `capacity`.
    PlayerController& Character(const std::string& name, int32_t capacity = 4, Vector3 at = {0, 0, -3}) {
        Transform& node = Node(name, at);
        node.gameObject().SetTag("Player");
        node.gameObject().AddComponent<engine::BoxCollider>();
        auto& character = node.gameObject().AddComponent<PlayerController>();
        character.Int_MaxFruit = capacity;
        for (int i = 0; i < kCarrySlots; ++i)
            character.FruitPos.push_back(
                &Node(name + "Slot" + std::to_string(i), at + Vector3{0, 1 + 0.3f * static_cast<float>(i), 0}, &node));
        return character;
    }

    // Puts a ripe unit of crop cropID straight onto the character's stack.
    FruitItem& GiveUnit(PlayerController& character, int32_t cropID) {
        auto& unit = *engine::Instantiate(*world, engine::Prefab{"RipeUnit"}).GetComponent<FruitItem>();
        unit.Init(cropID, Row(cropID));
        character.ResetGetFruitCount();
        character.AddGetFruitCount();
        character.GetFruit(unit);
        return unit;
    }

    // The world item reacts to the character entering its trigger volume.
    static void Enter(engine::Component& item, PlayerController& character) {
        item.OnTriggerEnter(*character.GetComponent<engine::BoxCollider>());
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world->Step(kDt);
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(std::lround(seconds / kDt))); }

    static Transform* Slot(const PlayerController& character, size_t i) { return character.FruitPos[i].get(); }
    static int32_t GuideIndex() { return UserDataManager::Instance().GetGuideIndex(); }

    testing_support::LogCapture log;
    engine::World* const world = &this->GameTest::world;
    engine::AudioSource* pao = nullptr;
};

inline void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace farmtest
