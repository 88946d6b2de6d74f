/*
 * Walks each active root canvas depth first and collects shapes and labels in painting order. Tint
 * and pixel shift pass down by value, so a button changes its own subtree and never its siblings.
 * Each widget's rectangle becomes a screen frame, which places the filled parts and scales fonts,
 * corners and the press movement. Items point to their game objects, so those pointers are usable
 * only while the objects live.
 */
#include "desktop/ui/UiDrawList.h"

#include <cmath>

#include "desktop/ui/FillGeometry.h"
#include "desktop/ui/SpriteLook.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace desktop {

namespace {

using engine::Vector2;

constexpr float kMinSide = 0.01f;    // pixels; thinner images are not drawn
constexpr float kPressDepth = 4.0f;  // canvas units a pressed button's content sinks

float Length(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// A widget's rectangle on screen: its corners and side lengths in pixels.
struct ScreenFrame {
    Vector2 origin, right, up;  // lower-left corner and the two edge vectors
    float width = 0, height = 0;
    float scale = 1;  // pixels per canvas unit
    // Maps the unit square through the edge vectors, so a rotated rectangle keeps its rotation;
    // (0.5, 0.5) is its centre.
    Vector2 At(Vector2 uv) const {
        return {origin.x + right.x * uv.x + up.x * uv.y, origin.y + right.y * uv.x + up.y * uv.y};
    }
};

ScreenFrame FrameOf(const engine::RectTransform& rect) {
    engine::Vector3 c[4];
    rect.GetWorldCorners(c);
    ScreenFrame f;
    // Corner 0 is the lower left, 1 the upper left and 3 the lower right, so the differences below
    // are the two edges that meet at the origin.
    f.origin = Vector2{c[0].x, c[0].y};
    f.right = Vector2{c[3].x - c[0].x, c[3].y - c[0].y};
    f.up = Vector2{c[1].x - c[0].x, c[1].y - c[0].y};
    f.width = Length(f.right);
    f.height = Length(f.up);
    const float units = rect.rect().height;
    // A rectangle 50 units high that covers 100 pixels has scale 2. Without a height there is no
    // ratio, and 1 avoids dividing by zero.
    f.scale = units > 0 ? f.height / units : 1.0f;
    return f;
}

class Builder {
public:
    std::vector<UiItem> items;

    void Visit(const engine::GameObject& object, UiTint tint, Vector2 shift = {0, 0}) {
        // Checking the object's own flag is enough here: a hidden parent ends the walk before its
        // children, and BuildUiDrawList checks the ancestors of the root.
        if (!object.activeSelf() || object.IsDestroyed()) return;
        if (const auto* canvas = object.GetComponent<engine::Canvas>(); canvas && !canvas->enabled()) return;
        // Kept apart from shift so that a pressed button's own image and text stay in place while
        // its children move.
        Vector2 childShift = shift;
        if (const auto* button = object.GetComponent<engine::Button>(); button && button->enabled()) {
            if (!button->interactable) {
                tint = tint.Then(kDisabledTint);
            } else if (button->isPressed()) {
                tint = tint.Then(kPressedTint);
                // What sits on the button sinks onto its lower edge.
                const auto* rect = object.GetComponent<engine::RectTransform>();
                // Screen y grows upwards, so sinking subtracts: at scale 1.5 the children move
                // down 6 pixels, on top of any shift inherited from above.
                childShift.y -= kPressDepth * (rect ? FrameOf(*rect).scale : 1.0f);
            }
        }
        if (const auto* image = object.GetComponent<engine::Image>(); image && image->enabled()) {
            AddImage(object, *image, tint, shift);
        }
        if (const auto* text = object.GetComponent<engine::Text>(); text && text->enabled()) {
            AddText(object, *text, tint, shift);
        }
        for (const engine::GameObject* child : object.children()) Visit(*child, tint, childShift);
    }

private:
    void AddImage(const engine::GameObject& object, const engine::Image& image, const UiTint& tint, Vector2 shift) {
        const auto* rect = object.GetComponent<engine::RectTransform>();
        if (!rect) return;
        const engine::Color color = tint.Apply(image.color);
        // Written as a negation so that a not-a-number alpha is skipped too.
        if (!(color.a > 0)) return;
        ScreenFrame frame = FrameOf(*rect);
        frame.origin = Vector2{frame.origin.x + shift.x, frame.origin.y + shift.y};
        if (frame.width < kMinSide || frame.height < kMinSide) return;
        // Uses the size of the whole image, not of the filled part, so a partial fill keeps the
        // full outline and ends in a straight cut.
        const ShapeParams shape = ShapeParamsFor(ShapeForSprite(image.sprite), frame.width, frame.height, frame.scale);
        for (const Quad& part : FillQuads(image.type, image.fillMethod, image.fillAmount)) {
            UiShape s{{}, {}, shape, color};
            for (size_t i = 0; i < 4; ++i) {
                s.corners[i] = frame.At(part[i]);
                // Measured along the image's own axes, without rotation, as the distance function
                // expects. For a 200 pixel wide image filled to half from the left, local x runs
                // from -100 to 0.
                s.local[i] = Vector2{(part[i].x - 0.5f) * frame.width, (part[i].y - 0.5f) * frame.height};
            }
            items.push_back({&object, s});
        }
    }

    void AddText(const engine::GameObject& object, const engine::Text& text, const UiTint& tint, Vector2 shift) {
        if (text.text.empty() || text.fontSize <= 0) return;
        UiLabel label{text.text, {}, 0, 0, tint.Apply(text.color), text.outline};
        if (!(label.color.a > 0)) return;
        if (const auto* rect = object.GetComponent<engine::RectTransform>()) {
            const ScreenFrame frame = FrameOf(*rect);
            label.center = frame.At({0.5f, 0.5f});
            // Font size 24 at scale 1.5 gives 36 pixels.
            label.pixelSize = static_cast<float>(text.fontSize) * frame.scale;
            label.maxWidth = frame.width;
        } else {
            // Without a rectangle the object's position is taken as the screen point and maxWidth
            // stays 0, so the label is not shrunk. The absolute value keeps the size positive
            // under a mirrored scale.
            const engine::Vector3 p = object.transform().position();
            label.center = Vector2{p.x, p.y};
            label.pixelSize = static_cast<float>(text.fontSize) * std::fabs(object.transform().lossyScale().y);
        }
        if (label.pixelSize < 1.0f) return;
        label.center = Vector2{label.center.x + shift.x, label.center.y + shift.y};
        items.push_back({&object, std::move(label)});
    }
};

}  // namespace

// Gives the same colour as applying the two tints one after the other. Grey combines through the
// share of colour left: two disabled buttons leave 0.15 * 0.15, so grey is 0.9775, with brightness
// 0.81 and alpha 0.36.
UiTint UiTint::Then(const UiTint& inner) const {
    return {brightness * inner.brightness, 1.0f - (1.0f - grey) * (1.0f - inner.grey), alpha * inner.alpha};
}

engine::Color UiTint::Apply(engine::Color c) const {
    // The weights add up to 1, so greying keeps the luminance. Opaque pure red under kDisabledTint
    // has luminance 0.299, and its red channel becomes (1 - 0.701 * 0.85) * 0.9, about 0.36, with
    // alpha 0.6.
    const float luminance = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    auto channel = [&](float v) { return (v + (luminance - v) * grey) * brightness; };
    return {channel(c.r), channel(c.g), channel(c.b), c.a * alpha};
}

// Keeps the order of rootCanvases, which the caller must supply in drawing order; null entries are
// skipped.
std::vector<UiItem> BuildUiDrawList(const std::vector<engine::Canvas*>& rootCanvases) {
    Builder builder;
    for (const engine::Canvas* canvas : rootCanvases) {
        if (!canvas || !canvas->gameObject().activeInHierarchy()) continue;
        builder.Visit(canvas->gameObject(), UiTint{});
    }
    // A member is not moved implicitly on return, so without std::move the whole list would be
    // copied.
    return std::move(builder.items);
}

}  // namespace desktop
