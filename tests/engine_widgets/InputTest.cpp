/*
 * Checks how raw key, mouse and touch events queued on an InputSystem turn into the per-frame
 * state that the static Input functions report. Events are queued, World::Step takes them in, and
 * only then are the reads compared, so each Frame() marks the boundary between two states. Input
 * takes no world argument and reads from the current world, which is why one test creates and
 * removes worlds by hand. Key names and their lookup are covered at the end.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// Each test gets a fresh world, so no key or finger stays held from one test to the next.
struct InputTest : ::testing::Test {
    World world;
    InputSystem& input = InputSystem::Of(world);
    void Frame() { world.Step(1.0f / 60.0f); }
};

TEST_F(InputTest, KeyEdgesLastOneFrameEvenForATapBetweenFrames) {
    input.PressKey(KeyCode::Space);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    // A second press without a release must not count as a new edge: GetKeyDown stays false while
    // GetKey stays true.
    input.PressKey(KeyCode::Space);  // auto-repeat while held
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    input.ReleaseKey(KeyCode::Space);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    Frame();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));

    // Pressed and released before the game saw it: down in one frame, up in the next.
    input.PressKey(KeyCode::F1);
    input.ReleaseKey(KeyCode::F1);
    input.PressKey(KeyCode::W);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F1));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::F1));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));  // another key is not held back
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::F1));
    EXPECT_FALSE(Input::GetKey(KeyCode::F1));
}

TEST_F(InputTest, TouchPhasesFollowTheFingerFrameByFrame) {
    input.TouchBegin(3, {100, 200});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    input.TouchMove(3, {110, 190});
    // Moves queued between two frames merge: the position is the last one, and the delta runs from
    // the previous frame's position, (130, 180) - (100, 200) = (30, -20).
    input.TouchMove(3, {130, 180});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(130, 180));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(30, -20));
    input.TouchEnd(3, {130, 180});
    Frame();
    // A lifted finger stays in the list for one frame as Ended, and is gone in the frame after.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::GetTouch(0).fingerId, -1);  // out of range reads as no touch

    // A tap that begins and ends between two frames is still seen to begin.
    input.TouchBegin(0, {5, 5});
    input.TouchEnd(0, {5, 5});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputTest, ThousandsOfFingersAreEachTrackedAndTheGapsOfLiftedOnesClose) {
    constexpr int kFingers = 3000;
    // Ids are multiples of 7, so an id never equals its list index except for finger 0, and mixing
    // the two up shows.
    for (int f = 0; f < kFingers; ++f) input.TouchBegin(f * 7, {float(f), 0});
    Frame();
    ASSERT_EQ(Input::touchCount(), kFingers);
    for (int f = 0; f < kFingers; f += 2) input.TouchEnd(f * 7, {float(f), 0});  // every other finger lifts
    Frame();
    // The first frame reports the lifted fingers as Ended; the second drops them, leaving 1500.
    Frame();
    ASSERT_EQ(Input::touchCount(), kFingers / 2);
    for (int f = 1; f < kFingers; f += 2) input.TouchMove(f * 7, {float(f), 5});
    // Id 7 belongs to f = 1 and is still down. It comes after that finger's move to (1, 5), so (1,
    // 1) is the position that counts.
    input.TouchBegin(7, {1, 1});  // the second finger again: a move, not a new touch
    Frame();
    ASSERT_EQ(Input::touchCount(), kFingers / 2);
    for (int i = 0; i < kFingers / 2; ++i) {
        const Touch t = Input::GetTouch(i);
        // The remaining fingers keep the order in which they began, so index i holds f = 2i + 1:
        // index 2 is f = 5 with id 35.
        ASSERT_EQ(t.fingerId, (2 * i + 1) * 7);
        EXPECT_EQ(t.phase, TouchPhase::Moved);
        EXPECT_EQ(t.position, i == 0 ? Vector2(1, 1) : Vector2(float(2 * i + 1), 5));
    }
}

TEST_F(InputTest, AxesComeRawFromWasdAndArrowsAndOppositeKeysCancel) {
    // The keys held together and the axis values expected after one frame.
    struct Case {
        std::vector<KeyCode> held;
        float horizontal, vertical;
    };
    // Two keys for the same direction do not add up (D with RightArrow gives 1, not 2), and
    // opposite keys cancel even when one is a letter and the other an arrow.
    const std::vector<Case> cases = {
        {{}, 0, 0},
        {{KeyCode::D}, 1, 0},
        {{KeyCode::LeftArrow}, -1, 0},
        {{KeyCode::A, KeyCode::D}, 0, 0},
        {{KeyCode::D, KeyCode::LeftArrow}, 0, 0},
        {{KeyCode::D, KeyCode::RightArrow}, 1, 0},
        {{KeyCode::W, KeyCode::D}, 1, 1},
        {{KeyCode::DownArrow}, 0, -1},
        {{KeyCode::W, KeyCode::S}, 0, 0},
    };
    for (const Case& c : cases) {
        for (KeyCode k : c.held) input.PressKey(k);
        // One frame is enough to reach the full value, as there is no smoothing; that is also why
        // the values can be compared exactly.
        Frame();
        EXPECT_EQ(Input::GetAxis("Horizontal"), c.horizontal) << c.held.size() << " keys";
        EXPECT_EQ(Input::GetAxis("Vertical"), c.vertical) << c.held.size() << " keys";
        for (KeyCode k : c.held) input.ReleaseKey(k);
        // Takes in the releases, so the next case starts with no key held.
        Frame();
    }
    // The mouse has not moved in this test, so its axis rests at zero.
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
}

TEST_F(InputTest, MouseCanActAsFingerZero) {
    input.SetMouseActsAsTouch(true);
    input.MouseMove({40, 60});
    input.MouseDown(0);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // The pointer is two-dimensional; z reads as 0.
    EXPECT_EQ(Input::mousePosition(), Vector3(40, 60, 0));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    input.MouseMove({50, 60});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    input.MouseUp(0);
    Frame();
    // The touch is an addition: the mouse button keeps reporting its own edges beside it.
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

// Input:: keeps the current world's input between calls; it must follow the world that is current
// and the input systems as they are made and removed, including a world made where one was freed.
TEST(InputOfTheCurrentWorld, FollowsWorldsAndTheirInputSystemsAsTheyComeAndGo) {
    EXPECT_FALSE(Input::GetKey(KeyCode::Space)) << "no world";
    // The optional lets the test remove the world and build another in the same storage, which a
    // plain local variable could not do.
    std::optional<World> first(std::in_place);
    EXPECT_FALSE(Input::GetKey(KeyCode::Space)) << "a world without input";
    InputSystem::Of(*first).PressKey(KeyCode::Space);
    first->Step(1.0f / 60);
    EXPECT_TRUE(Input::GetKey(KeyCode::Space)) << "the world gained its input after a first read";
    {
        // Constructing a world makes it the current one, and leaving this scope hands that back to
        // first.
        World inner;
        EXPECT_FALSE(Input::GetKey(KeyCode::Space)) << "a newer world is current";
        InputSystem::Of(inner).PressKey(KeyCode::W);
        inner.Step(1.0f / 60);
        EXPECT_TRUE(Input::GetKey(KeyCode::W));
        EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    }
    // The first world was not stepped in the meantime, so its Space is still held.
    EXPECT_TRUE(Input::GetKey(KeyCode::Space)) << "the first world is current again";
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    first.reset();
    first.emplace();  // most likely at the address of the world just removed
    // A cached input system matched by the world's address alone would pass for the new world's
    // here, although it was destroyed with the old one.
    EXPECT_FALSE(Input::GetKey(KeyCode::Space)) << "a new world does not see the removed world's input";
    InputSystem::Of(*first).PressKey(KeyCode::A);
    first->Step(1.0f / 60);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

TEST(InputNames, KeyNamesRoundTripCaseInsensitively) {
    EXPECT_EQ(KeyCodeFromName("space"), KeyCode::Space);
    EXPECT_EQ(KeyCodeFromName("w"), KeyCode::W);
    EXPECT_EQ(KeyCodeFromName("F12"), KeyCode::F12);
    // An enumerator's spelling is not necessarily its name: the digit key is called "0", and an
    // unknown name gives None.
    EXPECT_EQ(KeyCodeFromName("Alpha0"), KeyCode::None);
    EXPECT_EQ(KeyCodeFromName("0"), KeyCode::Alpha0);
    // Walks the values from 1 up to Count, so each needs a name that leads back to it, and two
    // keys cannot share one.
    for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k)
        EXPECT_EQ(KeyCodeFromName(KeyCodeName(static_cast<KeyCode>(k))), static_cast<KeyCode>(k));
}

}  // namespace
