/*
 * Casts 3D and 2D rays at boxes and balls and checks which collider is hit and at what distance. A
 * static initializer names layer 8 before main runs, and the tests that mask by name rely on it.
 * Rays are cast with no world step after a change, so hits follow the transforms, layers and
 * enabled flags as they stand at the call. The two kinds differ on an origin inside a shape: the
 * 3D ray sees through it, the 2D ray hits it at distance 0.
 */
#include <cmath>

#include "PhysicsTestWorld.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Physics2D.h"

using namespace engine;
using namespace physics_test;

namespace {

// A layer the game would name; these tests name it themselves.
constexpr int kScentLayer = 8;
// The comma expression runs the call for its side effect and then yields true, so the name is in
// the table before a test looks it up.
[[maybe_unused]] const bool kScentNamed = (LayerMask::SetLayerName(kScentLayer, "Scent"), true);

class RaycastTest : public PhysicsWorldTest {
protected:
    GameObject& Box(const std::string& name, Vector3 position, Vector3 size = {1, 1, 1}, int layer = 0) {
        GameObject& o = world.CreateObject(name);
        o.transform().SetPosition(position);
        o.SetLayer(layer);
        o.AddComponent<BoxCollider>().SetSize(size);
        return o;
    }
};

TEST(LayerMaskTest, NamesAndMasksFollowTheLayerTable) {
    LayerMask::SetLayerName(LayerMask::UI, "Taken");  // the engine's own names stay
    LayerMask::SetLayerName(32, "Outside");
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("Scent"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::NameToLayer("Taken"), -1);
    EXPECT_EQ(LayerMask::NameToLayer("Outside"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1) << "unnamed layers are not found by an empty name";
    EXPECT_EQ(LayerMask::LayerToName(8), "Scent");
    EXPECT_EQ(LayerMask::LayerToName(31), "");
    EXPECT_EQ(LayerMask::GetMask("Scent"), 1 << 8);
    // An unknown name adds no bit: Default gives 1, UI gives 32, Nope nothing, so the mask is 33.
    EXPECT_EQ(LayerMask::GetMask("Default", "UI", "Nope"), (1 << 0) | (1 << 5));
    EXPECT_FALSE(LayerMask::Contains(Physics::DefaultRaycastLayers, LayerMask::IgnoreRaycast));
    EXPECT_TRUE(LayerMask::Contains(Physics::DefaultRaycastLayers, kScentLayer));
    EXPECT_FALSE(LayerMask::Contains(Physics::AllLayers, 32));
}

TEST_F(RaycastTest, HitsTheNearestColliderOnTheMaskedLayers) {
    Box("Far", {0, 0, 10});
    Box("Near", {0, 0, 5});
    // Its front face at z = 2.5 would be the first thing met if its layer were in the default
    // mask.
    Box("Hidden", {0, 0, 3}, {1, 1, 1}, LayerMask::IgnoreRaycast);
    GameObject& scent = Box("Scent", {0, 0, 7}, {1, 1, 1}, kScentLayer);
    GameObject& plot = world.CreateObject("Plot");
    plot.transform().SetPosition({0, 0, 4});
    auto& ball = plot.AddComponent<SphereCollider>();
    ball.SetRadius(0.25f);
    ball.SetTrigger(true);

    RaycastHit hit;
    // The direction has length 2, yet the distance comes back in world units: the ball's front is
    // at 4 - 0.25 = 3.75.
    ASSERT_TRUE(Physics::Raycast(Vector3{0, 0, 0}, Vector3{0, 0, 2}, hit));
    EXPECT_EQ(hit.gameObject()->name(), "Plot") << "triggers are hit, the Ignore Raycast layer is not";
    EXPECT_NEAR(hit.distance, 3.75f, 1e-5f);
    EXPECT_EQ(hit.point, (Vector3{0, 0, 3.75f}));
    EXPECT_EQ(hit.normal, Vector3::back);

    // With triggers ignored the ball is skipped, and the next front face is Near's at 5 - 0.5 =
    // 4.5.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward, Mathf::Infinity, Physics::DefaultRaycastLayers, hit,
                                 QueryTriggers::Ignore));
    EXPECT_EQ(hit.gameObject()->name(), "Near");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);

    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward, 100, LayerMask::GetMask("Scent"), hit));
    EXPECT_EQ(hit.gameObject(), &scent);
    EXPECT_NEAR(hit.distance, 6.5f, 1e-5f);

    // A rotated box is hit on its real faces: turned 45 degrees, its corner points at the ray.
    GameObject& diamond = Box("Diamond", {5, 0, 0}, {2, 2, 2});
    diamond.transform().SetEulerAngles({0, 45, 0});
    ASSERT_TRUE(Physics::Raycast(Vector3{0, 0, 0}, Vector3::right, hit));
    // Half the diagonal of a 2 by 2 square is 1.414, so the corner is met at 3.586; an unturned
    // box would be met at 4.
    EXPECT_NEAR(hit.distance, 5 - std::sqrt(2.0f), 1e-4f);
}

