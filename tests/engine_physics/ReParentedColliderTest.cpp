#include <functional>
#include <ostream>
#include <string>

#include "PhysicsTestWorld.h"

using namespace engine;
using namespace physics_test;

namespace {

// A collider without a Rigidbody of its own, carried by body "A", is re-parented (its world pose
// kept, inside the pad all along): at the next step it belongs to the body of its new place. The
// hierarchy: Root > A (body) > Mid > Hand (the collider), and Root > B (body); C (body) and Ground
// (no body) stand apart at the root.
struct ReParent {
    const char* name;
    const char* moved;  // "Hand" or "Mid"
    const char* to;
    Lines heard;
};

std::ostream& operator<<(std::ostream& out, const ReParent& c) { return out << c.name; }

class ReParentedColliderTest : public PhysicsWorldTest, public ::testing::WithParamInterface<ReParent> {
protected:
    GameObject& Node(const char* name, GameObject* parent, bool body) {
        GameObject& o = world.CreateObject(name, parent);
        if (body) o.AddComponent<Rigidbody>().isKinematic = true;
        Watch(o);
        return o;
    }
};

TEST_P(ReParentedColliderTest, TakesTheBodyOfItsNewPlace) {
    Volume("Pad", {0, 0, 0}, {4, 4, 4});
    GameObject& root = Node("Root", nullptr, false);
    GameObject& a = Node("A", &root, true);
    GameObject& mid = Node("Mid", &a, false);
    GameObject& hand = Node("Hand", &mid, false);
    hand.AddComponent<BoxCollider>();
    Node("B", &root, true);
    Node("C", nullptr, true);
    Node("Ground", nullptr, false);
    // It is carried about for a while first, so what it knows of its pose is settled.
    for (int i = 1; i <= 3; ++i) {
        root.transform().SetPosition({0, 0, 0.1f * i});
        world.Step(kStep);
    }
    ASSERT_EQ(Take(), (Lines{"Pad+Hand", "A+Pad"}));
    GameObject& moved = *world.Find(GetParam().moved);
    moved.transform().SetParent(&world.Find(GetParam().to)->transform());
    EXPECT_EQ(StepAndTake(), GetParam().heard);
    EXPECT_EQ(StepAndTake(), Lines{}) << "said once";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReParentedColliderTest,
    ::testing::Values(ReParent{"ToABodyUnderTheSameRoot", "Hand", "B", {"Pad-Hand", "A-Pad", "Pad+Hand", "B+Pad"}},
                      ReParent{
                          "ItsParentToABodyUnderTheSameRoot", "Mid", "B", {"Pad-Hand", "A-Pad", "Pad+Hand", "B+Pad"}},
                      ReParent{"ToABodyAtTheRoot", "Hand", "C", {"Pad-Hand", "A-Pad", "Pad+Hand", "C+Pad"}},
                      ReParent{"ToNoBody", "Hand", "Ground", {"Pad-Hand", "A-Pad"}},
                      ReParent{"WithinItsBody", "Hand", "A", Lines{}}),
    [](const ::testing::TestParamInfo<ReParent>& info) { return std::string(info.param.name); });

}  // namespace
