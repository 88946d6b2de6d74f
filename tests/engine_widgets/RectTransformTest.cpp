/*
 * Checks the layout arithmetic from anchors, pivot, size and position in canvas units to
 * rectangles in screen pixels, and the way back from screen points and transform moves. Most tests
 * set a screen size, make a canvas whose scale factor follows from it, place widgets and compare
 * screenRect(). With the default reference of 1280x720, a 2560x1440 screen gives two pixels per
 * unit. The last test runs the same layout from a JSON scene and reads it back through a dump.
 * Screen settings are shared by all worlds, so a change must be undone before the next test.
 */
#include <cmath>
#include <vector>

#include "WidgetFixture.h"
#include "engine/anim/AnimComponents.h"
#include "engine/anim/Animator.h"
#include "engine/content/SceneLoader.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiComponents.h"

using namespace engine;
using namespace widgets_test;

namespace {

struct RectTransformTest : WidgetFixture {};

TEST_F(RectTransformTest, AnchorsPivotAndSizeLayOutUnderAScaledCanvas) {
    SetScreen(2560, 1440);  // twice the reference resolution: one canvas unit is two pixels
    Canvas& canvas = MakeCanvas();
    // Fatal on purpose: the pixel values below all assume this factor.
    ASSERT_FLOAT_EQ(canvas.scaleFactor(), 2.0f);
    // The layout is in canvas units, the expected rectangle in screen pixels, with the origin at
    // the lower left.
    struct Case {
        const char* what;
        Layout layout;
        Rect pixels;
    };
    // The canvas is 1280x720 units. Centred: (640 - 50, 360 - 50) = (590, 310), doubled to (1180,
    // 620). Where the anchors differ, the size is added to the span between them: with margins,
    // 1280 - 20 = 1260 units give 2520 pixels. With split anchors the span is half of 1280, so 640
    // units give 1280 pixels, starting at 0.25 * 1280 = 320 units, or pixel 640.
    const std::vector<Case> cases = {
        {"bottom-left corner", {{0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}}, {20, 40, 200, 100}},
        {"centred", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {0, 0}}, {1180, 620, 200, 200}},
        {"top-right, pivot top-right", {{1, 1}, {1, 1}, {1, 1}, {200, 100}, {-10, -10}}, {2140, 1220, 400, 200}},
        {"stretched with margins", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0}}, {20, 40, 2520, 1360}},
        {"bottom bar", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 80}, {0, 10}}, {0, 20, 2560, 160}},
        {"split anchors, left pivot",
         {{0.25f, 0.5f}, {0.75f, 0.5f}, {0, 0.5f}, {0, 100}, {0, 0}},
         {640, 620, 1280, 200}},
    };
    for (const Case& c : cases) {
        RectTransform& rt = MakeWidget(c.what, canvas.gameObject(), c.layout);
        ExpectRect(rt.screenRect(), c.pixels, c.what);
    }

    // A child laid out inside the stretched rectangle, at its lower-right corner.
    RectTransform& panel = MakeWidget("panel", canvas.gameObject(), cases[3].layout);
    RectTransform& corner = MakeWidget("corner", panel.gameObject(), {{1, 0}, {1, 0}, {1, 0}, {50, 50}, {0, 0}});
    // The panel's right edge is at 20 + 2520 = 2540, and the corner's 50 units take 100 pixels, so
    // it starts at 2440.
    ExpectRect(corner.screenRect(), {2440, 40, 100, 100}, "corner of the stretched panel");
    // The canvas is found through the panel, which has none of its own.
    EXPECT_EQ(corner.canvas(), &canvas);
}

TEST_F(RectTransformTest, RootCanvasKeepsToTheSafeArea) {
    SetScreen(1280, 720);
    Screen::SetSafeArea({40, 0, 1200, 700});  // a notch on the left, a bar at the top
    Canvas& canvas = MakeCanvas();
    // No frame runs in this test, so the layout is brought up to date by hand.
    canvas.SyncLayout();
    RectTransform& topRight = MakeWidget("top right", canvas.gameObject(), {{1, 1}, {1, 1}, {1, 1}, {100, 50}, {0, 0}});
    RectTransform& bottomLeft =
        MakeWidget("bottom left", canvas.gameObject(), {{0, 0}, {0, 0}, {0, 0}, {100, 50}, {0, 0}});
    // The safe area ends at x = 1240 and y = 700, giving 1240 - 100 = 1140 and 700 - 50 = 650. The
    // size stays 100x50 because the scale comes from the whole screen, not from the safe area.
    ExpectRect(topRight.screenRect(), {1140, 650, 100, 50}, "top right");
    ExpectRect(bottomLeft.screenRect(), {40, 0, 100, 50}, "bottom left");
    // TearDown() restores only the screen size, so a safe area left set would shift the widgets of
    // later tests.
    Screen::SetSafeArea({});
}

