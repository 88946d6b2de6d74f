/*
 * Steps a small world by hand at 60 frames a second and checks where a follow camera ends up:
 * offset from its own target, then at a virtual camera's place while that camera's object is
 * active, then easing back once it is switched off.
 */
#include <gtest/gtest.h>

#include "engine/camera/CameraRig.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

TEST(CameraRigTest, FollowsItsTargetUntilAnActiveVirtualCameraTakesOver) {
    World world;
    GameObject& player = world.CreateObject("player");
    GameObject& worker = world.CreateObject("worker");
    worker.transform().SetPosition({20, 0, 0});
    FollowCamera& rig = world.CreateObject("camera").AddComponent<FollowCamera>();
    rig.follow = &player.transform();
    rig.offset = {0, 10, -10};
    // Zero smoothing lets one step reach the goal, so exact positions can be checked.
    rig.smoothTime = 0;
    GameObject& second = world.CreateObject("second camera");
    second.SetActive(false);
    VirtualCamera& vc = second.AddComponent<VirtualCamera>();
    vc.Follow = &worker.transform();
    vc.offset = {0, 5, -5};

    world.Step(1.0f / 60);
    Vector3 p = rig.transform().position();
    EXPECT_NEAR(p.y, 10, 1e-4);
    EXPECT_NEAR(p.z, -10, 1e-4);
    Vector3 look = rig.transform().forward();
    // The target lies 10 below and 10 ahead, so forward.y is -10 / sqrt(200) = -0.7071.
    EXPECT_NEAR(look.y, -0.7071f, 1e-3) << "looks at its target";

    second.SetActive(true);
    world.Step(1.0f / 60);
    EXPECT_EQ(rig.ActiveVirtualCamera(), &vc);
    EXPECT_NEAR(rig.transform().position().x, 20, 1e-4);
    EXPECT_NEAR(rig.transform().position().y, 5, 1e-4);

    second.SetActive(false);
    rig.smoothTime = 0.2f;
    world.Step(1.0f / 60);
    const float partWay = rig.transform().position().x;
    EXPECT_GT(partWay, 0.0f);
    EXPECT_LT(partWay, 20.0f) << "eases back to its own target";
    // 120 steps make two seconds, ten smoothing times.
    for (int i = 0; i < 120; ++i) world.Step(1.0f / 60);
    EXPECT_NEAR(rig.transform().position().x, 0, 1e-3);
}

}  // namespace
