#pragma once
// Turns a label's text into pixels: markup stripped, lines split at '\n', each line cut into
// runs of one face (FontChoice), each run shaped by HarfBuzz through SDL_ttf with its script
// set (Devanagari needs it for its reordering and conjuncts), runs set side by side on a common
// baseline, lines stacked and aligned, an optional dark outline under the fill.
// The result is premultiplied RGBA with the colour baked in; empty text gives an empty canvas.
#include <cstdint>
#include <string_view>

#include "desktop/text/FontLibrary.h"
#include "desktop/text/PixelCanvas.h"

namespace desktop {

struct LabelStyle {
    int pixelSize = 24;
    uint8_t r = 255, g = 255, b = 255;
    bool outline = false;
    float align = 0.5f;  // lines: 0 left, 0.5 centred, 1 right
};

// Outline width in pixels for a pixel size.
int OutlineWidth(int pixelSize);

class LabelRasterizer {
public:
    explicit LabelRasterizer(FontLibrary& fonts) : fonts_(fonts) {}

    PixelCanvas Render(std::string_view text, int language, const LabelStyle& style, int64_t frame);

private:
    struct Piece {
        PixelCanvas fill;
        PixelCanvas outline;
        int ascent = 0;
        int descent = 0;
    };
    struct Line {
        std::vector<Piece> pieces;
        int width = 0, ascent = 0, descent = 0, skip = 0;
    };

    Line LayOut(std::string_view line, int language, const LabelStyle& style, int outline, int64_t frame);

    FontLibrary& fonts_;
};

}  // namespace desktop
