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

// Who stands where as the change comes: the pad is a box (2x2x2) or a sphere (radius 1) without a
// body, the walker a body with a 1x1x1 box; the change is made to one of them.
struct Setup {
    bool sphere;
    bool padIsTrigger;
    bool walkerIsTrigger;
    bool changeWalker;
};
constexpr Setup kTriggerBox{false, true, false, false};
constexpr Setup kTriggerSphere{true, true, false, false};
constexpr Setup kSolidSphere{true, false, false, false};
constexpr Setup kWalkerByTriggerBox{false, true, false, true};
constexpr Setup kWalkerBySolidBox{false, false, false, true};
constexpr Setup kTriggerWalkerBySolidBox{false, false, true, true};

// A resting pad beside a still body, or the body, has one shape value or its trigger flag set
// anew, in code or by content: their contact follows at the next step, although colliders are not
// read again in a step unless they tell of a change.
struct ShapeSet {
    std::string name;
    Setup setup;
    Vector3 walkerAt;
    std::function<void(Collider& changed)> byCode;
    const char* byContent;  // the same change as fields read from content; null: by code
    Lines heard;
};

std::ostream& operator<<(std::ostream& out, const ShapeSet& c) { return out << c.name; }

class ShapeSetTest : public PhysicsWorldTest, public ::testing::WithParamInterface<ShapeSet> {};

TEST_P(ShapeSetTest, IsSeenAtTheNextStep) {
    const ShapeSet& c = GetParam();
    GameObject& pad = world.CreateObject("Pad");
    Collider* collider = nullptr;
    if (c.setup.sphere) {
        auto& sphere = pad.AddComponent<SphereCollider>();
        sphere.SetRadius(1);
        collider = &sphere;
    } else {
        auto& box = pad.AddComponent<BoxCollider>();
        box.SetSize({2, 2, 2});
        collider = &box;
    }
    collider->SetTrigger(c.setup.padIsTrigger);
    Watch(pad);
    auto& walker = *Body("Walker", c.walkerAt).GetComponent<BoxCollider>();
    walker.SetTrigger(c.setup.walkerIsTrigger);
    for (int i = 0; i < 3; ++i) world.Step(kStep);
    Take();
    Collider& changed = c.setup.changeWalker ? walker : *collider;
    if (c.byContent) {
        ReadFields(changed, c.byContent);
    } else {
        c.byCode(changed);
    }
    EXPECT_EQ(StepAndTake(), c.heard);
    EXPECT_EQ(StepAndTake(), Lines{}) << "said once";
}

const Lines kEnter{"Pad+Walker", "Walker+Pad"};
const Lines kExit{"Pad-Walker", "Walker-Pad"};

std::function<void(Collider&)> Size(Vector3 size) {
    return [size](Collider& c) { static_cast<BoxCollider&>(c).SetSize(size); };
}
std::function<void(Collider&)> BoxCenter(Vector3 center) {
    return [center](Collider& c) { static_cast<BoxCollider&>(c).SetCenter(center); };
}
std::function<void(Collider&)> Radius(float radius) {
    return [radius](Collider& c) { static_cast<SphereCollider&>(c).SetRadius(radius); };
}
std::function<void(Collider&)> SphereCenter(Vector3 center) {
    return [center](Collider& c) { static_cast<SphereCollider&>(c).SetCenter(center); };
}
std::function<void(Collider&)> Trigger(bool on) {
    return [on](Collider& c) { c.SetTrigger(on); };
}

std::vector<ShapeSet> ShapeSets() {
    using V = Vector3;
    const std::vector<ShapeSet> changes{
        {"BoxResized", kTriggerBox, V{5, 0, 0}, Size({12, 2, 12}), R"({"size": [12, 2, 12]})", kEnter},
        {"BoxRecentred", kTriggerBox, V{5, 0, 0}, BoxCenter({5, 0, 0}), R"({"center": [5, 0, 0]})", kEnter},
        {"SphereGrown", kTriggerSphere, V{5, 0, 0}, Radius(6), R"({"radius": 6})", kEnter},
        {"SphereRecentred", kTriggerSphere, V{5, 0, 0}, SphereCenter({5, 0, 0}), R"({"center": [5, 0, 0]})", kEnter},
        {"SphereShrunkAway", kTriggerSphere, V{1.2f, 0, 0}, Radius(0.5f), R"({"radius": 0.5})", kExit},
        {"NoLongerATrigger", kTriggerBox, V{0, 0, 0}, Trigger(false), R"({"isTrigger": false})", kExit},
        {"BecameATrigger", kSolidSphere, V{0, 0, 0}, Trigger(true), R"({"isTrigger": true})", kEnter},
        {"WalkerResized", kWalkerByTriggerBox, V{5, 0, 0}, Size({12, 1, 12}), R"({"size": [12, 1, 12]})", kEnter},
        {"WalkerRecentred", kWalkerByTriggerBox, V{5, 0, 0}, BoxCenter({-5, 0, 0}), R"({"center": [-5, 0, 0]})",
         kEnter},
        {"WalkerNoLongerATrigger", kTriggerWalkerBySolidBox, V{0, 0, 0}, Trigger(false), R"({"isTrigger": false})",
         kExit},
        {"WalkerBecameATrigger", kWalkerBySolidBox, V{0, 0, 0}, Trigger(true), R"({"isTrigger": true})", kEnter},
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
