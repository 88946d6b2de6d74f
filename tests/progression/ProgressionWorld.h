#pragma once
// A small world for the unlock pads, the guide, doors and hire pads, on the one test world:
// stepped at 1/60 s over its scratch save and scratch content (the unlock order, a coin and a
// cashier template), with real trigger contact, counted sounds and builders for pads,
// characters and desks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "game/ads/ADManager.h"
#include "game/audio/AudioManager.h"
#include "game/characters/CashDeskItem.h"
#include "game/characters/CharacterComponents.h"
#include "game/characters/CustomerComponents.h"
#include "game/characters/PlayerController.h"
#include "game/characters/RoleManager.h"
#include "game/characters/StaffComponents.h"
#include "game/data/UserDataManager.h"
#include "game/progression/AreaManager.h"
#include "game/progression/AreaManagerComponents.h"
#include "game/progression/UnlockArea.h"
#include "game/ui/UIManager.h"
#include "game/world/WorldComponents.h"
#include "support/GameTest.h"
#include "support/TestSupport.h"

namespace progression_test {

using engine::GameObject;
using engine::Vector3;

inline constexpr float kStep = 1.0f / 60;
inline const Vector3 kAway{40, 0, 40};

class ProgressionWorld : public testing_support::GameTest {
protected:
    void SetUp() override {
        CopyShippedContent("settings.json");
        WriteContent("Templates/Coin.json", R"({"name": "Coin", "components": [{"type": "MoveCoin"}]})");
        WriteContent("Templates/Cashier.json",
                     R"({"name": "Cashier", "components": [{"type": "Rigidbody", "isKinematic": true},
            {"type": "BoxCollider", "size": [0.4, 1, 0.4]}, {"type": "Cashier"}]})");
        UnlockOrder({1, 2, 3, 4});
        Sounds({"Effect_Buy", "Effect_Lack", "Effect_CoinFly"});
        UIManager::Instance().Text_Guide = &Node("Text_Guide").AddComponent<engine::Text>();
        RoleManager& roles = RoleManager::Instance();
        roles.List_Employee = {engine::Prefab{"Cashier"}};
        roles.List_EmployeePoint = {&Node("CashierPoint", {0, 0, -20}).transform()};
    }

    // Config row 1: the order in which pads get paid.
    void UnlockOrder(const std::vector<int>& ids) {
        std::string list;
        for (int id : ids) list += (list.empty() ? "" : ", ") + std::to_string(id);
        WriteContent("Configs/ConfUnlockData/ConfUnlockData1.json", R"({"ID": 1, "UnlockAreas": [)" + list + "]}");
    }

    static void SetCoins(int32_t coins) {
        UserDataManager& data = UserDataManager::Instance();
        data.SubCoin(static_cast<int32_t>(data.GetCoin()));
        data.AddCoin(coins);
    }
    static int64_t Coins() { return UserDataManager::Instance().GetCoin(); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(kStep);
    }
    void StepSeconds(float seconds) { testing_support::StepFor(world, seconds, kStep); }

    static bool TriggerOn(const GameObject& o) { return o.GetComponent<engine::BoxCollider>()->enabled(); }

    // A character tagged "Player" with a small body; isPlayer marks the user's own one.
    PlayerController& Character(const std::string& name = "Player", bool isPlayer = true) {
        GameObject& o = Node(name, kAway);
        o.SetTag("Player");
        o.AddComponent<engine::Rigidbody>().isKinematic = true;
        o.AddComponent<engine::BoxCollider>().SetSize({0.2f, 0.2f, 0.2f});
        auto& pc = o.AddComponent<PlayerController>();
        pc.isPlayer = isPlayer;
        pc.coinPrefab = engine::Prefab{"Coin"};
        for (int i = 0; i < 4; ++i)
            pc.FruitPos.emplace_back(Node(name + "Slot" + std::to_string(i), kAway, &o).transform());
        return pc;
    }
    void Walk(PlayerController& pc, Vector3 to) {
        pc.transform().SetPosition(to);
        Step();
    }

    struct Pad {
        UnlockArea* area;
        GameObject* fac;
        engine::Text* text;
    };
    // An unlock pad at x = 5 * id with its price label, lock, outline and an empty facility.
    Pad MakePad(int id, int price) {
        GameObject& o = Volume("Pad" + std::to_string(id), {5.0f * id, 0, 0});
        auto& pad = o.AddComponent<UnlockArea>();
        pad.int_areaId = id;
        pad.int_needCoin = price;
        auto& text = Node("Price", {}, &o).AddComponent<engine::Text>();
        pad.Text_LeftCoin = &text;
        pad.Go_Lock = &Node("Lock", {}, &o);
        pad.Go_Line = &Node("Line", {}, &o);
        GameObject& fac = Node("Fac" + std::to_string(id), {5.0f * id, 0, 10});
        pad.Go_Fac = &fac;
        return {&pad, &fac, &text};
    }
    // Every pad in the area list and, in this order, in the guide; then the start-up restore.
    void StartGuide(const std::vector<Pad>& guide, const std::vector<GameObject*>& extraTargets = {}) {
        AreaManager& areas = AreaManager::Instance();
        for (const Pad& pad : guide) {
            areas.List_UnlockAreas.emplace_back(*pad.area);
            areas.List_GuideTrans.emplace_back(pad.area->gameObject());
            areas.List_GuideText.push_back("hint " + std::to_string(pad.area->int_areaId));
        }
        for (GameObject* target : extraTargets) areas.List_GuideTrans.emplace_back(*target);
        areas.InitData();
        Step();
    }
    // The guide's hint as shown once its delay has passed.
    std::string ShownHint() {
        StepSeconds(UIManager::GuideDelaySeconds + 0.1f);
        return UIManager::Instance().Text_Guide->text;
    }
};

}  // namespace progression_test
