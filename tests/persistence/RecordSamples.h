#pragma once
// Records for the persistence tests.
#include "game/data/UserData.h"

namespace persistence_test {

// Every field away from its zero value, so a field lost on the way shows.
inline UserData SampleRecord() {
    UserData data;
    data.coin(9876543210);
    data.diamond(77);
    data.mood(3);
    data.musicEnable(true);
    data.effectEnable(true);
    data.language(5);
    data.fruitCounts(std::vector<int32_t>{1, 2, 3, 4, 5, 6});
    data.unlockedArea(12);
    data.guideIndex(31);
    data.unlockedEmployee(std::vector<int32_t>{2, 0, 1, 4});
    data.levelList(std::vector<int32_t>{1, 3, 2});
    data.levelADCountList(std::vector<int32_t>{0, 2, 1});
    data.removeAD(true);
    data.watchADCount(4);
    data.watchADCoinCount(2);
    data.lastLoginTime(1766400000);
    data.diamondGuide(true);
    data.diamondGuideGet(true);
    data.rated(true);
    data.coinData(std::vector<AreaCoinData>{{7, 0, 120}, {2, 1, 40}});
    data.unlockCount(9);
    data.firstLogin(true);
    data.acceptPolicy(true);
    return data;
}

}  // namespace persistence_test
