/*
 * Keeps the in-memory player record, loads and repairs it, and saves it after changes. Load comes
 * first: it waits for older saves, takes the folder lock, sets the cipher key, reads the file and,
 * unless it throws, ends in a Save. After that the Add, Sub and Set methods edit _userData and
 * call Save, which writes at once or hands a copy to a SaveWriter thread; SubFruit alone leaves
 * saving to a later call. A list index outside the list reads as 0 and changes nothing. The record
 * is not locked, so its users must stay on one thread.
 */
#include "game/data/UserDataManager.h"

#include <cstdlib>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <vector>

#include "engine/app/Application.h"
#include "game/core/DebugTool.h"
#include "game/core/GlobalConfig.h"
#include "game/data/DataFolderLock.h"
#include "game/data/FileIOHelper.h"
#include "game/data/SafeFile.h"
#include "game/data/SaveWriter.h"
#include "game/data/UserDataGraph.h"

namespace DataStore = Tovrel::GameEngine::Libs::DataStore;

namespace {

template <class Int>
Int Clamp(int64_t value) {
    return static_cast<Int>(
        std::clamp<int64_t>(value, std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max()));
}

// a + b without overflow: the result stops at the type's limits.
int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t sum = 0;
    // The builtin reports overflow instead of running into undefined behaviour. Only operands of
    // the same sign can overflow, so the sign of b tells which limit was passed.
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

// max(0, a - b) without overflow.
int64_t SubtractToZero(int64_t a, int64_t b) {
    int64_t difference = 0;
    // Overflow with a negative b means the result is too large, with a positive b too small.
    // Without overflow, 5 - 8 gives -3 and thus 0, while 5 - (-3) gives 8.
    if (__builtin_sub_overflow(a, b, &difference)) return b < 0 ? std::numeric_limits<int64_t>::max() : 0;
    return std::max<int64_t>(0, difference);
}

// The sum is formed in 64 bits and then cut to int32_t, so 2147483647 + 1 stays at 2147483647.
int32_t AddInt32(int32_t a, int64_t b) { return Clamp<int32_t>(SaturatingAdd(a, b)); }

// The list entry at index, or null when the list is absent or the index is outside it.
template <class List>
auto Entry(List& list, int32_t index) -> decltype(&(*list)[0]) {
    // Presence is tested before the list is touched. The returned pointer is const when the list
    // is, so Read and Modify can share this lookup.
    if (!list || index < 0 || static_cast<std::size_t>(index) >= list->size()) return nullptr;
    return &(*list)[static_cast<std::size_t>(index)];
}

int32_t Read(const IntList& list, int32_t index) {
    const int32_t* entry = Entry(list, index);
    return entry ? *entry : 0;
}

// Applies a change to a list entry; an index outside the list drops the change with an error line.
template <class Change>
bool Modify(IntList& list, int32_t index, const char* listName, Change change) {
    int32_t* entry = Entry(list, index);
    if (!entry) {
        DebugTool::LogError(DebugType::UserData,
                            std::string(listName) + ": index " + std::to_string(index) + " is outside the list");
        return false;
    }
    *entry = change(*entry);
    return true;
}

template <class List>
auto FindCoinData(List& list, int32_t areaID, int32_t areaType) -> decltype(&list->front()) {
    if (!list) return nullptr;
    // The key is the pair of ID and AreaType, and the first match wins if a loaded list holds
    // duplicates.
    auto it = std::find_if(list->begin(), list->end(),
                           [&](const AreaCoinData& d) { return d.ID == areaID && d.AreaType == areaType; });
    return it == list->end() ? nullptr : &*it;
}

}  // namespace

UserDataManager::UserDataManager()
    : dataFilePath(engine::Application::PersistentDataPath().string() + "/Profile.dat"),
      folderLock_(std::make_unique<DataFolderLock>()) {}

// Defined here because the unique_ptr members can only delete complete types, and the lock and
// writer types are complete in this file.
UserDataManager::~UserDataManager() = default;

