/*
 * Checks when trigger contacts begin and end, who is told, and in what order. The tests build
 * volumes and bodies, change something, run a step and compare the journal or the contact table
 * with what is expected. The expectations fix the order within a step: starts, the trigger phase,
 * updates, then the removal of destroyed objects, which tells its own exits. In the trigger phase
 * exits come before enters and pairs are sorted by instance id, so creation order matters. The
 * parameterised suites at the end change a resting volume, a still body or a carried body and
 * expect contacts to follow at the next step.
 */
#include <functional>
#include <ostream>

#include <nlohmann/json.hpp>

#include "PhysicsTestWorld.h"
#include "engine/content/SceneLoader.h"
#include "engine/physics/PhysicsComponents.h"

using namespace engine;
using namespace physics_test;

namespace {

class TriggerTest : public PhysicsWorldTest {};

// Destroys its target from OnStart or from its first OnUpdate, and notes it in the journal.
class Doom : public Component {
public:
    GameObject* target = nullptr;
    // True strikes in OnStart, before the step's trigger phase; false waits for the first
    // OnUpdate, after it.
    bool inStart = false;
    // Must be set whenever target is, since Strike writes to it without a check.
    std::vector<std::string>* journal = nullptr;
    void OnStart() override {
        if (inStart) Strike();
    }
    void OnUpdate() override { Strike(); }

private:
    void Strike() {
        if (!target) return;
        journal->push_back("doom:" + target->name());
        gameObject().world().Destroy(*target);
        // The target is removed at the end of the frame, so the pointer must not be kept for the
        // next update.
        target = nullptr;
    }
};

// A contact belongs to a pair of objects, volume and body, however many of the body's shapes
// overlap. The callback goes to the body's object, while the collider passed to the other side
// names the object it sits on, which may be a child.
TEST_F(TriggerTest, ShapesAreCountedPerObjectPairSoEachOverlapReportsOnce) {
    GameObject& pad = Volume("Pad", {0, 0, 0}, {2, 2, 2});
    GameObject& player = Body("Player", {10, 0, 0});
    // A second shape on the body itself and a third on a child: all one body.
    player.AddComponent<SphereCollider>().SetRadius(0.5f);
    // Hand has no Rigidbody of its own, so its collider counts for Player's body. It has no Probe
    // either, so it does not appear as a receiver.
    GameObject& hand = world.CreateObject("Hand", &player);
    // With Player at x = -2.2 this puts Hand's centre at -0.7, inside the pad's -1 to 1, while
    // Player's own box and sphere end at -1.7.
    hand.transform().SetLocalPosition({1.5f, 0, 0});
    hand.AddComponent<BoxCollider>();

    EXPECT_EQ(StepAndTake(), Lines{});
    player.transform().SetPosition({0, 0, 0});
    EXPECT_EQ(StepAndTake(), (Lines{"Pad+Player", "Player+Pad"}));
    EXPECT_TRUE(PhysicsSystem::Of(world).InContact(pad, player));

    // Only the child's shape still touches: the pair stays in contact, nothing is said.
    player.transform().SetPosition({-2.2f, 0, 0});
    EXPECT_EQ(StepAndTake(), Lines{});
    EXPECT_EQ(StepAndTake(), Lines{});

    // The pad is told of the collider that overlapped last: the child's.
    player.transform().SetPosition({-6, 0, 0});
    EXPECT_EQ(StepAndTake(), (Lines{"Pad-Hand", "Player-Pad"}));
    EXPECT_EQ(StepAndTake(), Lines{});

    // Coming back after an exit is a new contact, and this time Hand's shape is the one that made
    // it, so the pad hears Hand and not Player.
    player.transform().SetPosition({-2.2f, 0, 0});
    EXPECT_EQ(StepAndTake(), (Lines{"Pad+Hand", "Player+Pad"}));
}

// One side must be a trigger and one side must have a body; the same object may supply both, as in
// the fourth case.
TEST_F(TriggerTest, ContactNeedsATriggerAndABody) {
    struct Case {
        const char* what;
        bool aTrigger, aBody, bTrigger, bBody;
        bool contact;
    };
    // Both boxes stay at the origin, so they overlap in each case and the flags alone decide.
    const Case cases[] = {
        {"trigger volume and body", true, false, false, true, true},
        {"two static triggers", true, false, true, false, false},
        {"two solid bodies", false, true, false, true, false},
        {"body with trigger and static solid", true, true, false, false, true},
        {"static solid and static trigger", false, false, true, false, false},
        {"two triggers with bodies", true, true, true, true, true},
    };
    for (const Case& c : cases) {
        World w;
        auto make = [&](const char* name, bool trigger, bool body) -> GameObject& {
            GameObject& o = w.CreateObject(name);
            if (body) o.AddComponent<Rigidbody>();
            o.AddComponent<BoxCollider>().SetTrigger(trigger);
            return o;
        };
        GameObject& a = make("A", c.aTrigger, c.aBody);
        GameObject& b = make("B", c.bTrigger, c.bBody);
        w.Step(kStep);
        EXPECT_EQ(PhysicsSystem::Of(w).InContact(a, b), c.contact) << c.what;
    }
}

// Pairs are sorted by instance id, and in each pair the object with the lower id is told first.
// Ids follow creation order, so the outcome does not depend on where the objects stand.
TEST_F(TriggerTest, EventsComeInInstanceIdOrderExitsFirstTheSameOnEveryRun) {
    auto run = [] {
        // Declared before the world, since the probes in it hold a pointer to this list until the
        // world is gone.
        Lines lines;
        World w;
        std::vector<GameObject*> bodies, volumes;
        auto watch = [&](GameObject& o) { o.AddComponent<Probe>().journal = &lines; };
        for (int i = 0; i < 3; ++i) {
            GameObject& v = w.CreateObject("V" + std::to_string(i));
            v.transform().SetPosition({i * 10.0f, 0, 0});
            auto& box = v.AddComponent<BoxCollider>();
            box.SetTrigger(true);
            box.SetSize({4, 4, 4});
            watch(v);
            volumes.push_back(&v);
        }
        // Bodies created in an order unrelated to where they go.
        const float starts[] = {20, 0, 10, 0};
        // B0 starts in V2, B1 and B3 in V0, B2 in V1, so id order and place order disagree.
        for (int i = 0; i < 4; ++i) {
            GameObject& b = w.CreateObject("B" + std::to_string(i));
            b.transform().SetPosition({starts[i], 0, 0});
            b.AddComponent<Rigidbody>();
            b.AddComponent<BoxCollider>();
            watch(b);
            bodies.push_back(&b);
        }
        w.Step(kStep);
        // Everybody moves on one volume at once: B0 from V2 leaves the row, others shift right.
        bodies[0]->transform().SetPosition({50, 0, 0});
        bodies[1]->transform().SetPosition({10, 0, 0});
        bodies[2]->transform().SetPosition({20, 0, 0});
        // Still inside V1, which covers x from 8 to 12, so V1 gains two bodies in one step.
        bodies[3]->transform().SetPosition({10.5f, 0, 0});
        // All four old pairs end and three new ones begin, B0 being outside: 8 exit lines, then 6
        // enter lines.
        w.Step(kStep);
        return lines;
    };
    const Lines first = run();
    const Lines expected = {
        // first step: pairs by ids (V0=1, V1=2, V2=3, B0=4, B1=5, B2=6, B3=7)
        "V0+B1",
        "B1+V0",
        "V0+B3",
        "B3+V0",
        "V1+B2",
        "B2+V1",
        "V2+B0",
        "B0+V2",
        // second step: exits, then enters, each sorted by the pair's ids
        "V0-B1",
        "B1-V0",
        "V0-B3",
        "B3-V0",
        "V1-B2",
        "B2-V1",
        "V2-B0",
        "B0-V2",
        "V1+B1",
        "B1+V1",
        "V1+B3",
        "B3+V1",
        "V2+B2",
        "B2+V2",
    };
    EXPECT_EQ(first, expected);
    // The run is repeated in a new world; an order that hung on memory addresses could differ
    // between the two.
    EXPECT_EQ(run(), first);
}

// Switching a collider off leaves both objects able to listen, so both are told. An object that is
// deactivated or destroyed hears nothing itself, and just the one that stays gets its line.
TEST_F(TriggerTest, LeavingByDisableDeactivateOrDestroyTellsTheOneThatStays) {
    enum class How { DisableCollider, Deactivate, Destroy };
    struct Case {
        How how;
        bool onBody;  // the body leaves, or else the volume does
        Lines heard;  // at the step after the change (destroy: at the end of the frame)
    };
    const Case cases[] = {
        {How::DisableCollider, true, {"Pad-Player", "Player-Pad"}},
        {How::Deactivate, true, {"Pad-Player"}},
        {How::Destroy, true, {"Pad-Player"}},
        {How::DisableCollider, false, {"Pad-Player", "Player-Pad"}},
        {How::Deactivate, false, {"Player-Pad"}},
        {How::Destroy, false, {"Player-Pad"}},
    };
    for (const Case& c : cases) {
        // The trace number encodes the case: 2 * 2 + 1 = 5 is Destroy on the body, 0 is
        // DisableCollider on the volume.
        SCOPED_TRACE(static_cast<int>(c.how) * 2 + c.onBody);
        Lines lines;
        {
            World w;
            auto make = [&](const char* name, bool body) -> GameObject& {
                GameObject& o = w.CreateObject(name);
                if (body) o.AddComponent<Rigidbody>();
                o.AddComponent<BoxCollider>().SetTrigger(!body);
                o.AddComponent<Probe>().journal = &lines;
                return o;
            };
            GameObject& pad = make("Pad", false);
            GameObject& player = make("Player", true);
            w.Step(kStep);
            ASSERT_EQ(lines, (Lines{"Pad+Player", "Player+Pad"}));
            lines.clear();

            GameObject& leaving = c.onBody ? player : pad;  // the other one stays
            switch (c.how) {
                case How::DisableCollider:
                    leaving.GetComponent<BoxCollider>()->SetEnabled(false);
                    break;
                case How::Deactivate:
                    leaving.SetActive(false);
                    break;
                case How::Destroy:
                    w.Destroy(leaving);
                    break;
            }
            // One step is enough for either timing: disabling and deactivating are noticed in the
            // trigger phase, and a destroyed object's exit comes by the end of the frame.
            w.Step(kStep);
            EXPECT_EQ(lines, c.heard);
            lines.clear();
            w.Step(kStep);
            EXPECT_EQ(lines, Lines{}) << "an exit is told once";

            // The destroyed object is gone after the steps above, so leaving must not be used
            // again. These cases also skip the teardown check below, as continue leaves the whole
            // loop body.
            if (c.how == How::Destroy) continue;
            if (c.how == How::Deactivate) leaving.SetActive(true);
            else leaving.GetComponent<BoxCollider>()->SetEnabled(true);
            w.Step(kStep);
            EXPECT_EQ(lines, (Lines{"Pad+Player", "Player+Pad"})) << "coming back enters again";
            // The journal is emptied but the contact stands, so the world is torn down with a pair
            // still in contact.
            lines.clear();
        }
        EXPECT_EQ(lines, Lines{}) << "a world being torn down tells nobody";
    }
}

// The moment of destruction decides which phase tells the exit: the removal for an update, the
// trigger phase for a start. Either way the destroyed body itself writes no line.
TEST_F(TriggerTest, DestroyedDuringUpdatesIsToldAtRemovalAndBeforeTheTriggersAtTheStep) {
    GameObject& pad = Volume("Pad", {0, 0, 0});
    GameObject& a = Body("A", {0, 0, 0});
    GameObject& b = Body("B", {0.2f, 0, 0});
    world.Step(kStep);
    Take();

    // Destroyed by an update, after this frame's trigger phase: the pad hears it in this same
    // frame, as A is removed, and A's collider still names it.
    std::string exitOther;
    pad.GetComponent<Probe>()->onExit = [&](Collider& other) { exitOther = other.gameObject().name(); };
    Doom& updater = world.CreateObject("Updater").AddComponent<Doom>();
    updater.journal = &journal;
    updater.target = &a;
    EXPECT_EQ(StepAndTake(), (Lines{"doom:A", "Pad-A"}));
    EXPECT_EQ(exitOther, "A");

    // Destroyed by a start, before the trigger phase: the step already sees it gone.
    Doom& starter = world.CreateObject("Starter").AddComponent<Doom>();
    starter.journal = &journal;
    starter.inStart = true;
    starter.target = &b;
    EXPECT_EQ(StepAndTake(), (Lines{"doom:B", "Pad-B"}));
    // The exits also cleared the contact table; no entry for a removed body is left behind.
    EXPECT_EQ(PhysicsSystem::Of(world).contactCount(), 0u);
    EXPECT_EQ(StepAndTake(), Lines{});
}

TEST_F(TriggerTest, AnObjectCreatedInsideAVolumeEntersItAtTheNextStep) {
    GameObject& desk = Volume("Desk", {0, 0, 0}, {6, 2, 6});
    world.Step(kStep);
    // Created by a callback or by game code between steps: the same.
    Body("Cashier", {1, 0, 1});
    EXPECT_EQ(Take(), Lines{});
    EXPECT_EQ(StepAndTake(), (Lines{"Desk+Cashier", "Cashier+Desk"}));

    // And a volume that appears around a body.
    GameObject& ring = Volume("Ring", {1, 0, 1});
    // Cashier has the lower id here, so its line comes first. The desk's contact goes on unsaid,
    // and Desk and Ring overlap without a contact because neither has a body.
    EXPECT_EQ(StepAndTake(), (Lines{"Cashier+Ring", "Ring+Cashier"}));
    (void)desk;
    (void)ring;
}

// Four enters are pending when the first callback changes the world. What is still delivered
// depends on what is left: a doomed receiver is passed over, a removed object drops its pair, and
// a moved one is still told as it was found.
TEST_F(TriggerTest, CallbacksThatDestroyMoveOrCreateDuringDeliveryAreSafe) {
    GameObject& pad = Volume("Pad", {0, 0, 0}, {4, 2, 4});
    GameObject* b1 = &Body("B1", {20, 0, 0});
    GameObject* b2 = &Body("B2", {20, 0, 0});
    GameObject* b3 = &Body("B3", {20, 0, 0});
    GameObject* b4 = &Body("B4", {20, 0, 0});
    world.Step(kStep);

    GameObject* spawned = nullptr;
    pad.GetComponent<Probe>()->onEnter = [&](Collider& other) {
        // The pad's callback also runs for B2 and B4; the changes must be made just once, on B1.
        if (&other.gameObject() != b1) return;
        world.Destroy(*b2);                       // doomed: its own enter is not delivered
        world.DestroyImmediate(*b3);              // removed at once: its pending enter is dropped
        b4->transform().SetPosition({50, 0, 0});  // moved away: told at the next step
        spawned = &Body("New", {0.5f, 0, 0});     // created inside: enters at the next step
        world.Destroy(*b1);                       // the one being told about
    };
    for (GameObject* b : {b1, b2, b3, b4}) b->transform().SetPosition({0, 0, 0});
    // The probe writes its line before it calls onEnter, so Pad+B1 comes first. B1 and B2 are
    // doomed by then and write nothing, though the pad still hears of B2. B4 gets both lines, its
    // move being seen in the next step.
    world.Step(kStep);
    EXPECT_EQ(Take(), (Lines{"Pad+B1", "Pad+B2", "Pad+B4", "B4+Pad", "Pad-B2", "Pad-B1"}))
        << "B3 is never heard of; B2 and B1 leave as they are removed, in the order they were destroyed";
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(StepAndTake(), (Lines{"Pad-B4", "B4-Pad", "Pad+New", "New+Pad"}));
    EXPECT_EQ(StepAndTake(), Lines{});
}

// One removal sets off another from inside its own exit callback, so the contacts change while the
// first removal is still telling its exits.
TEST_F(TriggerTest, ExitCallbacksThatRemoveMoreObjectsDuringRemovalAreSafe) {
    GameObject& pad = Volume("Pad", {0, 0, 0}, {4, 2, 4});
    GameObject* a = &Body("A", {0, 0, 0});
    GameObject* b = &Body("B", {0.5f, 0, 0});
    GameObject& c = Body("C", {-0.5f, 0, 0});
    world.Step(kStep);
    Take();
    // As A is removed the pad hears of it and removes B at once; B's exit follows, C stays.
    pad.GetComponent<Probe>()->onExit = [&](Collider& other) {
        // For B's own exit, which this call causes, the comparison fails and the nesting ends. The
        // pointer a is compared but not followed.
        if (&other.gameObject() == a) world.DestroyImmediate(*b);
    };
    // It strikes in the update phase, so A's exit is told at removal and not by the trigger phase.
    Doom& doom = world.CreateObject("Doom").AddComponent<Doom>();
    doom.journal = &journal;
    doom.target = a;
    world.Step(kStep);
    EXPECT_EQ(Take(), (Lines{"doom:A", "Pad-A", "Pad-B"}));
    EXPECT_TRUE(PhysicsSystem::Of(world).InContact(pad, c));
    EXPECT_EQ(StepAndTake(), Lines{});
}

TEST_F(TriggerTest, RotationAndScaleShapeTheVolume) {
    // A long thin volume turned 45 degrees about y: its enclosing box is much larger than it is.
    GameObject& beam = Volume("Beam", {0, 0, 0}, {10, 1, 1});
    beam.transform().SetEulerAngles({0, 45, 0});
    // The beam's own axes after the turn: along runs down its length, 5 units each way, while
    // across leaves it after half a unit.
    const Vector3 along = beam.transform().right(), across = beam.transform().forward();
    GameObject& onBeam = Body("OnBeam", along * 4, {0.5f, 0.5f, 0.5f});
    GameObject& offBeam = Body("OffBeam", across * 2, {0.5f, 0.5f, 0.5f});  // inside the enclosing box only
    // Checks the premise: the bounds reach (5 + 0.5) * 0.707 = 3.89 in x and z, and the point is
    // at 1.41 on both. Without it, the missing contact below would say nothing about rotation.
    ASSERT_TRUE(beam.GetComponent<BoxCollider>()->bounds().Contains(across * 2));
    // A unit sphere volume scaled by 4 reaches 2 units out.
    GameObject& bubble = world.CreateObject("Bubble");
    bubble.transform().SetPosition({20, 0, 0});
    // Only x is scaled, but the sphere stays a sphere and takes the largest axis, so it grows in y
    // as well.
    bubble.transform().SetLocalScale({4, 1, 1});
    bubble.AddComponent<SphereCollider>().SetTrigger(true);
    // The box's nearest corner is offset by 1.5 and 1.1, which is 1.86 from the centre and within
    // the reach of 2. Growth along x alone would miss it.
    GameObject& nearBubble = Body("Near", {21.6f, 1.2f, 0}, {0.2f, 0.2f, 0.2f});
    GameObject& farBubble = Body("Far", {22.3f, 0, 0}, {0.2f, 0.2f, 0.2f});
    world.Step(kStep);
    PhysicsSystem& physics = PhysicsSystem::Of(world);
    EXPECT_TRUE(physics.InContact(beam, onBeam));
    EXPECT_FALSE(physics.InContact(beam, offBeam));
    EXPECT_TRUE(physics.InContact(bubble, nearBubble));
    EXPECT_FALSE(physics.InContact(bubble, farBubble));
}

TEST_F(TriggerTest, BroadphaseFindsLargeAndSmallVolumesAndObjectsFarApart) {
    // Small cells make the field span 200 of them along x and along z, so one setting has to serve
    // both a huge volume and tiny ones.
    PhysicsSystem::Of(world).SetCellSize(2);
    // A field-sized volume covering thousands of cells, a small one, and bodies strewn over
    // a wide range, some of them far outside everything.
    GameObject& field = Volume("Field", {0, 0, 0}, {400, 2, 400});
    // It covers 100 to 100.5 in x and z. P2 reaches 100.5 and overlaps; P3 begins at x = 100.6 and
    // misses by 0.1.
    GameObject& small = Volume("Small", {100.25f, 0, 100.25f}, {0.5f, 0.5f, 0.5f});
    // Floats near a million are 0.0625 apart, so edges here are rounded. P5 has the same centre
    // and P7 is 2 units off, both well clear of that error.
    GameObject& tiny = Volume("Tiny", {-1e6f, 0, 1e6f}, {0.1f, 0.1f, 0.1f});
    std::vector<GameObject*> bodies;
    std::vector<Vector3> places = {{0, 0, 0},   {199, 0, -199},   {100, 0, 100},   {101.1f, 0, 100},
                                   {300, 0, 0}, {-1e6f, 0, 1e6f}, {1e6f, 0, 1e6f}, {-1e6f + 2, 0, 1e6f}};
    for (size_t i = 0; i < places.size(); ++i) bodies.push_back(&Body("P" + std::to_string(i), places[i], {1, 1, 1}));
    world.Step(kStep);
    PhysicsSystem& physics = PhysicsSystem::Of(world);
    const bool inField[] = {true, true, true, true, false, false, false, false};
    const bool inSmall[] = {false, false, true, false, false, false, false, false};
    const bool inTiny[] = {false, false, false, false, false, true, false, false};
    for (size_t i = 0; i < bodies.size(); ++i) {
        EXPECT_EQ(physics.InContact(field, *bodies[i]), inField[i]) << i;
        EXPECT_EQ(physics.InContact(small, *bodies[i]), inSmall[i]) << i;
        EXPECT_EQ(physics.InContact(tiny, *bodies[i]), inTiny[i]) << i;
    }
    // Four in the field, one in Small, one in Tiny. Field and Small overlap too but have no
    // bodies, so they add nothing.
    EXPECT_EQ(physics.contactCount(), 6u);
}

TEST_F(TriggerTest, CollidersComeFromSceneFiles) {
    // The scene names its component types as text, so they must be registered before it is loaded.
    RegisterPhysicsComponents();
    // The pad's centre offset lifts its box to y from 0 to 2. The player's sphere starts inside
    // it, 2.45 from the coin's centre, while the two radii add up to 0.75.
    const char* scene = R"({"objects": [
        {"name": "Pad", "position": [0, 0, 0], "components": [
            {"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [4, 2, 4]}]},
        {"name": "Coin", "position": [0, 2.5, 0], "components": [
            {"type": "SphereCollider", "isTrigger": true, "radius": 0.25}]},
        {"name": "Player", "position": [1, 0.5, 1], "components": [
            {"type": "Rigidbody", "isKinematic": true}, {"type": "SphereCollider", "radius": 0.5}]}
    ]})";
    LoadSceneJson(world, nlohmann::json::parse(scene), "physics scene");
    GameObject* pad = world.Find("Pad");
    GameObject* coin = world.Find("Coin");
    GameObject* player = world.Find("Player");
    ASSERT_TRUE(pad && coin && player);
    world.Step(kStep);
    EXPECT_TRUE(PhysicsSystem::Of(world).InContact(*pad, *player));
    EXPECT_FALSE(PhysicsSystem::Of(world).InContact(*coin, *player));
    // Now 0.5 from the coin's centre, less than 0.5 + 0.25, so they touch.
    player->transform().SetPosition({0, 2, 0});
    world.Step(kStep);
    EXPECT_TRUE(PhysicsSystem::Of(world).InContact(*coin, *player));
}

}  // namespace

