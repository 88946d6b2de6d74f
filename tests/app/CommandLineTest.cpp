// Runs the real fieldshelf binary the way a person would, with a scratch data folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "support/RunBinary.h"
#include "support/TestSupport.h"

namespace {

using testing_support::Outcome;

// The env text goes in front of the program in a shell command, so it can hold assignments such as
// HOME=x or a whole "cd x && HOME=y". Quotes in args are read by the shell, which is how a test
// passes an empty value as ''.
Outcome Fieldshelf(const std::string& args, const std::string& env = "") {
    return testing_support::Shell(env + " " FIELDSHELF_FIELDSHELF_EXE " " + args);
}

// Cuts from the first opening brace to the last closing one, so log lines around the record do not
// matter as long as they hold no braces. Without braces the result is null, and text that does not
// parse gives a discarded value instead of an exception; is_object is false for both.
nlohmann::json JsonPart(const std::string& out) {
    const auto start = out.find('{');
    const auto end = out.rfind('}');
    if (start == std::string::npos || end == std::string::npos) return nullptr;
    return nlohmann::json::parse(out.substr(start, end - start + 1), nullptr, false);
}

// Each test gets its own empty folder. Its path goes into the command unquoted, so it must not
// contain spaces.
struct CommandLineTest : ::testing::Test {
    testing_support::TempDir dir;
    std::string dataDir() const { return "--data-dir " + dir.path().string(); }
};

TEST_F(CommandLineTest, HeadlessRunCreatesTheSaveAndDumpShowsTheNewRecord) {
    Outcome headless = Fieldshelf("headless --accept-policy --seconds 1 " + dataDir());
    ASSERT_EQ(headless.status, 0) << headless.out;
    // One second at 60 steps a second gives exactly 60 frames.
    EXPECT_NE(headless.out.find("60 frames"), std::string::npos) << headless.out;
    EXPECT_NE(headless.out.find("progress: 0 coins, guide step 0, 0 pads paid"), std::string::npos) << headless.out;

    Outcome dump = Fieldshelf("save dump " + dataDir());
    ASSERT_EQ(dump.status, 0) << dump.out;
    nlohmann::json record = JsonPart(dump.out);
    ASSERT_TRUE(record.is_object()) << dump.out;
    EXPECT_EQ(record["_coin"], 0);
    EXPECT_EQ(record["_firstLogin"], false) << "the HUD has started once";
    EXPECT_EQ(record["_levelList"], nlohmann::json::array({0, 0, 0}));
    EXPECT_EQ(record["_coinData"], nlohmann::json::array());
    // The number of saved fields is fixed here, so adding or removing one in the save record has
    // to be matched in this test.
    EXPECT_EQ(record.size(), 23u);
}

TEST_F(CommandLineTest, HeadlessCrowdFillsTheGameSceneAndSaysWithWhat) {
    Outcome headless = Fieldshelf("headless --accept-policy --seconds 3 --crowd " + dataDir());
    ASSERT_EQ(headless.status, 0) << headless.out;
    EXPECT_NE(headless.out.find("crowd: 200 customers, 6 workers, 2000 coins"), std::string::npos) << headless.out;
    // 0.1 seconds is 6 frames, far fewer than the loading bar needs before it lets the game scene
    // in, so there is nowhere to put the crowd.
    Outcome boot = Fieldshelf("headless --accept-policy --seconds 0.1 --crowd " + dataDir());
    EXPECT_NE(boot.out.find("crowd: not added"), std::string::npos) << "the game scene is not up yet\n" << boot.out;
}

TEST_F(CommandLineTest, DumpRefusesAnUnreadableFileAndLoadReplacesItKeepingTheOldOne) {
    // Dumping does not create a save, so without a file it fails with status 1.
    EXPECT_EQ(Fieldshelf("save dump " + dataDir()).status, 1) << "no file yet";
    std::ofstream(dir.path() / "Profile.dat") << "not a save at all";  // 17 bytes
    Outcome dump = Fieldshelf("save dump " + dataDir());
    EXPECT_EQ(dump.status, 1);
    EXPECT_NE(dump.out.find("Profile.dat"), std::string::npos) << dump.out;

    Outcome load = Fieldshelf("save load " + dataDir());
    ASSERT_EQ(load.status, 0) << load.out;
    EXPECT_EQ(JsonPart(load.out)["_language"], -1) << "save load does not set up the texts";
    // The file that could not be read is kept under a numbered name, so a player's data is not
    // lost when a new save takes its place.
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "Profile.dat.unreadable.1"));
    // The same command failed above; it works now because save load has written a readable file.
    EXPECT_EQ(Fieldshelf("save dump " + dataDir()).status, 0);
}

