/*
 * Checks the balance first, then the missing amount, before the character starts streaming coins
 * to a pad.
 */
#include "game/progression/PadPayment.h"

#include <utility>

#include "game/characters/PlayerController.h"
#include "game/data/UserDataManager.h"

namespace {

constexpr int32_t kCoinValue = 10;

}  // namespace

void StreamCoinsToPad(PlayerController& character, int32_t missing, engine::Vector3 target,
                      std::function<void()> onLand, std::function<void()> onLaunch) {
    if (UserDataManager::Instance().GetCoin() <= 0) {
        character.CueNotEnoughCoins();
        return;
    }
    // Price 50 with 30 landed and two coins in flight gives 50 - 30 - 20 = 0, so nothing launches.
    if (missing < kCoinValue) return;  // what is still missing is already on its way
    character.SendCoin(missing, target, std::move(onLand), std::move(onLaunch));
}
