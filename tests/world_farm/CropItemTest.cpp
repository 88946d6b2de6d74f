/*
 * Runs crop plots through planting, growth, handover and regrowth in a world that is stepped by
 * hand. Unlocking a plot plants its spots after a short delay, the units grow until ripe, and a
 * character's contact then moves ripe units into its free carrying slots while the emptied spots
 * start again. The tests follow units by pointer, to tell a unit that was handed over from the one
 * that replaced it. Order matters throughout: a contact hands over only what has ripened by then,
 * and a unit joins the character's list only after its flight.
 */
#include <gtest/gtest.h>

#include "FarmWorld.h"
#include "game/world/ProductItem.h"

using namespace farmtest;

namespace {

class CropPlotTest : public FarmWorld {
protected:
    // A six-spot plot of crop 1 (3 s to grow), unlocked and stepped until every unit is ripe.
    CropItem& RipePlot() {
        CropItem& plot = Plot("Plot", 6, 1, "Fruit", {0, 0, 0});
        plot.Unlock();
        // Planting delay, growing time and a small margin, so all the units are ripe when the plot
        // is returned.
        StepSeconds(0.75f + 3.0f + 0.1f);
        return plot;
    }
    // A snapshot of the units in spot order. The pointers do not own anything; they let a test
    // recognise the original units after the plot has put new ones in their entries.
    static std::vector<FruitItem*> Units(const CropItem& plot) {
        std::vector<FruitItem*> units;
        for (const auto& u : plot.List_FruitItemPrefabs) units.push_back(u.get());
        return units;
    }
};

TEST_F(CropPlotTest, PlantingFillsEverySpotAfterTheDelayAndGrowsThem) {
    CropItem& plot = Plot("Plot", 6, 1, "Fruit");
    auto& arrow = world->CreateObject("Arrow");
    plot.guideArrow = &arrow;
    PlayerController& player = Character("Player");
    plot.Unlock();

    // The planting delay is 0.75 s: nothing is there at 0.7 s, and all six units are there at 0.8
    // s.
    StepSeconds(0.7f);
    EXPECT_TRUE(plot.List_FruitItemPrefabs.empty());
    StepSeconds(0.1f);
    ASSERT_EQ(plot.List_FruitItemPrefabs.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        FruitItem* unit = plot.List_FruitItemPrefabs[i].get();
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->transform().parent(), plot.List_FruitPoss[i].get());
        EXPECT_EQ(unit->PlantStatu, PlantStatu::StartPlant);
        EXPECT_EQ(unit->fruitID, 1);
    }

    // Nothing ripe: the contact is ignored, guide step included.
    StepSeconds(1.5f);
    plot.SetGuideTarget();
    const int32_t guide = GuideIndex();
    Enter(plot, player);
    EXPECT_EQ(GuideIndex(), guide);
    EXPECT_TRUE(plot.bIsGuide);
    EXPECT_TRUE(arrow.activeSelf());
    EXPECT_EQ(player.GettingFruitCount, 0);
    EXPECT_FALSE(plot.GetIsPlantFinish());
    FruitItem& first = *plot.List_FruitItemPrefabs[0];
    EXPECT_EQ(first.transform().parent(), plot.List_FruitPoss[0].get());
    // Size follows growth in a straight line over the 3 s. At 2.3 s after unlocking, the unit has
    // grown for about 1.55 s and stands at roughly 0.52 of full size.
    EXPECT_NEAR(first.transform().localScale().x, first.plantTime / 3.0f, 1e-5f);
    EXPECT_GT(first.transform().localScale().x, 0.4f);

    // Brings the total to 3.9 s, past the 3.75 s at which the units ripen.
    StepSeconds(1.6f);
    EXPECT_TRUE(plot.GetIsPlantFinish());
    for (const auto& u : plot.List_FruitItemPrefabs) {
        EXPECT_EQ(u->PlantStatu, PlantStatu::PlantFinsh);
        EXPECT_EQ(u->transform().localScale().x, 1.0f);
    }
}

