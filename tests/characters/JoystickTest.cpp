// The fixed rocker, its knob's drag flag and the floating stick, driven through the input a
// person uses (touches, keys) wherever the detail allows.
#include "JoystickWorld.h"
#include "engine/camera/Camera.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/SphereCollider.h"
#include "game/core/EngineSettings.h"

namespace characters_test {
namespace {

using engine::KeyCode;
using engine::Vector2;

// Walker() sets each character's offsetRotation to identity, so these tests can compare the
// joystick's direction with the walking direction directly, with no heading offset in between.
class Joysticks : public JoystickWorld {
protected:
    // Walking one frame along `direction` (unit length) at 3.5 units per second.
    static void ExpectWalked(const PlayerController& pc, Vector3 from, Vector3 direction) {
        // Both the stored direction and the actual displacement are checked, so a vector that is
        // handed over but never walked would fail. The call must follow exactly one Step after
        // `from` was taken, because one frame covers 3.5 * kStep units.
        ExpectNear(pc.rotatedVector, direction);
        ExpectNear(pc.transform().position() - from, direction * (3.5f * kStep));
    }
};

TEST_F(Joysticks, WithoutInputBothHandTheZeroVectorEveryFrame) {
    PlayerController& a = Walker("A");
    PlayerController& b = Walker("B");
    Joystick& rocker = Rocker(a, 100);
    Stick(b);
    // The animator starts in a false walking state, with Move on and an odd speed, so the checks
    // below pass only if the zero vector really resets both values and does not merely leave the
    // defaults alone.
    for (PlayerController* pc : {&a, &b}) {
        pc->animator->SetBool("Move", true);
        pc->animator->speed = 9;
    }
    for (int frame = 0; frame < 30; ++frame) {
        Step();
        for (PlayerController* pc : {&a, &b}) {
            EXPECT_FALSE(AnimBool(*pc, "Move"));
            EXPECT_FLOAT_EQ(pc->animator->speed, 1.0f);
            EXPECT_EQ(pc->transform().position(), Vector3::zero);
        }
        EXPECT_FALSE(rocker.StartIen);  // started and ended within the frame
        EXPECT_EQ(rocker.offset, Vector3::zero);
    }
}

// D and W together add up to (1, 0, 1), whose length is about 1.414. Both joysticks must scale it
// to unit length, giving 0.7071 on each axis, or diagonal walking would be faster than straight
// walking.
TEST_F(Joysticks, DiagonalKeysGiveAUnitDiagonal) {
    PlayerController& a = Walker("A");
    PlayerController& b = Walker("B");
    Rocker(a, 100);
    Stick(b);
    input().PressKey(KeyCode::D);
    input().PressKey(KeyCode::W);
    Step();
    const float h = 0.70710678f;
    ExpectWalked(a, Vector3::zero, {h, 0, h});
    ExpectWalked(b, Vector3::zero, {h, 0, h});
}

// Both joysticks get the same key while each is held to the right by its own finger. The rocker's
// character turns to the key's direction, while the stick's character keeps the drag.
TEST_F(Joysticks, HeldKeyBeatsTheRockerButTheStickBeatsTheKey) {
    PlayerController& a = Walker("A");
    PlayerController& b = Walker("B");
    VirtualJoystick& stick = Stick(b);
    Joystick& rocker = Rocker(a, 100);  // drawn over the stick's area

    // Finger 0 drags the knob to the right, then finger 1 drags the stick to the right.
    input().TouchBegin(0, kBase);
    // Each touch event gets its own frame, so the press is processed before the move that turns it
    // into a drag.
    Step();
    input().TouchMove(0, kBase + Vector2(60, 0));
    Step();
    input().TouchBegin(1, {900, 400});
    Step();
    input().TouchMove(1, {960, 400});
    Step();
    ASSERT_TRUE(rocker.moveImag->isDrag);
    ASSERT_TRUE(stick.isActive);
    // The finger is 60 from the base, inside the restrict of 100, so the offset equals the
    // finger's displacement, while the walker still gets the unit vector (1, 0, 0).
    ExpectNear(rocker.offset, {60, 0, 0});
    ExpectNear(a.rotatedVector, {1, 0, 0});
    ExpectNear(b.rotatedVector, {1, 0, 0});

    input().PressKey(KeyCode::W);
    Step();
    ExpectNear(a.rotatedVector, {0, 0, 1});
    ExpectNear(b.rotatedVector, {1, 0, 0});

    // Letting go of the knob centres it again.
    input().ReleaseKey(KeyCode::W);
    input().TouchEnd(0, kBase + Vector2(60, 0));
    Step(3);
    EXPECT_FALSE(rocker.moveImag->isDrag);
    EXPECT_FALSE(rocker.StartIen);
    ExpectNear(rocker.moveImag->transform().position(), Vector3(kBase));
}

// A finger offset longer than `restrict` is shortened along its own direction, so the knob stays
// on a circle round the base and the heading is kept.
TEST_F(Joysticks, RockerOffsetIsHeldWithinRestrict) {
    struct Case {
        int restrict;
        Vector2 touch;  // relative to the base
        Vector3 offset;
    };
    // The lengths are 50, 100 and 200 against a restrict of 100. The third is therefore halved,
    // from (120, 160) to (60, 80). A restrict of 0 leaves no direction at all, which is why Move
    // is expected only for a positive restrict.
    const Case cases[] = {
        {100, {30, 40}, {30, 40, 0}},
        {100, {60, 80}, {60, 80, 0}},    // exactly on the edge: not clamped
        {100, {120, 160}, {60, 80, 0}},  // beyond: pulled back onto the edge
        {0, {30, 40}, {0, 0, 0}},        // no travel at all: the character stands
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.restrict);
        PlayerController& pc = Walker("Walker");
        Joystick& rocker = Rocker(pc, c.restrict);
        // The flag is set by hand because the farther touches land outside the 80 x 80 knob and
        // could not start a drag on it through the event system.
        rocker.moveImag->isDrag = true;
        input().TouchBegin(0, kBase + c.touch);
        Step();
        ExpectNear(rocker.offset, c.offset);
        ExpectNear(rocker.moveImag->transform().position(), Vector3(kBase) + c.offset);
        EXPECT_EQ(AnimBool(pc, "Move"), c.restrict > 0);
        // The finger is lifted and a frame run before anything is destroyed, so the next case
        // starts with no touch left down. The scope's object and the rocker's object are separate
        // nodes, hence the two calls.
        input().TouchEnd(0, kBase + c.touch);
        Step();
        world.DestroyImmediate(pc.gameObject());
        world.DestroyImmediate(rocker.scopeImag->gameObject());
        world.DestroyImmediate(rocker.gameObject());
        Step();
    }
}

// The finger is chosen once, when the drag starts: a touch that has just begun is preferred, the
// later one if there are several, and finger 0 is the fallback. After that the choice is fixed
// until the drag ends.
TEST_F(Joysticks, RockerFollowsTheFingerPickedWhenTheDragStarts) {
    const Vector2 first = kBase + Vector2(20, 0);
    const Vector2 second = kBase + Vector2(0, 20);
    struct Case {
        const char* name;
        bool fingersSettleFirst;
        Vector2 followed;
    };
    for (const Case& c : {Case{"both begin as the drag starts: the last wins", false, second},
                          Case{"no finger began or moved: finger 0 keeps it", true, first}}) {
        SCOPED_TRACE(c.name);
        PlayerController& pc = Walker("Walker");
        Joystick& rocker = Rocker(pc, 100);
        // Without the settling frames, both touches are still in their begin phase when the flag
        // goes up, so finger 1 wins. With them, neither counts as new and the knob goes to finger
        // 0.
        input().TouchBegin(0, first);
        input().TouchBegin(1, second);
        if (c.fingersSettleFirst) Step(2);  // the touches are stationary now
        rocker.moveImag->isDrag = true;
        Step(4);
        ExpectNear(rocker.moveImag->transform().position(), Vector3(c.followed));
        // Once the drag runs, the other finger moving changes nothing.
        const int other = c.followed == first ? 1 : 0;
        // The new spot is about 70.7 from the base, still inside the restrict of 100, so a knob
        // that switched fingers would move there visibly and fail the next check.
        input().TouchMove(other, kBase + Vector2(-50, -50));
        Step(4);
        ExpectNear(rocker.moveImag->transform().position(), Vector3(c.followed));
        // The flag drops before the fingers lift, and the extra frames let the running drag finish
        // while its objects still exist.
        rocker.moveImag->isDrag = false;
        input().TouchEnd(0, first);
        input().TouchEnd(1, second);
        Step(3);
        world.DestroyImmediate(pc.gameObject());
        world.DestroyImmediate(rocker.scopeImag->gameObject());
        world.DestroyImmediate(rocker.gameObject());
        Step();
    }
}

// With no touch to follow, the drag must keep yielding a frame at a time rather than search in a
// loop, or Step would never return. StartIen stays true while the flag is up and clears within two
// frames of its release.
TEST_F(Joysticks, KnobDraggedWithoutAFingerDoesNotHang) {
    PlayerController& pc = Walker("Walker");
    Joystick& rocker = Rocker(pc, 100);
    rocker.moveImag->isDrag = true;  // a mouse drag: no touch in the list
    Step(3);
    EXPECT_TRUE(rocker.StartIen);
    rocker.moveImag->isDrag = false;
    Step(2);
    EXPECT_FALSE(rocker.StartIen);
}

TEST_F(Joysticks, RockerRestartsAfterBeingSwitchedOffMidDrag) {
    PlayerController& pc = Walker("Walker");
    Joystick& rocker = Rocker(pc, 100);
    rocker.moveImag->isDrag = true;
    input().TouchBegin(0, kBase + Vector2(50, 0));
    Step(2);
    rocker.gameObject().SetActive(false);
    rocker.moveImag->isDrag = false;
    // No Step comes between the switch-off and these checks, so the running state and the knob's
    // position must be reset by the deactivation itself, not by a later frame.
    EXPECT_FALSE(rocker.StartIen);
    ExpectNear(rocker.moveImag->transform().position(), Vector3(kBase));
    rocker.gameObject().SetActive(true);
    // Finger 0 has been down all along and only moves. An offset of (0, 50) instead of the earlier
    // (50, 0) shows that a new drag is really being followed.
    input().TouchMove(0, kBase + Vector2(0, 50));
    rocker.moveImag->isDrag = true;
    Step(2);
    ExpectNear(rocker.offset, {0, 50, 0});
}

// The knob compares the dragged object's name, not its identity, so the twin, which is also called
// Knob, can clear and set the flag. A different name or a null object leaves it as it was.
TEST_F(Joysticks, KnobDragFlagFollowsDragsOfTheSameName) {
    PlayerController& pc = Walker("Walker");
    DragImage& knob = *Rocker(pc, 100).moveImag;
    GameObject& twin = Node("Knob");
    GameObject& other = Node("Other");
    struct Event {
        GameObject* dragged;
        int phase;  // 0 begin, 1 drag, 2 end
        bool isDrag;
    };
    // The rows share one knob, so each expectation builds on the row before: the flag raised by
    // the third event survives the ends of Other and null, and falls only when the twin's drag
    // ends.
    const Event events[] = {
        {&other, 0, false}, {nullptr, 1, false}, {&knob.gameObject(), 0, true}, {&other, 2, true}, {nullptr, 2, true},
        {&twin, 2, false},  {&twin, 1, true},    {&knob.gameObject(), 2, false}};
    for (const Event& s : events) {
        engine::PointerEventData data;
        data.pointerDrag = s.dragged;
        if (s.phase == 0) knob.OnBeginDrag(data);
        if (s.phase == 1) knob.OnDrag(data);
        if (s.phase == 2) knob.OnEndDrag(data);
        EXPECT_EQ(knob.isDrag, s.isDrag);
    }
}

TEST_F(Joysticks, StickHandleFollowsTheFingerAndTheBaseTrailsIt) {
    PlayerController& pc = Walker("Walker");
    VirtualJoystick& stick = Stick(pc);
    engine::RectTransform& base = *stick.joystickBackground;
    engine::RectTransform& handle = *stick.joystickHandle;
    EXPECT_FALSE(base.gameObject().activeSelf());

    input().TouchBegin(0, {640, 360});
    Step();
    ASSERT_TRUE(base.gameObject().activeSelf());
    ExpectNear(WorldOf(base), {640, 360, 0});

    // Within 125 units the base stays put.
    input().TouchMove(0, {740, 360});
    Step();
    ExpectNear(WorldOf(handle), {740, 360, 0});
    // The base is 200 wide, so 100 units from its centre is full deflection: 100 / 100 = 1.
    ExpectNear(stick.inputVector, {1, 0, 0});
    ExpectNear(WorldOf(base), {640, 360, 0});

    // Twice the base's size away: the handle stays under the finger, the base trails.
    input().TouchMove(0, {1040, 360});
    Step();
    ExpectNear(WorldOf(handle), {1040, 360, 0});
    // The raw deflection would be 400 / 100 = 4, but the vector is capped at length 1.
    ExpectNear(stick.inputVector, {1, 0, 0});
    ExpectNear(WorldOf(base), {660, 360, 0}, 1e-2f);  // 3 x 1/60 of the 400 units
    ExpectNear(pc.rotatedVector, {1, 0, 0});

    StepSeconds(3);
    // The handle is a child of the base, so its local position is the gap still left between base
    // and finger.
    const float left = handle.transform().localPosition().magnitude();
    EXPECT_LE(left, VirtualJoystick::TrailDistance);
    // Each frame closes 5% of the gap, and trailing ends once the gap is no more than 125. The
    // last move starts above 125, so it leaves more than 118.75; the factor 0.94 puts the bound at
    // 117.5 for some slack.
    EXPECT_GT(left, VirtualJoystick::TrailDistance * 0.94f);
    ExpectNear(WorldOf(handle), {1040, 360, 0}, 1e-2f);
    ExpectNear(stick.inputVector, {1, 0, 0});  // only a drag recomputes it

    input().TouchEnd(0, {1040, 360});
    Step();
    EXPECT_FALSE(stick.isActive);
    EXPECT_FALSE(base.gameObject().activeSelf());
    EXPECT_EQ(stick.inputVector, Vector3::zero);
    EXPECT_EQ(handle.anchoredPosition(), Vector2::zero);
    // One more frame lets the walk pick up the zeroed vector before the animator is checked.
    Step();
    EXPECT_FALSE(AnimBool(pc, "Move"));
}

TEST_F(Joysticks, StickDeflectionIsScaledToTheBaseEdge) {
    PlayerController& pc = Walker("Walker");
    VirtualJoystick& stick = Stick(pc);
    input().TouchBegin(0, {640, 360});
    Step();
    input().TouchMove(0, {640 + 30, 360 - 50});
    Step();
    // The deflection is the offset divided by the base's half size of 100: 30 / 100 = 0.3 and -50
    // / 100 = -0.5.
    EXPECT_NEAR(stick.Horizontal(), 0.3f, kTolerance);
    EXPECT_NEAR(stick.Vertical(), -0.5f, kTolerance);
    // The walk gets the direction, never the deflection's length.
    ExpectNear(pc.rotatedVector, Vector3(0.3f, 0, -0.5f).normalized());
}

// A press is refused only when the ball under it has both the layer and the tag; the other two
// cases each change one of them and the stick appears as usual.
TEST_F(Joysticks, StickIgnoresPressesOverAWorldBall) {
    struct Case {
        const char* name;
        int layer;
        const char* tag;
        bool shown;
    };
    GameObject& cameraObject = Node("Camera", {0, 0, -10});
    cameraObject.SetTag("MainCamera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.orthographic = true;
    for (const Case& c : {Case{"a world ball", EngineSettings::kMysticalScentLayer, "WorldBall", false},
                          Case{"another layer", engine::LayerMask::Default, "WorldBall", true},
                          Case{"another tag", EngineSettings::kMysticalScentLayer, "Untagged", true}}) {
        SCOPED_TRACE(c.name);
        GameObject& ball = Node("Ball");  // under the screen's centre
        ball.SetTag(c.tag);
        ball.SetLayer(c.layer);
        ball.AddComponent<engine::SphereCollider>();
        PlayerController& pc = Walker("Walker");
        VirtualJoystick& stick = Stick(pc);
        input().TouchBegin(0, {640, 360});
        Step();
        // The finger also moves after the press, so a refused press must stay refused and not wake
        // the stick on the following drag.
        input().TouchMove(0, {700, 360});
        Step();
        EXPECT_EQ(stick.isActive, c.shown);
        EXPECT_EQ(stick.joystickBackground->gameObject().activeSelf(), c.shown);
        EXPECT_EQ(AnimBool(pc, "Move"), c.shown);
        input().TouchEnd(0, {700, 360});
        Step();
        world.DestroyImmediate(ball);
        world.DestroyImmediate(pc.gameObject());
        world.DestroyImmediate(stick.gameObject());
        Step();
    }
}

}  // namespace
}  // namespace characters_test
