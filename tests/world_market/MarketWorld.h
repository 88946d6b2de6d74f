#pragma once
// A small market for the world-item tests: a world stepped at 1/60 s, a scratch save and a
// scratch content folder with product and coin templates, and builders for characters, units
// and products.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/characters/PlayerController.h"
#include "game/data/UserDataManager.h"
#include "game/world/FruitItem.h"
#include "game/world/ProductItem.h"
#include "game/world/WorldComponents.h"
#include "support/GameTest.h"
#include "support/TestSupport.h"

namespace market_test {

using engine::GameObject;
using engine::Vector3;

inline constexpr float kStep = 1.0f / 60;
// Where characters wait, far from every volume.
inline const Vector3 kAway{50, 0, 50};

class MarketWorld : public testing_support::GameTest {
protected:
    void SetUp() override {
        WriteTemplate("Product1",
                      R"({"name": "Product1", "components": [{"type": "ProductItem", "rotateAngles": [0, 90, 0]}]})");
        WriteTemplate("Product2", R"({"name": "Product2", "components": [{"type": "ProductItem"}]})");
        WriteTemplate("Coin", R"({"name": "Coin", "components": [{"type": "MoveCoin", "bCanGet": true},
                                 {"type": "SphereCollider", "isTrigger": true, "radius": 0.1}]})");
    }

    void WriteTemplate(const std::string& name, const std::string& json) {
        WriteContent("Templates/" + name + ".json", json);
    }

    // A character tagged "Player" with a small body and `slots` carry slots above it.
    PlayerController& Character(const std::string& name, bool isPlayer, int slots = 4, Vector3 at = kAway) {
        GameObject& o = Node(name, at);
        o.SetTag("Player");
        o.AddComponent<engine::Rigidbody>().isKinematic = true;
        o.AddComponent<engine::BoxCollider>().SetSize({0.2f, 0.2f, 0.2f});
        auto& pc = o.AddComponent<PlayerController>();
        pc.isPlayer = isPlayer;
        pc.Int_MaxFruit = slots;
        for (int i = 0; i < slots; ++i)
            pc.FruitPos.emplace_back(
                Node(name + "Slot" + std::to_string(i), at + Vector3{0, 1 + 0.3f * i, 0}, &o).transform());
        pc.CoinGetPos = &Node(name + "CoinNode", at + Vector3{0, 1, 0}, &o).transform();
        return pc;
    }

    // A harvest unit landed on the character's stack.
    FruitItem& GiveUnit(PlayerController& pc, int fruitID, int machineID) {
        GameObject& o = Node("Unit" + std::to_string(fruitID), pc.transform().position());
        auto& unit = o.AddComponent<FruitItem>();
        unit.fruitID = fruitID;
        unit.ProductionItemID = machineID;
        pc.GetFruit(unit);
        return unit;
    }

    // A product landed on the character's stack.
    ProductItem& GiveProduct(PlayerController& pc, int productID) {
        GameObject& o = Node("Carried" + std::to_string(productID), pc.transform().position());
        auto& product = o.AddComponent<ProductItem>();
        product.Init(productID);
        pc.GetProduct(product);
        return product;
    }

    void Step() { world.Step(kStep); }
    void StepFor(float seconds) { testing_support::StepFor(world, seconds, kStep); }
    double StepUntil(const std::function<bool()>& condition, float limit = 20) {
        return testing_support::StepUntil(world, condition, limit, kStep);
    }
    // Moves a character and steps once, so the contact is heard this frame.
    void Walk(PlayerController& pc, Vector3 to) {
        pc.transform().SetPosition(to);
        Step();
    }

    template <class T>
    size_t CountAlive() const {
        size_t n = 0;
        for (T* item : world.FindObjectsOfType<T>(true))
            if (!item->gameObject().IsDestroyed()) ++n;
        return n;
    }

    const std::filesystem::path& previousContent = shippedContent;  // the shipped content folder
};

}  // namespace market_test