namespace {

// The objects and their Rigidbodies stay; only colliders go. An exit needs a collider to pass to
// the callback, and that decides who is still told.
TEST_F(TriggerTest, DestroyingOnlyAColliderEndsItsContactsAtTheNextStep) {
    GameObject& pad = Volume("Pad", {0, 0, 0}, {4, 2, 4});
    GameObject& cart = Body("Cart", {0, 0, 0});
    auto& spare = cart.AddComponent<SphereCollider>();
    spare.SetCenter({10, 0, 0});  // far from the pad: only the box overlaps
    GameObject& lone = Body("Lone", {0.5f, 0, 0});
    world.Step(kStep);
    Take();

    world.Destroy(*cart.GetComponent<BoxCollider>());
    world.Destroy(*lone.GetComponent<BoxCollider>());
    world.Step(kStep);  // the components go at the end of this frame
    // The colliders go after the trigger phase, and their removal tells no exits in that frame,
    // unlike the removal of a whole object.
    EXPECT_EQ(Take(), Lines{});
    // The cart is named through its remaining collider; the lone body has none left to name, so
    // only it hears of the end.
    EXPECT_EQ(StepAndTake(), (Lines{"Pad-Cart", "Cart-Pad", "Lone-Pad"}));
    EXPECT_EQ(PhysicsSystem::Of(world).contactCount(), 0u);
    (void)pad;
}

}  // namespace

