/*
 * Lets a test describe a widget by its layout numbers and get back a live RectTransform in a world
 * that it steps itself. Tests set the screen size if they need to, make a canvas, put widgets
 * under it and compare rectangles with ExpectRect. The screen size outlives the world, so it is
 * put back after each test.
 */
#pragma once
// A world with a screen of a chosen size and one overlay canvas; widgets are built in code.
#include <gtest/gtest.h>

#include <string>

#include "engine/app/Screen.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace widgets_test {

// Values for MakeWidget(). Where the anchors differ on an axis, size is added to the span between
// them, so it may be negative to leave margins.
struct Layout {
    engine::Vector2 anchorMin{0.5f, 0.5f};
    engine::Vector2 anchorMax{0.5f, 0.5f};
    engine::Vector2 pivot{0.5f, 0.5f};
    engine::Vector2 size{100, 100};
    engine::Vector2 position{0, 0};
};

class WidgetFixture : public ::testing::Test {
protected:
    // An existing canvas takes up the new size at the start of the next frame, so call this before
    // MakeCanvas() or run Frame() afterwards.
    void SetScreen(int width, int height) { engine::Screen::SetSize(width, height); }
    void TearDown() override { engine::Screen::SetSize(1280, 720); }

    engine::Canvas& MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        engine::GameObject& object = world.CreateObject(name);
        engine::Canvas& canvas = object.AddComponent<engine::Canvas>();
        canvas.sortingOrder = sortingOrder;
        return canvas;
    }

    // A rectangle under parent; with an Image that catches pointers unless told otherwise.
    engine::RectTransform& MakeWidget(const std::string& name, engine::GameObject& parent, const Layout& layout,
                                      bool withImage = true) {
        engine::GameObject& object = world.CreateObject(name, &parent);
        engine::RectTransform& rt = engine::RectTransform::Of(object);
        rt.SetAnchorMin(layout.anchorMin);
        rt.SetAnchorMax(layout.anchorMax);
        rt.SetPivot(layout.pivot);
        rt.SetSizeDelta(layout.size);
        rt.SetAnchoredPosition(layout.position);
        if (withImage) object.AddComponent<engine::Image>();
        return rt;
    }

    void Frame() { world.Step(1.0f / 60.0f); }

    engine::World world;
};

// The tolerance of 1e-3 absorbs float rounding in the layout; what is printed on failure to tell
// the cases of a table apart.
inline void ExpectRect(const engine::Rect& actual, const engine::Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

}  // namespace widgets_test
