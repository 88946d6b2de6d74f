// What a frame is made of, checked without a window: draw lists from a world, the camera rig the
// front-end adds, and pacing to the wall clock.
#include <gtest/gtest.h>

#include "desktop/loop/FramePacer.h"
#include "desktop/scene/CameraSetup.h"
#include "desktop/scene/DrawList.h"
#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraRig.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "support/TestSupport.h"

namespace {

using desktop::MeshKind;
using engine::Vector3;

const std::vector<desktop::Instance>& Opaque(const desktop::DrawList& list, MeshKind kind) {
    return list.opaque[static_cast<size_t>(kind)];
}

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(DrawListTest, LooksArePlacedThroughTheHierarchyGroupedAndFiltered) {
    engine::World world;
    engine::GameObject& parent = world.CreateObject("Cart");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetEulerAngles({0, 90, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    parent.look = {"box", "#ff000080", {1, 1, 1}, "Cart"};
    engine::GameObject& crate = world.CreateObject("Crate", &parent);
    crate.transform().SetLocalPosition({0, 0, 1});
    crate.look = {"box", "#00ff00", {1, 0.5f, 1}, ""};
    world.CreateObject("Hidden").look = {"sphere", "#ffffff", {1, 1, 1}, ""};
    world.Find("Hidden")->SetActive(false);
    engine::GameObject& widget = world.CreateObject("Widget");
    engine::RectTransform::Of(widget);
    widget.look = {"quad", "#ffffff", {100, 100, 1}, ""};
    world.CreateObject("Odd").look = {"teapot", "not a colour", {1, 1, 1}, ""};

    testing_support::LogCapture log;
    desktop::DrawListBuilder builder;
    desktop::DrawList list;
    builder.Build(world, 0, list);

    // The translucent cart, the opaque crate and the unknown mesh drawn as a magenta box.
    ASSERT_EQ(list.translucent[static_cast<size_t>(MeshKind::Box)].size(), 1u);
    ASSERT_EQ(Opaque(list, MeshKind::Box).size(), 2u);
    EXPECT_TRUE(Opaque(list, MeshKind::Sphere).empty()) << "inactive objects are not drawn";
    EXPECT_TRUE(Opaque(list, MeshKind::Quad).empty()) << "widgets are left to the widget painter";
    EXPECT_EQ(log.lines.size(), 2u) << "unknown mesh and bad colour are reported";
    builder.Build(world, 0, list);
    EXPECT_EQ(log.lines.size(), 2u) << "once, not every frame";

    // The crate: one unit along the cart's forward (turned to +x), scaled by 2, standing on its
    // origin, so its centre is a quarter of a unit (half its height times 2) above it.
    const desktop::Instance& crateInstance = Opaque(list, MeshKind::Box)[0];
    EXPECT_EQ(crateInstance.color, (desktop::Rgba{0, 1, 0, 1}));
    ExpectNear(crateInstance.model.translation(), {12, 0.5f, 0});
    ExpectNear(crateInstance.model.TransformPoint({0, -0.5f, 0}), {12, 0, 0});
    EXPECT_NEAR(crateInstance.model.column(1).magnitude(), 1.0f, 1e-5f);
    EXPECT_EQ(Opaque(list, MeshKind::Box)[1].color, (desktop::Rgba{1, 0, 1, 1}));
    ASSERT_EQ(list.labels.size(), 1u);
    ExpectNear(list.labels[0].position, {10, 2 * (1 + 0.35f), 0});

    // A blob under each standing mesh on the ground; none for the floating-high one.
    EXPECT_EQ(list.blobs.size(), 3u);
    crate.transform().SetLocalPosition({0, 3, 1});
    builder.Build(world, 0, list);
    EXPECT_EQ(list.blobs.size(), 2u);
}

TEST(DrawListTest, PosesFollowTheAnimatorAndMoveWhatIsCarried) {
    engine::World world;
    engine::GameObject& walker = world.CreateObject("Walker");
    walker.look = {"capsule", "#3b7dd8", {0.8f, 1.8f, 0.8f}, ""};
    engine::GameObject& unit = world.CreateObject("Unit", &walker);
    unit.transform().SetLocalPosition({0, 1, 0.5f});
    unit.look = {"sphere", "#e8c547", {0.4f, 0.4f, 0.4f}, ""};
    auto& animator = walker.AddComponent<engine::Animator>();

    desktop::DrawListBuilder builder;
    desktop::DrawList list;
    auto unitAt = [&](float seconds) {
        builder.Build(world, seconds, list);
        return Opaque(list, MeshKind::Sphere).at(0).model.translation();
    };
    const Vector3 rest = unitAt(0.4f);

    animator.SetBool("Move", true);
    animator.speed = 3.5f;
    float highest = 0;
    for (float t = 0; t < 1; t += 0.05f) highest = std::max(highest, unitAt(t).y - rest.y);
    EXPECT_GT(highest, 0.03f) << "walking bobs the character and its stack";
    animator.SetBool("Move", false);

    animator.SetBool("Carry", true);
    ExpectNear(unitAt(0.4f), rest);  // the stack stays upright over the feet: carrying moves the arms only
    animator.SetBool("Carry", false);

    animator.SetBool("Sit", true);
    EXPECT_NEAR(unitAt(0.4f).y, rest.y - 0.6f, 1e-4f) << "sitting lowers by a third of the height";
}

TEST(CameraSetupTest, AddsAFollowRigUnlessTheSceneHasOneAndBindsThePlayerWhenItAppears) {
    engine::World world;
    engine::GameObject& cameraObject = world.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.AddComponent<engine::Camera>();

    desktop::CameraSetup setup;
    EXPECT_EQ(setup.Ensure(world), cameraObject.GetComponent<engine::Camera>());
    engine::FollowCamera* rig = cameraObject.GetComponent<engine::FollowCamera>();
    ASSERT_NE(rig, nullptr);
    EXPECT_FALSE(rig->follow) << "no player yet";

    engine::GameObject& player = world.CreateObject("Player");
    player.transform().SetPosition({3, 0, 4});
    setup.Ensure(world);
    EXPECT_EQ(rig->follow.get(), &player.transform());
    world.Step(1.0f / 60);
    ExpectNear(cameraObject.transform().position(), Vector3{3, 0, 4} + desktop::kFollowOffset);
    EXPECT_EQ(cameraObject.GetComponents<engine::FollowCamera>().size(), 1u);

    engine::World other;
    engine::GameObject& own = other.CreateObject("Camera");
    own.SetTag("MainCamera");
    own.AddComponent<engine::Camera>();
    own.AddComponent<engine::FollowCamera>().offset = {0, 20, -1};
    other.CreateObject("Player");
    desktop::CameraSetup keep;
    keep.Ensure(other);
    EXPECT_EQ(keep.addedRig(), nullptr);
    EXPECT_FALSE(own.GetComponent<engine::FollowCamera>()->follow) << "the scene's own rig is left as it is";

    engine::World empty;
    desktop::CameraSetup make;
    engine::Camera* made = make.Ensure(empty);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(engine::Camera::main(), made);
}

TEST(FramePacerTest, StepsFollowTheWallClockAndDropTimeAfterAStall) {
    desktop::FramePacer pacer(1.0 / 60);
    pacer.Reset(10.0);
    struct Case {
        double now;
        int steps;
    };
    // A 144 Hz screen: steps only when a 60th has passed; a 30 Hz one: two per frame; a stall
    // of a second: a few steps, then on from now, not a burst of 60.
    const Case cases[] = {{10.0, 1},    {10.0069, 0}, {10.0139, 0}, {10.0208, 1}, {10.0347, 1},
                          {10.0680, 2}, {10.1013, 2}, {11.2, 1},    {11.2, 0},    {11.2 + 1.0 / 60, 1}};
    for (const Case& c : cases) EXPECT_EQ(pacer.StepsDue(c.now), c.steps) << "at " << c.now;
    EXPECT_NEAR(pacer.WaitTime(11.2 + 1.0 / 60), 1.0 / 60, 1e-9);
}

}  // namespace