TEST_F(CropPlotTest, HangingUnitGrowsFromItsTopAnchorAndHangsBackWhenRipe) {
    CropItem& plot = Plot("Plot", 1, 1, "HangFruit", {2, 0, 0});
    plot.Unlock();
    StepSeconds(0.75f + 1.5f);
    FruitItem& unit = *plot.List_FruitItemPrefabs[0];
    // While the unit grows, the anchor sits between the spot and the unit, and it is the anchor
    // that is scaled. Once ripe, the order turns round and the anchor hangs under the unit again.
    Transform& anchor = *unit.transf_TopPos;
    EXPECT_EQ(anchor.parent(), plot.List_FruitPoss[0].get());
    EXPECT_EQ(unit.transform().parent(), &anchor);
    EXPECT_EQ(unit.transform().localScale().x, 1.0f);
    EXPECT_NEAR(anchor.localScale().x, unit.plantTime / 3.0f, 1e-5f);
    // Growing about the top: the anchor stays put one unit above the spot, the unit below it.
    ExpectNear(anchor.position(), {2, 1, 0});
    // With the anchor at y = 1 and half grown, the unit sits near y = 0.5, and it reaches the spot
    // at y = 0 when fully grown.
    EXPECT_NEAR(unit.transform().position().y, 1 - anchor.localScale().x, 1e-4f);

    // Planting again while it grows takes the anchor away with the unit.
    plot.StartPlanting(Row(1));
    StepSeconds(0.8f);
    // The single child is the new unit's anchor. An old anchor left behind would make it two.
    EXPECT_EQ(plot.List_FruitPoss[0]->childCount(), 1);

    StepSeconds(3.0f);
    // Fetched again because planting has replaced the unit that the earlier reference pointed to.
    FruitItem& ripe = *plot.List_FruitItemPrefabs[0];
    EXPECT_TRUE(ripe.GetIsPlantFinish());
    EXPECT_EQ(ripe.transform().parent(), plot.List_FruitPoss[0].get());
    EXPECT_EQ(ripe.transf_TopPos->parent(), &ripe.transform());
    ExpectNear(ripe.transform().position(), {2, 0, 0});
    ExpectNear(ripe.transf_TopPos->position(), {2, 1, 0});
}

