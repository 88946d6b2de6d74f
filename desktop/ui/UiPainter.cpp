/*
 * Feeds a frame's 2D content to one shared text renderer. Texts with no canvas above them become
 * world labels, while the canvas trees are laid out, flattened into a draw list and queued item by
 * item. Nothing is flushed until the end of Draw, so both passes share one queue.
 */
#include "desktop/ui/UiPainter.h"

#include <cmath>
#include <type_traits>

#include "desktop/text/TextRenderer.h"
#include "desktop/ui/UiDrawList.h"
#include "engine/app/Screen.h"
#include "engine/camera/Camera.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

namespace desktop {

namespace {

// The walk begins at the object itself, so a text on the same object as its canvas counts as under
// it.
bool UnderCanvas(const engine::GameObject& object) {
    for (const engine::GameObject* o = &object; o; o = o->parent()) {
        if (o->GetComponent<engine::Canvas>()) return true;
    }
    return false;
}

}  // namespace

void UiPainter::DrawWorldTexts(const engine::World& world, const engine::Camera& camera) {
    for (const engine::Text* text : world.FindObjectsOfType<engine::Text>()) {
        if (!text->enabled() || text->text.empty() || text->gameObject().IsDestroyed()) continue;
        if (UnderCanvas(text->gameObject())) continue;
        text_.DrawWorldLabel(text->text, text->transform().position(), camera, static_cast<float>(text->fontSize),
                             text->color, text->outline);
    }
}

void UiPainter::Draw(engine::World& world) {
    if (auto* events = world.GetSystem<engine::EventSystem>()) {
        // The layout follows the screen at the start of each frame; a resize since then is
        // applied here so this frame is not drawn with the old one.
        if (engine::Screen::width() != layoutWidth_ || engine::Screen::height() != layoutHeight_) {
            // The remembered sizes start at 0, so the first Draw with a real screen size syncs
            // too.
            events->SyncLayout();
            layoutWidth_ = engine::Screen::width();
            layoutHeight_ = engine::Screen::height();
        }
        for (const UiItem& entry : BuildUiDrawList(events->RootCanvases())) {
            if (const auto* shape = std::get_if<UiShape>(&entry.item)) {
                text_.quads().AddShape(shape->corners, shape->local, shape->shape, shape->color);
                continue;
            }
            // std::get throws if the item holds neither a shape nor a label, so a new kind of item
            // needs its own branch above.
            const auto& label = std::get<UiLabel>(entry.item);
            text_.DrawText(label.text, label.center.x, label.center.y, label.pixelSize, label.color, label.outline,
                           TextAnchor::MiddleCenter, label.maxWidth);
        }
    }
    // Outside the if, so world labels queued earlier are still drawn when the world has no event
    // system.
    text_.Flush();
    text_.EndFrame();
}

}  // namespace desktop
