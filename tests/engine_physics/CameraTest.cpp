/*
 * Pins how a camera maps screen pixels to world rays and back, in perspective and orthographic
 * view, and which camera counts as the main one. Each test places cameras in the fixture's world
 * through one helper and compares the results with values worked out from the 1280 x 720 screen.
 * The screen size is state shared outside the fixture, so it is set before each test and put back
 * after it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/app/Screen.h"
#include "engine/camera/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::SetSize(1280, 720); }
    void TearDown() override { Screen::SetSize(1280, 720); }

    // The position is set before LookAt, because the aim is taken from where the object stands.
    Camera& MakeCamera(const std::string& name, Vector3 position, Vector3 lookAt, bool main = true) {
        GameObject& o = world.CreateObject(name);
        if (main) o.SetTag("MainCamera");
        o.transform().SetPosition(position);
        o.transform().LookAt(lookAt);
        return o.AddComponent<Camera>();
    }
    static void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-3f) {
        EXPECT_NEAR(a.x, b.x, tolerance);
        EXPECT_NEAR(a.y, b.y, tolerance);
        EXPECT_NEAR(a.z, b.z, tolerance);
    }

    World world;
};

TEST_F(CameraTest, TheScreenCentreRayRunsAlongTheViewAndHitsWhatTheCameraLooksAt) {
    Camera& cam = MakeCamera("Cam", {0, 10, -10}, {0, 0, 0});
    GameObject& plot = world.CreateObject("Plot");
    plot.AddComponent<BoxCollider>().SetSize({2, 0.2f, 2});

    const Ray ray = cam.ScreenPointToRay({640, 360, 0});
    ExpectNear(ray.direction, cam.transform().forward());
    // Rays start on the near plane, not at the camera itself.
    ExpectNear(ray.origin, cam.transform().position() + cam.transform().forward() * cam.nearClipPlane);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.gameObject(), &plot);
    // The view runs down at 45 degrees along y = -z and meets the plot's top, half of 0.2 above
    // its centre, at y = 0.1, so z = -0.1.
    ExpectNear(hit.point, {0, 0.1f, -0.1f}, 1e-3f);
    ExpectNear(cam.WorldToScreenPoint({0, 0, 0}), {640, 360, std::sqrt(200.0f)});
}

TEST_F(CameraTest, CornerRaysOpenByTheVerticalFieldOfViewAndTheScreenAspect) {
    Camera& cam = MakeCamera("Cam", {0, 0, 0}, {0, 0, 1});
    cam.fieldOfView = 60;
    // Half of the 60 degrees lies on either side of the view: at depth 1 the picture reaches 0.577
    // up and 0.577 * 1.778 = 1.026 sideways.
    const float t = std::tan(30 * Mathf::Deg2Rad);
    const float aspect = 1280.0f / 720.0f;
    EXPECT_FLOAT_EQ(cam.aspect(), aspect);

    const Ray corner = cam.ScreenPointToRay({0, 0, 0});  // bottom left
    ExpectNear(corner.direction, Vector3{-t * aspect, -t, 1}.normalized(), 1e-5f);
    // Scaled without normalizing: the near plane lies at a fixed depth, so a corner ray starts
    // farther from the camera than the centre ray does.
    ExpectNear(corner.origin, Vector3{-t * aspect, -t, 1} * cam.nearClipPlane, 1e-5f);
    const Ray top = cam.ScreenPointToRay({640, 720, 0});
    EXPECT_NEAR(Vector3::Angle(top.direction, Vector3::forward), 30, 1e-3f);

    // World to screen and back agree everywhere, the corners included.
    for (Vector3 screen : {Vector3{0, 0, 7}, Vector3{1280, 720, 3}, Vector3{100, 600, 12}}) {
        // The z of a screen point is its depth in front of the camera.
        const Vector3 world = cam.ScreenToWorldPoint(screen);
        ExpectNear(cam.WorldToScreenPoint(world), screen, 2e-3f);
    }
    EXPECT_LT(cam.WorldToScreenPoint({0, 0, -5}).z, 0) << "behind the camera";

    // A taller screen widens nothing vertically and narrows the view sideways.
    Screen::SetSize(720, 1280);
    ExpectNear(cam.ScreenPointToRay({0, 0, 0}).direction, Vector3{-t * 720 / 1280.0f, -t, 1}.normalized(), 1e-5f);
}

TEST_F(CameraTest, OrthographicRaysAreParallelAndSpanTheSize) {
    Camera& cam = MakeCamera("Cam", {0, 20, 0}, {0, 0, 0});
    cam.orthographic = true;
    cam.orthographicSize = 5;
    const Ray centre = cam.ScreenPointToRay({640, 360, 0});
    const Ray corner = cam.ScreenPointToRay({1280, 720, 0});
    ExpectNear(centre.direction, Vector3::down);
    ExpectNear(corner.direction, Vector3::down);
    const Vector3 offset = corner.origin - centre.origin;
    // Half the height is the size, 5, and half the width is 5 * 1.778 = 8.89, measured along the
    // camera's own axes.
    ExpectNear(offset, cam.transform().right() * (5 * 1280.0f / 720.0f) + cam.transform().up() * 5);
    ExpectNear(cam.WorldToScreenPoint(corner.GetPoint(10)), {1280, 720, 10 + cam.nearClipPlane});
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraOnAnActiveObjectTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    MakeCamera("Untagged", {0, 0, 0}, {0, 0, 1}, false);
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& first = MakeCamera("First", {0, 0, 0}, {0, 0, 1});
    Camera& second = MakeCamera("Second", {0, 0, 0}, {0, 0, 1});
    EXPECT_EQ(Camera::main(), &first);
    first.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &second);
    first.SetEnabled(true);
    EXPECT_EQ(Camera::main(), &first) << "creation order, not the order of enabling";
    first.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), &second);
    // The first camera's object is still inactive, so none is left.
    world.DestroyImmediate(second.gameObject());
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