UserData& UserDataManager::Load() {
    // The writer must be idle before the cipher is replaced. A save that failed before this load
    // (one made before any cipher was set up) changes nothing on disk; what is there is read now.
    try {
        WaitForSaves();
    } catch (const std::exception& e) {
        DebugTool::LogError(DebugType::UserData, std::string("a save before loading failed: ") + e.what());
    }
    folderLock_->Take(std::filesystem::path(dataFilePath).parent_path());
    InitDesEncrypt(GlobalConfig::DesKey());
    std::optional<UserData> loaded;
    try {
        // A format error from FromGraph lands in the last handler below, so a readable file that
        // is no player record is set aside too. A result that tests false leaves loaded empty and
        // starts a new record.
        if (auto graph = DataStore::FileIOHelper::Instance().ReadFile(dataFilePath))
            loaded = UserDataGraph::FromGraph(*graph);
    } catch (const DataStore::SaveFileMissing&) {
        DebugTool::Log(DebugType::UserData, "UserData Not Exit");
    } catch (const DataStore::SaveFileError& e) {
        // Not a question of content: the progress may be intact, so nothing is replaced.
        throw DataStore::SaveFileError(std::string("cannot load the saved game: ") + e.what() +
                                       "; nothing was changed");
    } catch (const std::exception& e) {
        DebugTool::Log(DebugType::UserData, "UserData Not Exit");
        // Must succeed before the Save at the end, which would otherwise overwrite the unreadable
        // file with a new record. If it throws, Load ends here with the file in place.
        KeepUnreadable(e.what());
    }
    if (loaded) {
        _userData = std::move(*loaded);
        // Goes before RepairRecord: it fills in an absent _levelADCountList silently, so an old
        // save without that list is not reported as repaired.
        DealOldVersion();
        RepairRecord();
        DebugTool::Log(DebugType::UserData, "User Data Exists");
    } else {
        // Init sets only part of the fields, so the rest must be reset here first.
        _userData = UserData();
        Init();
    }
    Save();
    return _userData;
}

namespace {

constexpr const char* kKeptPrefix = "Profile.dat.unreadable.";
constexpr int kKeptCopies = 5;

// The numbers of the kept copies beside the save, lowest first.
std::vector<long> KeptNumbers(const std::filesystem::path& folder) {
    std::vector<long> numbers;
    std::error_code error;
    // If the folder cannot be opened, this overload gives an empty walk instead of throwing, and
    // numbering starts at 1; KeepUnreadable then steps past names already taken.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(kKeptPrefix, 0) != 0) continue;
        const std::string digits = name.substr(std::strlen(kKeptPrefix));
        // Other names are skipped, such as a number followed by .bak. Nine digits at most keep
        // stol within the range of long.
        if (digits.empty() || digits.size() > 9 ||
            !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return c >= '0' && c <= '9'; }))
            continue;
        numbers.push_back(std::stol(digits));
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

}  // namespace

void UserDataManager::KeepUnreadable(const std::string& reason) const {
    const std::filesystem::path save(dataFilePath);
    const std::filesystem::path folder = save.parent_path();
    std::vector<long> numbers = KeptNumbers(folder);
    // One above the highest number, so gaps left by removed copies are not reused: copies 1, 3 and
    // 4 lead to 5, and a higher number stays a newer copy.
    long next = numbers.empty() ? 1 : numbers.back() + 1;
    std::string kept;
    for (;; ++next) {
        kept = (folder / (kKeptPrefix + std::to_string(next))).string();
        // Never over an existing copy, even one that appeared since the folder was listed.
        if (::renameat2(AT_FDCWD, dataFilePath.c_str(), AT_FDCWD, kept.c_str(), RENAME_NOREPLACE) == 0) break;
        if (errno == EINVAL) {
            // A file system without that rename: a second name (refused if taken), then drop the first.
            if (::link(dataFilePath.c_str(), kept.c_str()) == 0) {
                ::unlink(dataFilePath.c_str());
                break;
            }
        }
        // errno comes from link if that was tried, else from the rename; in both cases EEXIST
        // means the name is taken and the next number is tried. Any other error ends with the save
        // still under its own name.
        if (errno == EEXIST) continue;
        throw DataStore::SaveFileError(dataFilePath + " cannot be read (" + reason + ") nor kept aside as " + kept +
                                       " (" + std::strerror(errno) + "); nothing was changed");
    }
    DebugTool::LogError(DebugType::UserData, "Profile.dat cannot be read (" + reason + "); kept as " +
                                                 std::filesystem::path(kept).filename().string() +
                                                 ", starting a new record");
    // Keep the newest few, and always the oldest: it is the one most likely to hold the progress
    // of before the trouble began.
    numbers.push_back(next);
    // Index 0, the oldest, is not visited. With 1, 2, 3, 4, 5 and the new 6, i = 1 removes copy 2,
    // since five remain; i = 2 would leave four, so the loop stops with 1, 3, 4, 5 and 6 kept. A
    // failed removal is ignored, as the save is already aside.
    for (std::size_t i = 1; numbers.size() - i >= kKeptCopies && i < numbers.size(); ++i) {
        std::error_code ignored;
        std::filesystem::remove(folder / (kKeptPrefix + std::to_string(numbers[i])), ignored);
    }
}

