// The record operations: their effects, their clamps, and which of them write the save file.
#include <functional>
#include <limits>

#include "ManagerFixture.h"

namespace {

using namespace persistence_test;

// Every test here starts from a loaded record, so operations can be called straight away.
class UserDataOperations : public ManagerTest {
protected:
    void SetUp() override {
        // An override replaces the base set-up, so that has to be called explicitly, and before
        // the manager is used.
        ManagerTest::SetUp();
        Manager().Load();
    }
};

// Each row runs one operation on a fresh record and checks two things: the value read back, and
// whether the save file followed. A new operation needs just a new row.
TEST_F(UserDataOperations, EachOperationChangesItsFieldWithClampsAndSavesWhenItShould) {
    using M = UserDataManager;
    constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
    constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();
    struct Case {
        const char* name;
        std::function<void(UserData&)> before;  // applied to the record and saved first
        std::function<void(M&)> act;
        // One int64_t result type serves every getter: the smaller integers widen without loss,
        // and booleans compare as 0 and 1.
        std::function<int64_t(const M&)> read;
        int64_t expected;
        // False means that the file must stay byte for byte the same, even if the record in memory
        // changes.
        bool saves;
    };
    // The value is captured by copy because the returned function runs long after this call has
    // ended.
    auto coin = [](int64_t v) { return [v](UserData& d) { d.coin(v); }; };
    auto diamond = [](int32_t v) { return [v](UserData& d) { d.diamond(v); }; };
    auto none = [](UserData&) {};
    // The limit rows sit right at the edges. kMax64 - 5 plus 10 must stop at kMax64. Subtracting
    // kMin32 from 0 gives 2147483648, one more than int32 holds, so it stops at kMax32. SubFruit
    // is the exception: 0 minus 5 stays -5 and is not saved.
    const Case cases[] = {
        {"AddCoin", coin(100), [](M& m) { m.AddCoin(25); }, &M::GetCoin, 125, true},
        {"AddCoin has no upper limit but never wraps", coin(kMax64 - 5), [](M& m) { m.AddCoin(10); }, &M::GetCoin,
         kMax64, true},
        {"SubCoin", coin(30), [](M& m) { m.SubCoin(10); }, &M::GetCoin, 20, true},
        {"SubCoin stops at 0", coin(30), [](M& m) { m.SubCoin(50); }, &M::GetCoin, 0, true},
        {"SubCoin of a negative count adds", coin(30), [](M& m) { m.SubCoin(-20); }, &M::GetCoin, 50, true},
        {"SubCoin beyond int32 balances", coin(int64_t{1} << 40), [](M& m) { m.SubCoin(kMax32); }, &M::GetCoin,
         (int64_t{1} << 40) - kMax32, true},
        {"AddDiamond", diamond(5), [](M& m) { m.AddDiamond(7); }, &M::GetDiamond, 12, true},
        {"AddDiamond never wraps", diamond(kMax32 - 1), [](M& m) { m.AddDiamond(5); }, &M::GetDiamond, kMax32, true},
        {"SubDiamond stops at 0", diamond(5), [](M& m) { m.SubDiamond(7); }, &M::GetDiamond, 0, true},
        {"SubDiamond of the lowest count stays in range", diamond(0), [](M& m) { m.SubDiamond(kMin32); },
         &M::GetDiamond, kMax32, true},
        {"AddMood", none, [](M& m) { m.AddMood(4); }, &M::GetMood, 4, true},
        {"SubMood stops at 0", [](UserData& d) { d.mood(3); }, [](M& m) { m.SubMood(9); }, &M::GetMood, 0, true},
        {"SubFruit has no lower limit and does not save", none, [](M& m) { m.SubFruit(2, 5); },
         [](const M& m) { return m.GetFruitCount(2); }, -5, false},
        {"AddEmployee", none, [](M& m) { m.AddEmployee(3, 2); }, [](const M& m) { return m.GetEmployee(3); }, 2, true},
        {"AddLevel", none, [](M& m) { m.AddLevel(1, 3); }, [](const M& m) { return m.GetLevel(1); }, 3, true},
        {"AddLevelWatchAD", none, [](M& m) { m.AddLevelWatchAD(2); },
         [](const M& m) { return m.GetLevelWatchADCount(2); }, 1, true},
        {"ResetLevelWatchADCount",
         [](UserData& d) {
             // Starting at 4 makes the reset visible; a list of zeros would pass even if nothing
             // happened.
             d.levelADCountList(std::vector<int32_t>{4, 4, 4});
         },
         [](M& m) { m.ResetLevelWatchADCount(1); }, [](const M& m) { return m.GetLevelWatchADCount(1); }, 0, true},
        {"AddLevel outside the list is dropped", none, [](M& m) { m.AddLevel(3, 1); },
         [](const M& m) { return m.GetLevel(3); }, 0, false},
        {"AddEmployee at a negative index is dropped", none, [](M& m) { m.AddEmployee(-1, 1); },
         [](const M& m) { return m.GetEmployee(-1); }, 0, false},
        {"AddUnlockedCount", none, [](M& m) { m.AddUnlockedCount(); }, &M::GetUnlockedCount, 1, true},
        {"AddGuideIndex", none, [](M& m) { m.AddGuideIndex(); }, &M::GetGuideIndex, 1, true},
        {"AddUnlockCount", none, [](M& m) { m.AddUnlockCount(); }, &M::GetUnlockCount, 1, true},
        {"SetMusicEnable", none, [](M& m) { m.SetMusicEnable(false); }, &M::GetMusicStatu, false, true},
        {"SetEffectEnbale", none, [](M& m) { m.SetEffectEnbale(false); }, &M::GetEffectStatu, false, true},
        {"SetLanguage", none, [](M& m) { m.SetLanguage(7); }, &M::GetLanguage, 7, true},
        {"SetRemoveAD", none, [](M& m) { m.SetRemoveAD(true); }, &M::GetRemoveAD, true, true},
        {"AddWatchADCount", [](UserData& d) { d.watchADCount(1); }, [](M& m) { m.AddWatchADCount(2); },
         &M::GetWatchADCount, 3, true},
        {"SetWatchADCount", [](UserData& d) { d.watchADCount(4); }, [](M& m) { m.SetWatchADCount(0); },
         &M::GetWatchADCount, 0, true},
        {"AddWatchADCoinCount", none, [](M& m) { m.AddWatchADCoinCount(3); }, &M::GetWatchADCoinCount, 3, true},
        {"SetWatchADCoinCount", none, [](M& m) { m.SetWatchADCoinCount(2); }, &M::GetWatchADCoinCount, 2, true},
        {"SetLastLoginTime", none, [](M& m) { m.SetLastLoginTime(1766400123); }, &M::GetLastLoginTime, 1766400123,
         true},
        {"SetDiamondGuide", none, [](M& m) { m.SetDiamondGuide(true); }, &M::GetDiamondGuide, true, true},
        {"SetDiamondGuideGet", none, [](M& m) { m.SetDiamondGuideGet(true); }, &M::GetDiamondGuideGet, true, true},
        {"SetRated", none, [](M& m) { m.SetRated(true); }, &M::GetRated, true, true},
        {"SetFirstLogin", none, [](M& m) { m.SetFirstLogin(false); }, &M::GetFirstLogin, false, true},
        {"SetAcceptPolicy", none, [](M& m) { m.SetAcceptPolicy(true); }, &M::GetAcceptPolicy, true, true},
    };
    // This is a copy, so the rows cannot affect one another through the manager's record.
    const UserData fresh = Manager().userData();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserData start = fresh;
        c.before(start);
        Manager().userData(start);
        // Saving first makes file and memory agree, so any difference found after the operation
        // comes from the operation itself.
        Manager().Save();
        const Bytes fileBefore = SavedBytes();

        c.act(Manager());

        EXPECT_EQ(c.read(Manager()), c.expected);
        if (c.saves) {
            // The file is decoded and compared as a whole record, so a save that misses or damages
            // another field fails too.
            EXPECT_EQ(FileRecord(), Manager().userData());
        } else {
            // Comparing raw bytes catches any rewrite that alters the content. For SubFruit,
            // memory has moved on to -5 while the file has not.
            EXPECT_EQ(SavedBytes(), fileBefore);
        }
    }
}

