#pragma once
// Text on screen: labels in all twelve languages, drawn as textured quads over the 3D view.
//
// A label is rasterised once (LabelRasterizer: HarfBuzz shaping, a font per script, an optional
// outline) and kept as a GL texture keyed by (text, pixel size, colour, outline, alignment, base
// face of the current language); textures unused for a few seconds are deleted, and the least
// recently used go first when the cache passes its memory budget. Draw calls only queue quads;
// Flush draws everything queued in order, so world labels queued before the interface lie under
// it. Needs a current GL context for its whole life. Missing fonts fall back to any font found
// (logged once); with none, nothing is drawn. Never throws.
#include <cstdint>
#include <string>
#include <string_view>

#include "desktop/text/AgingCache.h"
#include "desktop/text/FontLibrary.h"
#include "desktop/text/LabelRasterizer.h"
#include "desktop/text/TextAnchor.h"
#include "desktop/ui/GlQuadRenderer.h"
#include "desktop/ui/QuadList.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Color.h"

namespace engine {
class Camera;
}

namespace desktop {

// The language in use (LocalizationManager), English before the game has one.
int CurrentLanguage();

class TextRenderer {
public:
    explicit TextRenderer(FontFiles fonts = DefaultFontFiles());
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Queues a label with its anchor point at (x, y) in screen pixels (origin bottom left); size
    // is the pixel size of the font. A label wider than maxWidth (when above 0) is scaled down to fit.
    void DrawText(std::string_view text, float x, float y, float size, engine::Color color, bool outline,
                  TextAnchor anchor = TextAnchor::MiddleCenter, float maxWidth = 0);
    // Queues a billboard label standing on the screen point of worldPos; nothing when the point
    // is behind the camera or far off screen.
    void DrawWorldLabel(std::string_view text, engine::Vector3 worldPos, const engine::Camera& camera, float size,
                        engine::Color color = {1, 1, 1, 1}, bool outline = true);

    // The pixel size of a label as DrawText would draw it (before any maxWidth scaling).
    engine::Vector2 Measure(std::string_view text, float size, bool outline);

    // The frame's 2D queue; the interface painter adds its shapes here so everything keeps order.
    QuadList& quads() { return quads_; }
    // Draws and clears the queue (screen size from engine::Screen).
    void Flush();
    // Once per frame, after the last Flush: deletes textures and fonts unused for a while.
    void EndFrame();

    size_t cachedLabels() const { return labels_.size(); }

private:
    struct LabelKey {
        std::string text;
        int size;
        uint32_t rgb;
        bool outline;
        uint8_t align;
        uint8_t face;
        bool operator==(const LabelKey&) const = default;
    };
    struct LabelKeyHash {
        size_t operator()(const LabelKey& key) const;
    };
    struct Label {
        unsigned texture = 0;
        int width = 0, height = 0;
    };

    const Label& Find(std::string_view text, int size, engine::Color color, bool outline, float align);
    static unsigned Upload(const PixelCanvas& canvas);
    static void Delete(const Label& label);

    FontLibrary fonts_;
    LabelRasterizer rasterizer_;
    AgingCache<LabelKey, Label, LabelKeyHash> labels_;
    QuadList quads_;
    GlQuadRenderer gl_;
    int64_t frame_ = 0;
};

}  // namespace desktop
