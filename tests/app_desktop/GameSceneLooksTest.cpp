// The game scene's draw lists as a new player meets them, built without a window: what the world
// offers must be what shows. A pad the guide has not reached shows neither its name nor its price;
// a gift of coins, once collected, no longer calls itself a gift.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/scene/DrawList.h"
#include "engine/ui/Text.h"
#include "game/progression/AreaManager.h"
#include "game/progression/UnlockArea.h"
#include "scenario/SliceWorld.h"

namespace {

class GameSceneLooks : public SliceWorld {
protected:
    std::string SceneName() const override { return "Game"; }

    // The area ids of the pads whose name is among the labels or whose price is up.
    std::vector<int> PadsShowing() {
        desktop::DrawList list;
        builder.Build(world, 0, list);
        std::vector<int> showing;
        for (const auto& pad : AreaManager::Instance().List_UnlockAreas) {
            const engine::Vector3 at = pad->transform().position();
            bool shown = false;
            for (const desktop::WorldLabel& label : list.labels) {
                const engine::Vector3 d = label.position - at;
                if (d.x * d.x + d.z * d.z < 1.0f && !label.text.empty()) shown = true;
            }
            const engine::Text* price = pad->Text_LeftCoin.get();
            if (price && price->enabled() && price->gameObject().activeInHierarchy()) shown = true;
            if (shown) showing.push_back(pad->int_areaId);
        }
        return showing;
    }

    bool Labelled(const engine::GameObject& object) {
        desktop::DrawList list;
        builder.Build(world, 0, list);
        const engine::Vector3 at = object.transform().position();
        for (const desktop::WorldLabel& label : list.labels) {
            const engine::Vector3 d = label.position - at;
            if (d.x * d.x + d.z * d.z < 0.5f && label.text == object.look.label) return true;
        }
        return false;
    }

    desktop::DrawListBuilder builder;
};

TEST_F(GameSceneLooks, OnlyThePadOnOfferShowsItsNameAndPrice) {
    Frames(2);
    AreaManager& areas = AreaManager::Instance();
    EXPECT_EQ(PadsShowing(), std::vector<int>{}) << "the guide starts at the welcome coins";

    engine::GameObject& gift = *areas.List_GuideTrans[0];
    EXPECT_TRUE(Labelled(gift)) << "the welcome coins are named";
    ASSERT_TRUE(WalkTo(gift.transform().position()));
    Seconds(8);
    EXPECT_FALSE(Labelled(gift)) << "the spent gift's mat says nothing";
    UnlockArea& millPad = *areas.List_UnlockAreas[0];
    ASSERT_EQ(&millPad.gameObject(), &*areas.List_GuideTrans[1]);
    EXPECT_EQ(PadsShowing(), std::vector<int>{millPad.int_areaId}) << "the mill's pad is on offer";

    ASSERT_TRUE(WalkTo(millPad.transform().position()));
    Seconds(0.2f * millPad.int_needCoin / 10 + 1.5f);
    ASSERT_TRUE(millPad.bIsUnlocked);
    EXPECT_EQ(PadsShowing(), std::vector<int>{}) << "an open pad and the pads after it show nothing";
}

}  // namespace