TEST_F(RaycastTest, MissesWhatIsBehindTooFarDisabledOrAroundTheOrigin) {
    GameObject& wall = Box("Wall", {0, 0, 5});
    Box("Room", {0, 0, 0}, {4, 4, 4});  // the origin is inside it
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Vector3{0, 0, 0}, Vector3::back, hit)) << "only the room, which holds the origin";
    EXPECT_FALSE(Physics::Raycast(Vector3{0, 0, 0}, Vector3::forward, hit, 4.4f)) << "too short";
    EXPECT_FALSE(Physics::Raycast(Vector3{0, 0, 0}, Vector3::zero, hit)) << "no direction";
    // The wall's front face is at z = 4.5, so a limit of 4.4 falls short and 4.6 reaches it.
    ASSERT_TRUE(Physics::Raycast(Vector3{0, 0, 0}, Vector3::forward, hit, 4.6f));
    EXPECT_EQ(hit.gameObject(), &wall) << "the room around the origin is seen through";

    // Each way of leaving is undone before the next, so each miss has one cause.
    wall.GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(Vector3{0, 0, 0}, Vector3::forward, hit));
    wall.GetComponent<BoxCollider>()->SetEnabled(true);
    wall.SetActive(false);
    EXPECT_FALSE(Physics::Raycast(Vector3{0, 0, 0}, Vector3::forward, hit));
    wall.SetActive(true);
    // Destroy only marks the wall here, since removal waits for the end of a step and none is run;
    // the ray must skip it already.
    world.Destroy(wall);
    EXPECT_FALSE(Physics::Raycast(Vector3{0, 0, 0}, Vector3::forward, hit)) << "doomed objects are not hit";
}

TEST_F(RaycastTest, TwoDimensionalRaysSeeTheFootprintOnTheChosenLayer) {
    const int scent = LayerMask::GetMask("Scent");
    GameObject& ball = world.CreateObject("Ball");
    ball.SetTag("WorldBall");
    ball.SetLayer(LayerMask::NameToLayer("Scent"));
    ball.transform().SetPosition({4, 1, 50});  // z does not matter
    ball.AddComponent<SphereCollider>().SetRadius(1);
    Box("Crate", {2, 1, 0}, {1, 1, 1});  // nearer, but on the default layer
    GameObject& diamond = Box("Diamond", {0, 6, 0}, {2, 2, 2}, kScentLayer);
    diamond.transform().SetEulerAngles({0, 0, 45});  // a diamond seen along z

    RaycastHit2D hit = Physics2D::Raycast({0, 1}, Vector2::right, Mathf::Infinity, scent);
    ASSERT_TRUE(hit);
    EXPECT_TRUE(hit.gameObject()->CompareTag("WorldBall"));
    EXPECT_NEAR(hit.distance, 3, 1e-5f);
    EXPECT_EQ(hit.point, (Vector2{3, 1}));
    EXPECT_EQ(Physics2D::Raycast({0, 1}, Vector2::right).gameObject()->name(), "Crate") << "default layers";
    EXPECT_FALSE(Physics2D::Raycast({0, 1}, Vector2::right, 2.5f, scent)) << "too short";
    EXPECT_FALSE(Physics2D::Raycast({0, 1}, Vector2::left, Mathf::Infinity, scent));

    // An outline around the origin is hit at once, even without a direction.
    hit = Physics2D::Raycast({4.5f, 1.5f}, Vector2::zero, Mathf::Infinity, scent);
    // The origin is 0.707 from the ball's centre, inside its radius of 1.
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.gameObject(), &ball);
    EXPECT_EQ(hit.distance, 0);

    // The diamond's outline, not its enclosing square: a ray past its corner region misses.
    // At y = 7.2 the square starts at x = -1.41, the diamond only at x = -0.21.
    EXPECT_FALSE(Physics2D::Raycast({-5, 7.2f}, Vector2::right, 4.7f, scent));
    // The diamond's top is at 6 + 1.414 = 7.414, so at y = 7.2 it reaches 0.214 to each side and
    // is met after 4.786. The 4.7 limit above ended at x = -0.3, already inside the square but
    // short of the diamond.
    hit = Physics2D::Raycast({-5, 7.2f}, Vector2::right, Mathf::Infinity, scent);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.gameObject(), &diamond);
    EXPECT_NEAR(hit.distance, 5 - (std::sqrt(2.0f) - 1.2f), 1e-4f);
}

}  // namespace