namespace {

// A volume without a body changes in one way; its contact with a body must follow at the next
// step, although resting volumes are not looked at again every step.
struct RestingChange {
    // Becomes the last part of the test's name, so it must be unique in the suite and use letters,
    // digits or underscores.
    const char* name;
    Vector3 walkerAt;  // the body starts here: outside the volume, or inside it
    // Runs between two steps, after the journal was emptied; some cases run a step of their own
    // inside it.
    std::function<void(GameObject& holder, GameObject& pad, GameObject& walker)> change;
    // The whole journal of the next step. Objects the change creates have no Probe, so they appear
    // as the other side but not as receivers.
    Lines heard;
};

std::ostream& operator<<(std::ostream& out, const RestingChange& c) { return out << c.name; }

class RestingVolumeTest : public PhysicsWorldTest, public ::testing::WithParamInterface<RestingChange> {};

TEST_P(RestingVolumeTest, ItsContactsFollowAtTheNextStep) {
    GameObject& holder = world.CreateObject("Holder");
    GameObject& pad = Volume("Pad", {0, 0, 0});
    // The holder stands at the origin unscaled, so the pad's local position is zero too; cases
    // that re-parent with false build on that.
    pad.transform().SetParent(&holder.transform());
    GameObject& walker = Body("Walker", GetParam().walkerAt);
    world.Step(kStep);
    Take();
    GetParam().change(holder, pad, walker);
    EXPECT_EQ(StepAndTake(), GetParam().heard);
    EXPECT_EQ(StepAndTake(), Lines{}) << "said once";
}

// The pad is created before the walker in the suites that use these lists, so its line comes
// first.
const Lines kEnter{"Pad+Walker", "Walker+Pad"};
const Lines kExit{"Pad-Walker", "Walker-Pad"};

// The pad covers -1 to 1 on each axis and a walker at x = 5 covers 4.5 to 5.5, so there is a gap
// of 3.5 for a change to close.
INSTANTIATE_TEST_SUITE_P(Changes, RestingVolumeTest,
                         ::testing::Values(RestingChange{"MovedItself",
                                                         {5, 0, 0},
                                                         [](GameObject&, GameObject& pad, GameObject&) {
                                                             pad.transform().SetPosition({5, 0, 0});
                                                         },
                                                         kEnter},
                                           RestingChange{"MovedWithItsParent",
                                                         {5, 0, 0},
                                                         [](GameObject& holder, GameObject&, GameObject&) {
                                                             // The pad's own transform is not touched; the move
                                                             // has to reach it from above.
                                                             holder.transform().SetPosition({5, 0, 0});
                                                         },
                                                         kEnter},
                                           RestingChange{"ScaledWithItsParent",
                                                         {5, 0, 0},
                                                         [](GameObject& holder, GameObject&, GameObject&) {
                                                             // The pad's half width of 1 becomes 6, past the
                                                             // walker's far side at 5.5.
                                                             holder.transform().SetLocalScale({6, 1, 6});
                                                         },
                                                         kEnter},
                                           RestingChange{"ReParentedWithItsParent",
                                                         {5, 0, 0},
                                                         [](GameObject& holder, GameObject&, GameObject&) {
                                                             GameObject& far = holder.world().CreateObject("Far");
                                                             far.transform().SetPosition({5, 0, 0});
                                                             // False keeps the local pose, so holder and pad both
                                                             // jump by Far's 5 units.
                                                             holder.transform().SetParent(&far.transform(), false);
                                                         },
                                                         kEnter},
                                           RestingChange{"MovedWithTheParentItsParentWasGiven",
                                                         {5, 0, 0},
                                                         [](GameObject& holder, GameObject&, GameObject&) {
                                                             World& world = holder.world();
                                                             GameObject& far = world.CreateObject("Far");
                                                             holder.transform().SetParent(&far.transform(), false);
                                                             // The new parent link is settled by a silent step,
                                                             // so the move below is Far's alone. The length is
                                                             // written out because kStep is a protected member of
                                                             // the fixture.
                                                             world.Step(1.0f / 60);
                                                             far.transform().SetPosition({5, 0, 0});
                                                         },
                                                         kEnter},
                                           RestingChange{"GoneWithItsParent",
                                                         {0, 0, 0},
                                                         [](GameObject& holder, GameObject&, GameObject&) {
                                                             // The pad goes with its parent, so just the walker
                                                             // is left to hear of it.
                                                             holder.world().Destroy(holder);
                                                         },
                                                         Lines{"Walker-Pad"}},
                                           RestingChange{"AnotherAppearsAroundTheWalker",
                                                         {5, 0, 0},
                                                         [](GameObject&, GameObject& pad, GameObject&) {
                                                             GameObject& coin = pad.world().CreateObject("Coin");
                                                             coin.transform().SetPosition({5, 0, 0});
                                                             coin.AddComponent<SphereCollider>().SetTrigger(true);
                                                         },
                                                         Lines{"Walker+Coin"}},
                                           RestingChange{"ASolidNeighbourGetsABody",
                                                         {5, 0, 0},
                                                         [](GameObject&, GameObject& pad, GameObject&) {
                                                             World& world = pad.world();
                                                             GameObject& cart = world.CreateObject("Cart");
                                                             cart.AddComponent<BoxCollider>();
                                                             // Cart overlaps the pad here but neither has a body,
                                                             // so this step makes no contact; the Rigidbody added
                                                             // next is the change.
                                                             world.Step(1.0f / 60);
                                                             cart.AddComponent<Rigidbody>();
                                                         },
                                                         Lines{"Pad+Cart"}},
                                           RestingChange{"ReParentedAway",
                                                         {0, 0, 0},
                                                         [](GameObject&, GameObject& pad, GameObject&) {
                                                             GameObject& elsewhere =
                                                                 pad.world().CreateObject("Elsewhere");
                                                             elsewhere.transform().SetPosition({-9, 0, 0});
                                                             pad.transform().SetParent(&elsewhere.transform(), false);
                                                         },
                                                         kExit},
                                           RestingChange{"Resized",
                                                         {5, 0, 0},
                                                         [](GameObject&, GameObject& pad, GameObject&) {
                                                             pad.GetComponent<BoxCollider>()->SetSize({12, 2, 12});
                                                         },
                                                         kEnter},
                                           RestingChange{"NoLongerATrigger",
                                                         {0, 0, 0},
                                                         [](GameObject&, GameObject& pad, GameObject&) {
                                                             // Now both are solid, and an overlap without a
                                                             // trigger is no contact.
                                                             pad.GetComponent<BoxCollider>()->SetTrigger(false);
                                                         },
                                                         kExit},
                                           RestingChange{"TheBodyIsDisabled",
                                                         {0, 0, 0},
                                                         [](GameObject&, GameObject&, GameObject& walker) {
                                                             // A disabled Rigidbody no longer counts as a body,
                                                             // so the pair has none left. Both objects are still
                                                             // active, so both hear the exit.
                                                             walker.GetComponent<Rigidbody>()->SetEnabled(false);
                                                         },
                                                         kExit},
                                           RestingChange{"MovedAsAnotherBodyArrives",
                                                         {5, 0, 0},
                                                         [](GameObject&, GameObject& pad, GameObject&) {
                                                             pad.transform().SetPosition({5, 0, 0});
                                                             // A body arrives in the same step, far off; its
                                                             // arrival must not hide the pad's move.
                                                             GameObject& cart = pad.world().CreateObject("Cart");
                                                             cart.transform().SetPosition({40, 0, 40});
                                                             cart.AddComponent<Rigidbody>();
                                                             cart.AddComponent<BoxCollider>();
                                                         },
                                                         kEnter},
                                           RestingChange{"StaysAsBodiesComeAndGoElsewhere",
                                                         {0, 0, 0},
                                                         [](GameObject&, GameObject& pad, GameObject&) {
                                                             World& world = pad.world();
                                                             GameObject& cart = world.CreateObject("Cart");
                                                             cart.transform().SetPosition({40, 0, 40});
                                                             cart.AddComponent<Rigidbody>();
                                                             cart.AddComponent<BoxCollider>();
                                                             // Cart is seen as a body in this step and is then
                                                             // destroyed; neither may disturb the standing
                                                             // contact, so nothing is said.
                                                             world.Step(1.0f / 60);
                                                             world.Destroy(cart);
                                                         },
                                                         Lines{}},
                                           RestingChange{"TheVolumeIsCarriedByTheBody",
                                                         {5, 0, 0},
                                                         [](GameObject&, GameObject& pad, GameObject& walker) {
                                                             // Its own body now: the pad moves with the walker and never meets it.
                                                             pad.transform().SetParent(&walker.transform(), false);
                                                             // The pad's local position of zero puts it right on
                                                             // the walker, which then moves to the origin. They
                                                             // overlap, but shapes of one body make no contact.
                                                             walker.transform().SetPosition({0, 0, 0});
                                                         },
                                                         Lines{}}),
                         [](const ::testing::TestParamInfo<RestingChange>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace

namespace {

// A body that stood still changes in one way: its cached shape must give way at the next step.
// The pad is a resting volume or, with a body of its own, a moving trigger.
struct StillBodyChange {
    const char* name;
    // True makes the pad a kinematic body, so both sides are bodies and the trigger is not a
    // resting volume.
    bool padHasBody;
    Vector3 walkerAt;  // where its parent, the carrier, holds it
    std::function<void(GameObject& carrier, GameObject& walker)> change;
    Lines heard;
};

std::ostream& operator<<(std::ostream& out, const StillBodyChange& c) { return out << c.name; }

class StillBodyTest : public PhysicsWorldTest, public ::testing::WithParamInterface<StillBodyChange> {};

TEST_P(StillBodyTest, ItsContactsFollowAtTheNextStep) {
    GameObject& pad = Volume("Pad", {0, 0, 0});
    if (GetParam().padHasBody) pad.AddComponent<Rigidbody>().isKinematic = true;
    GameObject& carrier = world.CreateObject("Carrier");
    carrier.transform().SetPosition(GetParam().walkerAt);
    GameObject& walker = Body("Walker", GetParam().walkerAt);
    // Both stand at the same place, so the walker's local offset is zero and scaling the carrier
    // grows it in place.
    walker.transform().SetParent(&carrier.transform());
    // Several steps without movement leave the walker standing still, so a shape kept from earlier
    // would show if the change were missed.
    for (int i = 0; i < 3; ++i) world.Step(kStep);
    Take();
    GetParam().change(carrier, walker);
    EXPECT_EQ(StepAndTake(), GetParam().heard);
    EXPECT_EQ(StepAndTake(), Lines{}) << "said once";
}

std::vector<StillBodyChange> StillBodyChanges() {
    const auto moveCarrier = [](GameObject& carrier, GameObject&) { carrier.transform().SetPosition({0, 0, 0}); };
    // Centred at x = 5 with half width 6, the box now starts at -1 and covers the pad.
    const auto resize = [](GameObject&, GameObject& walker) {
        walker.GetComponent<BoxCollider>()->SetSize({12, 1, 12});
    };
    // 5 - 5 = 0: the shape moves onto the pad while the walker stays where it is.
    const auto recentre = [](GameObject&, GameObject& walker) {
        walker.GetComponent<BoxCollider>()->SetCenter({-5, 0, 0});
    };
    // The walker's width of 1 becomes 12, the same reach as in resize but by way of its parent's
    // scale.
    const auto scaleCarrier = [](GameObject& carrier, GameObject&) { carrier.transform().SetLocalScale({12, 1, 12}); };
    std::vector<StillBodyChange> changes;
    for (const bool padHasBody : {false, true}) {
        const bool b = padHasBody;
        changes.push_back(
            {b ? "MovedWithItsParentIntoAMovingTrigger" : "MovedWithItsParent", b, {5, 0, 0}, moveCarrier, kEnter});
        changes.push_back({b ? "ResizedIntoAMovingTrigger" : "Resized", b, {5, 0, 0}, resize, kEnter});
        changes.push_back({b ? "RecentredIntoAMovingTrigger" : "Recentred", b, {5, 0, 0}, recentre, kEnter});
        changes.push_back(
            {b ? "ScaledWithItsParentIntoAMovingTrigger" : "ScaledWithItsParent", b, {5, 0, 0}, scaleCarrier, kEnter});
        changes.push_back({b ? "MovedWithItsParentOutOfAMovingTrigger" : "MovedWithItsParentOut",
                           b,
                           {0, 0, 0},
                           [](GameObject& carrier, GameObject&) {
                               // This change starts in contact instead: at x = 9 the walker is
                               // clear of the pad, so the contact must end.
                               carrier.transform().SetPosition({9, 0, 0});
                           },
                           kExit});
    }
    return changes;
}

INSTANTIATE_TEST_SUITE_P(Changes, StillBodyTest, ::testing::ValuesIn(StillBodyChanges()),
                         [](const ::testing::TestParamInfo<StillBodyChange>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace

namespace {

// A body carried along by its parent every step, which then changes in one more way as the
// parent moves again: its shape follows the whole change at the next step.
struct CarriedChange {
    const char* name;
    std::function<void(World& world, GameObject& carrier, GameObject& walker)> change;
};

std::ostream& operator<<(std::ostream& out, const CarriedChange& c) { return out << c.name; }

class CarriedBodyTest : public PhysicsWorldTest, public ::testing::WithParamInterface<CarriedChange> {};

TEST_P(CarriedBodyTest, ItsShapeFollowsEveryPartOfThePose) {
    Volume("Pad", {0, 0, 0});
    GameObject& carrier = world.CreateObject("Carrier");
    carrier.transform().SetPosition({5, 0, 0});
    GameObject& walker = Body("Walker", {10, 0, 0});
    // The walker keeps its world place at x = 10, so its local x is 10 - 5 = 5; the cases below
    // count on that.
    walker.transform().SetParent(&carrier.transform());
    for (int i = 1; i <= 4; ++i) {
        // Moves in z only, so the walker stays at x = 10, far from the pad, and nothing is said.
        carrier.transform().SetPosition({5, 0, 0.25f * i});
        EXPECT_EQ(StepAndTake(), Lines{}) << "step " << i;
    }
    // A plain move by the parent comes together with the change, so just shifting the old shape by
    // the parent's move would give the wrong place in most cases.
    carrier.transform().SetPosition({5, 0, 0});
    GetParam().change(world, carrier, walker);
    EXPECT_EQ(StepAndTake(), kEnter);
    // Asked through parent(), because the last case has hung the walker under Other and moving the
    // carrier would do nothing.
    walker.transform().parent()->SetPosition({5, 0, 20});
    EXPECT_EQ(StepAndTake(), kExit) << "and follows its parent's moves after it";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, CarriedBodyTest,
    ::testing::Values(CarriedChange{"MovedOnlyByItsParent",
                                    [](World&, GameObject& carrier, GameObject&) {
                                        carrier.transform().SetPosition({-5, 0, 0});
                                    }},
                      CarriedChange{"TurnedByItsParent",
                                    [](World&, GameObject& carrier, GameObject&) {
                                        // Half a turn about y makes the local offset -5, so the
                                        // walker lands at 5 - 5 = 0.
                                        carrier.transform().SetRotation(Quaternion::Euler({0, 180, 0}));
                                    }},
                      CarriedChange{"MirroredByItsParent",
                                    [](World&, GameObject& carrier, GameObject&) {
                                        // The mirror flips the offset without any rotation: 5 - 5
                                        // = 0.
                                        carrier.transform().SetLocalScale({-1, 1, 1});
                                    }},
                      CarriedChange{"MovedUnderItsParent",
                                    [](World&, GameObject&, GameObject& walker) {
                                        walker.transform().SetLocalPosition({-5, 0, 0});
                                    }},
                      CarriedChange{"RecentredUnderItsParent",
                                    [](World&, GameObject&, GameObject& walker) {
                                        // The walker stays at x = 10 and its box lands at 10 - 10
                                        // = 0.
                                        walker.GetComponent<BoxCollider>()->SetCenter({-10, 0, 0});
                                    }},
                      CarriedChange{"HandedToAnotherCarrier",
                                    [](World& world, GameObject&, GameObject& walker) {
                                        GameObject& other = world.CreateObject("Other");
                                        other.transform().SetPosition({-5, 0, 0});
                                        walker.transform().SetParent(&other.transform(), false);
                                        // -5 + 5 = 0, under a carrier that did not exist in the
                                        // steps before.
                                        walker.transform().SetLocalPosition({5, 0, 0});
                                    }}),
    [](const ::testing::TestParamInfo<CarriedChange>& info) { return std::string(info.param.name); });

}  // namespace
