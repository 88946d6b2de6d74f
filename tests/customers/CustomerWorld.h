#pragma once
// A small shop for the customer tests: walkable ground, a route from west to east past a door,
// a shelf and a cash desk with its coin pile, the room registry, and the real customer and
// cashier templates over a scratch content folder (a coin template and two price rows).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/Random.h"
#include "engine/app/Resources.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/SceneLoader.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/characters/CashDeskItem.h"
#include "game/characters/Cashier.h"
#include "game/characters/CharacterMovement.h"
#include "game/characters/CustomerComponents.h"
#include "game/characters/DoorItem.h"
#include "game/characters/GameSceneManager.h"
#include "game/data/UserDataManager.h"
#include "game/world/GoldSpawner.h"
#include "game/world/MoveCoin.h"
#include "game/world/ProductItem.h"
#include "game/world/ShelvesItem.h"
#include "game/world/WorldComponents.h"
#include "support/GameTest.h"
#include "support/TestSupport.h"

namespace customers_test {

using engine::GameObject;
using engine::Vector3;

inline constexpr float kStep = 1.0f / 60;
inline const Vector3 kRouteStart{-15, 0, 6};
inline const Vector3 kRouteEnd{15, 0, 6};
inline const Vector3 kDoorAt{-8, 1, 6};
inline const Vector3 kShelfAt{0, 0, -6};
inline const Vector3 kDeskAt{8, 0, -6};
inline const Vector3 kCashierPost{8, 0, -6.5f};
inline const Vector3 kAway{-18, 0, -18};

class CustomerWorld : public testing_support::GameTest {
protected:
    void SetUp() override {
        CopyTemplate("Customer");
        CopyTemplate("Cashier");
        WriteFile("Templates/Coin.json", R"({"name": "Coin", "components": [{"type": "MoveCoin", "bCanGet": true}]})");
        WriteFile("Configs/ConfProductData/ConfProductData1.json", R"({"ID": 1, "Price": 25})");
        WriteFile("Configs/ConfProductData/ConfProductData2.json", R"({"ID": 2, "Price": 5})");
        engine::Random::InitState(7);

        Node("Ground", {0, 0, 0}).AddComponent<engine::NavMeshSurface>().size = {40, 0, 40};
        route = {&Node("RouteStart", kRouteStart).transform(), &Node("RouteEnd", kRouteEnd).transform()};
        registry = &Node("GameSceneManager", {0, 0, 0}).AddComponent<GameSceneManager>();
        shelf = &Shelf(kShelfAt, 4);
        desk = &Desk(kDeskAt, 3);
        registry->List_ShelvesItem = {shelf};
        registry->List_CashDeskItem = {desk};
    }
    void WriteFile(const std::string& relative, const std::string& text) { WriteContent(relative, text); }
    void CopyTemplate(const std::string& name) { CopyShippedContent("Templates/" + name + ".json"); }

    // An unlocked shelf of product 1; its line runs from the shelf towards the route.
    ShelvesItem& Shelf(Vector3 at, int line, int places = 4) {
        GameObject& o = Node("Shelf", at);
        auto& s = o.AddComponent<ShelvesItem>();
        s.ProductID = 1;
        for (int i = 0; i < places; ++i)
            s.ProductPos.emplace_back(
                Node("Place" + std::to_string(i), at + Vector3{0.5f * float(i), 1, 0}, &o).transform());
        for (int i = 0; i < line; ++i)
            s.LineupPos.emplace_back(
                Node("Line" + std::to_string(i), at + Vector3{0, 0, 2.0f + float(i)}, &o).transform());
        s.Unlock();
        return s;
    }
    // An unlocked desk with a trigger volume around it and a coin pile beside it.
    CashDeskItem& Desk(Vector3 at, int line) {
        GameObject& o = Node("Desk", at);
        auto& box = o.AddComponent<engine::BoxCollider>();
        box.SetTrigger(true);
        box.SetSize({3, 2, 3});
        auto& d = o.AddComponent<CashDeskItem>();
        for (int i = 0; i < line; ++i)
            d.LineupPos.emplace_back(
                Node("CashLine" + std::to_string(i), at + Vector3{0, 0, 2.0f + float(i)}, &o).transform());
        auto& pile = Node("Pile", at + Vector3{3, 0, 0}, &o).AddComponent<GoldSpawner>();
        pile.goldPrefab = {"Coin"};
        d.GoldSpawner = &pile;
        d.Unlock();
        return d;
    }
    GameObject& Door(int roomId, Vector3 size = {1, 2, 6}) {
        GameObject& o = Node("Door", kDoorAt);
        o.SetTag("Door");
        auto& box = o.AddComponent<engine::BoxCollider>();
        box.SetTrigger(true);
        box.SetSize(size);
        o.AddComponent<DoorItem>().RoomId = roomId;
        return o;
    }
    Cashier& HireCashier(Vector3 at = kCashierPost) {
        return *engine::Instantiate(world, engine::Prefab{"Cashier"}, nullptr, at).GetComponent<Cashier>();
    }
    // A product resting on place i of the shelf.
    ProductItem& Stock(ShelvesItem& s, int i, int productID = 1) {
        engine::Transform& place = *s.ProductPos[static_cast<size_t>(i)];
        auto& p = Node("Stocked", place.position(), &place.gameObject()).AddComponent<ProductItem>();
        p.Init(productID);
        s.GetProduct(p);
        return p;
    }
    // A customer from the template at the route start, walking the route.
    CharacterMovement& Spawn(const std::string& name = "Customer") {
        GameObject& o = engine::Instantiate(world, engine::Prefab{"Customer"}, nullptr, kRouteStart);
        o.SetName(name);
        auto& c = *o.GetComponent<CharacterMovement>();
        c.SetWaypoints(route);
        return c;
    }
    // Sends a customer into a room as a door would.
    static void Enter(CharacterMovement& c, int roomId) {
        c.RoomID = roomId;
        c.SetNpcStatus(NpcStatus::EnterStore);
    }

    int CoinsOnPile(const CashDeskItem& d) const {
        int n = 0;
        for (const auto& coin : d.GoldSpawner->goldReferences) n += coin ? 1 : 0;
        return n;
    }

    void Step() { world.Step(kStep); }
    void StepFor(float seconds) { testing_support::StepFor(world, seconds, kStep); }
    double StepUntil(const std::function<bool()>& condition, float limit = 60) {
        return testing_support::StepUntil(world, condition, limit, kStep);
    }

    std::vector<engine::Ref<engine::Transform>> route;
    GameSceneManager* registry = nullptr;
    ShelvesItem* shelf = nullptr;
    CashDeskItem* desk = nullptr;
    const std::filesystem::path& previousContent = shippedContent;  // the shipped content folder
};

}  // namespace customers_test
