// Loading and saving the encrypted save file: first start, round trip, old and damaged files,
// the crash-safe write, and the pass phrase setting.
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "ManagerFixture.h"
#include "RecordSamples.h"
#include "engine/crypto/TripleDesCbc.h"
#include "engine/nrbf/Writer.h"
#include "game/core/GameSettings.h"
#include "game/core/GameStartup.h"
#include "game/core/GlobalConfig.h"
#include "game/data/DesEncryption.h"
#include "game/data/SafeFile.h"

namespace {

using namespace persistence_test;
namespace DataStore = Tovrel::GameEngine::Libs::DataStore;
namespace nrbf = engine::nrbf;

// Sorted because a directory iterator gives its entries in no fixed order.
std::vector<std::string> FolderEntries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Enciphers any bytes under the current phrase, so a test can damage the content and still get
// past decryption to the later steps.
Bytes Seal(const Bytes& plain) { return DataStore::DesEncryption(GlobalConfig::DesKey()).Encrypt(plain); }

// A missing file gives a record that is usable at once: every fixed-length list is already filled
// with zeros to its full length, and the record is on disk without a call to Save.
TEST_F(ManagerTest, FirstStartGivesTheNewRecordAndWritesIt) {
    const UserData& data = Manager().Load();
    EXPECT_EQ(data.coin(), 0);
    EXPECT_EQ(data.diamond(), 0);
    EXPECT_EQ(data.language(), -1);
    EXPECT_TRUE(data.musicEnable());
    EXPECT_TRUE(data.effectEnable());
    EXPECT_TRUE(data.firstLogin());
    EXPECT_FALSE(data.acceptPolicy());
    EXPECT_EQ(data.levelList(), std::vector<int32_t>(3, 0));
    EXPECT_EQ(data.levelADCountList(), std::vector<int32_t>(3, 0));
    EXPECT_EQ(data.fruitCounts(), std::vector<int32_t>(6, 0));
    EXPECT_EQ(data.unlockedEmployee(), std::vector<int32_t>(4, 0));
    EXPECT_EQ(data.coinData(), std::vector<AreaCoinData>());
    EXPECT_EQ(Manager().dataFilePath, dir.path().string() + "/Profile.dat");
    EXPECT_EQ(FileRecord(), data);
    EXPECT_TRUE(Logged("UserData Not Exit"));
    EXPECT_FALSE(std::filesystem::exists(Kept())) << "a missing file is no damage";
}

TEST_F(ManagerTest, SavedRecordLoadsBackEqualInEveryField) {
    Manager().Load();
    Manager().userData(SampleRecord());
    Manager().Save();
    const Bytes file = SavedBytes();
    // The block cipher works in units of 8 bytes, so a whole file is a multiple of that.
    EXPECT_EQ(file.size() % 8, 0u);

    // Drops the record in memory, so the comparison below is with what came from the disk.
    UserDataManager::ResetForTests();
    EXPECT_EQ(Manager().Load(), SampleRecord());
    EXPECT_TRUE(Logged("User Data Exists"));
    // Holds whether or not the load wrote the file again: a rewrite must produce the same bytes
    // for the same record.
    EXPECT_EQ(SavedBytes(), file) << "equal records give equal files";
}

TEST_F(ManagerTest, OldSaveWithoutAdvertCountersGetsThreeZerosAndIsSavedBack) {
    // A save from before _levelADCountList existed: the member is missing altogether.
    UserData old = SampleRecord();
    nrbf::Document graph = UserDataGraph::ToGraph(old);
    auto& root = std::get<nrbf::ClassObject>(graph.objects.at(graph.rootId));
    auto info = std::make_shared<nrbf::ClassInfo>(*root.info);
    // The member's position, which is the same in the names, the types and the values. Taking it
    // out of only one of them would shift every later member onto a wrong value.
    const auto at =
        std::find(info->memberNames.begin(), info->memberNames.end(), "_levelADCountList") - info->memberNames.begin();
    info->memberNames.erase(info->memberNames.begin() + at);
    info->memberTypes.erase(info->memberTypes.begin() + at);
    root.values.erase(root.values.begin() + at);
    root.info = info;
    WriteAll(File(), Seal(nrbf::Writer().Write(graph)));

    const UserData& loaded = Manager().Load();
    // The sample had {0, 2, 1} here. Those values went with the member, so the expected record has
    // zeros while all its other fields stay.
    old.levelADCountList(std::vector<int32_t>(3, 0));
    EXPECT_EQ(loaded, old);
    EXPECT_EQ(FileRecord(), old) << "saved back at once, now with the member";
}

// The cases fail at successive depths: a length that is no multiple of 8, a wrong phrase, content
// that is no stream, a stream that ends early, and a sound stream whose root is a string. All must
// end alike, with the file kept and a new record in its place.
TEST_F(ManagerTest, UnreadableSavesAreKeptAsideAndReplacedByANewRecord) {
    nrbf::Document stringGraph;
    stringGraph.rootId = stringGraph.Add(nrbf::StringObject{"not a record"});
    const UserData sample = SampleRecord();
    // Cut before it is enciphered, so decryption works and only the reader finds the end missing.
    Bytes truncated = nrbf::Writer().Write(UserDataGraph::ToGraph(sample));
    truncated.resize(truncated.size() / 2);
    Bytes otherKey = DataStore::DesEncryption("Another-Key-For-Testing!xyz")
                         .Encrypt(nrbf::Writer().Write(UserDataGraph::ToGraph(sample)));
    const std::pair<const char*, Bytes> cases[] = {
        {"13 bytes of text", Bytes{'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e', '!', '!', '!'}},
        {"odd length", Bytes(21, 0x5A)},
        {"another pass phrase", otherKey},
        {"enciphered garbage", Seal(Bytes{1, 2, 3, 4, 5})},
        {"a cut-off record", Seal(truncated)},
        {"a graph that is not a record", Seal(nrbf::Writer().Write(stringGraph))},
    };
    for (const auto& [name, content] : cases) {
        SCOPED_TRACE(name);
        // The copy of the case before would otherwise hold this name, and the new one would be put
        // under another.
        std::filesystem::remove(Kept());
        WriteAll(File(), content);
        UserDataManager::ResetForTests();
        // Makes sure the message looked for below comes from this case.
        log.lines.clear();

        const UserData& data = Manager().Load();

        EXPECT_EQ(data.language(), -1) << "a new record";
        EXPECT_TRUE(data.firstLogin());
        EXPECT_EQ(ReadAll(Kept()), content) << "the damaged file is kept beside";
        EXPECT_EQ(FileRecord(), data);
        EXPECT_TRUE(Logged("UserData Not Exit"));
    }
}

// An empty file holds no progress to rescue, so it is replaced without a copy and without an error
// line, unlike the damaged files above.
TEST_F(ManagerTest, EmptySaveGivesANewRecordQuietlyAndIsNotKept) {
    WriteAll(File(), {});
    const UserData& data = Manager().Load();
    EXPECT_TRUE(data.firstLogin());
    EXPECT_EQ(FileRecord(), data);
    EXPECT_FALSE(std::filesystem::exists(Kept()));
    EXPECT_FALSE(Logged("UserData Not Exit"));
    for (const auto& line : log.lines) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

TEST_F(ManagerTest, SavingLeavesOnlyTheSaveFileInItsFolder) {
    Manager().Load();
    for (int i = 0; i < 5; ++i) Manager().AddCoin(10);
    // Writing goes on in the background, so a listing taken earlier could catch the temporary file
    // in the middle of a save.
    Manager().WaitForSaves();
    EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"Profile.dat"});
    EXPECT_EQ(FileRecord().coin(), 50);
}

