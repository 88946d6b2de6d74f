#pragma once
// Owner of the player record. Every read and change of a balance, counter, flag or level goes
// through here, and every change that the game must keep is written through to the save file
// at once (Save), so there is no separate save step and no unsaved state.
//
// Arithmetic saturates at the field's limits instead of overflowing. List operations take indexes
// inside the list; a read outside it gives 0 and a change outside it is dropped with an error line,
// so a damaged or foreign save cannot crash the game.
#include <cstdint>
#include <memory>
#include <string>

#include "game/core/Singleton.h"
#include "game/data/UserData.h"

class DataFolderLock;
class SaveWriter;

class UserDataManager : public Singleton<UserDataManager> {
public:
    // The persistent data folder followed by "/Profile.dat", fixed when the manager is made.
    UserDataManager();
    // Waits until the newest record is on disk.
    ~UserDataManager();

    const std::string dataFilePath;

    UserData& userData() { return _userData; }
    const UserData& userData() const { return _userData; }
    void userData(UserData value) { _userData = std::move(value); }

    // Locks the data folder against a second game playing from it (DataFolderLock.h), reads the
    // save, repairs it (RepairRecord), then saves. A missing or empty file gives a new
    // record; one that was read but cannot be deciphered or parsed is first kept beside it as
    // Profile.dat.unreadable.N (never over an earlier copy). Throws SaveFileError, changing
    // nothing, when the file cannot be opened or read (permissions, an I/O error) or an unreadable
    // one cannot be kept; engine::CryptoError when the pass phrase setting fails the key checks.
    UserData& Load();
    void Init();
    void DealOldVersion();
    // Gives a loaded record the lists of a new record where they are missing or short (keeping
    // every value) and brings values into what the game can use (staff levels up to LevelMax,
    // hire-pad levels up to CashierLevelMax, counters not below 0); one error line says what.
    void RepairRecord();
    void InitDesEncrypt(const std::string& key);
    // Hands a copy of the whole record to the background writer, which writes the newest one
    // crash-safely; the frame does not wait for the disk. A failed write is logged as an error
    // at the next save and thrown by WaitForSaves.
    void Save();
    // How many times this run saved the record (economy runs report it).
    int64_t SaveCount() const { return saveCount_; }
    // Returns once the newest record is on disk (pause, quit); throws SaveFileError when its write
    // failed.
    void WaitForSaves();
    // Off: Save writes before it returns (for measuring both ways). On by default.
    void SetBackgroundSaving(bool on);

    int64_t GetCoin() const { return _userData.coin(); }
    void AddCoin(int32_t count);
    void SubCoin(int32_t count);
    int32_t GetDiamond() const { return _userData.diamond(); }
    void AddDiamond(int32_t count);
    void SubDiamond(int32_t count);
    int32_t GetMood() const { return _userData.mood(); }
    void AddMood(int32_t count);
    void SubMood(int32_t count);

    const IntList& GetFruitCounts() const { return _userData.fruitCounts(); }
    int32_t GetFruitCount(int32_t fruitIndex) const;
    void SubFruit(int32_t fruitIndex, int32_t count);
    const IntList& GetEmployeeCounts() const { return _userData.unlockedEmployee(); }
    int32_t GetEmployee(int32_t employeeIndex) const;
    void AddEmployee(int32_t employeeIndex, int32_t count);
    int32_t GetLevel(int32_t levelIndex) const;
    void AddLevel(int32_t levelIndex, int32_t count);
    int32_t GetLevelWatchADCount(int32_t index) const;
    void AddLevelWatchAD(int32_t index);
    void ResetLevelWatchADCount(int32_t index);

    int32_t GetUnlockedCount() const { return _userData.unlockedArea(); }
    void AddUnlockedCount();
    int32_t GetGuideIndex() const { return _userData.guideIndex(); }
    void AddGuideIndex();
    int32_t GetUnlockCount() const { return _userData.unlockCount(); }
    void AddUnlockCount();

    bool GetMusicStatu() const { return _userData.musicEnable(); }
    void SetMusicEnable(bool statu);
    bool GetEffectStatu() const { return _userData.effectEnable(); }
    void SetEffectEnbale(bool statu);
    int32_t GetLanguage() const { return _userData.language(); }
    void SetLanguage(int32_t index);
    bool GetRemoveAD() const { return _userData.removeAD(); }
    void SetRemoveAD(bool statu);
    int32_t GetWatchADCount() const { return _userData.watchADCount(); }
    void AddWatchADCount(int32_t count);
    void SetWatchADCount(int32_t count);
    int32_t GetWatchADCoinCount() const { return _userData.watchADCoinCount(); }
    void AddWatchADCoinCount(int32_t count);
    void SetWatchADCoinCount(int32_t count);
    int64_t GetLastLoginTime() const { return _userData.lastLoginTime(); }
    void SetLastLoginTime(int64_t time);
    bool GetDiamondGuide() const { return _userData.diamondGuide(); }
    void SetDiamondGuide(bool statu);
    bool GetDiamondGuideGet() const { return _userData.diamondGuideGet(); }
    void SetDiamondGuideGet(bool statu);
    bool GetRated() const { return _userData.rated(); }
    void SetRated(bool statu);
    bool GetFirstLogin() const { return _userData.firstLogin(); }
    void SetFirstLogin(bool statu);
    bool GetAcceptPolicy() const { return _userData.acceptPolicy(); }
    void SetAcceptPolicy(bool statu);

    // Part payments of pay pads, keyed by (pad ID, pad type).
    int32_t GetCoinData(int32_t areaID, int32_t areaType) const;
    void AddCoinData(int32_t areaID, int32_t count, int32_t areaType);
    void ClearCoinData(int32_t areaID, int32_t areaType);

private:
    // The first record whose ID and AreaType both match, in list order, or null.
    AreaCoinData* GetCoindData(int32_t areaID, int32_t areaType);
    // Renames an unreadable save aside so the new record does not destroy it.
    void KeepUnreadable(const std::string& reason) const;

    UserData _userData;
    int64_t saveCount_ = 0;
    bool backgroundSaving_ = true;
    std::string lastSaveFailure_;  // the save failure logged last, until a save is known to be on disk
    static void StopWriterAtExit();
    // Held from the first load until the manager goes, after the writer is done (declared first,
    // so it is released last).
    std::unique_ptr<DataFolderLock> folderLock_;
    std::unique_ptr<SaveWriter> writer_;
};
