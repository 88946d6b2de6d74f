#pragma once
// One frame's 2D geometry, built without any graphics call: quads in drawing order, each either
// a shape (a rectangle, rounded rectangle, circle or ring cut out in the fragment shader from
// its signed distance, so fills and rounded corners need no textures) or a textured quad (a text
// label). Consecutive quads that can share a texture binding form one draw command; shapes do
// not sample, so they join whatever command is open.
// Colours go in straight alpha and are stored premultiplied.
#include <array>
#include <cstddef>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/ui/Color.h"

namespace desktop {

struct QuadVertex {
    float x, y;        // screen pixels, origin bottom left
    float u, v;        // texture coordinates (textured quads)
    float r, g, b, a;  // premultiplied colour
    float lx, ly;      // position relative to the shape's centre, in pixels (shapes)
    float hx, hy;      // the shape's half size in pixels
    float radius;      // corner radius in pixels (a circle: half the smaller side)
    float ring;        // ring thickness in pixels; 0 fills the shape
    float mode;        // 0 textured, 1 shape
};

struct QuadCommand {
    unsigned texture = 0;  // 0: no texture needed
    size_t firstQuad = 0;
    size_t quadCount = 0;
};

struct ShapeParams {
    engine::Vector2 half;
    float radius = 0;
    float ring = 0;
};

// Corners in the order lower left, upper left, upper right, lower right (a convex polygon;
// two equal corners make a triangle).
using Quad = std::array<engine::Vector2, 4>;

class QuadList {
public:
    // `local` holds each corner relative to the shape's centre, in pixels.
    void AddShape(const Quad& corners, const Quad& local, const ShapeParams& shape, engine::Color color);
    void AddTextured(const Quad& corners, const Quad& uv, unsigned texture, engine::Color color);
    void Clear();

    const std::vector<QuadVertex>& vertices() const { return vertices_; }
    const std::vector<QuadCommand>& commands() const { return commands_; }
    size_t quadCount() const { return vertices_.size() / 4; }
    bool empty() const { return vertices_.empty(); }

private:
    void Append(unsigned texture);

    std::vector<QuadVertex> vertices_;
    std::vector<QuadCommand> commands_;
};

}  // namespace desktop
