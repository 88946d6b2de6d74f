#include <functional>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "PhysicsTestWorld.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/SceneLoader.h"
#include "engine/physics/PhysicsComponents.h"

using namespace engine;
using namespace physics_test;

namespace {

// Reads fields into a live component the way content does, through the registered reader.
void ReadFields(Component& component, const char* json) {
    RegisterPhysicsComponents();
    const nlohmann::json fields = nlohmann::json::parse(json);
    const RefResolver refs{&component.gameObject().world(), {}, {}};
    const std::string where = "test fields";
    JsonReadVisitor visitor(fields, refs, where);
    ComponentRegistry::FindByType(typeid(component))->read(component, visitor);
}

// A resting pad beside a still body has one shape value or its trigger flag set anew, in code or
// by content: their contact follows at the next step, although resting colliders are not read
// again in a step unless they tell of a change.
struct ShapeSet {
    std::string name;
    bool sphere;        // the pad: a sphere of radius 1, or a 2x2x2 box
    bool padIsTrigger;  // the walker is solid: without a trigger pad they never meet
    Vector3 walkerAt;
    std::function<void(Collider& pad)> byCode;
    const char* byContent;  // the same change as fields read from content
    Lines heard;
};

std::ostream& operator<<(std::ostream& out, const ShapeSet& c) { return out << c.name; }

class ShapeSetTest : public PhysicsWorldTest, public ::testing::WithParamInterface<ShapeSet> {};

TEST_P(ShapeSetTest, IsSeenAtTheNextStep) {
    const ShapeSet& c = GetParam();
    GameObject& pad = world.CreateObject("Pad");
    Collider* collider = nullptr;
    if (c.sphere) {
        auto& sphere = pad.AddComponent<SphereCollider>();
        sphere.SetRadius(1);
        collider = &sphere;
    } else {
        collider = &pad.AddComponent<BoxCollider>();
        static_cast<BoxCollider*>(collider)->SetSize({2, 2, 2});
    }
    collider->SetTrigger(c.padIsTrigger);
    Watch(pad);
    Body("Walker", c.walkerAt);
    for (int i = 0; i < 3; ++i) world.Step(kStep);
    Take();
    if (c.byContent) {
        ReadFields(*collider, c.byContent);
    } else {
        c.byCode(*collider);
    }
    EXPECT_EQ(StepAndTake(), c.heard);
    EXPECT_EQ(StepAndTake(), Lines{}) << "said once";
}

const Lines kEnter{"Pad+Walker", "Walker+Pad"};
const Lines kExit{"Pad-Walker", "Walker-Pad"};

std::vector<ShapeSet> ShapeSets() {
    const auto box = [](Collider& c) -> BoxCollider& { return static_cast<BoxCollider&>(c); };
    const auto sphere = [](Collider& c) -> SphereCollider& { return static_cast<SphereCollider&>(c); };
    const std::vector<ShapeSet> changes{
        {"BoxResized",
         false,
         true,
         {5, 0, 0},
         [=](Collider& c) {
             box(c).SetSize({12, 2, 12});
         },
         R"({"size": [12, 2, 12]})",
         kEnter},
        {"BoxRecentred",
         false,
         true,
         {5, 0, 0},
         [=](Collider& c) {
             box(c).SetCenter({5, 0, 0});
         },
         R"({"center": [5, 0, 0]})",
         kEnter},
        {"SphereGrown",
         true,
         true,
         {5, 0, 0},
         [=](Collider& c) { sphere(c).SetRadius(6); },
         R"({"radius": 6})",
         kEnter},
        {"SphereRecentred",
         true,
         true,
         {5, 0, 0},
         [=](Collider& c) {
             sphere(c).SetCenter({5, 0, 0});
         },
         R"({"center": [5, 0, 0]})",
         kEnter},
        {"SphereShrunkAway",
         true,
         true,
         {1.2f, 0, 0},
         [=](Collider& c) { sphere(c).SetRadius(0.5f); },
         R"({"radius": 0.5})",
         kExit},
        {"NoLongerATrigger",
         false,
         true,
         {0, 0, 0},
         [](Collider& c) { c.SetTrigger(false); },
         R"({"isTrigger": false})",
         kExit},
        {"BecameATrigger",
         true,
         false,
         {0, 0, 0},
         [](Collider& c) { c.SetTrigger(true); },
         R"({"isTrigger": true})",
         kEnter},
    };
    std::vector<ShapeSet> cases;
    for (const ShapeSet& change : changes) {
        ShapeSet inCode = change;
        inCode.name += "InCode";
        inCode.byContent = nullptr;
        cases.push_back(inCode);
        ShapeSet byContent = change;
        byContent.name += "ByContent";
        cases.push_back(byContent);
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Changes, ShapeSetTest, ::testing::ValuesIn(ShapeSets()),
                         [](const ::testing::TestParamInfo<ShapeSet>& info) { return info.param.name; });

class ShapeChangeTest : public PhysicsWorldTest {};

// Setting what is already there, in code, by content or by writing the fields out, is no change:
// nothing waits to be sorted again.
TEST_F(ShapeChangeTest, SettingTheSameValuesIsNoChange) {
    RegisterPhysicsComponents();
    GameObject& pad = Volume("Pad", {0, 0, 0}, {2, 3, 4});
    auto& box = *pad.GetComponent<BoxCollider>();
    box.SetCenter({0, 1, 0});
    GameObject& coin = world.CreateObject("Coin");
    auto& ball = coin.AddComponent<SphereCollider>();
    ball.SetRadius(0.25f);
    Body("Walker", {0, 0, 0});
    world.Step(kStep);
    PhysicsSystem& physics = PhysicsSystem::Of(world);
    ASSERT_EQ(physics.pendingCount(), 0u);

    box.SetTrigger(true);
    box.SetCenter({0, 1, 0});
    box.SetSize({2, 3, 4});
    ball.SetTrigger(false);
    ball.SetCenter({0, 0, 0});
    ball.SetRadius(0.25f);
    ReadFields(box, R"({"isTrigger": true, "center": [0, 1, 0], "size": [2, 3, 4]})");
    ReadFields(ball, R"({"radius": 0.25})");
    DumpObject(pad);
    DumpObject(coin);
    EXPECT_EQ(physics.pendingCount(), 0u);

    box.SetSize({2, 3, 5});
    box.SetSize({2, 3, 6});
    ball.SetRadius(0.5f);
    EXPECT_EQ(physics.pendingCount(), 2u) << "each changed collider waits once";
    world.Step(kStep);
    EXPECT_EQ(physics.pendingCount(), 0u);
}

}  // namespace
