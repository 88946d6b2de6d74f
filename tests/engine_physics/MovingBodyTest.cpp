// Bodies keep what they know between steps (their world shape, the resting volumes near them);
// every way their pose or their neighbourhood changes must still show at the next step.
#include <functional>
#include <ostream>

#include "PhysicsTestWorld.h"

using namespace engine;
using namespace physics_test;

namespace {

// A line names the one that hears first, then + for entering or - for leaving, then the one it
// met. Both sides hear of a contact, so one meeting gives two lines.
const Lines kEnter{"Pad+Walker", "Walker+Pad"};
const Lines kExit{"Pad-Walker", "Walker-Pad"};
constexpr float kStep = 1.0f / 60;

// A body at the root, with its own Rigidbody, beside or inside a pad at the origin; it has walked
// and turned a little for a few steps when it changes in one more way.
struct RootChange {
    // Names the case in the test's own name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    Vector3 walkerAt;
    Vector3 walkerSize;
    std::function<void(World& world, GameObject& walker)> change;
    // What is heard from the change up to the end of the step after it, including lines from steps
    // the change takes itself.
    Lines heard;
};

// Lets a failing case print its name instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const RootChange& c) { return out << c.name; }

// The parameter comes in through WithParamInterface because the world fixture is already a gtest
// Test; TestWithParam would bring in a second one.
class RootBodyTest : public PhysicsWorldTest, public ::testing::WithParamInterface<RootChange> {};

TEST_P(RootBodyTest, ItsShapeFollowsAtTheNextStep) {
    Volume("Pad", {0, 0, 0});
    GameObject& walker = Body("Walker", GetParam().walkerAt, GetParam().walkerSize);
    for (int i = 1; i <= 3; ++i) {
        // Ends 0.03 along z and turned by 1.5 degrees: too little to alter which cases start
        // inside the pad, but enough that the body has been moving when the change comes.
        walker.transform().SetPosition(GetParam().walkerAt + Vector3{0, 0, 0.01f * i});
        walker.transform().SetRotation(Quaternion::Euler({0, 0.5f * i, 0}));
        world.Step(kStep);
    }
    // Drops the entering lines of the cases that start inside the pad, so that only the change is
    // judged.
    Take();
    GetParam().change(world, walker);
    EXPECT_EQ(StepAndTake(), GetParam().heard);
    // A contact is told when it begins or ends, not while it lasts, so a second step without a
    // change must be silent.
    EXPECT_EQ(StepAndTake(), Lines{}) << "said once";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RootBodyTest,
    ::testing::Values(RootChange{"TurnedIntoThePad",
                                 {3, 0, 0},
                                 {1, 1, 5},
                                 [](World&, GameObject& walker) {
                                     // The box is 5 long in z and spans x 2.5 to 3.5. Turned by 90
                                     // degrees its length lies along x, from 0.5 to 5.5, and
                                     // reaches the pad although its position has not changed.
                                     walker.transform().SetRotation(Quaternion::Euler({0, 90, 0}));
                                 },
                                 kEnter},
                      RootChange{"TurnedOutOfThePad",
                                 {0, 0, 3},
                                 {1, 1, 5},
                                 [](World&, GameObject& walker) {
                                     // The reverse of the case above: the length along z, from 0.5
                                     // to 5.5, becomes a width, and the box then spans only z 2.5
                                     // to 3.5.
                                     walker.transform().SetRotation(Quaternion::Euler({0, 90, 0}));
                                 },
                                 kExit},
                      RootChange{"RecentredTurnedAndWalkedBackIn",
                                 {0, 0, 0},
                                 {1, 1, 1},
                                 [](World& world, GameObject& walker) {
                                     // The shape now sits at about x = 2 while the object stays at
                                     // the origin, so this step already tells of the leaving.
                                     walker.GetComponent<BoxCollider>()->SetCenter({2, 0, 0});
                                     world.Step(kStep);
                                     // Half a turn carries the centre from x = 2 to x = -2, which
                                     // is still outside the pad, so no line is expected from this
                                     // step.
                                     walker.transform().SetRotation(Quaternion::Euler({0, 180, 0}));
                                     world.Step(kStep);
                                     // Only its position changes now: the shape shifts by what the turn made of
                                     // its centre.
                                     walker.transform().SetPosition({2, 0, 0});
                                 },
                                 Lines{"Pad-Walker", "Walker-Pad", "Pad+Walker", "Walker+Pad"}},
                      RootChange{"GrownIntoThePad",
                                 {3, 0, 0},
                                 {1, 1, 1},
                                 [](World&, GameObject& walker) {
                                     // Scaling multiplies the collider's size: 1 * 5 about x = 3
                                     // spans 0.5 to 5.5.
                                     walker.transform().SetLocalScale({5, 1, 1});
                                 },
                                 kEnter},
                      RootChange{"ResizedIntoThePad",
                                 {3, 0, 0},
                                 {1, 1, 1},
                                 [](World&, GameObject& walker) {
                                     // The same final box as by scaling, but the change is made on
                                     // the collider and the transform is untouched, so watching
                                     // the transform alone would miss it.
                                     walker.GetComponent<BoxCollider>()->SetSize({5, 1, 1});
                                 },
                                 kEnter},
                      RootChange{"RecentredOutOfThePad",
                                 {0, 0, 0},
                                 {1, 1, 1},
                                 [](World&, GameObject& walker) {
                                     // The object stays in the pad while its shape moves to z 2.5
                                     // to 3.5; contacts go by the shape, not by the object's
                                     // position.
                                     walker.GetComponent<BoxCollider>()->SetCenter({0, 0, 3});
                                 },
                                 kExit},
                      RootChange{"PutUnderAParentFarAway",
                                 {0, 0, 0},
                                 {1, 1, 1},
                                 [](World& world, GameObject& walker) {
                                     GameObject& holder = world.CreateObject("Holder");
                                     holder.transform().SetPosition({20, 0, 0});
                                     // Passing false keeps the local pose, so the walker jumps
                                     // along with its new parent to x = 20. Keeping the world pose
                                     // would leave it in the pad.
                                     walker.transform().SetParent(&holder.transform(), false);
                                 },
                                 kExit},
                      RootChange{"PutUnderATurnedParent",
                                 {0, 0, 3},
                                 {1, 1, 1},
                                 [](World& world, GameObject& walker) {
                                     GameObject& holder = world.CreateObject("Holder");
                                     holder.transform().SetRotation(Quaternion::Euler({0, 180, 0}));
                                     holder.transform().SetPosition({0, 0, 3});
                                     walker.transform().SetParent(&holder.transform(), false);
                                     // The parent's half turn reverses the local offset: 3 - 3 = 0
                                     // puts the walker in the pad. If the parent's position were
                                     // added without its turn, it would stand at z = 6.
                                     walker.transform().SetLocalPosition({0, 0, 3});
                                 },
                                 kEnter}),
    [](const ::testing::TestParamInfo<RootChange>& info) { return std::string(info.param.name); });

// A body that stood still for some steps, beside a pad at the origin, and then is moved in one
// way: nothing is asked of it while it stands, so each way must tell it.
struct StillChange {
    const char* name;
    // May take steps of its own; what they say stays in the journal and is compared together with
    // the step after it.
    std::function<void(World& world, GameObject& walker)> change;
};

std::ostream& operator<<(std::ostream& out, const StillChange& c) { return out << c.name; }

// Differs from the root body above in that the walker hangs two levels deep, so its world pose can
// change without a call on its own transform.
class StoodStillTest : public PhysicsWorldTest, public ::testing::WithParamInterface<StillChange> {};

TEST_P(StoodStillTest, EntersThePadAtTheNextStep) {
    Volume("Pad", {0, 0, 0});
    GameObject& other = Body("Other", {-9, 0, 0});  // another body, before it in every list
    // Cart, carrier and walker form a chain, which gives the cases a parent and a grandparent to
    // move. Both stand at the origin, so the walker's local x = 5 is also its world x.
    GameObject& cart = world.CreateObject("Cart");
    GameObject& carrier = world.CreateObject("Carrier");
    carrier.transform().SetParent(&cart.transform(), false);
    GameObject& walker = Body("Walker", {0, 0, 0});
    walker.transform().SetParent(&carrier.transform(), false);
    walker.transform().SetLocalPosition({5, 0, 0});
    for (int i = 0; i < 3; ++i) world.Step(kStep);
    // Proves that the walker starts outside the pad; otherwise the entering expected below could
    // come from the setup.
    ASSERT_EQ(Take(), Lines{});
    (void)other;
    GetParam().change(world, walker);
    EXPECT_EQ(StepAndTake(), (Lines{"Pad+Walker", "Walker+Pad"}));
    EXPECT_EQ(StepAndTake(), Lines{}) << "said once";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, StoodStillTest,
    ::testing::Values(StillChange{"MovedByCode",
                                  [](World&, GameObject& walker) {
                                      walker.transform().SetPosition({0, 0, 0});
                                  }},
                      StillChange{"MovedByItsParent",
                                  [](World&, GameObject& walker) {
                                      // The walker's local position stays at 5 and its world
                                      // position becomes -5 + 5 = 0.
                                      walker.transform().parent()->SetLocalPosition({-5, 0, 0});
                                  }},
                      StillChange{"MovedByItsGrandparent",
                                  [](World&, GameObject& walker) {
                                      // The same shift from two levels up: the news must pass
                                      // through the carrier, whose own local pose does not change.
                                      walker.transform().parent()->parent()->SetLocalPosition({-5, 0, 0});
                                  }},
                      StillChange{"TurnedByItsParent",
                                  [](World&, GameObject& walker) {
                                      // The quarter turn swings the walker from (5, 0, 0) to (0,
                                      // 0, -5), and the shift by 5 along z then brings it to the
                                      // origin. Neither change alone would put it in the pad.
                                      walker.transform().parent()->SetLocalRotation(Quaternion::Euler({0, 90, 0}));
                                      walker.transform().parent()->SetLocalPosition({0, 0, 5});
                                  }},
                      StillChange{"ReParentedIntoThePad",
                                  [](World& world, GameObject& walker) {
                                      GameObject& holder = world.CreateObject("Holder");
                                      holder.transform().SetPosition({-5, 0, 0});
                                      // The local x = 5 is kept, so under the holder at -5 the
                                      // walker lands at 0. The move comes from the change of
                                      // parent alone.
                                      walker.transform().SetParent(&holder.transform(), false);
                                  }},
                      StillChange{"MovedToTheRootInThePad",
                                  [](World&, GameObject& walker) {
                                      // With no parent the local pose is the world pose: the
                                      // walker is at x = 5 until the next line puts it at 0.5,
                                      // within the pad.
                                      walker.transform().SetParent(nullptr, false);
                                      walker.transform().SetLocalPosition({0.5f, 0, 0});
                                  }},
                      StillChange{"MovedWhileItsColliderWasOff",
                                  [](World& world, GameObject& walker) {
                                      auto& box = *walker.GetComponent<BoxCollider>();
                                      // A step is taken with the collider off before the move and
                                      // another after it, so the move falls wholly in a time when
                                      // the collider takes no part. Once on again, it must be
                                      // placed where the object is now, not where it was last
                                      // seen.
                                      box.SetEnabled(false);
                                      world.Step(kStep);
                                      walker.transform().SetPosition({0, 0, 0});
                                      world.Step(kStep);
                                      box.SetEnabled(true);
                                  }},
                      StillChange{"MovedWhileItsBodyWasOff",
                                  [](World& world, GameObject& walker) {
                                      auto& body = *walker.GetComponent<Rigidbody>();
                                      // The same order with the Rigidbody off and the collider
                                      // left on, so what is kept for the body must be renewed when
                                      // it comes back.
                                      body.SetEnabled(false);
                                      world.Step(kStep);
                                      walker.transform().SetPosition({0, 0, 0});
                                      world.Step(kStep);
                                      body.SetEnabled(true);
                                  }},
                      StillChange{"MovedAfterABodyBeforeItWasDestroyed",
                                  [](World& world, GameObject& walker) {
                                      // Destroy takes effect with the step, so the step must come
                                      // before the move. The walker then no longer has the other
                                      // body in front of it, and a notice tied to its old place in
                                      // the lists would miss it.
                                      world.Destroy(*world.Find("Other"));
                                      world.Step(kStep);
                                      walker.transform().SetPosition({0, 0, 0});
                                  }},
                      StillChange{"MovedAfterAnotherColliderJoinedAndLeftIt",
                                  [](World& world, GameObject& walker) {
                                      auto& second = walker.AddComponent<SphereCollider>();
                                      // Far from the pad, so the second collider adds no lines of
                                      // its own.
                                      second.SetCenter({0, 0, 40});
                                      world.Step(kStep);
                                      world.Destroy(second);
                                      // Carries out the destruction, so the walker is back to a
                                      // single collider when it moves. What was set up again for
                                      // two must still follow the body with one.
                                      world.Step(kStep);
                                      walker.transform().SetPosition({0, 0, 0});
                                  }}),
    [](const ::testing::TestParamInfo<StillChange>& info) { return std::string(info.param.name); });

class MovingBodyTest : public PhysicsWorldTest {};

// Destroys its target as it starts (before the frame's trigger step) and notes each update after.
class StartDoom : public Component {
public:
    // Both pointers are borrowed and must be set before the next step, since they are used without
    // a null check. The journal belongs to the fixture.
    GameObject* target = nullptr;
    std::vector<std::string>* journal = nullptr;
    // Only dooms the target: the object is still there during this frame, which is what lets the
    // tests see who is told of it, and when.
    void OnStart() override { gameObject().world().Destroy(*target); }
    // Marks in the journal where the updates begin, so a line before it was heard earlier in the
    // same frame.
    void OnUpdate() override { journal->push_back("update"); }
};

TEST_F(MovingBodyTest, AStillBodyHearsAtTheStepThatTheVolumeAroundItWasDoomed) {
    GameObject& pad = Volume("Pad", {0, 0, 0});
    Body("Walker", {0, 0, 0});
    // Lets the contact form first; its lines are dropped, so what follows can only be the leaving.
    world.Step(kStep);
    Take();
    StartDoom& doom = world.CreateObject("Doom").AddComponent<StartDoom>();
    doom.target = &pad;
    doom.journal = &journal;
    // Told by the trigger step, before the frame's updates; the doomed pad hears nothing.
    EXPECT_EQ(StepAndTake(), (Lines{"Walker-Pad", "update"}));
    // The contact itself must be gone too, not just announced as ended.
    EXPECT_EQ(PhysicsSystem::Of(world).contactCount(), 0u);
}

// The same for a body standing in a volume: doomed itself, or through the object carrying it.
TEST_F(MovingBodyTest, AVolumeHearsAtTheStepThatTheBodyInItWasDoomed) {
    for (const bool throughItsCarrier : {false, true}) {
        SCOPED_TRACE(throughItsCarrier ? "its carrier doomed" : "the body doomed");
        GameObject& pad = Volume("Pad", {0, 0, 0});
        GameObject& carrier = world.CreateObject("Carrier");
        GameObject& walker = Body("Walker", {0, 0, 0});
        // The carrier stands at the origin, so the walker stays in the pad. Dooming the carrier
        // takes its child along.
        walker.transform().SetParent(&carrier.transform(), false);
        world.Step(kStep);
        Take();
        StartDoom& doom = world.CreateObject("Doom").AddComponent<StartDoom>();
        doom.target = throughItsCarrier ? &carrier : &walker;
        doom.journal = &journal;
        // Only the pad hears: the walker is doomed in both rounds, directly or with its carrier,
        // and gets no line of its own.
        EXPECT_EQ(StepAndTake(), (Lines{"Pad-Walker", "update"}));
        EXPECT_EQ(PhysicsSystem::Of(world).contactCount(), 0u);
        // Clears the world for the second round: a pad left over would hear the next walker as
        // well, and a helper left over would add its own update lines.
        world.Destroy(pad);
        world.Destroy(doom.gameObject());
        world.Step(kStep);
        // Drops what the clearing step itself said.
        Take();
    }
}

// A doomed volume is gone for every body from the next step on, not only for those it touched.
TEST_F(MovingBodyTest, ABodyThatStepsIntoAVolumeDoomedThatFrameMeetsNothing) {
    GameObject& pad = Volume("Pad", {0, 0, 0});
    GameObject& walker = Body("Walker", {5, 0, 0});
    world.Step(kStep);
    Take();
    StartDoom& doom = world.CreateObject("Doom").AddComponent<StartDoom>();
    doom.target = &pad;
    doom.journal = &journal;
    // Moved before the step, while the pad is doomed during it, ahead of the trigger step. When
    // the shapes are compared they do overlap, so only the doom keeps the two apart.
    walker.transform().SetPosition({0, 0, 0});
    EXPECT_EQ(StepAndTake(), Lines{"update"});
    EXPECT_EQ(PhysicsSystem::Of(world).contactCount(), 0u);
}

TEST_F(MovingBodyTest, AVolumeThatAppearsJustBesideAStillBodyIsMetWhenTheBodyStepsIn) {
    GameObject& walker = Body("Walker", {0, 0, 0});
    // The body has taken a step before the pad exists, so whatever it keeps about its
    // neighbourhood was gathered without the pad.
    world.Step(kStep);
    GameObject& pad = Volume("Pad", {1.01f, 0, 0}, {1, 1, 1});  // 0.01 beyond the body's side
    EXPECT_EQ(StepAndTake(), Lines{});
    // The body's side moves from 0.5 to 0.52, past the pad's side at 0.51: an overlap of 0.01.
    walker.transform().SetPosition({0.02f, 0, 0});
    // The walker was made before the pad here, and so it is the first to hear, unlike in the cases
    // above.
    EXPECT_EQ(StepAndTake(), (Lines{"Walker+Pad", "Pad+Walker"}));
    // This time the resting volume moves and the body stands still: the pad's side goes to 0.53,
    // which is 0.01 clear of the body.
    pad.transform().SetPosition({1.03f, 0, 0});  // and back out, by as little
    EXPECT_EQ(StepAndTake(), (Lines{"Walker-Pad", "Pad-Walker"}));
}

TEST_F(MovingBodyTest, AnItemDroppedByItsCarrierRestsAndLeavesTheCarriersContacts) {
    Volume("Pad", {0, 0, 0});
    GameObject& carrier = Body("Carrier", {3, 0, 0});
    GameObject& crate = world.CreateObject("Crate");
    crate.transform().SetParent(&carrier.transform(), false);
    crate.transform().SetLocalPosition({-3, 0, 0});  // in the pad, carried
    // The crate has a collider but no Rigidbody, so it counts as part of the carrier's body. The
    // pad hears the crate, whose collider it met, while the carrier is the one that hears the pad.
    crate.AddComponent<BoxCollider>();
    EXPECT_EQ(StepAndTake(), (Lines{"Pad+Crate", "Carrier+Pad"}));
    crate.transform().SetParent(nullptr);  // stays where it is, in the pad, without a body
    // The leaving is told although nothing moved: the contact was the carrier's, and the crate no
    // longer belongs to it.
    EXPECT_EQ(StepAndTake(), (Lines{"Pad-Crate", "Carrier-Pad"}));
    // Crate and pad still overlap, but neither is carried by a body, so no new contact starts
    // between them.
    EXPECT_EQ(StepAndTake(), Lines{});
}

}  // namespace