// Each save uses the same temporary name, so anything left there is in the way of the next one.
// What can be removed is removed and the save goes through; a folder with content is not emptied
// but reported.
TEST_F(ManagerTest, WhateverIsLeftAtTheTemporaryNameIsClearedOrReportedNeverFollowed) {
    namespace fs = std::filesystem;
    const fs::path temp = dir.path() / "Profile.dat.tmp";
    const fs::path outside = dir.path() / "elsewhere";
    struct Case {
        const char* name;
        std::function<void()> leave;
        // Whether the save is expected to clear the obstacle and go through.
        bool saves;
    };
    const Case cases[] = {
        {"a file from a crash",
         [&] {
             WriteAll(temp, Bytes{1, 2, 3});
         },
         true},
        {"an empty folder", [&] { fs::create_directory(temp); }, true},
        {"a link to a file elsewhere", [&] { fs::create_symlink(outside, temp); }, true},
        {"a dangling link", [&] { fs::create_symlink(dir.path() / "nowhere", temp); }, true},
        {"a folder with something in it", [&] { fs::create_directories(temp / "inner"); }, false},
    };
    Manager().Load();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(outside, Bytes{'m', 'i', 'n', 'e'});
        Manager().AddCoin(10);
        // Taken from a good save before the obstacle is laid, so it is the state the file must
        // keep if the next save fails.
        const Bytes before = SavedBytes();
        c.leave();

        Manager().AddCoin(10);
        if (c.saves) {
            EXPECT_NO_THROW(Manager().WaitForSaves());
            EXPECT_EQ(FileRecord().coin(), Manager().GetCoin());
            // Looks at the link itself. A plain exists would follow a dangling link, find nothing
            // and hide that it is still there.
            EXPECT_FALSE(fs::exists(fs::symlink_status(temp)));
        } else {
            // AddCoin does not report the failure to its caller; it comes out of WaitForSaves and
            // names the path that is in the way.
            try {
                Manager().WaitForSaves();
                ADD_FAILURE() << "the save went through";
            } catch (const DataStore::SaveFileError& e) {
                EXPECT_NE(std::string(e.what()).find(temp.string()), std::string::npos) << e.what();
            }
            EXPECT_EQ(ReadAll(File()), before) << "the old save stays";
            fs::remove_all(temp);
        }
        // Checked in every case, though only one link points at this file. Opening the temporary
        // name through that link would have overwritten it.
        EXPECT_EQ(ReadAll(outside), (Bytes{'m', 'i', 'n', 'e'})) << "a link is never written through";
    }
}

