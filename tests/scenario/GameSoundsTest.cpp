// The first minutes of the game scene, listened to: each thing the player sees happen plays its
// sound once per event (one chime per coin, per unit handed over, per purchase), and standing
// still afterwards plays nothing, so no sound repeats frame after frame.
#include "SliceWorld.h"

#include <map>

#include "game/audio/AudioManager.h"
#include "game/progression/AreaManager.h"
#include "game/progression/UnlockArea.h"
#include "game/world/CropItem.h"

namespace {

class GameSounds : public SliceWorld {
protected:
    std::string SceneName() const override { return "Game"; }

    // How often each effect has started since the last call.
    std::map<std::string, int64_t> Played() {
        std::map<std::string, int64_t> played;
        for (const auto& [name, source] : AudioManager::Instance().Dic_Effect) {
            const int64_t now = source ? source->playCount() : 0;
            if (now != seen_[name]) played[name] = now - seen_[name];
            seen_[name] = now;
        }
        return played;
    }
    using Plays = std::map<std::string, int64_t>;

private:
    std::map<std::string, int64_t> seen_;
};

TEST_F(GameSounds, EachEventPlaysItsSoundOnceAndStandingStillPlaysNothing) {
    ASSERT_FALSE(AudioManager::Instance().Dic_Effect.empty()) << "the boot scene brings the effects";
    Frames(2);
    EXPECT_EQ(Played(), Plays{}) << "the start is silent";
    AreaManager& areas = AreaManager::Instance();

    // Each welcome coin collected chimes.
    ASSERT_TRUE(WalkTo(areas.List_GuideTrans[0]->transform().position()));
    Seconds(8);
    const int64_t coins = UserDataManager::Instance().GetCoin() / 10;
    ASSERT_GT(coins, 0);
    EXPECT_EQ(Played(), (Plays{{"Effect_CoinFly", coins}}));
    Seconds(3);
    EXPECT_EQ(Played(), Plays{}) << "an emptied pile is quiet";

    // Each coin paid into the pad chimes, and the pad opening plays the purchase once.
    UnlockArea& millPad = *areas.List_UnlockAreas[0];
    ASSERT_TRUE(WalkTo(millPad.transform().position()));
    Seconds(0.2f * millPad.int_needCoin / 10 + 1.5f);
    ASSERT_TRUE(millPad.bIsUnlocked);
    EXPECT_EQ(Played(), (Plays{{"Effect_CoinFly", millPad.int_needCoin / 10}, {"Effect_Buy", 1}}));
    Seconds(3);
    EXPECT_EQ(Played(), Plays{}) << "standing on an open pad is quiet";

    // Each ripe unit handed to the character pops once; staying in the plot adds nothing.
    CropItem& wheat = *areas.List_CropItem[0];
    Seconds(6);
    ASSERT_TRUE(wheat.GetIsPlantFinish());
    ASSERT_TRUE(WalkTo(wheat.transform().position()));
    Seconds(1);
    const auto carried = static_cast<int64_t>(player->List_FruitItem.size());
    ASSERT_GT(carried, 0);
    EXPECT_EQ(Played(), (Plays{{"Effect_Pao", carried}}));
    Seconds(3);
    EXPECT_EQ(Played(), Plays{}) << "a full stack in the plot is quiet";

    // With no coins left, stepping on a pad says so once, not while standing there. (The approach
    // is straight: the character's box turns with it, so zig-zagging over a pad's edge would
    // step on and off it.)
    UserDataManager::Instance().SubCoin(UserDataManager::Instance().GetCoin());
    UnlockArea& next = *areas.List_UnlockAreas[1];
    next.SetCurrUnlock();
    const engine::Vector3 along = engine::Quaternion::Euler(0, 45, 0) * engine::Vector3{1, 0, 0};
    player->transform().SetPosition(next.transform().position() - along * 3);
    Frames(2);
    Played();
    ASSERT_TRUE(WalkTo(next.transform().position()));
    Seconds(3);
    EXPECT_EQ(Played(), (Plays{{"Effect_Lack", 1}}));
}

}  // namespace