TEST_F(RectTransformTest, ScaleFollowsTheScreenByTheChosenMatch) {
    SetScreen(1280, 1440);  // as wide as the reference, twice as tall
    Canvas& canvas = MakeCanvas();
    // Match 0 takes the width ratio 1280 / 1280 = 1, match 1 the height ratio 1440 / 720 = 2.
    // Halfway is the geometric mean, the square root of 2, and not the average 1.5.
    const std::vector<std::pair<float, float>> cases = {{0.0f, 1.0f}, {1.0f, 2.0f}, {0.5f, std::sqrt(2.0f)}};
    for (auto [match, expected] : cases) {
        canvas.matchWidthOrHeight = match;
        EXPECT_NEAR(canvas.scaleFactor(), expected, 1e-5f) << "match " << match;
    }
    // A zero reference would mean dividing by zero; the scale falls back to 1.
    canvas.referenceResolution = {0, 0};
    EXPECT_EQ(canvas.scaleFactor(), 1.0f);
}

TEST_F(RectTransformTest, MovesThroughTheTransformBecomeTheAnchoredPosition) {
    Canvas& canvas = MakeCanvas();
    RectTransform& panel =
        MakeWidget("panel", canvas.gameObject(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 300}, {0, 0}});
    RectTransform& badge = MakeWidget("badge", panel.gameObject(), {{1, 1}, {1, 1}, {1, 1}, {50, 50}, {0, 0}});
    // The panel spans 440 to 840 and 210 to 510, so the badge's top-right corner sits at (840,
    // 510).
    ExpectRect(badge.screenRect(), {790, 460, 50, 50}, "badge at the panel's top-right");

    // At scale 1 a world unit equals a canvas unit, so the offset reappears unchanged in the
    // anchored position.
    badge.transform().SetPosition(badge.transform().position() + Vector3(-20, -10, 0));
    EXPECT_EQ(badge.anchoredPosition(), Vector2(-20, -10));

    // Growing the panel carries the badge along with its top-right anchor.
    panel.SetSizeDelta({600, 300});
    // The panel's right edge is now 640 + 300 = 940, so the badge starts at 940 - 20 - 50 = 870.
    ExpectRect(badge.screenRect(), {870, 450, 50, 50}, "badge after the panel grew");
    EXPECT_EQ(badge.anchoredPosition(), Vector2(-20, -10));

    // Re-parenting keeps the screen place; the position is now measured from the canvas's anchors.
    badge.transform().SetParent(&canvas.transform());
    ExpectRect(badge.screenRect(), {870, 450, 50, 50}, "badge under the canvas");
    // The badge's top-right corner is at (920, 500) and its anchor is now the canvas corner (1280,
    // 720), hence (-360, -220).
    EXPECT_EQ(badge.anchoredPosition(), Vector2(-360, -220));

    // A new screen size is applied at the start of the next frame.
    SetScreen(2560, 1440);
    Frame();
    ExpectRect(panel.screenRect(), {680, 420, 1200, 600}, "panel on the larger screen");
}