TEST_F(UserDataOperations, ChangesOutsideAListAreLoggedAsErrors) {
    // Index 5 lies outside the list, whose valid indexes end at 2.
    Manager().AddLevel(5, 1);
    bool logged = false;
    // The result accumulates over all captured lines, so other messages may come before or after;
    // the error must name the list concerned.
    for (const auto& line : log.lines)
        logged |= line.level == engine::LogLevel::Error && line.text.find("_levelList") != std::string::npos;
    EXPECT_TRUE(logged);
}

// A payment record is identified by pad and type together. The arguments are pad, coins, type, so
// the first two calls merge into 20 for type 0 and the third opens a separate record with 30 for
// type 1.
TEST_F(UserDataOperations, PartPaymentsAddUpPerPadAndTypeAndClear) {
    auto& m = Manager();
    m.AddCoinData(7, 10, 0);
    m.AddCoinData(7, 10, 0);
    m.AddCoinData(7, 30, 1);
    EXPECT_EQ(m.GetCoinData(7, 0), 20);
    EXPECT_EQ(m.GetCoinData(7, 1), 30);
    // A pair that was never paid reads as 0 and needs no record.
    EXPECT_EQ(m.GetCoinData(8, 0), 0);
    EXPECT_EQ(m.userData().coinData()->size(), 2u) << "one record per pad and type";
    EXPECT_EQ(FileRecord().coinData(), m.userData().coinData());

    // Only the pair named is cleared; the 30 coins of type 1 on the same pad must survive, in
    // memory and on disk.
    m.ClearCoinData(7, 0);
    EXPECT_EQ(m.GetCoinData(7, 0), 0);
    EXPECT_EQ(m.GetCoinData(7, 1), 30);
    EXPECT_EQ(FileRecord().coinData(), m.userData().coinData());
}

TEST_F(UserDataOperations, ClearingAPadWithoutARecordStillWrites) {
    auto& m = Manager();
    // userData() gives direct access to the record, so this assignment bypasses the operations and
    // their saving. The 99 can reach the file only through the save that ClearCoinData makes,
    // although it finds nothing to clear.
    m.userData().coin(99);  // a change not yet on disk
    m.ClearCoinData(3, 1);
    EXPECT_EQ(FileRecord().coin(), 99);
}

TEST_F(UserDataOperations, PaymentsIntoARecordWithoutAListStartOne) {
    auto& m = Manager();
    // Without a list, reading must give 0, and the first payment must create the list before it
    // adds its record.
    m.userData().coinData(std::nullopt);
    EXPECT_EQ(m.GetCoinData(1, 0), 0);
    m.AddCoinData(1, 10, 0);
    EXPECT_EQ(m.GetCoinData(1, 0), 10);
    // Reading from an absent level list likewise gives 0.
    m.userData().levelList(std::nullopt);
    EXPECT_EQ(m.GetLevel(0), 0);
}

}  // namespace