void UserDataManager::Init() {
    _userData.coin(0);
    _userData.musicEnable(true);
    _userData.effectEnable(true);
    _userData.language(-1);
    _userData.fruitCounts(std::vector<int32_t>(GlobalConfig::FruitCount, 0));
    _userData.unlockedEmployee(std::vector<int32_t>(GlobalConfig::EmployeeCount, 0));
    _userData.levelList(std::vector<int32_t>(GlobalConfig::LevelCount, 0));
    // Three entries, a length that DealOldVersion and RepairRecord repeat; the three places must
    // change together.
    _userData.levelADCountList(std::vector<int32_t>(3, 0));
    _userData.coinData(std::vector<AreaCoinData>());
    _userData.unlockedArea(0);
    _userData.guideIndex(0);
    _userData.firstLogin(true);
}

void UserDataManager::DealOldVersion() {
    if (!_userData.levelADCountList()) _userData.levelADCountList(std::vector<int32_t>(3, 0));
}

namespace {

// Brings a list to at least `length` entries (keeping what it holds) and each entry into
// low..high; says what it changed.
void RepairList(IntList& list, std::size_t length, int32_t low, int32_t high, const char* name,
                std::vector<std::string>& changes) {
    if (!list) {
        list.emplace(length, 0);
        changes.push_back(std::string(name) + " was missing");
        return;
    }
    // Longer lists keep their extra entries, which are range-checked too. For length 3 and a range
    // from 0, {2, -1} grows to {2, -1, 0} and ends as {2, 0, 0}, with two changes noted.
    if (list->size() < length) {
        changes.push_back(std::string(name) + " had " + std::to_string(list->size()) + " entries");
        list->resize(length, 0);
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        int32_t& entry = (*list)[i];
        if (entry >= low && entry <= high) continue;
        changes.push_back(std::string(name) + "[" + std::to_string(i) + "] = " + std::to_string(entry) + " outside " +
                          std::to_string(low) + ".." + std::to_string(high));
        entry = std::clamp(entry, low, high);
    }
}

// Takes the accessors as callables because UserData returns these numbers by value. The message is
// made before set, while get still returns the bad value.
template <class Get, class Set>
void AtLeastZero(Get get, Set set, const char* name, std::vector<std::string>& changes) {
    if (get() >= 0) return;
    changes.push_back(std::string(name) + " = " + std::to_string(get()) + " below 0");
    set(0);
}

}  // namespace

// Runs after a load, so the methods below can count on present lists of at least full length.
// Balances get no check: _coin, _diamond and _mood stay as loaded.
void UserDataManager::RepairRecord() {
    constexpr int32_t kMaxCount = std::numeric_limits<int32_t>::max();
    std::vector<std::string> changes;
    UserData& d = _userData;
    // The full int32_t range means that only the length is repaired; SubFruit may leave counts
    // below zero.
    RepairList(d.fruitCounts(), GlobalConfig::FruitCount, std::numeric_limits<int32_t>::min(), kMaxCount,
               "_fruitCounts", changes);
    RepairList(d.unlockedEmployee(), GlobalConfig::EmployeeCount, 0, GlobalConfig::CashierLevelMax, "_unlockedEmployee",
               changes);
    RepairList(d.levelList(), GlobalConfig::LevelCount, 0, GlobalConfig::LevelMax, "_levelList", changes);
    RepairList(d.levelADCountList(), 3, 0, kMaxCount, "_levelADCountList", changes);
    if (!d.coinData()) {
        d.coinData(std::vector<AreaCoinData>());
        changes.push_back("_coinData was missing");
    }
    AtLeastZero([&] { return d.unlockedArea(); }, [&](int32_t v) { d.unlockedArea(v); }, "_unlockedArea", changes);
    AtLeastZero([&] { return d.guideIndex(); }, [&](int32_t v) { d.guideIndex(v); }, "_guideIndex", changes);
    AtLeastZero([&] { return d.unlockCount(); }, [&](int32_t v) { d.unlockCount(v); }, "_unlockCount", changes);
    AtLeastZero([&] { return d.watchADCount(); }, [&](int32_t v) { d.watchADCount(v); }, "_watchADCount", changes);
    AtLeastZero([&] { return d.watchADCoinCount(); }, [&](int32_t v) { d.watchADCoinCount(v); }, "_watchADCoinCount",
                changes);
    if (d.language() < -1 || d.language() >= GlobalConfig::LanguageMax) {
        changes.push_back("_language = " + std::to_string(d.language()) + " is no language");
        d.language(-1);
    }
    if (changes.empty()) return;
    std::string text = "the saved record was repaired:";
    for (std::size_t i = 0; i < changes.size() && i < 8; ++i) text += (i ? "; " : " ") + changes[i];
    if (changes.size() > 8) text += "; and " + std::to_string(changes.size() - 8) + " more";
    DebugTool::LogError(DebugType::UserData, text);
}

