// One walk of the whole chain on the shipped slice, through the keyboard only:
// plot → machine → shelf, then a coin pile into the balance.
#include "SliceWorld.h"

#include "engine/input/KeyCode.h"
#include "game/world/CropItem.h"
#include "game/world/FruitItem.h"
#include "game/world/GoldSpawner.h"
#include "game/world/ProductionItem.h"
#include "game/world/ShelvesItem.h"

namespace {

template <class T>
int Alive(const std::vector<engine::Ref<T>>& list) {
    return static_cast<int>(std::count_if(list.begin(), list.end(), [](const auto& r) { return bool(r); }));
}

TEST_F(SliceWorld, HarvestFeedCollectStockAndCashIn) {
    CropItem& wheat = Item<CropItem>("Plot_Wheat");
    ProductionItem& mill = Item<ProductionItem>("Machine_Mill");
    ShelvesItem& shelf = Item<ShelvesItem>("Shelf_Bread");
    GoldSpawner& pile = Item<GoldSpawner>("Shelf_Bread_Coins");

    // The plot fills 0.75 s after the slice opens and its wheat ripens in 3 s.
    Seconds(4.5f);
    ASSERT_EQ(wheat.List_FruitItemPrefabs.size(), 6u);
    ASSERT_TRUE(wheat.GetIsPlantFinish());

    // Walking into the plot fills the four free carry slots with ripe wheat.
    ASSERT_TRUE(WalkTo(wheat.transform().position()));
    Seconds(1);
    EXPECT_EQ(player->Int_MaxFruit, 4);
    EXPECT_EQ(player->List_FruitItem.size(), 4u);
    EXPECT_EQ(player->currIndex, 4);
    EXPECT_TRUE(player->GetMaxFruit());
    int growing = 0;
    for (auto& unit : wheat.List_FruitItemPrefabs) growing += unit && !unit->GetIsPlantFinish();
    EXPECT_EQ(growing, 4) << "each handed spot regrows at once";

    // At the mill the wheat goes in, one unit every half second, as long as the mill has a place
    // for the bread: three output slots take three, the fourth wheat stays carried.
    ASSERT_TRUE(WalkTo(mill.transform().position()));
    Seconds(2.5f);
    EXPECT_EQ(player->List_FruitItem.size(), 1u);
    EXPECT_EQ(player->currIndex, 1);

    // Leave, let the mill finish, come back: the bread fills the free slots, the wheat goes in.
    ASSERT_TRUE(WalkTo(mill.transform().position() + engine::Vector3{0, 0, -4}));
    Seconds(6);
    EXPECT_EQ(Alive(mill.List_ProductItem), 3);
    ASSERT_TRUE(WalkTo(mill.transform().position()));
    Seconds(1);
    EXPECT_EQ(player->List_ProductItem.size(), 3u);
    EXPECT_TRUE(player->List_FruitItem.empty());
    EXPECT_EQ(player->currIndex, 3);

    // The bread shelf takes all three.
    ASSERT_TRUE(WalkTo(shelf.transform().position()));
    Seconds(1);
    EXPECT_TRUE(player->List_ProductItem.empty());
    EXPECT_EQ(Alive(shelf.List_ProductItem), 3);
    EXPECT_EQ(shelf.GetUnusedPosCount(), 1);

    // The space key drops 30 coins on every pile; walking through one cashes them in, 10 each.
    ASSERT_TRUE(WalkTo(pile.transform().position() + engine::Vector3{-2, 0, 0}));
    const int64_t before = UserDataManager::Instance().GetCoin();
    EXPECT_EQ(before, 0);
    TapKey(engine::KeyCode::Space);
    Seconds(1);
    ASSERT_EQ(Alive(pile.goldReferences), 30);
    for (float dz : {-0.6f, 0.0f, 0.6f}) {
        ASSERT_TRUE(WalkTo(pile.transform().position() + engine::Vector3{-1.4f, 0, dz}));
        ASSERT_TRUE(WalkTo(pile.transform().position() + engine::Vector3{1.4f, 0, dz}));
    }
    Seconds(1);
    const int left = Alive(pile.goldReferences);
    EXPECT_LT(left, 30);
    EXPECT_EQ(UserDataManager::Instance().GetCoin(), before + 10 * (30 - left));
}

}  // namespace
