/*
 * Turns shapes and textured quads into flat vertices plus the draw commands that cover them. Each
 * add pushes four vertices and then calls Append, which must come second because it derives the
 * quad's index from the vertex count.
 */
#include "desktop/ui/QuadList.h"

#include <algorithm>

namespace desktop {

namespace {
struct Premultiplied {
    float r, g, b, a;
};
Premultiplied Premultiply(engine::Color c) {
    const float a = std::clamp(c.a, 0.0f, 1.0f);
    return {std::clamp(c.r, 0.0f, 1.0f) * a, std::clamp(c.g, 0.0f, 1.0f) * a, std::clamp(c.b, 0.0f, 1.0f) * a, a};
}
}  // namespace

void QuadList::AddShape(const Quad& corners, const Quad& local, const ShapeParams& shape, engine::Color color) {
    const Premultiplied c = Premultiply(color);
    for (size_t i = 0; i < 4; ++i) {
        // The last value, 1, selects the shape branch of the shader, which ignores the zero
        // texture coordinates.
        vertices_.push_back({corners[i].x, corners[i].y, 0, 0, c.r, c.g, c.b, c.a, local[i].x, local[i].y, shape.half.x,
                             shape.half.y, shape.radius, shape.ring, 1});
    }
    Append(0);
}

void QuadList::AddTextured(const Quad& corners, const Quad& uv, unsigned texture, engine::Color color) {
    const Premultiplied c = Premultiply(color);
    for (size_t i = 0; i < 4; ++i) {
        vertices_.push_back({corners[i].x, corners[i].y, uv[i].x, uv[i].y, c.r, c.g, c.b, c.a, 0, 0, 0, 0, 0, 0, 0});
    }
    Append(texture);
}

void QuadList::Clear() {
    vertices_.clear();
    commands_.clear();
}

void QuadList::Append(unsigned texture) {
    const size_t quad = quadCount() - 1;
    if (!commands_.empty()) {
        QuadCommand& open = commands_.back();
        // A command opened by shapes takes the first real texture that follows: a shape, a label
        // with texture 7 and another shape make one command of three quads, and a label with
        // texture 9 then opens a second at firstQuad 3.
        if (texture == 0 || open.texture == texture || open.texture == 0) {
            if (open.texture == 0) open.texture = texture;
            ++open.quadCount;
            return;
        }
    }
    commands_.push_back({texture, quad, 1});
}

}  // namespace desktop
