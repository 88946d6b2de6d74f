/*
 * Stores tightly packed rows, four bytes per pixel with no padding, and does all blending in
 * integer arithmetic. Straight-alpha pixels are premultiplied once on entry, and DrawOver relies
 * on both canvases being in that form.
 */
#include "desktop/text/PixelCanvas.h"

#include <algorithm>

namespace desktop {

namespace {
constexpr uint8_t kTransparent[4] = {0, 0, 0, 0};

// Adding 127 rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100, and alpha 255 leaves a
// value unchanged.
uint8_t Scale(int value, int alpha) { return static_cast<uint8_t>((value * alpha + 127) / 255); }
}  // namespace

PixelCanvas::PixelCanvas(int width, int height)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0) {}

PixelCanvas PixelCanvas::FromStraightRgba(const uint8_t* pixels, int width, int height, int pitch) {
    PixelCanvas canvas(width, height);
    if (!pixels) return canvas;
    for (int y = 0; y < canvas.height_; ++y) {
        // Source rows may carry padding, so they advance by pitch, while the canvas's own rows
        // advance by width * 4.
        const uint8_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(pitch);
        uint8_t* out = canvas.pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(canvas.width_) * 4;
        for (int x = 0; x < canvas.width_; ++x) {
            const uint8_t* p = row + x * 4;
            const int a = p[3];
            out[x * 4 + 0] = Scale(p[0], a);
            out[x * 4 + 1] = Scale(p[1], a);
            out[x * 4 + 2] = Scale(p[2], a);
            out[x * 4 + 3] = static_cast<uint8_t>(a);
        }
    }
    return canvas;
}

const uint8_t* PixelCanvas::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return kTransparent;
    return pixels_.data() + (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
}

void PixelCanvas::DrawOver(const PixelCanvas& source, int x, int y) {
    // The loop covers only the overlap of both canvases, so x and y may be negative.
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(width_, x + source.width_), y1 = std::min(height_, y + source.height_);
    for (int py = y0; py < y1; ++py) {
        for (int px = x0; px < x1; ++px) {
            const uint8_t* s = source.At(px - x, py - y);
            if (s[3] == 0) continue;
            uint8_t* d = pixels_.data() + (static_cast<size_t>(py) * static_cast<size_t>(width_) + px) * 4;
            // Half-transparent white (128 in all four channels) over opaque black keeps 127 of the
            // black: colour becomes 128 and alpha 128 + 127 = 255.
            const int keep = 255 - s[3];
            for (int k = 0; k < 4; ++k) d[k] = static_cast<uint8_t>(std::min(255, s[k] + Scale(d[k], keep)));
        }
    }
}

bool PixelCanvas::HasInk() const {
    for (size_t i = 3; i < pixels_.size(); i += 4) {
        if (pixels_[i] != 0) return true;
    }
    return false;
}

}  // namespace desktop
