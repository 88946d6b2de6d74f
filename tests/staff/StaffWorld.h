#pragma once
// A world for the staff tests: the real content and a scratch save, stepped at 1/60 s, with
// builders for bare world items and workers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/content/SceneLoader.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/characters/CustomerComponents.h"
#include "game/characters/Npc_Employee.h"
#include "game/characters/StaffComponents.h"
#include "game/core/GameStartup.h"
#include "game/data/UserDataManager.h"
#include "game/progression/AreaManager.h"
#include "game/world/CropItem.h"
#include "game/world/ProductItem.h"
#include "game/world/ProductionItem.h"
#include "game/world/ShelvesItem.h"
#include "support/GameTest.h"
#include "support/TestSupport.h"

namespace staff_test {

using engine::GameObject;
using engine::Vector3;

// A plot whose ripeness the test sets.
class RipeCrop : public CropItem {
public:
    bool ripe = false;
    bool GetIsPlantFinish() const override { return ripe; }
};

class StaffWorld : public testing_support::GameTest {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(1.0f / 60);
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

    AreaManager& Areas() { return Node("AreaManager", {}).AddComponent<AreaManager>(); }

    RipeCrop& Crop(int id, bool ripe, Vector3 at = {}) {
        auto& crop = Node("Crop", at).AddComponent<RipeCrop>();
        crop.ID = id;
        crop.ripe = ripe;
        return crop;
    }
    // A machine with one output slot, holding a finished product or not.
    ProductionItem& Machine(bool finished, Vector3 at = {}) {
        GameObject& o = Node("Machine", at);
        auto& machine = o.AddComponent<ProductionItem>();
        machine.Trans_ProductFinalPos.emplace_back(Node("Slot", at, &o).transform());
        machine.Unlock();
        if (!finished) return machine;
        machine.List_PosUsed[0] = true;
        machine.List_ProductItem[0] = &Product(1);
        return machine;
    }
    // A shelf with `places` places of which `taken` are used.
    ShelvesItem& Shelf(int productId, int places, int taken, bool open = true, Vector3 at = {}) {
        GameObject& o = Node("Shelf", at);
        auto& shelf = o.AddComponent<ShelvesItem>();
        shelf.ProductID = productId;
        for (int i = 0; i < places; ++i) shelf.ProductPos.emplace_back(Node("Place", at, &o).transform());
        shelf.Unlock();
        for (int i = 0; i < taken; ++i) shelf.List_PosUsed[static_cast<size_t>(i)] = true;
        shelf.bIsUnlock = open;
        return shelf;
    }
    ProductItem& Product(int productId) {
        auto& product = Node("Product", {}).AddComponent<ProductItem>();
        product.productID = productId;
        return product;
    }
    // A worker made from the real template, placed and switched on.
    Npc_Employee& Worker(int npcId, Vector3 at = {}, const std::string& look = "Employee_1") {
        GameObject& o = engine::Instantiate(world, engine::Prefab{look}, nullptr, at);
        auto* worker = o.GetComponent<Npc_Employee>();
        EXPECT_NE(worker, nullptr);
        worker->SetNpcId(npcId);
        worker->SetAgentEnable(true);
        return *worker;
    }

    testing_support::TempDir& dir = dataDir;
};

}  // namespace staff_test
