/*
 * Builds objects from JSON scenes and templates, then checks the fields, references, warnings and
 * errors that result. Some JSON is parsed straight from a string; the rest is written to a
 * temporary content folder, which the test makes the shared content root before loading and swaps
 * back for the previous root at its end. Components are found by their registered type name, so
 * the fixtures register Holder before a test body runs. The later tests copy one template several
 * times, because a first copy and a repeated one are made in different ways and must still agree.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <optional>
#include <ostream>

#include "engine/app/Resources.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/InstantiateComponent.h"
#include "engine/content/SceneLoader.h"
#include "support/TestSupport.h"

using namespace engine;

namespace {

// Carries the kinds of field that content can bind: plain values, a vector, a list, references to
// an object, a component and transforms, and the name of a template.
class Holder : public Component {
public:
    int count = 0;
    float speed = 0;
    std::string label;
    Vector3 offset;
    std::vector<int> levels;
    Ref<GameObject> target;
    Ref<Holder> partner;
    std::vector<Ref<Transform>> slots;
    Prefab coin;
    // Set by the creation hook and left out of Fields, so content cannot supply it and a true
    // value can only come from the hook.
    bool partnerSeenAtCreate = false;

    // The visitor receives each name together with a reference to the member, so one list can
    // serve both reading and dumping. The names are the keys used in the JSON below; a key in the
    // text that is not asked for here ends up as an unknown-field warning.
    template <class V>
    void Fields(V& v) {
        v("count", count);
        v("speed", speed);
        v("label", label);
        v("offset", offset);
        v("levels", levels);
        v("target", target);
        v("partner", partner);
        v("slots", slots);
        v("coin", coin);
    }
    // True only if the reference is already resolved and the partner's own count has been read. In
    // kScene the partner B is listed after A, so a loader that ran A's hook before filling B would
    // leave this false.
    void OnCreate() override { partnerSeenAtCreate = partner && partner->count == 7; }
};

struct ContentTest : ::testing::Test {
    // Runs before each test of the fixture, so the same name is registered many times in one
    // process.
    void SetUp() override { ComponentRegistry::Register<Holder>("Holder"); }
    World world;
};

// "target" and "partner" both say "b", yet one must become the object and the other its Holder:
// the type of the field decides. Both point forward to an object listed later. Children appear in
// both forms, nested under A and linked by "parent" for C.
const char* kScene = R"({"objects": [
  {"id": "a", "name": "A", "tag": "Player", "position": [1, 2, 3],
   "look": {"mesh": "box", "color": "#ff0000", "size": [1, 2, 1]},
   "components": [{"type": "Holder", "count": 3, "speed": 1.5, "label": "hi", "offset": [0, 1, 0],
                   "levels": [1, 2], "target": "b", "partner": "b", "slots": ["s1", "s2"], "coin": "Coin"}],
   "children": [{"id": "s1", "name": "Slot1", "position": [0, 1, 0]}, {"id": "s2", "name": "Slot2"}]},
  {"id": "b", "name": "B", "active": true, "components": [{"type": "Holder", "count": 7}]},
  {"id": "c", "name": "C", "parent": "b", "active": false}
]})";

TEST_F(ContentTest, SceneBindsFieldsAndReferencesBeforeCreationHooks) {
    LoadSceneJson(world, Json::parse(kScene), "test scene");
    GameObject* a = world.Find("A");
    ASSERT_NE(a, nullptr);
    Holder* h = a->GetComponent<Holder>();
    EXPECT_EQ(h->count, 3);
    EXPECT_FLOAT_EQ(h->speed, 1.5f);
    EXPECT_EQ(h->label, "hi");
    EXPECT_EQ(h->levels, (std::vector<int>{1, 2}));
    EXPECT_EQ(h->target.get(), world.Find("B"));
    EXPECT_EQ(h->partner.get(), world.Find("B")->GetComponent<Holder>());
    ASSERT_EQ(h->slots.size(), 2u);
    // A stands at y = 2 and Slot1 is 1 above it, so the world position is 3.
    EXPECT_FLOAT_EQ(h->slots[0]->position().y, 3.0f) << "child poses are relative to the parent";
    EXPECT_EQ(h->coin.name, "Coin");
    EXPECT_TRUE(h->partnerSeenAtCreate);
    EXPECT_EQ(a->look.mesh, "box");
    EXPECT_EQ(world.Find("C"), nullptr) << "inactive";
}

TEST_F(ContentTest, CopiesMapInnerReferencesAndKeepOuterOnes) {
    LoadSceneJson(world, Json::parse(kScene), "test scene");
    GameObject& a = *world.Find("A");
    // The source here is a live object in the world, not a template. The position passed in
    // replaces A's own {1, 2, 3}, which is why x is 10 below.
    GameObject& copy = Instantiate(world, a, nullptr, Vector3{10, 0, 0});
    Holder* h = copy.GetComponent<Holder>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->count, 3);
    EXPECT_EQ(h->target.get(), world.Find("B")) << "outside reference stays";
    ASSERT_EQ(h->slots.size(), 2u);
    // The source's slots lie under A. Had the references been copied unchanged, this one would
    // still point to A's child and the check would fail.
    EXPECT_TRUE(h->slots[0]->IsChildOf(copy.transform())) << "inside reference goes to the copy";
    EXPECT_FLOAT_EQ(copy.transform().position().x, 10.0f);
    EXPECT_EQ(copy.tag(), "Player");
}

TEST_F(ContentTest, TemplatesComeFromTheContentFolder) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.path() / "Templates");
    // The stream is a temporary, destroyed at the end of the statement, so the file is flushed and
    // closed before anything loads it.
    std::ofstream(dir.path() / "Templates" / "Coin.json")
        << R"({"name": "Coin", "components": [{"type": "Holder", "count": 10}], "children": [{"name": "Shine"}]})";
    // The root is shared by the whole process. Without putting it back, later tests would look for
    // their content in this test's folder.
    const auto previous = Resources::ContentRoot();
    Resources::SetContentRoot(dir.path());
    GameObject& parent = world.CreateObject("pile");
    GameObject& coin = Instantiate(world, Prefab{"Coin"}, &parent, Vector3{0, 5, 0});
    EXPECT_EQ(coin.GetComponent<Holder>()->count, 10);
    EXPECT_EQ(coin.transform().parent(), &parent.transform());
    EXPECT_EQ(coin.transform().childCount(), 1);
    // Plain Instantiate reports a missing template by throwing, whereas InstantiateComponent,
    // tested further down, turns the same mistake into a warning and a null result.
    EXPECT_THROW(Instantiate(world, Prefab{"Missing"}), ResourceError);
    Resources::SetContentRoot(previous);
}

// A content mistake in a template costs one creation and a warning naming who asked for what.
TEST_F(ContentTest, CopiesFollowTheTemplateTextOfTheirContentFolder) {
    const auto previous = Resources::ContentRoot();
    std::vector<int> counts;
    // Each round has its own folder holding a template of the same name. Going from 3 to 7 shows
    // that the name alone does not identify a template; the second 7 repeats the same text in
    // another folder, which must work as well.
    for (const int count : {3, 7, 7}) {
        testing_support::TempDir dir;
        std::filesystem::create_directories(dir.path() / "Templates");
        std::ofstream(dir.path() / "Templates" / "Coin.json")
            << R"({"name": "Coin", "components": [{"type": "Holder", "count": )" << count << "}]}";
        Resources::SetContentRoot(dir.path());
        // Two copies per folder check both the first copy and one that can reuse earlier work, so
        // three rounds give six counts.
        counts.push_back(Instantiate(world, Prefab{"Coin"}).GetComponent<Holder>()->count);
        counts.push_back(Instantiate(world, Prefab{"Coin"}).GetComponent<Holder>()->count);
    }
    Resources::SetContentRoot(previous);
    EXPECT_EQ(counts, (std::vector<int>{3, 3, 7, 7, 7, 7}));
}

// A template rewritten on disk is read again once the resources are reloaded, even after its
// first copies worked out how to copy it.
TEST_F(ContentTest, CopiesFollowATemplateRewrittenOnDiskOnceResourcesAreReloaded) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.path() / "Templates");
    const auto previous = Resources::ContentRoot();
    Resources::SetContentRoot(dir.path());
    std::vector<std::string> seen;
    // "second" comes twice to cover a reload that finds the text unchanged, between two that find
    // it changed.
    for (const char* label : {"first", "second", "second", "third"}) {
        std::ofstream(dir.path() / "Templates" / "Sign.json")
            << R"({"name": "Sign", "components": [{"type": "Holder", "label": ")" << label << R"("}],
                  "children": [{"name": ")"
            << label << R"("}]})";
        // The path and the content root stay the same in every round, so this call is what makes
        // the new text count.
        Resources::ClearCache();
        // Three copies, because the first is built from the text, the second records how to copy
        // it and the third replays that record.
        for (int copy = 0; copy < 3; ++copy) {
            GameObject& sign = Instantiate(world, Prefab{"Sign"});
            // The label comes from a component field and the child's name from the object tree, so
            // a mix of old and new text would show up as a pair such as "second/first".
            seen.push_back(sign.GetComponent<Holder>()->label + "/" + sign.children().front()->name());
        }
    }
    Resources::SetContentRoot(previous);
    const std::vector<std::string> expected = {"first/first",   "first/first",   "first/first",   "second/second",
                                               "second/second", "second/second", "second/second", "second/second",
                                               "second/second", "third/third",   "third/third",   "third/third"};
    EXPECT_EQ(seen, expected);
}

TEST_F(ContentTest, CreatingForAComponentWarnsAndLeavesNothingWhenTheTemplateFails) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.path() / "Templates");
    std::ofstream(dir.path() / "Templates" / "Coin.json")
        << R"({"name": "Coin", "components": [{"type": "Holder", "count": 4}]})";
    std::ofstream(dir.path() / "Templates" / "Bare.json") << R"({"name": "Bare"})";
    const auto previous = Resources::ContentRoot();
    Resources::SetContentRoot(dir.path());
    // Starts capturing before any copy is made, so that the successful one can be shown to log
    // nothing.
    testing_support::LogCapture log;
    GameObject& pile = world.CreateObject("pile");

    // The three strings name who asks, through which field, and for which component. They only
    // shape the warning: compare "Pile goldPrefab" and "has no Holder" in the expected text below.
    Holder* made =
        InstantiateComponent<Holder>(world, Prefab{"Coin"}, {"Pile", "goldPrefab", "Holder"}, &pile, Vector3{0, 2, 0});
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->count, 4);
    EXPECT_EQ(made->transform().parent(), &pile.transform());
    EXPECT_TRUE(log.lines.empty());

    // "Bare" loads without trouble but lacks the component, so an object already exists when the
    // failure is noticed and has to be taken away again. "Missing" fails earlier, before there is
    // anything to remove.
    EXPECT_EQ(InstantiateComponent<Holder>(world, Prefab{"Bare"}, {"Pile", "goldPrefab", "Holder"}, &pile), nullptr);
    EXPECT_EQ(InstantiateComponent<Holder>(world, Prefab{"Missing"}, {"Pile", "List_X[2]", "Holder"}), nullptr);
    // Children are counted after a step, so a removal that waits for the step has been carried out
    // by then. The one child left is the good Coin.
    world.Step(1.0f / 60);
    EXPECT_EQ(pile.transform().childCount(), 1) << "the copy without the component is removed";
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0].level, LogLevel::Warn);
    EXPECT_EQ(log.lines[0].text, "Content: Pile goldPrefab \"Bare\" has no Holder");
    EXPECT_EQ(log.lines[1].level, LogLevel::Warn);
    // rfind with position 0 tests for a prefix: it can match only at the start. What follows the
    // colon is the reason for the failure, which this test leaves open.
    EXPECT_EQ(log.lines[1].text.rfind("Content: Pile List_X[2] \"Missing\": ", 0), 0u) << log.lines[1].text;
    Resources::SetContentRoot(previous);
}

// Both placements contain the ids "root" and "slot". They must not clash, although the same id
// given twice in a plain scene is an error, and each copy's "slot" must lead to its own child.
TEST_F(ContentTest, ScenesPlaceTemplatesWithTheirOwnIds) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.path() / "Templates");
    std::ofstream(dir.path() / "Templates" / "Farmer.json") << R"({"id": "root", "name": "Farmer", "tag": "Player",
        "components": [{"type": "Holder", "count": 2, "slots": ["slot"]}],
        "children": [{"id": "slot", "name": "Slot", "position": [0, 1, 0]}]})";
    const auto previous = Resources::ContentRoot();
    Resources::SetContentRoot(dir.path());
    // The first placement overrides the template's name, the second gives none and keeps "Farmer".
    // The boss refers to the ids given at the placement, "one" and "two", not to the id inside the
    // template.
    LoadSceneJson(world, Json::parse(R"({"objects": [
        {"template": "Farmer", "id": "one", "name": "Player", "position": [5, 0, 0]},
        {"template": "Farmer", "id": "two", "position": [-5, 0, 0]},
        {"id": "boss", "name": "Boss", "components": [{"type": "Holder", "partner": "one", "target": "two"}]}]})"),
                  "farm scene");
    Resources::SetContentRoot(previous);
    GameObject* player = world.Find("Player");
    ASSERT_NE(player, nullptr);
    Holder* boss = world.Find("Boss")->GetComponent<Holder>();
    EXPECT_EQ(boss->partner.get(), player->GetComponent<Holder>());
    EXPECT_EQ(boss->target->name(), "Farmer");
    Holder* farmer = player->GetComponent<Holder>();
    ASSERT_EQ(farmer->slots.size(), 1u);
    EXPECT_TRUE(farmer->slots[0]->IsChildOf(player->transform())) << "each copy's references stay inside it";
    // The player stands at x = 5 and its slot adds 0; the other copy's slot would be at -5.
    EXPECT_FLOAT_EQ(farmer->slots[0]->position().x, 5.0f);
    EXPECT_EQ(player->tag(), "Player");
}

TEST_F(ContentTest, ContentMistakesNameTheObjectAndField) {
    // "mentions" is a fragment looked for anywhere in the message, so the wording around it may
    // change as long as the object, field or id at fault is still named.
    struct Case {
        const char* json;
        const char* mentions;
    } cases[] = {
        {R"({"objects": [{"name": "X", "components": [{"type": "Holder", "count": "three"}]}]})", "Holder.count"},
        {R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})", "unknown component type \"Nope\""},
        {R"({"objects": [{"name": "X", "components": [{"type": "Holder", "target": "ghost"}]}]})", "ghost"},
        {R"({"objects": [{"id": "d", "name": "X"}, {"id": "d", "name": "Y"}]})", "used twice"},
        {R"({"objects": [{"name": "X", "components": [{"type": "Holder", "offset": [1, 2]}]}]})", "offset"},
        {R"({"things": []})", "objects"},
        {R"({"objects": [{"id": "a", "name": "A", "parent": "a"}]})", "object \"A\".parent: cannot parent"},
        {R"({"objects": [{"id": "a", "name": "A", "parent": "b"}, {"id": "b", "name": "B", "parent": "a"}]})",
         ".parent"},
    };
    for (const auto& c : cases) {
        // A new world for each case keeps ids and objects of a half-loaded scene away from the
        // next one.
        World w;
        try {
            LoadSceneJson(w, Json::parse(c.json), "bad scene");
            // Reached only when loading did not throw. An exception of another type passes the
            // handler below and fails the test too.
            ADD_FAILURE() << c.json << " loaded";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
    // Capturing starts after the failing cases, so the single line expected below can only come
    // from the misspelled field.
    testing_support::LogCapture log;
    World w;
    LoadSceneJson(w, Json::parse(R"({"objects": [{"name": "X", "components": [{"type": "Holder", "cuont": 1}]}]})"),
                  "typo scene");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].text.find("cuont"), std::string::npos) << "an unknown field is a warning, not a failure";
}

// Objects nested `levels` deep through "children", as text.
std::string NestedScene(int levels) {
    std::string text = R"({"objects": [)";
    for (int i = 0; i < levels; ++i) text += R"({"name": "L", "children": [)";
    // The innermost object is empty and comes on top of the wrapped ones: levels = 2 gives L > L >
    // unnamed, three objects with the deepest two levels below the top.
    text += "{}";
    for (int i = 0; i < levels; ++i) text += "]}";
    return text + "]}";
}

// The same depth through parent links of a flat list.
std::string ChainedScene(int levels) {
    // Here the argument counts objects: 3 gives o0, o1 under o0 and o2 under o1. Only the first
    // has a name, so an error about a later one shows the default name "GameObject".
    std::string text = R"({"objects": [{"id": "o0", "name": "Root"})";
    for (int i = 1; i < levels; ++i)
        text += R"(, {"id": "o)" + std::to_string(i) + R"(", "parent": "o)" + std::to_string(i - 1) + "\"}";
    return text + "]}";
}

TEST_F(ContentTest, HostileContentIsRefusedWithAnErrorNotACrashOrAHang) {
    testing_support::TempDir dir;
    const auto root = dir.path();
    std::filesystem::create_directories(root / "Scenes");
    std::filesystem::create_directories(root / "Templates");
    auto write = [&](const std::string& path, const std::string& text) { std::ofstream(root / path) << text; };
    // Far over the bound, so that code which recursed once per level without checking would risk
    // running out of stack.
    write("Scenes/Deep.json", NestedScene(100000));
    write("Scenes/Chained.json", ChainedScene(2000));
    // 64 wrapped objects plus the empty one put the deepest exactly 64 levels below the top, the
    // most that is allowed. It guards against a bound that is one too strict.
    write("Scenes/FitsTheBound.json", NestedScene(64));
    // The exponent is beyond what a double can hold, about 1.8e308, so the JSON parser itself
    // throws. The expected message shows that its error is passed on with the scene's path in
    // front.
    write("Scenes/HugeNumber.json", R"({"objects": [{"name": "A", "position": [7e937, 0, 0]}]})");
    write("Templates/Echo.json", R"({"name": "Echo", "children": [{"template": "Echo"}]})");
    write("Templates/Twice.json", R"({"name": "T", "children": [{"template": "Half"}, {"template": "Half"}]})");
    write("Scenes/Echo.json", R"({"objects": [{"template": "Echo"}]})");
    std::string doubling;  // each level places the next twice: 2^40 objects if nothing stopped it
    // No template here places itself, so the check that stops Echo does not apply and only the
    // object count can end it. Down to D16 there would already be 2^17 - 1 = 131071 objects, over
    // the limit of 100000.
    for (int i = 0; i < 40; ++i)
        write("Templates/D" + std::to_string(i) + ".json", R"({"name": "D", "children": [{"template": "D)" +
                                                               std::to_string(i + 1) + R"("}, {"template": "D)" +
                                                               std::to_string(i + 1) + R"("}]})");
    write("Templates/D40.json", R"({"name": "Leaf"})");
    write("Scenes/Doubling.json", R"({"objects": [{"template": "D0"}]})");
    // Opening a pipe for reading blocks until someone writes to it, so a loader that opened the
    // file before checking its kind would hang here.
    ASSERT_EQ(::mkfifo((root / "Scenes/Pipe.json").c_str(), 0600), 0);
    // The comma expression first creates the empty file and then yields its path. Resizing makes
    // it one byte too large without the test having to write out that much data.
    std::filesystem::resize_file((std::ofstream(root / "Scenes/Huge.json"), root / "Scenes/Huge.json"),
                                 Resources::kMaxResourceBytes + 1);

    const auto previous = Resources::ContentRoot();
    Resources::SetContentRoot(root);
    struct Case {
        const char* scene;
        const char* says;
    } cases[] = {
        {"Deep", "nest deeper than 64 levels"},
        {"Chained", "object \"GameObject\": nests deeper than 64 levels (through its parent links)"},
        {"Echo", "template \"Echo\" places itself (Echo > Echo)"},
        {"Doubling", "more than 100000 objects"},
        {"Pipe", "is not a regular file"},
        {"Huge", "is larger than"},
        {"HugeNumber", "Scenes/HugeNumber: [json.exception.out_of_range.406] number overflow"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        World w;
        try {
            LoadScene(w, c.scene);
            ADD_FAILURE() << "loaded";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    World w;
    EXPECT_NO_THROW(LoadScene(w, "FitsTheBound"));
    Resources::SetContentRoot(previous);
}

TEST_F(ContentTest, DumpShowsEveryObjectWithItsFields) {
    LoadSceneJson(world, Json::parse(kScene), "test scene");
    Json dump = DumpWorld(world);
    // Only A and B are at the top; C hangs under B through its parent link and is dumped there.
    ASSERT_EQ(dump["objects"].size(), 2u);
    const Json& a = dump["objects"][0];
    EXPECT_EQ(a["name"], "A");
    EXPECT_EQ(a["components"][0]["type"], "Holder");
    EXPECT_EQ(a["components"][0]["count"], 3);
    // A reference is dumped as the instance id of the object it points to, not as the id written
    // in the scene.
    EXPECT_EQ(a["components"][0]["target"], world.Find("B")->instanceId());
    EXPECT_EQ(a["children"].size(), 2u);
}

// The first copy of a template is built from its text; later ones reuse what that worked out.
// Every copy must come out the same: objects, poses, looks, fields, references, warnings.
struct TemplateCase {
    // Also becomes part of the test's name, so it may hold only letters, digits and underscores
    // and must be unique in the list.
    const char* name;
    const char* text;
};
// GoogleTest finds this by argument lookup and prints the name; otherwise it would show the raw
// bytes of the two pointers.
void PrintTo(const TemplateCase& c, std::ostream* os) { *os << c.name; }

// Has no world member, unlike ContentTest, because the test needs a new world for each copy.
struct TemplateCopyTest : ::testing::TestWithParam<TemplateCase> {
    void SetUp() override { ComponentRegistry::Register<Holder>("Holder"); }
};

TEST_P(TemplateCopyTest, EveryCopyIsTheSameAsTheFirst) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.path() / "Templates");
    std::ofstream(dir.path() / "Templates" / "Copied.json") << GetParam().text;
    // Used by the case that places one template inside another. Its scale and count differ from
    // the defaults, so losing them in a later copy would show.
    std::ofstream(dir.path() / "Templates" / "Inner.json")
        << R"({"name": "Inner", "scale": [2, 2, 2], "components": [{"type": "Holder", "count": 5}]})";
    const auto previous = Resources::ContentRoot();
    Resources::SetContentRoot(dir.path());
    std::vector<Json> dumps;
    std::vector<std::vector<std::string>> warnings;
    std::vector<size_t> objects;
    for (int copy = 0; copy < 3; ++copy) {
        World fresh;  // instance ids start over, so equal copies dump the same
        // Must be created first: it then gets instance id 1, the number that one of the templates
        // uses to refer to an object outside the copy.
        fresh.CreateObject("outside").SetLayer(3);
        testing_support::LogCapture log;
        GameObject& made = Instantiate(fresh, Prefab{"Copied"}, nullptr, Vector3{1, 2, 3});
        dumps.push_back(DumpObject(made));
        warnings.emplace_back();
        for (const auto& line : log.lines) warnings.back().push_back(line.text);
        // The dump covers only the copy itself. The count also catches a stray object left
        // elsewhere in the world.
        objects.push_back(fresh.ObjectCount());
    }
    Resources::SetContentRoot(previous);
    // Compares whole dumps and prints both when they differ, since the place of the difference is
    // not known beforehand.
    EXPECT_EQ(dumps[1], dumps[0]) << dumps[1].dump(1) << "\nfirst copy:\n" << dumps[0].dump(1);
    EXPECT_EQ(dumps[2], dumps[0]);
    EXPECT_EQ(warnings[1], warnings[0]);
    EXPECT_EQ(warnings[2], warnings[0]);
    EXPECT_EQ(objects[1], objects[0]);
    EXPECT_EQ(objects[2], objects[0]);
}

// No case states expected values: whatever the first copy gives is the measure for the others,
// even where a text leaves room for choice, such as a child with both "rotationQ" and "rotation".
// A new feature of the template format can be covered by adding one more text.
INSTANTIATE_TEST_SUITE_P(
    Templates, TemplateCopyTest,
    ::testing::Values(
        TemplateCase{"ReferencesInsideTheCopy",
                     R"({"id": "root", "name": "Farmer", "components": [{"type": "Holder", "count": 2, "target": "b",
                         "partner": "root", "slots": ["a", "b", "root"], "levels": [4, 5]}],
                         "children": [{"id": "a", "name": "A", "children": [{"id": "b", "name": "B",
                           "components": [{"type": "Holder", "partner": "root", "coin": "Coin"}]}]}]})"},
        TemplateCase{"ReferencesOutsideTheCopy",  // instance id 1 is the world's object "outside"
                     R"({"id": "root", "name": "Pointer", "components": [{"type": "Holder", "target": 1,
                         "slots": [1, "a", null], "partner": "a"}],
                         "children": [{"id": "a", "name": "A", "components": [{"type": "Holder", "target": 1}]}]})"},
        TemplateCase{"PoseLookTagLayerAndActive",
                     R"({"name": "Shown", "tag": "Player", "layer": 5, "position": [1, 2, 3], "rotation": [0, 90, 0],
                         "scale": [1, 3, 1], "look": {"mesh": "box", "color": "#FF8800", "size": [1, 2, 3],
                         "label": "hi", "model": "Crate"},
                         "children": [{"name": "Hidden", "active": false, "position": [0, 1, 0],
                           "look": {"color": [0.5, 0.25, 1]}, "components": [{"type": "Holder", "speed": 2.5}]}]})"},
        TemplateCase{"RotationAsQuaternion",
                     R"({"name": "Turned", "rotationQ": [0, 0.7071068, 0, 0.7071068],
                         "children": [{"name": "Child", "rotationQ": [0, 0, 0, 1], "rotation": [90, 0, 0]}]})"},
        TemplateCase{"UnknownFieldsWarnEveryCopy",
                     R"({"name": "Typo", "components": [{"type": "Holder", "cuont": 1, "count": 2, "zzz": true},
                         {"type": "Holder", "label": "second"}]})"},
        TemplateCase{"Defaults", R"({"components": [{"type": "Holder"}], "children": [{}, {"name": "N"}]})"},
        TemplateCase{"TemplatePlacedInside",
                     R"({"name": "Outer", "children": [{"template": "Inner", "name": "Placed", "position": [0, 4, 0]}],
                         "components": [{"type": "Holder", "count": 1}]})"}),
    [](const ::testing::TestParamInfo<TemplateCase>& info) { return std::string(info.param.name); });

// Where the copy goes can still be a mistake on a later copy: too deep a parent.
TEST_F(ContentTest, ALaterCopyUnderTooDeepAParentIsRefusedLikeTheFirst) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.path() / "Templates");
    std::ofstream(dir.path() / "Templates" / "Crate.json") << R"({"name": "Crate", "children": [{"name": "Lid"}]})";
    const auto previous = Resources::ContentRoot();
    Resources::SetContentRoot(dir.path());
    GameObject* deep = &world.CreateObject("L0");
    // Ends at L63, which is 63 levels below L0. Crate would still fit at level 64, but its child
    // Lid would be at 65, so the check must count the template's own depth and not just the place
    // of its root.
    for (int i = 1; i < 64; ++i) deep = &world.CreateObject("L" + std::to_string(i), deep);
    const std::string says = "Templates/Crate: objects under \"Crate\" nest deeper than 64 levels";
    // Round 0 is refused while the template has never been copied, rounds 1 and 2 after a good
    // copy. All three must give the same message.
    for (int copy = 0; copy < 3; ++copy) {
        SCOPED_TRACE(copy);
        if (copy == 1) Instantiate(world, Prefab{"Crate"});  // a good copy gives the template its plan
        try {
            Instantiate(world, Prefab{"Crate"}, deep);
            ADD_FAILURE() << "copied";
        } catch (const ContentError& e) {
            // Compares the full text, not a fragment, because the later copies must report the
            // mistake in exactly the same words.
            EXPECT_EQ(e.what(), says);
        }
    }
    Resources::SetContentRoot(previous);
}

// A component whose fields depend on its type's mode, to see copies of a template follow a
// visitor that asks for other fields than it did for the first copies.
class Shifty : public Component {
public:
    // Static, so that the test can change what the visitor is asked for between copies, before the
    // new component exists.
    static inline bool withB = false;
    int a = 0, b = 0, c = 0;
    template <class V>
    void Fields(V& v) {
        v("a", a);
        v("c", c);
        // Asked for last, although "b" stands between "a" and "c" in the template's text. The
        // order of asking and the order of the text therefore differ, and a replay has to match
        // values by field.
        if (withB) v("b", b);
    }
};

TEST_F(ContentTest, LaterCopiesFollowFieldsThatAreAskedForOtherwise) {
    ComponentRegistry::Register<Shifty>("Shifty");
    // When "b" is asked for it reads 2 from the text and nothing is left over. When it is not, the
    // member keeps its default 0 and the unread key costs one warning.
    struct Copy {
        bool withB;
        int b;
        size_t warnings;  // "b" unread
    };
    // The first copy is built from the text, the second writes the field order down, later ones
    // replay it until the fields are asked for otherwise.
    const std::vector<std::vector<Copy>> runs = {
        {{false, 0, 1}, {false, 0, 1}, {false, 0, 1}, {true, 2, 0}, {true, 2, 0}, {false, 0, 1}},
        {{true, 2, 0}, {true, 2, 0}, {true, 2, 0}, {false, 0, 1}, {false, 0, 1}, {true, 2, 0}},
    };
    const auto previous = Resources::ContentRoot();
    for (size_t run = 0; run < runs.size(); ++run) {
        testing_support::TempDir dir;
        std::filesystem::create_directories(dir.path() / "Templates");
        // The run number goes into the name so that the two runs have different texts, and the
        // second cannot start from what was worked out for the first.
        std::ofstream(dir.path() / "Templates" / "Shifting.json")
            << R"({"name": "S)" << run << R"(", "components": [{"type": "Shifty", "a": 1, "b": 2, "c": 3}]})";
        Resources::SetContentRoot(dir.path());
        for (size_t i = 0; i < runs[run].size(); ++i) {
            SCOPED_TRACE("run " + std::to_string(run) + " copy " + std::to_string(i));
            const Copy& copy = runs[run][i];
            // Must be set before the copy is made, since Fields consults it while the values are
            // being bound.
            Shifty::withB = copy.withB;
            testing_support::LogCapture log;
            const Shifty* made = Instantiate(world, Prefab{"Shifting"}).GetComponent<Shifty>();
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(made->a, 1);
            EXPECT_EQ(made->b, copy.b);
            // Holds with and without "b", which shows that a changed list of fields does not shift
            // one field's value into another.
            EXPECT_EQ(made->c, 3);
            EXPECT_EQ(log.lines.size(), copy.warnings);
        }
    }
    // The flag outlives the test, so it is set back to its initial value for whatever runs next.
    Shifty::withB = false;
    Resources::SetContentRoot(previous);
}

}  // namespace