TEST_F(CommandLineTest, SettingsProblemsStopTheStartWithAClearMessage) {
    Outcome weak = Fieldshelf("headless --seconds 1 " + dataDir(), "FIELDSHELF_DES_KEY=AAAAAAAABBBBBBBBBBBBBBBBCCCC");
    EXPECT_EQ(weak.status, 1);
    EXPECT_NE(weak.out.find("weak key"), std::string::npos) << weak.out;

    Outcome negative = Fieldshelf("headless --seconds 1 " + dataDir(), "FIELDSHELF_MAX_COIN=-1");
    EXPECT_EQ(negative.status, 1) << negative.out;
    EXPECT_NE(negative.out.find("maxCoin (environment variable FIELDSHELF_MAX_COIN) is out of range"),
              std::string::npos)
        << negative.out;

    // A mistake in the command line ends with status 2, while a bad setting or a failed run ends
    // with status 1.
    Outcome usage = Fieldshelf("headless --seconds soon");
    EXPECT_EQ(usage.status, 2);
    EXPECT_NE(usage.out.find("--seconds"), std::string::npos);
    // Help is answered before the command does its work: the same dump without a data folder
    // option would otherwise look for a save.
    EXPECT_EQ(Fieldshelf("save dump --help").status, 0);
}

TEST_F(CommandLineTest, OptionsOutsideWhatTheyCanMeanAreRefusedNotRunAsSomethingElse) {
    // In each case the status tells what kind of mistake it was, and the text has to name it. For
    // example 1e30 is a number but over the limit, while 1e400 does not fit a double and is
    // refused as no number at all.
    const struct {
        const char* args;
        int status;
        const char* says;
    } cases[] = {
        {"headless --seconds 1e30", 2, "--seconds: \"1e30\" is more than the most"},
        {"headless --seconds 1e400", 2, "is not a number of 0 or more"},
        {"headless --data-dir ''", 2, "--data-dir needs a folder"},
        {"-h", 0, "usage: fieldshelf"},
        {"headless -x", 2, "unknown option -x"},
        // An empty value would pass for the default or for no file; hexadecimal for a plain number;
        // a second value for a choice between the two.
        {"headless --seconds ''", 2, "--seconds needs a value, not an empty text"},
        {"headless --scene ''", 2, "--scene needs a value, not an empty text"},
        {"headless --seconds 0x10", 2, "--seconds: \"0x10\" is not a number of 0 or more"},
        {"headless --seconds 1 --seconds=2", 2, "option --seconds is given twice"},
        // Mistakes found at the start, not after the consent and the loading bar (or never).
        {"headless --scene NoSuch", 1, "Scenes/NoSuch\" not found"},
        {"headless --input /", 1, "cannot read input script /: it is a folder"},
        {"sim --report /dev/null", 2, "--report: /dev/null is a file, not a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        // HOME points into the scratch folder, so a run that went on to the default data folder
        // would leave a .local there for the last check to find.
        const Outcome run = Fieldshelf(c.args, "HOME=" + dir.path().string());
        EXPECT_EQ(run.status, c.status) << run.out;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
        EXPECT_FALSE(std::filesystem::exists(dir.path() / ".local")) << "nothing written under the home folder";
    }
}

// A second game started on the same data folder (a double click) would overwrite the first one's
// saves, or be overwritten: it stops with a message instead and changes nothing.
TEST_F(CommandLineTest, ASecondGameOnTheSameDataFolderStopsAndChangesNothing) {
    // A complete run first, so that there is a save whose bytes can be compared at the end.
    ASSERT_EQ(Fieldshelf("headless --accept-policy --seconds 1 " + dataDir()).status, 0);
    std::ifstream saved(dir.path() / "Profile.dat", std::ios::binary);
    const std::string before{std::istreambuf_iterator<char>(saved), {}};
    // The lock is on the data folder itself, not on a file in it, so it needs a descriptor opened
    // on the directory.
    const int held = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(held, 0);
    // The test plays the first game by holding the exclusive lock. The lock belongs to this open
    // descriptor, so another process that opens the same folder is shut out; LOCK_NB makes a lock
    // already taken fail here instead of hanging the test.
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0) << "the first game, still playing";
    // Both commands that write are tried: playing, and save load, which may replace the file.
    for (const char* command : {"headless --accept-policy --seconds 1 ", "save load "}) {
        SCOPED_TRACE(command);
        const Outcome second = Fieldshelf(command + dataDir());
        EXPECT_EQ(second.status, 1) << second.out;
        EXPECT_NE(second.out.find("another fieldshelf is playing from " + dir.path().string() + "; close it first"),
                  std::string::npos)
            << second.out;
    }
    // The test still holds the lock here, so a dump that asked for it would fail.
    EXPECT_EQ(Fieldshelf("save dump " + dataDir()).status, 0) << "looking needs no lock";
    ::close(held);
    std::ifstream after(dir.path() / "Profile.dat", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(after), {}), before);
    EXPECT_EQ(Fieldshelf("headless --accept-policy --seconds 1 " + dataDir()).status, 0) << "free again";
}