TEST_F(CropPlotTest, HandsLowestSpotsIntoFreeSlotsAndRegrowsThem) {
    CropItem& plot = RipePlot();
    const std::vector<FruitItem*> ripe = Units(plot);
    PlayerController& player = Character("Player", 4);

    Enter(plot, player);
    // Four slots are free and six units are ripe, so the four lowest spots are emptied, with one
    // sound for each unit. GettingFruitCount goes up on contact, before any unit has arrived.
    EXPECT_EQ(plot.getIndexs, (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(pao->playCount(), 4);
    EXPECT_EQ(player.GettingFruitCount, 4);
    for (size_t i = 0; i < 6; ++i) {
        FruitItem* entry = plot.List_FruitItemPrefabs[i].get();
        ASSERT_NE(entry, nullptr);
        // Spots 4 and 5 were not needed, so they keep their original ripe units.
        if (i >= 4) {
            EXPECT_EQ(entry, ripe[i]);
            EXPECT_TRUE(entry->GetIsPlantFinish());
            continue;
        }
        EXPECT_NE(entry, ripe[i]);
        EXPECT_EQ(entry->transform().parent(), plot.List_FruitPoss[i].get());
        // The replacement is planted during the contact itself, without the initial delay, and
        // starts at size zero. The old unit is already parented to the character's slot but still
        // on its way.
        EXPECT_EQ(entry->transform().localScale(), Vector3::zero);
        EXPECT_EQ(entry->PlantStatu, PlantStatu::StartPlant);
        EXPECT_EQ(ripe[i]->transform().parent(), Slot(player, i));
        EXPECT_TRUE(ripe[i]->bStartMove);
    }

    // The flight takes half a second, and the extra tick lets the arrival be processed. Only then
    // do the units appear in the character's list, in spot order.
    StepSeconds(0.5f + kDt);
    ASSERT_EQ(player.List_FruitItem.size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(player.List_FruitItem[k].get(), ripe[k]);
        ExpectNear(ripe[k]->transform().position(), Slot(player, k)->position());
    }
    EXPECT_TRUE(player.GetFruitFinished);
    EXPECT_TRUE(player.GetMaxFruit());

    // Full: a pending guide step completes, nothing is handed.
    auto& arrow = world->CreateObject("Arrow");
    plot.guideArrow = &arrow;
    plot.SetGuideTarget();
    const int32_t guide = GuideIndex();
    Enter(plot, player);
    // A full character still completes the guide step, although it receives nothing.
    EXPECT_EQ(GuideIndex(), guide + 1);
    EXPECT_FALSE(plot.bIsGuide);
    EXPECT_FALSE(arrow.activeSelf());
    EXPECT_EQ(plot.List_FruitItemPrefabs[4].get(), ripe[4]);
    EXPECT_EQ(plot.List_FruitItemPrefabs[5].get(), ripe[5]);
    EXPECT_FALSE(ripe[4]->bStartMove);

    // A worker takes the rest, without the player's sound; its spots regrow.
    PlayerController& worker = Character("Worker", 4, {5, 0, -3});
    Enter(plot, worker);
    // getIndexs holds only the spots of the latest handover, not those given to the player before.
    EXPECT_EQ(plot.getIndexs, (std::vector<int32_t>{4, 5}));
    EXPECT_EQ(pao->playCount(), 4);
    for (size_t i = 4; i < 6; ++i) {
        EXPECT_EQ(ripe[i]->transform().parent(), Slot(worker, i - 4));
        EXPECT_NE(plot.List_FruitItemPrefabs[i].get(), ripe[i]);
        EXPECT_EQ(plot.List_FruitItemPrefabs[i]->transform().parent(), plot.List_FruitPoss[i].get());
    }
    // All six spots have been replanted by now, and none of them has had time to ripen.
    EXPECT_FALSE(plot.GetIsPlantFinish());
    StepSeconds(0.5f + kDt);
    EXPECT_EQ(worker.List_FruitItem.size(), 2u);
}

TEST_F(CropPlotTest, PlantingAgainReplacesTheUnitsInsteadOfStackingThem) {
    CropItem& plot = RipePlot();
    plot.StartPlanting(Row(1));
    // Just past the planting delay, so the second set of units is in place but still growing.
    StepSeconds(0.8f);
    ASSERT_EQ(plot.List_FruitItemPrefabs.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        // One child for each spot shows that the first set was removed and not left underneath.
        EXPECT_EQ(plot.List_FruitPoss[i]->childCount(), 1);
        EXPECT_EQ(plot.List_FruitItemPrefabs[i]->PlantStatu, PlantStatu::StartPlant);
    }
}

TEST_F(CropPlotTest, PlotWithoutRegrowthNeverHandsACarriedUnitAgain) {
    CropItem& plot = Plot("Plot", 2, 1, "RipeUnit");
    // Spots that are handed over stay empty. The prefab used here needs no growing time, so 0.8 s
    // of waiting is enough.
    plot.bIsAutoCreate = false;
    plot.Unlock();
    StepSeconds(0.8f);
    PlayerController& player = Character("Player", 4);
    Enter(plot, player);
    StepSeconds(0.6f);
    ASSERT_EQ(player.List_FruitItem.size(), 2u);
    EXPECT_FALSE(plot.GetIsPlantFinish());

    // The worker has free slots, so it stays empty only because the plot has nothing left. The
    // player's unit must also stay in its slot and not be pulled across.
    PlayerController& worker = Character("Worker", 4, {5, 0, -3});
    Enter(plot, worker);
    StepSeconds(0.6f);
    EXPECT_TRUE(worker.List_FruitItem.empty());
    EXPECT_EQ(player.List_FruitItem[1]->transform().parent(), Slot(player, 1));
}

TEST_F(CropPlotTest, UnlimitedPlotGivesOneUnitPerEntryToCharactersWithoutUnits) {
    CropItem& plot = Plot("Grass", 1, 11, "RipeUnit");
    // Such a plot keeps no stock: each contact creates a new unit at the spot, which is why it is
    // found through the spot's children while the plot's list stays empty.
    plot.bUnlimit = true;
    Step();  // starting plants it at once
    EXPECT_TRUE(plot.GetIsPlantFinish());

    PlayerController& player = Character("Player", 4);
    Enter(plot, player);
    Transform& spot = *plot.List_FruitPoss[0];
    ASSERT_EQ(spot.childCount(), 1);
    FruitItem& unit = *spot.GetChild(0).gameObject().GetComponent<FruitItem>();
    EXPECT_EQ(unit.transform().localScale(), Vector3::one);
    EXPECT_EQ(unit.fruitID, 11);
    EXPECT_TRUE(unit.bStartMove);
    EXPECT_TRUE(plot.List_FruitItemPrefabs.empty());
    // The sound that a normal plot plays for the player is not played here.
    EXPECT_EQ(pao->playCount(), 0);
    StepSeconds(0.5f + kDt);
    ASSERT_EQ(player.List_FruitItem.size(), 1u);
    EXPECT_EQ(player.List_FruitItem[0].get(), &unit);
    EXPECT_EQ(spot.childCount(), 0);

    // Holding a unit: nothing.
    Enter(plot, player);
    // Longer than a flight, so a unit created by mistake would have arrived and been counted.
    StepSeconds(0.6f);
    EXPECT_EQ(spot.childCount(), 0);
    EXPECT_EQ(player.List_FruitItem.size(), 1u);

    // Holding only a product: one unit, onto the next free slot.
    PlayerController& worker = Character("Worker", 4, {5, 0, -3});
    auto& product = world->CreateObject("Product").AddComponent<ProductItem>();
    worker.ResetGetFruitCount();
    worker.GetProduct(product);
    Enter(plot, worker);
    StepSeconds(0.5f + kDt);
    ASSERT_EQ(worker.List_FruitItem.size(), 1u);
    // The product already takes slot 0, so the unit goes to slot 1 although it is the first in the
    // unit list.
    EXPECT_EQ(worker.List_FruitItem[0]->transform().parent(), Slot(worker, 1));
}

TEST_F(CropPlotTest, ContactsFromOtherObjectsAreIgnored) {
    // A ripe plot, so an ignored contact cannot be put down to a lack of units. The first visitor
    // is a character without the tag, the second has the tag but is not a character, and both must
    // be turned away.
    CropItem& plot = RipePlot();
    PlayerController& untagged = Character("Visitor", 4);
    untagged.gameObject().SetTag("Untagged");
    Enter(plot, untagged);
    auto& stranger = world->CreateObject("Stranger");
    stranger.SetTag("Player");
    plot.OnTriggerEnter(stranger.AddComponent<engine::BoxCollider>());
    EXPECT_TRUE(plot.getIndexs.empty());
    EXPECT_EQ(untagged.GettingFruitCount, 0);
}

}  // namespace