namespace {

// A body that steps from one volume straight into another within one step keeps its number of
// resting partners but not the partners: it leaves one and enters the other. So does a body in
// more volumes than its record keeps partners of, when the last of them is swapped for another.
TEST_F(MovingBodyTest, ABodySteppingFromOneVolumeIntoAnotherLeavesTheOneAndEntersTheOther) {
    Volume("Near", {0, 0, 0});
    Volume("Far", {10, 0, 0});
    GameObject& walker = Body("Walker", {0, 0, 0});
    world.Step(kStep);
    Take();
    walker.transform().SetPosition({10, 0, 0});
    // The leaving is told before the entering. Comparing only the number of partners, one before
    // and one after, would find no change.
    EXPECT_EQ(StepAndTake(), (Lines{"Near-Walker", "Walker-Near", "Far+Walker", "Walker+Far"}));
}

TEST_F(MovingBodyTest, ABodyInManyVolumesHearsWhenTheLastOfThemIsSwappedForAnother) {
    // These reach from x = -2 to 2, so the walker, 1 wide, stays inside them both at 0 and at 0.9,
    // where it spans 0.4 to 1.4.
    for (const char* name : {"A", "B", "C"}) Volume(name, {0, 0, 0}, {4, 2, 2});
    // Made after the first three, so the volume that changes comes last among the walker's
    // partners.
    Volume("D", {-1, 0, 0});
    Volume("E", {2, 0, 0});
    GameObject& walker = Body("Walker", {0, 0, 0});
    world.Step(kStep);
    Take();
    // Still in the first three, out of D and into E.
    walker.transform().SetPosition({0.9f, 0, 0});
    // The walker is in four volumes before and after, and the three it stays in must not be told
    // again.
    EXPECT_EQ(StepAndTake(), (Lines{"D-Walker", "Walker-D", "E+Walker", "Walker+E"}));
}

}  // namespace