// Every save of a run failing for the same reason (a full disk; here a folder in the temporary
// file's way) is said once in the log and once as the run ends, not once a save, and the run
// fails.
TEST_F(CommandLineTest, ARunWhoseSavesAllFailSaysWhyOnceAndFails) {
    // The inner folder keeps the blocking folder from being empty, so a plain remove cannot clear
    // it out of the way.
    std::filesystem::create_directories(dir.path() / "Profile.dat.tmp" / "inner");
    const Outcome run = Fieldshelf("headless --accept-policy --seconds 3 " + dataDir());
    EXPECT_EQ(run.status, 1) << run.out;
    const std::string reason = "a folder is in the way of the temporary file";
    size_t said = 0;
    // Counts the occurrences by searching on from one character past the last hit until nothing is
    // found.
    for (size_t at = run.out.find(reason); at != std::string::npos; at = run.out.find(reason, at + 1)) ++said;
    EXPECT_EQ(said, 2u) << run.out;
}

// Where the save goes when no --data-dir is given: never into a folder that depends on where the
// game was started from, and looking at the save makes no folder at all.
TEST_F(CommandLineTest, TheDefaultDataFolderIsAbsoluteAndLookingMakesNone) {
    // Only a path is made here, not the folder, so its existence later shows that the program
    // created it.
    const std::string home = (dir.path() / "home").string();
    // An empty XDG_DATA_HOME counts as not set, so the path falls back to .local/share under HOME.
    Outcome dump = Fieldshelf("save dump", "HOME=" + home + " XDG_DATA_HOME=");
    EXPECT_EQ(dump.status, 1) << dump.out;
    EXPECT_NE(dump.out.find("no save file at " + home + "/.local/share/fieldshelf/Profile.dat"), std::string::npos)
        << dump.out;
    EXPECT_FALSE(std::filesystem::exists(home)) << "save dump changes nothing";

    // The run starts inside the scratch folder, so a relative data path would be created there,
    // where the next check can see it.
    Outcome run = Fieldshelf("headless --accept-policy --seconds 0.1",
                             "cd " + dir.path().string() + " && HOME=" + home + " XDG_DATA_HOME=relative");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "relative")) << "a relative XDG_DATA_HOME is ignored";
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "home/.local/share/fieldshelf/Profile.dat"));
}

TEST_F(CommandLineTest, AClockShiftThatIsNoWholeNumberOfSecondsIsNamedAndIgnored) {
    // The first three are not plain whole numbers, and 99999999999 is one but too large to be
    // taken, with the same message. A negative shift is valid, so -3600 must pass without a
    // warning.
    const struct {
        const char* shift;
        bool named;
    } cases[] = {{"1.5", true}, {"3600s", true}, {"1e3", true}, {"99999999999", true}, {"-3600", false}};
    const std::string warning = "Clock: FIELDSHELF_CLOCK_SHIFT_SECONDS is not a whole number";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shift);
        const Outcome run = Fieldshelf("headless --accept-policy --seconds 2 " + dataDir(),
                                       std::string("FIELDSHELF_CLOCK_SHIFT_SECONDS=") + c.shift);
        EXPECT_EQ(run.status, 0) << run.out;
        // Compares two truth values, so a warning given for -3600 fails the test just as a missing
        // one does for 1.5.
        EXPECT_EQ(run.out.find(warning) != std::string::npos, c.named) << run.out;
    }
}

}  // namespace

