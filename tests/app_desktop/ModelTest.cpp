// Models: reading glTF binaries (the shipped ones and small ones written here), the fallback look
// when a model cannot be read, and how the named nodes are posed.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include <nlohmann/json.hpp>

#include "desktop/model/ModelLibrary.h"
#include "desktop/scene/DrawList.h"
#include "desktop/scene/NodeMotion.h"
#include "desktop/scene/Transitions.h"
#include "engine/anim/Animator.h"
#include "engine/app/Resources.h"
#include "engine/scene/World.h"
#include "game/progression/EmployItem.h"
#include "game/progression/UnlockArea.h"
#include "support/TestSupport.h"

namespace {

using desktop::MeshKind;
using engine::Vector3;
namespace fs = std::filesystem;

// A minimal glTF binary: node "Root" at (1, 0, 0) with child "Arm" at (0, 2, 0) carrying one
// red triangle, so the file exercises hierarchy, translations, indices and the material colour.
std::string TriangleGlb() {
    // A right triangle with legs of length 1 in the z = 0 plane; its corners reappear as the min
    // and max of the position accessor below.
    const float positions[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const float normals[9] = {0, 0, 1, 0, 0, 1, 0, 0, 1};
    // Three indices take 6 bytes, which is what the buffer view declares. The fourth value only
    // fills the chunk up to 36 + 36 + 8 = 80 bytes, the buffer's declared length.
    const uint16_t indices[4] = {0, 1, 2, 0};  // padded to four bytes
    std::string bin(reinterpret_cast<const char*>(positions), sizeof positions);
    bin.append(reinterpret_cast<const char*>(normals), sizeof normals);
    bin.append(reinterpret_cast<const char*>(indices), sizeof indices);
    std::string json =
        R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],)"
        R"("nodes":[{"name":"Root","translation":[1,0,0],"children":[1]},)"
        R"({"name":"Arm","translation":[0,2,0],"mesh":0}],)"
        R"("meshes":[{"primitives":[{"attributes":{"POSITION":0,"NORMAL":1},"indices":2,"material":0}]}],)"
        R"("materials":[{"name":"Red","pbrMetallicRoughness":{"baseColorFactor":[1,0,0,1]}}],)"
        R"("accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[1,1,0]},)"
        R"({"bufferView":1,"componentType":5126,"count":3,"type":"VEC3"},)"
        R"({"bufferView":2,"componentType":5123,"count":3,"type":"SCALAR"}],)"
        R"("bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36},{"buffer":0,"byteOffset":36,"byteLength":36},)"
        R"({"buffer":0,"byteOffset":72,"byteLength":6}],"buffers":[{"byteLength":80}]})";
    while (json.size() % 4) json += ' ';
    // Copies the number's bytes as they lie in memory, which is the order glTF wants on a
    // little-endian machine.
    auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    // The file header takes 12 bytes and each of the two chunks has 8 bytes of length and type
    // before its data. The JSON was padded with spaces first because glTF chunks must end on a
    // four-byte boundary, and its length here includes that padding.
    const uint32_t total = 12 + 8 + static_cast<uint32_t>(json.size()) + 8 + static_cast<uint32_t>(bin.size());
    // The chunk type BIN ends in a zero byte. The explicit length 4 keeps it; built from the bare
    // literal, the string would stop at three bytes and shift everything after it.
    return "glTF" + u32(2) + u32(total) + u32(static_cast<uint32_t>(json.size())) + "JSON" + json +
           u32(static_cast<uint32_t>(bin.size())) + std::string("BIN\0", 4) + bin;
}

// A folder of its own per test: CTest runs the cases side by side.
class ModelFolder : public ::testing::Test {
protected:
    // Must stay declared before the folder path, which is initialised from it.
    testing_support::TempDir scratch;
    fs::path folder = scratch.path();
    void Write(const std::string& name, const std::string& bytes) {
        // Binary mode keeps the bytes unchanged on every platform. The stream is a temporary, so
        // it is flushed and closed at the end of this statement and the file is complete when
        // Write returns.
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }
};

