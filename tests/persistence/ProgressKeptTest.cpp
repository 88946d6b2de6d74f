// A save is never destroyed on the way to a new record: unreadable copies each keep their own
// name, a save that cannot even be opened stops the start unchanged, and a loaded record is
// repaired to what the game can use.
#include <sys/stat.h>

#include <cstdlib>
#include <limits>

#include "ManagerFixture.h"
#include "RecordSamples.h"
#include "engine/nrbf/Writer.h"
#include "game/core/GameSettings.h"
#include "game/core/GlobalConfig.h"
#include "game/data/DesEncryption.h"
#include "game/data/SafeFile.h"

namespace {

using namespace persistence_test;
namespace DataStore = Tovrel::GameEngine::Libs::DataStore;
namespace fs = std::filesystem;

// Builds the encrypted file by hand (record to graph, graph to bytes, bytes through the cipher)
// and bypasses the manager, so values that a load would repair reach the disk as given.
void WriteRecord(const fs::path& file, const UserData& record) {
    WriteAll(file, DataStore::DesEncryption(GlobalConfig::DesKey())
                       .Encrypt(engine::nrbf::Writer().Write(UserDataGraph::ToGraph(record))));
}

// Starts the game once with the pass phrase setting set to `key` (the shipped one when null).
void StartWith(const char* key) {
    // The variable must be set before the reload for the start below to work under this phrase. A
    // null key leaves the environment alone.
    if (key) setenv("FIELDSHELF_DES_KEY", key, 1);
    GameSettings::Reload();
    // Without the reset, the instance left from earlier steps would be used again and this would
    // not be a fresh start.
    UserDataManager::ResetForTests();
    UserDataManager::Instance().Load();
    UserDataManager::ResetForTests();
    // Also runs when no key was given, since unsetting a variable that is not there does no harm.
    // The reload after it puts the shipped phrase back for the caller.
    unsetenv("FIELDSHELF_DES_KEY");
    GameSettings::Reload();
}

// The first start cannot read the progress, so it moves it to copy 1 and writes a new record under
// the wrong phrase. The second start then meets that file under the shipped phrase, which cannot
// read it either, and needs a second name.
TEST_F(ManagerTest, ASecondUnreadableSaveNeverReplacesTheCopyHoldingTheProgress) {
    WriteRecord(File(), SampleRecord());
    const Bytes progress = ReadAll(File());
    // The pass phrase is set wrong once, then put back: both starts find a save they cannot read.
    StartWith("Wrong-Pass-Phrase-For-Once!!");
    StartWith(nullptr);
    EXPECT_EQ(ReadAll(Kept(1)), progress);
    EXPECT_TRUE(fs::exists(Kept(2)));

    // Many more such starts keep the newest few copies and always the first.
    for (int i = 0; i < 8; ++i) StartWith(i % 2 ? nullptr : "Wrong-Pass-Phrase-For-Once!!");
    // Each of the eight starts finds a file written under the other phrase, so copies 3 to 10 are
    // made in turn. Copy 1 must outlive them all because it alone holds the progress.
    EXPECT_EQ(ReadAll(Kept(1)), progress);
    int copies = 0;
    // A search from position 0 backwards can only match at the beginning, so this is a prefix test
    // and leaves out Profile.dat itself. Each match adds 1.
    for (const auto& entry : fs::directory_iterator(dir.path()))
        copies += entry.path().filename().string().rfind("Profile.dat.unreadable.", 0) == 0;
    EXPECT_EQ(copies, 5);
    EXPECT_TRUE(fs::exists(Kept(10))) << "the newest is kept";
}

// Something that cannot be opened may still be the player's save, so Load must throw instead of
// moving it aside and starting a new record.
TEST_F(ManagerTest, ASaveThatCannotBeOpenedStopsTheStartAndChangesNothing) {
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* reason;
    };
    // The pipe has no writer, and a plain blocking open for reading would wait on it forever, so
    // its type has to be found out without such an open. The looping link cannot be resolved at
    // all, hence its different reason.
    const Case cases[] = {
        {"a folder in its place", [&] { fs::create_directory(File()); }, "not a regular file"},
        {"a named pipe in its place", [&] { ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0); }, "not a regular file"},
        {"a link that loops", [&] { fs::create_symlink(File(), File()); }, "cannot open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        UserDataManager::ResetForTests();
        try {
            Manager().Load();
            // Reached only when Load returns. An exception of another type is not caught below and
            // fails the test as well.
            ADD_FAILURE() << "the start went on";
        } catch (const DataStore::SaveFileError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(File().string()), std::string::npos) << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        }
        EXPECT_FALSE(fs::exists(Kept(1))) << "not taken for damage";
        EXPECT_FALSE(fs::exists(dir.path() / "Profile.dat.tmp")) << "nothing written";
        // Removes the link itself and does not follow it, so the path is free for the next case
        // whichever kind of entry was made.
        fs::remove_all(File());
    }
}