TEST_F(RectTransformTest, ScreenPointsConvertIntoLocalRectanglePoints) {
    SetScreen(2560, 1440);
    Canvas& canvas = MakeCanvas();
    RectTransform& canvasRect = RectTransform::Of(canvas.gameObject());
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(canvasRect, {0, 0}, nullptr, local));
    // The canvas's pivot is its centre, so the screen's lower-left corner is (0 - 1280) / 2 = -640
    // and (0 - 720) / 2 = -360.
    EXPECT_EQ(local, Vector2(-640, -360));
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(canvasRect, {1280, 720}, nullptr, local));
    EXPECT_EQ(local, Vector2(0, 0));

    // Local points are relative to the pivot, in canvas units.
    RectTransform& stick =
        MakeWidget("stick", canvas.gameObject(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {100, 50}});
    // The stick's pivot is its lower-left corner, at (640 + 100, 360 + 50) units or pixel (1480,
    // 820). The point is 20 pixels to the right, which makes 10 units.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(stick, {1500, 820}, nullptr, local));
    EXPECT_EQ(local, Vector2(10, 0));
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(stick, {1500, 820}));
    // One pixel left of the left edge at 1480. The point accepted above lies exactly on the bottom
    // edge.
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(stick, {1479, 820}));

    stick.transform().SetLocalEulerAngles({0, 0, 90});  // local x now points up the screen
    // 20 pixels straight above the pivot, which is 10 units along the turned x axis.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(stick, {1480, 840}, nullptr, local));
    EXPECT_NEAR(local.x, 10, 1e-3f);
    EXPECT_NEAR(local.y, 0, 1e-3f);

    // Edge-on to the screen, or scaled to nothing: no point, and the output stays as it was.
    local = {7, 7};
    stick.transform().SetLocalEulerAngles({0, 90, 0});
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(stick, {1480, 840}, nullptr, local));
    // The rotation is undone first, so that the zero scale alone causes the next failure.
    stick.transform().SetLocalEulerAngles({0, 0, 0});
    stick.transform().SetLocalScale({0, 0, 1});
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(stick, {1480, 840}, nullptr, local));
    EXPECT_EQ(local, Vector2(7, 7));
}

TEST_F(RectTransformTest, ScenesSetWidgetFieldsAndDumpsSeeTransformMoves) {
    // The scene below names its components by type, so both sets must be registered before it is
    // loaded.
    RegisterUiComponents();
    RegisterAnimComponents();
    const char* scene = R"({"objects": [
      {"id": "canvas", "name": "HUD", "components": [{"type": "Canvas", "sortingOrder": 3, "referenceResolution": [640, 360]}],
       "children": [
         {"id": "coin", "name": "Btn_Coin", "position": [999, 999, 5],
          "components": [
            {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
             "sizeDelta": [80, 40], "anchoredPosition": [10, -10]},
            {"type": "Image", "sprite": "coin", "fillAmount": 0.25, "raycastTarget": false},
            {"type": "Button", "interactable": false},
            {"type": "Animator", "speed": 2.5}]}]}]})";
    LoadSceneJson(world, Json::parse(scene), "hud scene");
    GameObject* coin = world.Find("Btn_Coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->GetComponents<RectTransform>().size(), 1u);
    // The 640x360 reference gives two pixels per unit. The left edge is 10 * 2 = 20, the top is
    // 720 - 20 = 700, and the height of 80 puts the lower edge at 620.
    ExpectRect(coin->GetComponent<RectTransform>()->screenRect(), {20, 620, 160, 80}, "button at the top-left");
    // Of the object's own position [999, 999, 5] only z survives; x and y come from the anchored
    // position.
    EXPECT_EQ(coin->transform().localPosition().z, 5.0f);
    EXPECT_EQ(world.Find("HUD")->GetComponent<Canvas>()->sortingOrder, 3);
    EXPECT_EQ(coin->GetComponent<Image>()->sprite, "coin");
    EXPECT_EQ(coin->GetComponent<Image>()->fillAmount, 0.25f);
    EXPECT_FALSE(coin->GetComponent<Image>()->raycastTarget);
    EXPECT_FALSE(coin->GetComponent<Button>()->interactable);
    EXPECT_EQ(coin->GetComponent<Animator>()->speed, 2.5f);

    // 40 pixels are 20 units, so the anchored x goes from 10 to 30. The dump is taken before
    // anything else asks for it, so it has to notice the move itself.
    coin->transform().SetPosition(coin->transform().position() + Vector3(40, 0, 0));
    const Json dumped = DumpObject(*coin);
    bool found = false;
    for (const Json& c : dumped["components"]) {
        if (c["type"] != "RectTransform") continue;
        found = true;
        EXPECT_EQ(c["anchoredPosition"], Json::array({30.0, -10.0}));
    }
    // Without this, a dump that lacked the component would pass unnoticed.
    EXPECT_TRUE(found);
    EXPECT_EQ(coin->GetComponent<RectTransform>()->anchoredPosition(), Vector2(30, -10));  // dumping changes nothing
}

}  // namespace