TEST_F(ModelFolder, ReadsNodesInParentOrderWithTheirTransformsMeshesAndColours) {
    Write("Tri.glb", TriangleGlb());
    std::string error;
    const auto model = desktop::LoadModel((folder / "Tri.glb").string(), error);
    ASSERT_TRUE(model) << error;
    ASSERT_EQ(model->nodes.size(), 2u);
    EXPECT_EQ(model->nodes[0].name, "Root");
    // Parents are referred to by their index in the node list, so 0 means Root.
    EXPECT_EQ(model->nodes[1].parent, 0);
    EXPECT_EQ(model->FindNode("Arm"), 1);
    ASSERT_EQ(model->meshes.size(), 1u);
    EXPECT_EQ(model->meshes[0].node, 1);
    // The padding value after the third index must not turn up here.
    EXPECT_EQ(model->meshes[0].indices, (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(model->meshes[0].color, (desktop::Rgba{1, 0, 0, 1}));

    // The library places the child under its parent: bounds of the triangle at (1, 2, 0)..(2, 3, 0).
    desktop::ModelLibrary library(folder);
    const desktop::LoadedModel* loaded = library.Find("Tri");
    ASSERT_NE(loaded, nullptr);
    EXPECT_NEAR(loaded->model.boundsMin.x, 1, 1e-5f);
    EXPECT_NEAR(loaded->model.boundsMin.y, 2, 1e-5f);
    EXPECT_NEAR(loaded->model.boundsMax.y, 3, 1e-5f);
    EXPECT_EQ(library.PartCount(), 1u);
}

// One unreadable model file: what is written to disk and what the loader must say about it.
struct BadModel {
    const char* name;
    std::string bytes;  // empty: no file at all
    const char* says;   // part of the error
};
// GoogleTest finds this overload by argument type and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const BadModel& c, std::ostream* os) { *os << c.name; }

// ModelFolder already derives from the GoogleTest base class, so only the parameter interface is
// added; TestWithParam would bring in that base a second time.
class BadModelTest : public ModelFolder, public ::testing::WithParamInterface<BadModel> {};

TEST_P(BadModelTest, GivesAClearErrorAndTheLookFallsBackToItsPrimitive) {
    const BadModel& c = GetParam();
    if (!c.bytes.empty()) Write("Bad.glb", c.bytes);
    std::string error;
    EXPECT_FALSE(desktop::LoadModel((folder / "Bad.glb").string(), error));
    EXPECT_NE(error.find("Bad.glb"), std::string::npos) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;

    engine::World world;
    engine::GameObject& thing = world.CreateObject("Thing");
    // The last field names the model to load; the sphere is what must be drawn when that fails.
    thing.look = {"sphere", "#00ff00", {1, 1, 1}, "", "Bad"};
    // Capturing starts before the first build, since that is where the failed load is reported.
    testing_support::LogCapture log;
    desktop::DrawListBuilder builder(std::make_unique<desktop::ModelLibrary>(folder));
    desktop::DrawList list;
    builder.Build(world, 0, list);
    // The second build is there for the two checks below: the list must hold one sphere rather
    // than two, so each build starts it afresh, and the failure must not be logged again.
    builder.Build(world, 0, list);
    EXPECT_EQ(list.opaque[static_cast<size_t>(MeshKind::Sphere)].size(), 1u) << "drawn as its primitive";
    ASSERT_EQ(log.lines.size(), 1u) << "reported once";
    EXPECT_NE(log.lines[0].text.find("fallback"), std::string::npos);
}

std::string Truncated() {
    std::string glb = TriangleGlb();
    // Cuts into the 80 bytes of binary data: the positions and 4 bytes of normals remain, while
    // the lengths in the headers still promise the whole.
    return glb.substr(0, glb.size() - 40);
}
std::string OutOfRangeIndex() {
    std::string glb = TriangleGlb();
    // The file ends with four 16-bit indices, the padding included, so the first one starts 8
    // bytes before the end.
    const size_t at = glb.size() - 8;  // the first index
    // The triangle has only the vertices 0 to 2. The file stays well formed otherwise, so only a
    // check of the index values can catch this.
    const uint16_t far = 9;
    std::memcpy(&glb[at], &far, 2);
    return glb;
}

// The case names become part of the test names, so they must be unique and use only characters
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Files, BadModelTest,
                         ::testing::Values(BadModel{"Missing", "", "does not exist"},
                                           BadModel{"NotGltf", "just some text, not a model", "not a readable glTF"},
                                           BadModel{"Truncated", Truncated(), "not a readable glTF"},
                                           BadModel{"IndexPastTheVertices", OutOfRangeIndex(), "index points past"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ModelLibraryTest, NamesThatCouldLeaveTheFolderAreRefused) {
    // Besides path separators and the empty name, a dot with an extension is refused too: models
    // are named without ".glb".
    for (const char* name : {"../Farmer", "a/b", "", "Farmer.glb"})
        EXPECT_FALSE(desktop::ModelLibrary::IsValidName(name)) << name;
    EXPECT_TRUE(desktop::ModelLibrary::IsValidName("Customer_A-2"));
}

// The shipped models load and carry the nodes the game poses.
TEST(ShippedModelsTest, EveryModelLoadsAndCharactersHaveTheirLimbs) {
    desktop::ModelLibrary library;
    const fs::path folder = engine::Resources::ContentRoot() / "Models";
    size_t count = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".glb") continue;
        ++count;
        EXPECT_NE(library.Find(entry.path().stem().string()), nullptr) << entry.path();
    }
    // Without this check an empty folder would let the loop above pass with nothing tested.
    EXPECT_GT(count, 0u);
    for (const char* character : {"Farmer", "Worker", "Cashier", "CustomerA", "CustomerB", "CustomerC", "CustomerD"}) {
        const desktop::LoadedModel* model = library.Find(character);
        ASSERT_NE(model, nullptr) << character;
        // FindNode gives an index, so 0 is a valid hit and a negative result means the node is
        // absent.
        for (const char* node : {"LegL", "LegR", "ArmL", "ArmR", "Head"})
            EXPECT_GE(model->model.FindNode(node), 0) << character << " " << node;
        const float height = model->model.boundsMax.y - model->model.boundsMin.y;
        EXPECT_GT(height, 1.4f) << character;
        EXPECT_LT(height, 1.8f) << character;
    }
}

// A look naming a model that is not shipped would quietly draw its fallback primitive: every
// model the shipped scenes and templates name loads.
TEST(ShippedModelsTest, EveryModelALookNamesLoads) {
    desktop::ModelLibrary library;
    std::set<std::string> named;
    // A std::function lets the lambda call itself by name. It holds a reference to this variable,
    // so it must not be called after the variable is gone.
    std::function<void(const nlohmann::json&)> visit = [&](const nlohmann::json& value) {
        if (value.is_object()) {
            // Anything that is not an object with a text "model" is passed over, so looks without
            // a model are allowed.
            if (const auto look = value.find("look"); look != value.end() && look->is_object())
                if (const auto model = look->find("model"); model != look->end() && model->is_string())
                    named.insert(model->get<std::string>());
            // Goes into every value and not just the child objects, so a look is found at whatever
            // depth a scene or template keeps it.
            for (const auto& [key, child] : value.items()) visit(child);
        } else if (value.is_array()) {
            for (const auto& child : value) visit(child);
        }
    };
    // LoadText takes a path relative to the content root and without the extension, hence the
    // stem.
    for (const char* folder : {"Scenes", "Templates"})
        for (const auto& entry : fs::directory_iterator(engine::Resources::ContentRoot() / folder))
            if (entry.path().extension() == ".json")
                visit(nlohmann::json::parse(
                    engine::Resources::LoadText(std::string(folder) + "/" + entry.path().stem().string())));
    // If the looks were stored under another key, the set would be empty and the loop below would
    // pass without checking a model.
    EXPECT_GT(named.size(), 40u) << "the looks name their models";
    for (const std::string& name : named) EXPECT_NE(library.Find(name), nullptr) << name;
}

// ---- poses ----------------------------------------------------------------------------------

struct Heading {
    const char* name;
    float degrees;
};
void PrintTo(const Heading& h, std::ostream* os) { *os << h.name; }

// Runs the same pose at several headings, because a mistake in the order of turning the body and
// swinging the limbs can stay hidden at heading 0.
class UprightTest : public ::testing::TestWithParam<Heading> {};

// A walking, carrying farmer at any heading: the body stays vertical, the legs swing opposite
// each other and the arms reach forward under the stack.
TEST_P(UprightTest, TheBodyStaysVerticalWhileLimbsMove) {
    engine::World world;
    engine::GameObject& farmer = world.CreateObject("Farmer");
    farmer.look = {"capsule", "#3b7dd8", {0.8f, 1.8f, 0.8f}, "", "Farmer"};
    farmer.transform().SetEulerAngles({0, GetParam().degrees, 0});
    auto& animator = farmer.AddComponent<engine::Animator>();
    animator.SetBool("Move", true);
    animator.SetBool("Carry", true);
    animator.speed = 3.5f;

    desktop::DrawListBuilder builder;
    desktop::DrawList list;
    // The moment must be one at which the legs are away from rest. Legs hanging straight down have
    // no forward part, and the product checked below would be 0 instead of negative.
    builder.Build(world, 0.13f, list);
    const desktop::LoadedModel* model = builder.models().Find("Farmer");
    ASSERT_NE(model, nullptr);
    // Finds the mesh hung on the named node and returns its matrix in the world. A model's meshes
    // occupy consecutive slots of modelParts from firstPart on, and the farmer is the only object
    // using the model, so its instance is the first in each slot.
    auto nodeMatrix = [&](const char* node) {
        for (size_t m = 0; m < model->model.meshes.size(); ++m)
            if (model->model.nodes[static_cast<size_t>(model->model.meshes[m].node)].name == node)
                return list.modelParts.at(static_cast<size_t>(model->firstPart) + m).at(0).model;
        ADD_FAILURE() << "no mesh on " << node;
        return desktop::Matrix4{};
    };
    // Column 1 is where the node's own up axis ends up in the world. It is normalised so that only
    // its direction counts, whatever the scale.
    const Vector3 up = nodeMatrix("Body").column(1).normalized();
    EXPECT_NEAR(up.y, 1, 1e-5f) << "upright";

    const Vector3 forward = farmer.transform().forward();
    // Limbs hang down from their joint at rest, so the turned down vector shows where the leg
    // points.
    const Vector3 leftLeg = nodeMatrix("LegL").TransformDirection({0, -1, 0});
    const Vector3 rightLeg = nodeMatrix("LegR").TransformDirection({0, -1, 0});
    // One leg in front and one behind give forward parts of opposite sign, whichever of the two
    // leads.
    EXPECT_LT(Vector3::Dot(leftLeg, forward) * Vector3::Dot(rightLeg, forward), 0) << "legs swing opposite";
    for (const char* arm : {"ArmL", "ArmR"})
        EXPECT_GT(Vector3::Dot(nodeMatrix(arm).TransformDirection({0, -1, 0}), forward), 0.8f)
            << arm << " reaches forward";
}

INSTANTIATE_TEST_SUITE_P(Headings, UprightTest,
                         ::testing::Values(Heading{"North", 0}, Heading{"East", 90}, Heading{"SouthWest", 225},
                                           Heading{"NorthWest", 315}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NodeMotionTest, StagesShowOneAtATimeAndMachinesMoveOnlyWhileWorking) {
    struct Case {
        float growth;
        int shown;
    };
    // Full growth must stay at stage 3; a stage worked out by plain scaling could run past the
    // last one at 1.0 and leave nothing visible.
    for (const Case c : {Case{0.0f, 1}, Case{0.2f, 1}, Case{0.5f, 2}, Case{0.95f, 3}, Case{1.0f, 3}}) {
        desktop::Motion motion;
        motion.growth = c.growth;
        // All three stages are checked for each growth, so exactly one of them may be visible.
        for (int stage = 1; stage <= 3; ++stage)
            EXPECT_EQ(desktop::OffsetOf("Stage" + std::to_string(stage), motion).hidden, stage != c.shown)
                << "growth " << c.growth << " stage " << stage;
    }
    desktop::Motion idle;
    idle.spinning = false;
    // A time other than zero, so that a part moved by the clock alone would show up as not at
    // rest.
    idle.seconds = 1.3f;
    desktop::Motion working = idle;
    working.working = true;
    // A number after the name, as in "Work.001", must not stop a node from being posed like
    // "Work".
    for (const char* node : {"Spin", "Work", "Work.001"}) {
        EXPECT_TRUE(desktop::OffsetOf(node, idle).IsRest()) << node;
        EXPECT_FALSE(desktop::OffsetOf(node, working).IsRest()) << node;
    }
    desktop::Motion open;
    open.open = 1;
    // The leaf lies along +x when shut. An x part under 0.1 puts it within about 6 degrees of a
    // full quarter turn, to either side.
    const Vector3 swung = desktop::OffsetOf("Door", open).local.TransformDirection({1, 0, 0});
    EXPECT_LT(std::fabs(swung.x), 0.1f) << "an open door has turned about a quarter";
}

// ---- changes shown over time -----------------------------------------------------------------

TEST(TransitionsTest, PopsOvershootThenSettleAndSwingsStopAtTheirTarget) {
    struct Case {
        float since, scale;
    };
    // The scale rises evenly to 1.1 at 0.2 s, so 0.1 s gives 0.55, then falls back to 1 at 0.3 s,
    // passing 1.05 halfway. A time before the start or one that is not a number gives 0.
    for (const Case c : {Case{-1, 0}, Case{0, 0}, Case{0.1f, 0.55f}, Case{0.2f, 1.1f}, Case{0.25f, 1.05f},
                         Case{0.3f, 1}, Case{5, 1}, Case{std::nanf(""), 0}})
        EXPECT_NEAR(desktop::PopScale(c.since), c.scale, 1e-4f) << "since " << c.since;
    // The arguments are the present opening, the target and the seconds passed. Half the way in
    // 0.2 s means a full swing takes 0.4 s.
    EXPECT_NEAR(desktop::SwingToward(0, 1, 0.2f), 0.5f, 1e-5f);
    // One second is far more than the remaining 0.1 needs, so the result must stop exactly at the
    // target; the next line checks the same for closing.
    EXPECT_EQ(desktop::SwingToward(0.9f, 1, 1), 1);
    EXPECT_EQ(desktop::SwingToward(0.1f, 0, 1), 0);
    EXPECT_EQ(desktop::SwingToward(0.5f, 1, -3), 0.5f) << "time going back does not move a door";
    // Overpaying is held at a full share, and a price of 0 gives 0 instead of a division by zero.
    for (const auto& [paid, price, share] :
         {std::tuple{0, 100, 0.0f}, std::tuple{50, 100, 0.5f}, std::tuple{130, 100, 1.0f}, std::tuple{10, 0, 0.0f}})
        EXPECT_EQ(desktop::PaidShare(paid, price), share) << paid << " of " << price;
}

// The shipped door models (the market's and the shops' wider one): the animator's "isOpen" swings
// both leaves, over time, to one side, and an open leaf reaches as far from its hinge as a shut one.
class DoorLookTest : public ::testing::TestWithParam<const char*> {};

TEST_P(DoorLookTest, BothLeavesSwingOpenToTheSameSideOverTime) {
    engine::World world;
    engine::GameObject& door = world.CreateObject("Door");
    // The uneven size belongs to the fallback box. The model must ignore it, which the reach of 1
    // in the shut state confirms: a size of 2 along x would double it.
    door.look = {"box", "#ffffff", {2, 2, 0.1f}, "", GetParam()};
    auto& animator = door.AddComponent<engine::Animator>();
    desktop::DrawListBuilder builder;
    desktop::DrawList list;
    const desktop::LoadedModel* model = builder.models().Find(GetParam());
    ASSERT_NE(model, nullptr);
    // Where a leaf reaches from its hinge: Door along +x, its mirrored pair along -x.
    auto reach = [&](const char* leaf, float outward) {
        for (size_t m = 0; m < model->model.meshes.size(); ++m)
            if (model->model.nodes[static_cast<size_t>(model->model.meshes[m].node)].name == leaf)
                return list.modelParts.at(static_cast<size_t>(model->firstPart) + m)
                    .at(0)
                    .model.TransformDirection({outward, 0, 0});
        ADD_FAILURE() << "no mesh on " << leaf;
        return Vector3{};
    };
    builder.Build(world, 1.0f, list);
    EXPECT_NEAR(reach("Door", 1).x, 1, 1e-4f) << "shut";
    animator.SetBool("isOpen", true);
    // No time has passed since the build before, so the swing has yet to begin; the next build is
    // 0.2 s later and finds the door half open. At about 45 degrees the reach along z is near
    // -0.71, inside the bounds below.
    builder.Build(world, 1.0f, list);
    builder.Build(world, 1.2f, list);
    const float halfway = reach("Door", 1).z;
    EXPECT_LT(halfway, -0.4f);
    EXPECT_GT(halfway, -0.9f) << "still swinging";
    // Another 0.4 s is enough for a whole swing, so the door has surely reached its target.
    builder.Build(world, 1.6f, list);
    EXPECT_LT(reach("Door", 1).z, -0.95f);
    EXPECT_NEAR(reach("Door", 1).magnitude(), 1, 1e-4f) << "an open leaf keeps its width";
    // This leaf starts along -x, so it has to turn the opposite way round to end up on the same
    // side as its partner.
    EXPECT_LT(reach("Door.R", -1).z, -0.95f) << "the pair opens to the same side";
    animator.SetBool("isOpen", false);
    // The door is seen partly closed at 1.7 s and has 0.8 s more by the next build, twice what a
    // full swing takes.
    builder.Build(world, 1.7f, list);
    builder.Build(world, 2.5f, list);
    EXPECT_NEAR(reach("Door", 1).x, 1, 1e-4f) << "shut again";
}

INSTANTIATE_TEST_SUITE_P(Models, DoorLookTest, ::testing::Values("Door", "ShopDoor"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// A door stretched by its object's scale would lose its proportions as a leaf swings (a leaf
// stretched along the wall shows short once it stands across it): the scenes place door models
// at an even scale, the shops' doors being made as wide as their gap.
TEST(DoorLookTest, TheScenesDoorsAreNotStretched) {
    for (const char* sceneName : {"Game", "Market"}) {
        const auto scene = nlohmann::json::parse(engine::Resources::LoadText(std::string("Scenes/") + sceneName));
        int doors = 0;
        // Follows the scene's object tree through "children". Missing fields fall back to an empty
        // look, a scale of 1 and no children, so sparse objects need no special case.
        std::function<void(const nlohmann::json&)> visit = [&](const nlohmann::json& object) {
            const std::string model = object.value("look", nlohmann::json::object()).value("model", "");
            if (model == "Door" || model == "ShopDoor") {
                ++doors;
                const auto scale = object.value("scale", std::vector<float>{1, 1, 1});
                // A failed assertion returns from this call of the lambda only: the object's scale
                // is not read and its children are skipped, but the walk goes on with the other
                // objects.
                ASSERT_EQ(scale.size(), 3u);
                EXPECT_TRUE(scale[0] == scale[1] && scale[1] == scale[2])
                    << sceneName << ": " << object.value("id", object.value("name", "?")) << " is stretched";
            }
            for (const auto& child : object.value("children", nlohmann::json::array())) visit(child);
        };
        for (const auto& object : scene.at("objects")) visit(object);
        EXPECT_GT(doors, 0) << sceneName << " has doors";
    }
}

// A pad priced at 200 with an outline and the facility it opens. The tests set the coins paid or
// the facility's state, build the draw list and measure what was drawn through the two helpers.
class PadLookTest : public ::testing::Test {
protected:
    // Must be declared first: the references below are bound to objects it creates, in the order
    // of declaration.
    engine::World world;
    engine::GameObject& facility = world.CreateObject("Shelf");
    engine::GameObject& padObject = world.CreateObject("Pad");
    engine::GameObject& line = world.CreateObject("Line");
    UnlockArea& pad = padObject.AddComponent<UnlockArea>();
    desktop::DrawListBuilder builder;
    desktop::DrawList list;

    PadLookTest() {
        // Without a model name the facility is drawn as a box, which is what FacilityScale looks
        // for.
        facility.look = {"box", "#0000ff", {1, 1, 1}, "", ""};
        line.look = {"plane", "#ffffff", {1.6f, 0.02f, 1.6f}, "", ""};
        line.transform().SetParent(&padObject.transform());
        pad.Go_Line = &line;
        pad.Go_Fac = &facility;
        pad.int_needCoin = 200;
    }
    // The width of the fill drawn over the pad, 0 without one.
    float FillWidth() const {
        for (const desktop::Instance& i : list.opaque[static_cast<size_t>(MeshKind::Plane)])
            if (i.color[0] == 1 && i.color[2] < 0.5f) return i.model.column(0).magnitude();
        return 0;
    }
    // The facility is the only box in this world and has size 1, so the length of its x axis is
    // the scale of the pop itself. No box at all counts as 0.
    float FacilityScale() const {
        const auto& boxes = list.opaque[static_cast<size_t>(MeshKind::Box)];
        return boxes.empty() ? 0 : boxes[0].model.column(0).magnitude();
    }
};

// The shipped round pad fills the track round its rim in 24 steps, each turned a step further
// about the pad's centre.
TEST_F(PadLookTest, TheRoundFillCoversTheRimStepByStepAndGoesWithTheOpening) {
    // Away from the origin, so that steps turned about the world's centre instead of the pad's
    // would be noticed.
    padObject.transform().SetPosition({3, 0, -2});
    const desktop::LoadedModel* fill = builder.models().Find("PadFill");
    ASSERT_NE(fill, nullptr);
    // The list of parts may be shorter than the fill's slot when nothing of it was drawn. The
    // static empty vector gives the returned reference something that outlives the call.
    auto steps = [&]() -> const std::vector<desktop::Instance>& {
        static const std::vector<desktop::Instance> none;
        const size_t part = static_cast<size_t>(fill->firstPart);
        return part < list.modelParts.size() ? list.modelParts[part] : none;
    };
    struct Case {
        int paid;
        size_t steps;
    };
    // The share is paid / 200 of 24 steps: 100 gives 12, 5 gives 0.6 and shows one step, 195 gives
    // 23.4 and shows 23. Paying 260 stays at 24.
    for (const Case c : {Case{0, 0}, Case{5, 1}, Case{100, 12}, Case{195, 23}, Case{200, 24}, Case{260, 24}}) {
        pad.int_getCoin = c.paid;
        builder.Build(world, 0, list);
        ASSERT_EQ(steps().size(), c.steps) << c.paid << " paid";
        std::set<std::pair<int, int>> directions;
        for (const desktop::Instance& step : steps()) {
            // Each instance sits at the pad's centre and differs only in its turn; the distance
            // out to the rim is in the model.
            EXPECT_NEAR((step.model.translation() - Vector3{3, 0, -2}).magnitude(), 0, 1e-4f) << "about the centre";
            const Vector3 along = step.model.TransformDirection({1, 0, 0});
            // Directions are rounded to hundredths so they can be compared exactly. Steps are 15
            // degrees apart, far more than that, so a shorter set means two steps lie on top of
            // each other.
            directions.insert(
                {static_cast<int>(std::lround(along.x * 100)), static_cast<int>(std::lround(along.z * 100))});
        }
        EXPECT_EQ(directions.size(), c.steps) << "each step turned to its own place";
    }
    EXPECT_EQ(FillWidth(), 0) << "no square fill besides the round one";
    // The 260 coins of the last case are still entered, so it is the opening alone that must
    // remove the fill.
    pad.bIsUnlocked = true;
    builder.Build(world, 0, list);
    EXPECT_TRUE(steps().empty()) << "an open area's pad shows no fill";
}

// A cashier hire pad takes coins the same way and fills the same way, up to its next level's price.
TEST(HirePadLookTest, FillsWithThePaidShareOfTheNextLevel) {
    engine::World world;
    engine::GameObject& hirePad = world.CreateObject("CashierHirePad");
    hirePad.look = {"plane", "#ffffff", {1.4f, 0.02f, 1.4f}, "", "Pad"};
    EmployItem& hire = hirePad.AddComponent<EmployItem>();
    hire.int_needCoin = 300;
    desktop::DrawListBuilder builder;
    desktop::DrawList list;
    const desktop::LoadedModel* fill = builder.models().Find("PadFill");
    ASSERT_NE(fill, nullptr);
    // The same 24 steps measured against a price of 300: 150 coins give 150 / 300 * 24 = 12.
    for (const auto& [paid, steps] : {std::pair{0, 0u}, std::pair{150, 12u}, std::pair{300, 24u}}) {
        hire.int_getCoin = paid;
        builder.Build(world, 0, list);
        // With nothing paid the list may have no slot for the fill, which counts as 0 steps.
        const size_t part = static_cast<size_t>(fill->firstPart);
        EXPECT_EQ(part < list.modelParts.size() ? list.modelParts[part].size() : 0u, steps) << paid << " paid";
    }
}

// Without the fill model the pad still shows what is paid: a square growing from its centre.
TEST_F(PadLookTest, WithoutTheFillModelASquareGrowsWithThePaidShare) {
    testing_support::LogCapture log;
    // The folder holds no models, so every lookup fails and the builder has to use its primitives.
    // The log capture above takes in the reports this causes.
    desktop::DrawListBuilder bare(std::make_unique<desktop::ModelLibrary>(fs::path(testing::TempDir()) / "no-models"));
    struct Case {
        int paid;
        float width;
    };
    // The width grows in line with the share paid. Fully paid it is 1.28, which is 0.8 of the
    // outline's 1.6, and half paid it is 0.64.
    for (const Case c : {Case{0, 0}, Case{100, 0.64f}, Case{200, 1.28f}}) {
        pad.int_getCoin = c.paid;
        bare.Build(world, 0, list);
        EXPECT_NEAR(FillWidth(), c.width, 1e-4f) << c.paid << " paid";
    }
}

TEST_F(PadLookTest, AFacilityPopsUpWhenItsPadOpensItButNotWhenRestoredAtStart) {
    // The builder remembers what it saw last, so this first build sets the starting point: a
    // facility already active then appears at full size at once.
    builder.Build(world, 0, list);
    EXPECT_EQ(FacilityScale(), 1) << "shown from the first frame";
    facility.SetActive(false);
    // This build while the facility is hidden is what lets the builder notice the change; switched
    // off and on between two builds, it would look as if it had been there throughout.
    builder.Build(world, 10, list);
    facility.SetActive(true);
    struct Case {
        float at, scale;
    };
    // The pop starts at the first build that finds the facility active, 10.1, not when SetActive
    // was called. So 10.2 is 0.1 s in and gives 0.55, and 10.35 is 0.25 s in and gives 1.05. The
    // cases share one builder and must run in order of time.
    for (const Case c : {Case{10.1f, 0}, Case{10.2f, 0.55f}, Case{10.3f, 1.1f}, Case{10.35f, 1.05f}, Case{10.5f, 1}}) {
        builder.Build(world, c.at, list);
        // The tolerance is wider than for PopScale itself, because subtracting float times near 10
        // loses some precision.
        EXPECT_NEAR(FacilityScale(), c.scale, 1e-3f) << "at " << c.at;
    }
}

}  // namespace
