/*
 * Checks how widgets become things to draw, from the parts up to the whole: quads that cover a
 * share of the unit square, shapes picked by sprite name, quads grouped by texture, and draw lists
 * built from a world of canvases. The fixture creates canvases and widgets, and Build brings the
 * layout up to date before it collects the items in drawing order. Each item names its object and
 * holds either a shape or a label. Items are a snapshot, so a change to a widget shows only after
 * another Build. The screen size outlives a test, which is why TearDown puts it back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "desktop/ui/FillGeometry.h"
#include "desktop/ui/QuadList.h"
#include "desktop/ui/SpriteLook.h"
#include "desktop/ui/UiDrawList.h"
#include "engine/app/Screen.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace desktop;
using engine::Vector2;

namespace {

// The quad's area (shoelace), whatever its winding.
float Area(const Quad& q) {
    // The index wraps round to close the outline. For the unit square wound (0,0), (0,1), (1,1),
    // (1,0) the sum is -2, and half its absolute value gives the area 1.
    float twice = 0;
    for (size_t i = 0; i < 4; ++i) twice += q[i].x * q[(i + 1) % 4].y - q[(i + 1) % 4].x * q[i].y;
    return std::fabs(twice) * 0.5f;
}

float TotalArea(const std::vector<Quad>& quads) {
    // Overlapping quads would be counted twice, so a total that equals the expected share also
    // speaks against overlaps.
    float sum = 0;
    for (const Quad& q : quads) sum += Area(q);
    return sum;
}

bool Inside(const std::vector<Quad>& quads, Vector2 p) {
    for (const Quad& q : quads) {
        // Convex and consistently wound: p is inside when it lies on one side of every edge.
        int positive = 0, negative = 0;
        for (size_t i = 0; i < 4; ++i) {
            const Vector2 a = q[i], b = q[(i + 1) % 4];
            // A triangle can be stored as a quad with a repeated corner. The edge between the
            // equal corners has no direction, so it says nothing about sides.
            if (a.x == b.x && a.y == b.y) continue;
            const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
            // The tolerance leaves a point on an edge uncounted for that edge, so points on the
            // border are taken as inside.
            if (cross > 1e-6f) ++positive;
            if (cross < -1e-6f) ++negative;
        }
        if (positive == 0 || negative == 0) return true;
    }
    return false;
}

TEST(FillGeometryTest, FillsCoverTheRightShareFromTheRightEdge) {
    using engine::Image;
    struct Case {
        Image::FillMethod method;
        float amount;
        float area;
        Vector2 in, out;
    };
    // Each row names one point that must be covered and one that must not. The radial amounts are
    // multiples of an eighth, where the share of the angle equals the share of the square: an
    // eighth is the triangle from the centre to the bottom centre and the lower left corner, with
    // area 0.125. Full fills put the outer point beyond the square, and an amount of 7 counts as
    // 1.
    const std::vector<Case> cases{
        {Image::FillMethod::Horizontal, 0.25f, 0.25f, {0.2f, 0.9f}, {0.3f, 0.5f}},
        {Image::FillMethod::Vertical, 0.6f, 0.6f, {0.9f, 0.55f}, {0.5f, 0.65f}},
        // Radial: clockwise from the bottom centre, so the left half fills first.
        {Image::FillMethod::Radial360, 0.5f, 0.5f, {0.1f, 0.9f}, {0.9f, 0.1f}},
        {Image::FillMethod::Radial360, 0.125f, 0.125f, {0.2f, 0.05f}, {0.05f, 0.2f}},
        {Image::FillMethod::Radial360, 0.75f, 0.75f, {0.9f, 0.9f}, {0.9f, 0.1f}},
        {Image::FillMethod::Radial360, 1.0f, 1.0f, {0.9f, 0.1f}, {2.0f, 2.0f}},
        {Image::FillMethod::Horizontal, 7.0f, 1.0f, {0.99f, 0.5f}, {1.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        const auto quads = FillQuads(Image::Type::Filled, c.method, c.amount);
        const std::string what =
            "method " + std::to_string(static_cast<int>(c.method)) + " amount " + std::to_string(c.amount);
        EXPECT_NEAR(TotalArea(quads), c.area, 1e-4f) << what;
        EXPECT_TRUE(Inside(quads, c.in)) << what;
        EXPECT_FALSE(Inside(quads, c.out)) << what;
    }
    EXPECT_TRUE(FillQuads(Image::Type::Filled, Image::FillMethod::Radial360, 0.0f).empty());
    EXPECT_TRUE(FillQuads(Image::Type::Filled, Image::FillMethod::Horizontal, -1.0f).empty());
    // NaN compares false with every number, so a plain test for zero or less would let it through;
    // it must give no quads either.
    EXPECT_TRUE(FillQuads(Image::Type::Filled, Image::FillMethod::Horizontal, std::nanf("")).empty());
    // A simple image ignores its fill amount.
    EXPECT_NEAR(TotalArea(FillQuads(Image::Type::Simple, Image::FillMethod::Horizontal, 0.1f)), 1.0f, 1e-6f);
}

TEST(SpriteLookTest, SpriteNamesPickAGeneratedShape) {
    const std::vector<std::pair<std::string, SpriteShape>> cases{
        {"", SpriteShape::Rect},
        {"joystick_base", SpriteShape::Ring},
        {"joystick_handle", SpriteShape::Circle},
        {"Icon_Coin", SpriteShape::Circle},
        {"progress_bar_fill", SpriteShape::Pill},
        {"Panel_Bg", SpriteShape::RoundedRect},
        {"Btn_Close", SpriteShape::RoundedRect},
        {"icon_diamond", SpriteShape::Gem},
    };
    for (const auto& [name, shape] : cases) EXPECT_EQ(ShapeForSprite(name), shape) << name;
    const ShapeParams ring = ShapeParamsFor(SpriteShape::Ring, 200, 100, 1);
    // Half the shorter side: 100 / 2.
    EXPECT_FLOAT_EQ(ring.radius, 50);
    EXPECT_GT(ring.ring, 0);
    // The shorter side is 8, so 4 is the largest radius that fits.
    EXPECT_FLOAT_EQ(ShapeParamsFor(SpriteShape::RoundedRect, 10, 8, 2).radius, 4) << "never past half the side";
}

TEST(QuadListTest, CommandsBreakOnlyWhenTheTextureChanges) {
    QuadList list;
    const Quad q{Vector2{0, 0}, Vector2{0, 1}, Vector2{1, 1}, Vector2{1, 0}};
    const ShapeParams shape{{0.5f, 0.5f}, 0, 0};
    // This command starts without a texture and takes on 7 when the first textured quad arrives.
    // Four quads share it, and the fifth, with texture 9, opens the second command at quad 4.
    list.AddShape(q, q, shape, {1, 0, 0, 0.5f});
    list.AddTextured(q, q, 7, {1, 1, 1, 1});
    list.AddShape(q, q, shape, {1, 1, 1, 1});  // shapes do not sample: they join texture 7
    list.AddTextured(q, q, 7, {1, 1, 1, 1});
    list.AddTextured(q, q, 9, {1, 1, 1, 1});
    ASSERT_EQ(list.commands().size(), 2u);
    EXPECT_EQ(list.commands()[0].texture, 7u);
    EXPECT_EQ(list.commands()[0].quadCount, 4u);
    EXPECT_EQ(list.commands()[1].texture, 9u);
    EXPECT_EQ(list.commands()[1].firstQuad, 4u);
    // The first vertex belongs to the half transparent red shape, so its red is 1 × 0.5.
    const QuadVertex& v = list.vertices()[0];
    EXPECT_FLOAT_EQ(v.r, 0.5f) << "stored premultiplied";
    EXPECT_FLOAT_EQ(v.a, 0.5f);
}

class UiDrawListTest : public ::testing::Test {
protected:
    void TearDown() override { engine::Screen::SetSize(1280, 720); }

    engine::Canvas& MakeCanvas(const std::string& name, int sortingOrder) {
        engine::GameObject& object = world.CreateObject(name);
        engine::Canvas& canvas = object.AddComponent<engine::Canvas>();
        canvas.sortingOrder = sortingOrder;
        canvas.referenceResolution = {0, 0};  // one canvas unit per pixel
        return canvas;
    }

    // Passing false for image leaves a bare rectangle, used for labels and nested canvases that
    // should add no shape of their own.
    engine::GameObject& MakeWidget(const std::string& name, engine::GameObject& parent, Vector2 size,
                                   Vector2 position = {}, bool image = true) {
        engine::GameObject& object = world.CreateObject(name, &parent);
        engine::RectTransform& rt = engine::RectTransform::Of(object);
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(position);
        if (image) object.AddComponent<engine::Image>();
        return object;
    }

    // As at the start of a frame: the layout follows the screen, then the tree is drawn.
    std::vector<UiItem> Build() {
        engine::EventSystem& events = engine::EventSystem::Of(world);
        events.SyncLayout();
        return BuildUiDrawList(events.RootCanvases());
    }

    static std::vector<std::string> Names(const std::vector<UiItem>& items) {
        std::vector<std::string> names;
        for (const UiItem& item : items) {
            // An object with both a picture and a text gives two items under one name, and the
            // suffix tells them apart.
            names.push_back(item.object->name() + (std::holds_alternative<UiLabel>(item.item) ? ":text" : ""));
        }
        return names;
    }

    engine::World world;
};

TEST_F(UiDrawListTest, CanvasesBySortingOrderThenTheTreeDepthFirst) {
    engine::Screen::SetSize(800, 600);
    // Created first but with the higher order, so its dialog must come after everything in Hud.
    engine::Canvas& top = MakeCanvas("Top", 5);
    engine::Canvas& hud = MakeCanvas("Hud", 0);
    engine::GameObject& panel = MakeWidget("panel", hud.gameObject(), {300, 200});
    MakeWidget("icon", panel, {50, 50});
    engine::GameObject& label = MakeWidget("label", panel, {200, 40}, {}, false);
    label.AddComponent<engine::Text>().text = "Coins";
    // One object carries an image and a text, and the picture has to come first or it would cover
    // the caption.
    MakeWidget("button", hud.gameObject(), {100, 50}).AddComponent<engine::Text>().text = "OK";
    MakeWidget("hidden", hud.gameObject(), {10, 10}).SetActive(false);
    engine::GameObject& off = MakeWidget("imageOff", hud.gameObject(), {10, 10});
    // Disabling the image removes only that picture; its child underOff is still drawn. An
    // inactive object such as hidden gives nothing.
    off.GetComponent<engine::Image>()->SetEnabled(false);
    MakeWidget("underOff", off, {5, 5});
    MakeWidget("dialog", top.gameObject(), {400, 300});
    engine::GameObject& nested = MakeWidget("nested", top.gameObject(), {10, 10}, {}, false);
    // A disabled canvas takes its whole subtree with it, so inNested must not appear although its
    // own image is enabled.
    nested.AddComponent<engine::Canvas>().SetEnabled(false);
    MakeWidget("inNested", nested, {5, 5});

    EXPECT_EQ(Names(Build()),
              (std::vector<std::string>{"panel", "icon", "label:text", "button", "button:text", "underOff", "dialog"}));
}

TEST_F(UiDrawListTest, ShapesLandOnTheWidgetsScreenRectangle) {
    engine::Screen::SetSize(800, 600);
    engine::Canvas& hud = MakeCanvas("Hud", 0);
    engine::GameObject& bar = MakeWidget("bar", hud.gameObject(), {200, 20}, {100, -50});
    auto& image = *bar.GetComponent<engine::Image>();
    image.type = engine::Image::Type::Filled;
    image.fillAmount = 0.25f;
    image.color = {0.2f, 0.8f, 0.2f, 1};
    const auto items = Build();
    ASSERT_EQ(items.size(), 1u);
    // std::get throws if the item is a label, and the reference is good only as long as items
    // lives.
    const auto& shape = std::get<UiShape>(items[0].item);
    // Centre (400 + 100, 300 - 50); 200 × 20; a quarter filled from the left edge.
    EXPECT_NEAR(shape.corners[0].x, 400, 1e-3f);
    // Corners 0 and 2 are opposite each other. The fill cuts only x, to 400 + 200 / 4 = 450, while
    // y keeps the full height of 250 ± 10.
    EXPECT_NEAR(shape.corners[0].y, 240, 1e-3f);
    EXPECT_NEAR(shape.corners[2].x, 450, 1e-3f);
    EXPECT_NEAR(shape.corners[2].y, 260, 1e-3f);
    EXPECT_NEAR(shape.local[0].x, -100, 1e-3f) << "local coordinates keep the whole bar's shape";
    EXPECT_NEAR(shape.local[2].x, -50, 1e-3f);
    // Half of the full width of 200, not of the visible 50: the bar is cut off at the fill instead
    // of being drawn as a narrower shape.
    EXPECT_NEAR(shape.shape.half.x, 100, 1e-3f);
    EXPECT_EQ(shape.color, image.color);

    image.fillAmount = 0;
    // Nothing to fill means no item at all, not a shape without area.
    EXPECT_TRUE(Build().empty());
}

TEST_F(UiDrawListTest, ScaledCanvasScalesLabelsAndButtonsTintTheirSubtree) {
    engine::Screen::SetSize(2560, 1440);
    engine::Canvas& hud = MakeCanvas("Hud", 0);
    // 2560 / 1280 and 1440 / 720 are both 2, so the scale is 2 whichever axis decides it.
    hud.referenceResolution = {1280, 720};
    engine::GameObject& ok = MakeWidget("ok", hud.gameObject(), {100, 40});
    ok.GetComponent<engine::Image>()->color = {0.5f, 1.0f, 0.5f, 1};
    auto& button = ok.AddComponent<engine::Button>();
    engine::GameObject& caption = MakeWidget("caption", ok, {100, 40}, {}, false);
    auto& text = caption.AddComponent<engine::Text>();
    text.text = "OK";
    text.fontSize = 20;
    text.color = {1, 1, 1, 1};

    auto items = Build();
    ASSERT_EQ(items.size(), 2u);
    const UiLabel label = std::get<UiLabel>(items[1].item);  // a copy: items is rebuilt below
    EXPECT_NEAR(label.pixelSize, 40, 1e-3f) << "twice the reference resolution, twice the size";
    EXPECT_NEAR(label.maxWidth, 200, 1e-3f);
    // The widget is centred, so the label sits at half of the 2560 pixel width.
    EXPECT_NEAR(label.center.x, 1280, 1e-3f);
    // A button at rest must leave the image's own colour untouched.
    EXPECT_EQ(std::get<UiShape>(items[0].item).color, (engine::Color{0.5f, 1.0f, 0.5f, 1}));

    // Kept as plain numbers, because the next Build replaces the items they come from.
    const float restingY = label.center.y;
    const float restingEdge = std::get<UiShape>(items[0].item).corners[0].y;
    engine::PointerEventData press;
    // Calls the handler directly, so the test does not depend on finding the button under a
    // pointer.
    button.OnPointerDown(press);
    items = Build();
    const engine::Color pressed = std::get<UiShape>(items[0].item).color;
    // Green was 1 at rest, so a value under 0.9 can only come from the press; red starts at 0.5
    // and would prove nothing.
    EXPECT_LT(pressed.g, 0.9f);
    EXPECT_LT(std::get<UiLabel>(items[1].item).color.r, 0.9f) << "the caption darkens with its button";
    EXPECT_NEAR(std::get<UiLabel>(items[1].item).center.y, restingY - 8, 1e-3f)
        << "and sinks 4 canvas units (8 pixels here) while its own picture stays";
    EXPECT_NEAR(std::get<UiShape>(items[0].item).corners[0].y, restingEdge, 1e-3f);

    // No release is sent first, so the disabled look has to win over the pressed one.
    button.interactable = false;
    items = Build();
    const engine::Color grey = std::get<UiShape>(items[0].item).color;
    // The image's own red and green lie 0.5 apart, so a gap within 0.1 shows that the colour has
    // been drained and not merely darkened.
    EXPECT_NEAR(grey.r, grey.g, 0.1f) << "greyed";
    EXPECT_LT(grey.a, 1.0f);
    // The fade reaches the caption as well, as the darkening did.
    EXPECT_LT(std::get<UiLabel>(items[1].item).color.a, 1.0f);
}

}  // namespace