void UserDataManager::InitDesEncrypt(const std::string& key) { DataStore::FileIOHelper::Instance().InitDesEnc(key); }

void UserDataManager::Save() {
    ++saveCount_;
    if (!backgroundSaving_) {
        // Runs on the calling thread, and an exception from it reaches the method that changed the
        // record; the change stays in memory.
        DataStore::FileIOHelper::Instance().SaveFile(dataFilePath, UserDataGraph::ToGraph(_userData));
        return;
    }
    if (!writer_) {
        writer_ = std::make_unique<SaveWriter>(dataFilePath);
        // The writer's thread must finish before the exit handlers tear down the cipher library
        // it uses; handlers run in reverse order, and the cipher was set up before this point.
        static const bool stopAtExit = std::atexit(StopWriterAtExit) == 0;
        (void)stopAtExit;
    }
    // Submit takes the record by value, so later changes here do not reach the copy being written.
    // The failure it returns belongs to an earlier save.
    const auto failure = writer_->Submit(_userData);
    // A disk that stays full fails every save: the reason is said once, and again when it changes.
    if (!failure || *failure == lastSaveFailure_) return;
    lastSaveFailure_ = *failure;
    DebugTool::LogError(DebugType::UserData, *failure);
}

void UserDataManager::StopWriterAtExit() {
    UserDataManager* manager = InstanceIfMade();
    if (!manager || !manager->writer_) return;
    // The writer's destructor waits for the newest record and logs a failure.
    manager->writer_.reset();
}

void UserDataManager::WaitForSaves() {
    if (!writer_) return;
    // A failed write throws here and skips the clear below; Load catches it, SetBackgroundSaving
    // lets it pass.
    writer_->Flush();
    lastSaveFailure_.clear();  // on disk: a failure from here on is news again
}

void UserDataManager::SetBackgroundSaving(bool on) {
    // Draining first keeps a direct write from racing with one still waiting in the writer. If it
    // throws, the mode stays unchanged.
    WaitForSaves();
    backgroundSaving_ = on;
}

void UserDataManager::AddCoin(int32_t count) {
    _userData.coin(SaturatingAdd(_userData.coin(), count));
    Save();
}

void UserDataManager::SubCoin(int32_t count) {
    _userData.coin(SubtractToZero(_userData.coin(), count));
    Save();
}

void UserDataManager::AddDiamond(int32_t count) {
    _userData.diamond(AddInt32(_userData.diamond(), count));
    Save();
}

void UserDataManager::SubDiamond(int32_t count) {
    // The widened difference is floored at 0 and then narrowed: 5 less 8 gives 0, and a negative
    // count adds, up to the int32_t limit.
    _userData.diamond(Clamp<int32_t>(SubtractToZero(_userData.diamond(), count)));
    Save();
}

void UserDataManager::AddMood(int32_t count) {
    _userData.mood(AddInt32(_userData.mood(), count));
    Save();
}

void UserDataManager::SubMood(int32_t count) {
    _userData.mood(Clamp<int32_t>(SubtractToZero(_userData.mood(), count)));
    Save();
}

int32_t UserDataManager::GetFruitCount(int32_t fruitIndex) const { return Read(_userData.fruitCounts(), fruitIndex); }

void UserDataManager::SubFruit(int32_t fruitIndex, int32_t count) {
    // Widened before the minus sign, since the lowest int32_t has no positive counterpart. The
    // change stays in memory until another method saves.
    Modify(_userData.fruitCounts(), fruitIndex, "_fruitCounts",
           [count](int32_t v) { return AddInt32(v, -int64_t{count}); });
}

int32_t UserDataManager::GetEmployee(int32_t employeeIndex) const {
    return Read(_userData.unlockedEmployee(), employeeIndex);
}

void UserDataManager::AddEmployee(int32_t employeeIndex, int32_t count) {
    if (Modify(_userData.unlockedEmployee(), employeeIndex, "_unlockedEmployee",
               [count](int32_t v) { return AddInt32(v, count); }))
        Save();
}

int32_t UserDataManager::GetLevel(int32_t levelIndex) const { return Read(_userData.levelList(), levelIndex); }

