#pragma once
// An RGBA image in memory with premultiplied alpha, rows from the top. Labels are composed here
// (outline under fill, run beside run) before they become one texture; premultiplied pixels
// compose and filter without the dark fringes straight alpha gets at glyph edges.
#include <cstdint>
#include <vector>

namespace desktop {

class PixelCanvas {
public:
    PixelCanvas() = default;
    PixelCanvas(int width, int height);

    // Copies straight-alpha RGBA rows (byte order R, G, B, A; `pitch` bytes per row), premultiplying.
    static PixelCanvas FromStraightRgba(const uint8_t* pixels, int width, int height, int pitch);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // Premultiplied R, G, B, A of a pixel; out-of-range reads give transparent black.
    const uint8_t* At(int x, int y) const;

    // Composes `source` over this canvas with its top-left corner at (x, y); clipped at the edges.
    void DrawOver(const PixelCanvas& source, int x, int y);
    // True when any pixel is not fully transparent.
    bool HasInk() const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace desktop