// The data folder removed while the game runs (or never made): the save makes it again instead
// of failing every save from then on.
TEST_F(ManagerTest, ASaveMakesItsFolderAgainWhenItIsGone) {
    namespace fs = std::filesystem;
    // Two levels are missing, so making just the last folder would not be enough.
    const fs::path gone = dir.path() / "gone" / "deeper";
    DataStore::WriteFileAtomically(gone / "Profile.dat", Bytes{1, 2});
    EXPECT_EQ(ReadAll(gone / "Profile.dat"), (Bytes{1, 2}));

    Manager().Load();
    Manager().AddCoin(30);
    Manager().WaitForSaves();
    // Takes away the save along with its folder. Since a save writes the whole record and not only
    // the change, the next one brings back the 30 from before as well: 30 + 10 = 40.
    fs::remove_all(File().parent_path());
    Manager().AddCoin(10);
    EXPECT_NO_THROW(Manager().WaitForSaves());
    EXPECT_EQ(FileRecord().coin(), 40) << "nothing earned after the folder went is lost";
}

// The old save is replaced only by the final rename, so a failure at any step up to and including
// it must leave the old bytes in place and no temporary file behind.
TEST_F(ManagerTest, AWriteThatFailsAtAnyStepKeepsTheOldSaveAndTheNextSaveGoesThrough) {
    using DataStore::WriteStep;
    const struct {
        const char* name;
        WriteStep step;
        int error;
    } cases[] = {
        {"no space for the temporary file", WriteStep::Create, ENOSPC},
        {"a short write", WriteStep::Write, ENOSPC},
        {"a failed flush", WriteStep::Flush, EIO},
        {"a failed rename", WriteStep::Rename, EACCES},
    };
    Manager().Load();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Manager().AddCoin(10);
        const Bytes before = SavedBytes();
        // The hook is asked at each step: 0 lets it go on, another value makes it fail with that
        // error number. It refers to the loop's case, so it must be taken out before the case
        // ends.
        DataStore::InjectWriteFault([&](WriteStep step) { return step == c.step ? c.error : 0; });
        Manager().AddCoin(10);
        EXPECT_THROW(Manager().WaitForSaves(), DataStore::SaveFileError);
        DataStore::InjectWriteFault(nullptr);
        EXPECT_EQ(ReadAll(File()), before);
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "Profile.dat.tmp"));

        log.lines.clear();
        Manager().AddCoin(10);
        // A failure in the background is normally logged at the next save. WaitForSaves has
        // already thrown this one, so it must not be told twice.
        EXPECT_TRUE(log.lines.empty()) << "the failure was reported by WaitForSaves already";
        // The coins of the failed save stayed in memory, so the first case ends with 30 on disk,
        // not 20.
        EXPECT_EQ(FileRecord().coin(), Manager().GetCoin());
    }
}

