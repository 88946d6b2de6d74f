/*
 * Holds the player record as plain values behind accessors, with one private field walk that ties
 * each value to its name in the save file. Code that describes, reads or writes the record goes
 * through Fields, which hands a visitor the names and fields one after another, so converters need
 * no list of their own. Nothing here checks ranges or saves: UserDataManager changes the values
 * and decides when they go to disk. The class has no locking; a background save works on a copy.
 */
#pragma once
// The player record: every balance, counter, flag and level the game keeps between runs. It is
// written whole to the save file; the file's member names are the field names below, in this
// order. Lists may be absent (a record from an older save may lack one), hence std::optional.
// A record made here holds the type's zero values; UserDataManager::Init gives the new-record
// values.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "game/data/AreaCoinData.h"

using IntList = std::optional<std::vector<int32_t>>;
using CoinDataList = std::optional<std::vector<AreaCoinData>>;

class UserData {
public:
    // Getter and setter share a name and differ only in their arguments. The setters store
    // whatever they are given, negative values included; limits are applied by UserDataManager, in
    // its arithmetic and in RepairRecord after a load.
    int64_t coin() const { return _coin; }
    void coin(int64_t value) { _coin = value; }
    int32_t diamond() const { return _diamond; }
    void diamond(int32_t value) { _diamond = value; }
    int32_t mood() const { return _mood; }
    void mood(int32_t value) { _mood = value; }
    bool musicEnable() const { return _musicEnable; }
    void musicEnable(bool value) { _musicEnable = value; }
    bool effectEnable() const { return _effectEnable; }
    void effectEnable(bool value) { _effectEnable = value; }
    int32_t language() const { return _language; }
    void language(int32_t value) { _language = value; }
    // Each list has three accessors: a const view, a reference for changes in place and a setter
    // that moves its argument in. The optional must be tested before it is dereferenced, since an
    // absent list is a legal state.
    const IntList& fruitCounts() const { return _fruitCounts; }
    IntList& fruitCounts() { return _fruitCounts; }
    void fruitCounts(IntList value) { _fruitCounts = std::move(value); }
    int32_t unlockedArea() const { return _unlockedArea; }
    void unlockedArea(int32_t value) { _unlockedArea = value; }
    int32_t guideIndex() const { return _guideIndex; }
    void guideIndex(int32_t value) { _guideIndex = value; }
    const IntList& unlockedEmployee() const { return _unlockedEmployee; }
    IntList& unlockedEmployee() { return _unlockedEmployee; }
    void unlockedEmployee(IntList value) { _unlockedEmployee = std::move(value); }
    const IntList& levelList() const { return _levelList; }
    IntList& levelList() { return _levelList; }
    void levelList(IntList value) { _levelList = std::move(value); }
    const IntList& levelADCountList() const { return _levelADCountList; }
    IntList& levelADCountList() { return _levelADCountList; }
    void levelADCountList(IntList value) { _levelADCountList = std::move(value); }
    bool removeAD() const { return _removeAD; }
    void removeAD(bool value) { _removeAD = value; }
    int32_t watchADCount() const { return _watchADCount; }
    void watchADCount(int32_t value) { _watchADCount = value; }
    int32_t watchADCoinCount() const { return _watchADCoinCount; }
    void watchADCoinCount(int32_t value) { _watchADCoinCount = value; }
    int64_t lastLoginTime() const { return _lastLoginTime; }
    void lastLoginTime(int64_t value) { _lastLoginTime = value; }
    bool diamondGuide() const { return _diamondGuide; }
    void diamondGuide(bool value) { _diamondGuide = value; }
    bool diamondGuideGet() const { return _diamondGuideGet; }
    void diamondGuideGet(bool value) { _diamondGuideGet = value; }
    bool rated() const { return _rated; }
    void rated(bool value) { _rated = value; }
    const CoinDataList& coinData() const { return _coinData; }
    CoinDataList& coinData() { return _coinData; }
    void coinData(CoinDataList value) { _coinData = std::move(value); }
    int32_t unlockCount() const { return _unlockCount; }
    void unlockCount(int32_t value) { _unlockCount = value; }
    bool firstLogin() const { return _firstLogin; }
    void firstLogin(bool value) { _firstLogin = value; }
    bool acceptPolicy() const { return _acceptPolicy; }
    void acceptPolicy(bool value) { _acceptPolicy = value; }

    // Visits every field as (file member name, field) in declaration order: the one list the save
    // mapping and the tests walk.
    template <class V>
    void Fields(V& v) {
        FieldsOf(*this, v);
    }
    template <class V>
    void Fields(V& v) const {
        FieldsOf(*this, v);
    }

    // Compares field by field. An absent list differs from a present but empty one, the same
    // distinction the save file keeps as null against a list of size 0.
    bool operator==(const UserData&) const = default;

private:
    // Self is UserData or const UserData, so one list serves both a visitor that assigns the
    // fields while loading and one that only reads them while saving.
    template <class Self, class V>
    static void FieldsOf(Self& self, V& v) {
        // The text is the member name in the file: if it changes, older saves no longer match and
        // the field keeps its zero value on load. A new field needs a line here as well as its
        // declaration; without the line it compiles but is neither written nor read.
        v("_coin", self._coin);
        v("_diamond", self._diamond);
        v("_mood", self._mood);
        v("_musicEnable", self._musicEnable);
        v("_effectEnable", self._effectEnable);
        v("_language", self._language);
        v("_fruitCounts", self._fruitCounts);
        v("_unlockedArea", self._unlockedArea);
        v("_guideIndex", self._guideIndex);
        v("_unlockedEmployee", self._unlockedEmployee);
        v("_levelList", self._levelList);
        v("_levelADCountList", self._levelADCountList);
        v("_removeAD", self._removeAD);
        v("_watchADCount", self._watchADCount);
        v("_watchADCoinCount", self._watchADCoinCount);
        v("_lastLoginTime", self._lastLoginTime);
        v("_diamondGuide", self._diamondGuide);
        v("_diamondGuideGet", self._diamondGuideGet);
        v("_rated", self._rated);
        v("_coinData", self._coinData);
        v("_unlockCount", self._unlockCount);
        v("_firstLogin", self._firstLogin);
        v("_acceptPolicy", self._acceptPolicy);
    }

    int64_t _coin = 0;
    int32_t _diamond = 0;
    int32_t _mood = 0;
    // False only until Init or a load sets it; a new record starts with music and effects on.
    bool _musicEnable = false;
    bool _effectEnable = false;
    int32_t _language = 0;
    // Starts absent, not empty, so a save without this member can be told from one with an empty
    // list.
    IntList _fruitCounts;
    int32_t _unlockedArea = 0;
    int32_t _guideIndex = 0;
    IntList _unlockedEmployee;
    IntList _levelList;
    IntList _levelADCountList;
    bool _removeAD = false;
    int32_t _watchADCount = 0;
    int32_t _watchADCoinCount = 0;
    int64_t _lastLoginTime = 0;
    bool _diamondGuide = false;
    bool _diamondGuideGet = false;
    bool _rated = false;
    CoinDataList _coinData;
    int32_t _unlockCount = 0;
    bool _firstLogin = false;
    bool _acceptPolicy = false;
};