void UserDataManager::AddLevel(int32_t levelIndex, int32_t count) {
    if (Modify(_userData.levelList(), levelIndex, "_levelList", [count](int32_t v) { return AddInt32(v, count); }))
        Save();
}

int32_t UserDataManager::GetLevelWatchADCount(int32_t index) const { return Read(_userData.levelADCountList(), index); }

void UserDataManager::AddLevelWatchAD(int32_t index) {
    if (Modify(_userData.levelADCountList(), index, "_levelADCountList", [](int32_t v) { return AddInt32(v, 1); }))
        Save();
}

void UserDataManager::ResetLevelWatchADCount(int32_t index) {
    if (Modify(_userData.levelADCountList(), index, "_levelADCountList", [](int32_t) { return 0; })) Save();
}

// Raises _unlockedArea, whereas the similarly named AddUnlockCount raises _unlockCount.
void UserDataManager::AddUnlockedCount() {
    _userData.unlockedArea(AddInt32(_userData.unlockedArea(), 1));
    Save();
}

void UserDataManager::AddGuideIndex() {
    _userData.guideIndex(AddInt32(_userData.guideIndex(), 1));
    Save();
}

void UserDataManager::AddUnlockCount() {
    _userData.unlockCount(AddInt32(_userData.unlockCount(), 1));
    Save();
}

void UserDataManager::SetMusicEnable(bool statu) {
    _userData.musicEnable(statu);
    Save();
}

void UserDataManager::SetEffectEnbale(bool statu) {
    _userData.effectEnable(statu);
    Save();
}

void UserDataManager::SetLanguage(int32_t index) {
    _userData.language(index);
    Save();
}

void UserDataManager::SetRemoveAD(bool statu) {
    _userData.removeAD(statu);
    Save();
}

void UserDataManager::AddWatchADCount(int32_t count) {
    _userData.watchADCount(AddInt32(_userData.watchADCount(), count));
    Save();
}

void UserDataManager::SetWatchADCount(int32_t count) {
    _userData.watchADCount(count);
    Save();
}

void UserDataManager::AddWatchADCoinCount(int32_t count) {
    _userData.watchADCoinCount(AddInt32(_userData.watchADCoinCount(), count));
    Save();
}

void UserDataManager::SetWatchADCoinCount(int32_t count) {
    _userData.watchADCoinCount(count);
    Save();
}

void UserDataManager::SetLastLoginTime(int64_t time) {
    _userData.lastLoginTime(time);
    Save();
}

void UserDataManager::SetDiamondGuide(bool statu) {
    _userData.diamondGuide(statu);
    Save();
}

void UserDataManager::SetDiamondGuideGet(bool statu) {
    _userData.diamondGuideGet(statu);
    Save();
}

void UserDataManager::SetRated(bool statu) {
    _userData.rated(statu);
    Save();
}

void UserDataManager::SetFirstLogin(bool statu) {
    _userData.firstLogin(statu);
    Save();
}

void UserDataManager::SetAcceptPolicy(bool statu) {
    _userData.acceptPolicy(statu);
    Save();
}

// Returns a pointer into the list, or null when the pair has no entry. It can go stale when
// AddCoinData appends, ClearCoinData erases or Load replaces the record, and a write through it
// needs a Save of its own.
AreaCoinData* UserDataManager::GetCoindData(int32_t areaID, int32_t areaType) {
    return FindCoinData(_userData.coinData(), areaID, areaType);
}

int32_t UserDataManager::GetCoinData(int32_t areaID, int32_t areaType) const {
    const AreaCoinData* data = FindCoinData(_userData.coinData(), areaID, areaType);
    return data ? data->GetCoin : 0;
}

void UserDataManager::AddCoinData(int32_t areaID, int32_t count, int32_t areaType) {
    if (AreaCoinData* data = GetCoindData(areaID, areaType)) {
        data->GetCoin = AddInt32(data->GetCoin, count);
    } else {
        // A record from a foreign save may have no list at all; start one rather than lose the payment.
        if (!_userData.coinData()) _userData.coinData(std::vector<AreaCoinData>());
        // A new pair starts at count, so adding 5 and then 3 for the same pair gives one entry of
        // 8.
        _userData.coinData()->push_back({areaID, areaType, count});
    }
    Save();
}

void UserDataManager::ClearCoinData(int32_t areaID, int32_t areaType) {
    if (const AreaCoinData* data = GetCoindData(areaID, areaType)) {
        auto& list = *_userData.coinData();
        // The pointer minus the start of the vector's data is the entry's index, so the list is
        // not searched twice. Only the first match goes.
        list.erase(list.begin() + (data - list.data()));
    }
    Save();
}