// Eight bytes over the limit. The new record's first login flag shows that the start went on, and
// the size of the copy shows that the file was moved whole and not cut.
TEST_F(ManagerTest, AnOversizedSaveIsKeptAsideUnread) {
    WriteAll(File(), Bytes(DataStore::kMaxSaveFileBytes + 8, 0x41));
    EXPECT_TRUE(Manager().Load().firstLogin());
    EXPECT_EQ(fs::file_size(Kept(1)), DataStore::kMaxSaveFileBytes + 8);
}

// Short lists are padded with zeros at the end, so {7, 8} becomes {7, 8, 0, 0, 0, 0}. A list that
// is missing (nullopt) is made at full length, except the coin data, which has no fixed length and
// becomes empty.
TEST_F(ManagerTest, ShortListsAreRepairedKeepingTheirValuesAndChangesToThemLast) {
    UserData old = SampleRecord();
    old.levelList(std::vector<int32_t>{2});
    old.unlockedEmployee(std::nullopt);
    old.fruitCounts(std::vector<int32_t>{7, 8});
    old.levelADCountList(std::vector<int32_t>{1});
    old.coinData(std::nullopt);
    WriteRecord(File(), old);

    const UserData& loaded = Manager().Load();
    EXPECT_EQ(loaded.levelList(), (std::vector<int32_t>{2, 0, 0}));
    EXPECT_EQ(loaded.unlockedEmployee(), std::vector<int32_t>(4, 0));
    EXPECT_EQ(loaded.fruitCounts(), (std::vector<int32_t>{7, 8, 0, 0, 0, 0}));
    EXPECT_EQ(loaded.levelADCountList(), (std::vector<int32_t>{1, 0, 0}));
    EXPECT_EQ(loaded.coinData(), std::vector<AreaCoinData>());
    EXPECT_EQ(FileRecord(), loaded) << "saved repaired";

    // What is bought into a repaired entry is kept.
    Manager().AddLevel(2, 1);
    // Both calls hit entries that exist only through the repair: index 2 of a list that had one
    // value, and index 3 of a list that was missing.
    Manager().AddEmployee(3, 1);
    EXPECT_EQ(FileRecord().levelList(), (std::vector<int32_t>{2, 0, 1}));
    EXPECT_EQ(FileRecord().unlockedEmployee(), (std::vector<int32_t>{0, 0, 0, 1}));
}

TEST_F(ManagerTest, ValuesBeyondWhatTheGameUsesAreClampedWithOneErrorLine) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    UserData wild = SampleRecord();
    wild.levelList(std::vector<int32_t>{kMax, -4, 7});
    wild.unlockedEmployee(std::vector<int32_t>{9, 1, -1, 4});
    wild.levelADCountList(std::vector<int32_t>{-2, 1, 0});
    wild.guideIndex(-3);
    wild.language(40);
    WriteRecord(File(), wild);

    const UserData& loaded = Manager().Load();
    // Levels are held between 0 and LevelMax, so -4 gives 0 and 7 gives the maximum. For employees
    // the first entry has its own limit, CashierLevelMax, while the 4 in the last place is within
    // bounds and stays.
    EXPECT_EQ(loaded.levelList(), (std::vector<int32_t>{GlobalConfig::LevelMax, 0, GlobalConfig::LevelMax}));
    EXPECT_EQ(loaded.unlockedEmployee(), (std::vector<int32_t>{GlobalConfig::CashierLevelMax, 1, 0, 4}));
    EXPECT_EQ(loaded.levelADCountList(), (std::vector<int32_t>{0, 1, 0}));
    EXPECT_EQ(loaded.guideIndex(), 0);
    // Not clamped to the nearest value: a language out of range goes back to -1, as in a new
    // record.
    EXPECT_EQ(loaded.language(), -1);
    EXPECT_EQ(loaded.coin(), SampleRecord().coin()) << "balances are the start-up check's business";
    int errors = 0;
    // Several fields were wrong, but the repairs share one error line.
    for (const auto& line : log.lines) errors += line.level == engine::LogLevel::Error;
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(FileRecord(), loaded);
}

}  // namespace