// A disk that stays full fails every save of a session: the log says so once, not once a save,
// and again once a save went through and a new failure follows.
TEST_F(ManagerTest, AFailureThatRepeatsOnEverySaveIsLoggedOnce) {
    Manager().Load();
    Manager().WaitForSaves();
    DataStore::InjectWriteFault(
        [](DataStore::WriteStep step) { return step == DataStore::WriteStep::Write ? ENOSPC : 0; });
    // Counts only the lines about failed saves, so other log output does not disturb the result.
    auto failuresLogged = [&] {
        int n = 0;
        for (const auto& line : log.lines) n += line.text.find("cannot save") != std::string::npos;
        return n;
    };
    // Saves until the first failure is heard of (the writer reports at the next save), then more.
    auto saveFailing = [&](int more) {
        log.lines.clear();
        // When the writer gets to its first failure is not fixed, so this repeats until the line
        // appears. The limit of 1000 turns a missing line into a failed check and not an endless
        // loop.
        for (int i = 0; i < 1000 && failuresLogged() == 0; ++i) {
            Manager().AddCoin(10);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        for (int i = 0; i < more; ++i) {
            Manager().AddCoin(10);
            // The pause gives the writer time to try and fail again, so the extra saves are not
            // all over before it has run.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    };
    saveFailing(20);
    EXPECT_EQ(failuresLogged(), 1);
    // The log line does not use up the failure: a caller who waits still gets the exception.
    EXPECT_THROW(Manager().WaitForSaves(), DataStore::SaveFileError);
    DataStore::InjectWriteFault(nullptr);
    Manager().AddCoin(10);
    // This save must have gone through before the fault returns, because a success is what makes
    // the next failure worth a line again.
    Manager().WaitForSaves();
    EXPECT_EQ(FileRecord().coin(), Manager().GetCoin()) << "nothing earned meanwhile is lost once the disk has room";

    DataStore::InjectWriteFault(
        [](DataStore::WriteStep step) { return step == DataStore::WriteStep::Write ? ENOSPC : 0; });
    saveFailing(5);
    EXPECT_EQ(failuresLogged(), 1) << "a new failure after a save went through is news again";
    // Takes up the failure still pending, so it does not come out later in the clean-up.
    EXPECT_THROW(Manager().WaitForSaves(), DataStore::SaveFileError);
    // The hook is shared by the whole program and would fail the saves of later tests if it
    // stayed.
    DataStore::InjectWriteFault(nullptr);
}

TEST_F(ManagerTest, SavesDoNotHoldUpTheCallerAndPauseAndQuitWaitForTheNewest) {
    Manager().Load();
    Manager().WaitForSaves();
    // A slow disk: every rename takes a while.
    DataStore::InjectWriteFault([](DataStore::WriteStep step) {
        // At 30 ms a rename, fifty saves waited for one by one would take 1.5 seconds, far longer
        // than the loop below needs.
        if (step == DataStore::WriteStep::Rename) std::this_thread::sleep_for(std::chrono::milliseconds(30));
        return 0;
    });
    for (int i = 0; i < 50; ++i) Manager().AddCoin(10);
    // All fifty add up to 500, so a smaller amount on disk means that writing is still behind.
    // Reading in the middle is possible because the rename swaps in complete files only.
    EXPECT_LT(FileRecordNow().coin(), 500) << "the caller did not wait for the disk";
    engine::World world;
    PauseGame(world, true);
    EXPECT_EQ(FileRecordNow().coin(), 500) << "pausing waits for the newest record";
    Manager().AddCoin(10);
    // The extra 10 is added after the pause has caught up, so quitting has a save of its own to
    // wait for.
    QuitGame(world);
    EXPECT_EQ(FileRecordNow().coin(), 510) << "quitting too";
    DataStore::InjectWriteFault(nullptr);
}

// Sets the pass phrase setting for one test and restores the shipped one afterwards.
class PassPhrase {
public:
    // The reload makes the new value count; setting the variable alone would leave the old phrase
    // in use.
    explicit PassPhrase(const char* value) {
        setenv("FIELDSHELF_DES_KEY", value, 1);
        GameSettings::Reload();
    }
    // Runs also when an exception or a failed assertion leaves the block, so later tests get the
    // shipped phrase.
    ~PassPhrase() {
        unsetenv("FIELDSHELF_DES_KEY");
        GameSettings::Reload();
    }
};

// A refused phrase is an error in the settings and says nothing about the file, so Load must throw
// before it moves or replaces the save.
TEST_F(ManagerTest, AWeakPassPhraseIsRefusedWithoutTouchingTheSave) {
    Manager().Load();
    Manager().AddCoin(40);
    const Bytes before = SavedBytes();
    UserDataManager::ResetForTests();
    {
        // As long as the shipped phrase (16 + 8 + 4 = 28), so its length is not the reason for the
        // refusal. Its first two groups of eight letters are equal, and triple DES with two equal
        // neighbouring keys comes down to single DES.
        PassPhrase weak("AAAAAAAAAAAAAAAABBBBBBBBCCCC");
        EXPECT_THROW(Manager().Load(), engine::CryptoError);
    }
    EXPECT_EQ(ReadAll(File()), before);
    EXPECT_FALSE(std::filesystem::exists(Kept()));
    // With the shipped phrase back, the same file still gives the 40 coins.
    EXPECT_EQ(Manager().Load().coin(), 40);
}

TEST_F(ManagerTest, TheShippedPassPhrasePassesTheKeyChecks) {
    EXPECT_EQ(GlobalConfig::DesKey().size(), 28u);
    // Tests the key made from the phrase, not the phrase itself, since the cipher works with the
    // former.
    EXPECT_FALSE(engine::TripleDesCbc::IsWeakKey(DataStore::DesEncryption::MakeKey(GlobalConfig::DesKey())));
}

TEST(FileIOHelper, ReadsAndWritesNeedTheCipherAndAMissingFileIsReportedAsSuch) {
    testing_support::TempDir dir;
    auto& helper = DataStore::FileIOHelper::Instance();
    // The helper is a single shared object that keeps the cipher, so this comes before the reads
    // and writes below.
    helper.InitDesEnc(GlobalConfig::DesKey());
    const std::string path = (dir.path() / "Profile.dat").string();
    // A missing file has its own exception type, so a caller can tell a first start from a save
    // that failed to read.
    EXPECT_THROW(helper.ReadFile(path), DataStore::SaveFileMissing);
    helper.SaveFile(path, UserDataGraph::ToGraph(SampleRecord()));
    const auto graph = helper.ReadFile(path);
    ASSERT_TRUE(graph.has_value());
    EXPECT_EQ(UserDataGraph::FromGraph(*graph), SampleRecord());
    WriteAll(path, {});
    // Empty is neither missing nor damaged: the read returns no graph and does not throw.
    EXPECT_FALSE(helper.ReadFile(path).has_value());
}

}  // namespace