namespace {

TEST(ContentCheckTest, ShippedContentHoldsTogetherAndMistakesAreNamed) {
    Outcome shipped = Fieldshelf("content check");
    EXPECT_EQ(shipped.status, 0) << shipped.out;

    testing_support::TempDir dir;
    // The mistakes go into a copy, so the shipped content that other tests read stays as it is.
    std::filesystem::copy(FIELDSHELF_CONTENT_DIR, dir.path() / "content", std::filesystem::copy_options::recursive);
    const auto content = dir.path() / "content";
    std::ofstream(content / "Configs" / "ConfProductData" / "ConfProductData3.json") << R"({"ID": 3, "Price": 25})";
    // The stream is a temporary that closes at the end of this statement, so the same file can be
    // written again below.
    auto player = nlohmann::json::parse(std::ifstream(content / "Templates" / "Player.json"));
    for (auto& component : player["components"])
        if (component["type"] == "PlayerController") component["FruitPos"] = nlohmann::json::array({"slot0", "slot1"});
    // Here too the temporary stream is flushed and closed at the end of the statement, before the
    // program is started on the folder.
    std::ofstream(content / "Templates" / "Player.json") << player.dump();
    std::filesystem::remove(content / "Templates" / "Product_2.json");

    // One run has to report all four mistakes, so the check must go on after the first one it
    // finds.
    Outcome broken = Fieldshelf("content check", "FIELDSHELF_CONTENT_DIR=" + content.string());
    EXPECT_EQ(broken.status, 1);
    for (const char* mention :
         {"ConfProductData3", "Price 25", "FruitPos has 2 carry slots", "no template \"Product_2\""})
        EXPECT_NE(broken.out.find(mention), std::string::npos) << mention << "\n" << broken.out;
}

// The README shows the help text; this keeps it from drifting from what the program prints.
TEST_F(CommandLineTest, TheReadmeShowsTheHelpAsTheProgramPrintsIt) {
    const Outcome help = Fieldshelf("--help");
    ASSERT_EQ(help.status, 0) << help.out;
    std::string indented;
    size_t start = 0;
    while (start < help.out.size()) {
        size_t end = help.out.find('\n', start);
        // A last line without a newline is taken up to the end of the text and gets a newline in
        // the result.
        if (end == std::string::npos) end = help.out.size();
        const std::string line = help.out.substr(start, end - start);
        // Blank lines stay empty and get no indent: "a", blank, "b" becomes "    a", blank, "
        // b", which matches a README without trailing spaces.
        indented += (line.empty() ? "" : "    " + line) + "\n";
        start = end + 1;
    }
    // The README is looked for beside the content folder, so the test depends on the layout of the
    // source tree.
    std::ifstream file(std::filesystem::path(FIELDSHELF_CONTENT_DIR).parent_path() / "README.md");
    const std::string readme((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A file that could not be opened reads as empty text; this tells that case apart from a
    // README that has gone out of date.
    ASSERT_FALSE(readme.empty());
    EXPECT_NE(readme.find(indented), std::string::npos)
        << "README.md's command line section should show, indented by four spaces:\n"
        << indented;
}

}  // namespace

namespace {

// The object with this id anywhere in a scene document, or null.
nlohmann::json* ById(nlohmann::json& objects, const std::string& id) {
    for (auto& object : objects) {
        // An object without an id counts as "". The pointer leads into the document itself, so
        // edits through it change the scene; it holds until the array around the object changes.
        if (object.value("id", "") == id) return &object;
        if (object.contains("children"))
            if (nlohmann::json* found = ById(object["children"], id)) return found;
    }
    return nullptr;
}

// Returns a reference into the scene and not a copy, so an assignment to the result is an edit of
// the document that is saved later.
nlohmann::json& ComponentOf(nlohmann::json& objects, const std::string& id, const std::string& type) {
    nlohmann::json* object = ById(objects, id);
    EXPECT_NE(object, nullptr) << id;
    for (auto& component : (*object)["components"])
        if (component["type"] == type) return component;
    ADD_FAILURE() << id << " has no " << type;
    // Static, so the returned reference stays valid after the call; the test has already been
    // marked as failed by then.
    static nlohmann::json none;
    return none;
}

// Breaks many rules at once in a copy of the content and expects one run to name each of them. The
// edits are made on the parsed scene in memory and reach the file in a single write, so one added
// after that write would not be seen by the check.
TEST(ContentCheckTest, BreachesOfTheGameSceneAreNamedWithFileAndObject) {
    testing_support::TempDir dir;
    std::filesystem::copy(FIELDSHELF_CONTENT_DIR, dir.path() / "content", std::filesystem::copy_options::recursive);
    const auto content = dir.path() / "content";
    const auto scenePath = content / "Scenes" / "Game.json";
    auto scene = nlohmann::json::parse(std::ifstream(scenePath));
    auto& objects = scene["objects"];
    // Prices must be positive multiples of 10, so 205 breaks the rule here and 15 does for the
    // hiring price below.
    ComponentOf(objects, "pad2", "UnlockArea")["int_needCoin"] = 205;
    // Pad 3 now carries the id of pad 2. The message is expected for both pads, as either could be
    // the wrong one.
    ComponentOf(objects, "pad3", "UnlockArea")["int_areaId"] = 2;
    ComponentOf(objects, "sRoast", "ShelvesItem")["ProductID"] = 1;
    ComponentOf(objects, "desk2Hire", "EmployItem")["List_NeedCoin"][0] = 15;
    (*ById(objects, "plotCornB"))["active"] = true;
    auto& areas = ComponentOf(objects, "areas", "AreaManager");
    areas["List_GuideTrans"][3] = "routeMain0";
    areas["List_GuideText"][4] = "没有这个键";
    auto& crops = areas["List_CropItem"];
    // Taking the plot out of the list leaves the object in the scene, so it is there but in no
    // section; desk3 is treated the same way below.
    crops.erase(std::find(crops.begin(), crops.end(), "plotWheatB"));
    ComponentOf(objects, "roles", "RoleManager")["minSpawnInterval"] = "soon";
    auto& roomDesks = ComponentOf(objects, "rooms", "GameSceneManager")["List_CashDeskItemRoomTwo"];
    roomDesks.erase(std::find(roomDesks.begin(), roomDesks.end(), "desk3"));
    std::ofstream(scenePath) << scene.dump();
    auto order = nlohmann::json::parse(std::ifstream(content / "Configs" / "ConfUnlockData" / "ConfUnlockData1.json"));
    // Drops the last id from the unlock order while its pad stays in the scene, which gives two
    // messages: one about the pad and one about the count.
    order["UnlockAreas"].erase(order["UnlockAreas"].end() - 1);
    std::ofstream(content / "Configs" / "ConfUnlockData" / "ConfUnlockData1.json") << order.dump();
    std::filesystem::remove(content / "Scenes" / "Boot.json");

    Outcome broken = Fieldshelf("content check", "FIELDSHELF_CONTENT_DIR=" + content.string());
    EXPECT_EQ(broken.status, 1);
    // The size is read after the removal, so adding 1 gives the number of the pad that was
    // dropped: with 11 ids left it is pad12. This relies on the pads being numbered from 1 without
    // gaps, and substr(3) below cuts off "pad" to leave the id.
    const std::string lastPad = "pad" + std::to_string(order["UnlockAreas"].size() + 1);
    for (const std::string& mention : std::vector<std::string>{
             "Scenes/Game: UnlockPad_BreadShelf (pad2).UnlockArea: int_needCoin 205 is not a positive multiple of 10",
             "(pad2): area id 2 is shared by 2 pads",
             "(pad3): area id 2 is shared by 2 pads",
             "(" + lastPad + "): area id " + lastPad.substr(3) + " is not in config row 1",
             "ConfUnlockData1: " + std::to_string(order["UnlockAreas"].size()) + " ids for",
             "(sRoast): section 1 already has sBread for product 1",
             "(desk2Hire).EmployItem: List_NeedCoin[0] 15 is not a positive multiple of 10",
             "Go_FacOne plotCornB starts shown",
             "(routeMain0): List_GuideTrans[3]: carries nothing the guide can lead to",
             "List_GuideText[4] \"没有这个键\" has no row in the language table",
             "(plotWheatB): is in no section list",
             "Scenes/Boot: missing",
             "minSpawnInterval",
             "(desk3): is in no room list",
         })
        EXPECT_NE(broken.out.find(mention), std::string::npos) << mention << "\n" << broken.out;

    // The scene mistakes are still in the copy, so the status alone would prove nothing; the check
    // that counts is that the message names settings.json.
    std::ofstream(content / "settings.json") << R"({"desKey": "FieldShelf/Save!Tovrel#2026Q"})";
    Outcome unsettled = Fieldshelf("content check", "FIELDSHELF_CONTENT_DIR=" + content.string());
    EXPECT_EQ(unsettled.status, 1);
    EXPECT_NE(unsettled.out.find("settings.json: "), std::string::npos) << unsettled.out;
}

}  // namespace
