#pragma once
// A small world for the character, input and HUD tests (on the common game-test world): stepped
// at 1/60 s, over a scratch save and a scratch content folder (a capacity row and a coin template), with the log captured and
// builders for characters, sounds and notice slots.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/app/Resources.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/characters/CharacterComponents.h"
#include "game/characters/PlayerController.h"
#include "game/core/DebugTool.h"
#include "game/core/MessageDispatcher.h"
#include "game/data/UserDataManager.h"
#include "game/ui/Item_Notice.h"
#include "game/ui/Panel_Notice.h"
#include "game/ui/UIManager.h"
#include "game/world/WorldComponents.h"
#include "support/GameTest.h"
#include "support/TestSupport.h"

namespace characters_test {

using engine::GameObject;
using engine::Vector3;

inline constexpr float kStep = 1.0f / 60;
inline constexpr float kTolerance = 1e-4f;

inline void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = kTolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CharacterWorld : public testing_support::GameTest {
protected:
    void SetUp() override {
        WriteFile("Configs/ConfLevelData/ConfLevelData2.json",
                  R"({"ID": 2, "Value": [11, 12, 13, 14, 15, 16], "CoinCost": [1, 2, 3, 4, 5, 6],
                      "DiamondCost": [1, 2, 3, 4, 5, 6], "ADCount": [1, 1, 1, 1, 1, 1]})");
        WriteFile("Templates/Coin.json", R"({"name": "Coin", "components": [{"type": "MoveCoin"}]})");
    }

    void WriteFile(const std::string& relative, const std::string& text) { WriteContent(relative, text); }

    static void SetCoins(int32_t coins) {
        UserDataManager& data = UserDataManager::Instance();
        data.SubCoin(static_cast<int32_t>(data.GetCoin()));
        data.AddCoin(coins);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(kStep);
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kStep + 0.5f)); }

    // A character with an animator and `slots` carry slots stacked above it.
    PlayerController& Character(const std::string& name = "Player", int slots = 4, Vector3 at = {}) {
        GameObject& o = Node(name, at);
        o.SetTag("Player");
        auto& pc = o.AddComponent<PlayerController>();
        pc.animator = &o.AddComponent<engine::Animator>();
        for (int i = 0; i < slots; ++i) {
            GameObject& slot = Node("Slot" + std::to_string(i), at + Vector3(0, 1.0f + 0.3f * i, 0), &o);
            pc.FruitPos.emplace_back(slot.transform());
        }
        pc.coinPrefab = engine::Prefab{"Coin"};
        return pc;
    }

    static bool AnimBool(const PlayerController& pc, const std::string& name) { return pc.animator->GetBool(name); }

    // A notice strip with `count` hidden slots, hooked into the HUD.
    std::vector<Item_Notice*> NoticeSlots(int count) {
        auto& strip = Node("Panel_Notice").AddComponent<Panel_Notice>();
        std::vector<Item_Notice*> slots;
        for (int i = 0; i < count; ++i) {
            GameObject& o = Node("Item_Notice" + std::to_string(i), {}, &strip.gameObject());
            auto& item = o.AddComponent<Item_Notice>();
            item.Text_Notice = &o.AddComponent<engine::Text>();
            o.SetActive(false);
            strip.List_Notice.emplace_back(item);
            slots.push_back(&item);
        }
        UIManager::Instance().Panel_Notice = &strip;
        return slots;
    }

    bool DebugLogged(DebugType type, const std::string& text) const {
        return log.Contains(DebugTool::FormatLine(type, text));
    }

    testing_support::LogCapture log;
    const std::filesystem::path& previousContent = shippedContent;  // the shipped content folder
};

}  // namespace characters_test
