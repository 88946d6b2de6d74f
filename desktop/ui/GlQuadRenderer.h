#pragma once
// Draws a QuadList with OpenGL 3.3 core: one shader for shapes and textured quads, one streamed
// vertex buffer, premultiplied blending, no depth test. Needs a current GL context for its whole
// life (create it after the context, destroy it before). If the shader does not build, the
// failure is logged once and nothing is drawn.
#include <cstddef>

#include "desktop/ui/QuadList.h"

namespace desktop {

class GlQuadRenderer {
public:
    GlQuadRenderer() = default;
    ~GlQuadRenderer();
    GlQuadRenderer(const GlQuadRenderer&) = delete;
    GlQuadRenderer& operator=(const GlQuadRenderer&) = delete;

    // Draws over the current framebuffer, which is screenWidth × screenHeight pixels. The viewport,
    // blend, depth, cull and scissor state is restored afterwards.
    void Draw(const QuadList& quads, int screenWidth, int screenHeight);

private:
    bool EnsureReady();
    void EnsureIndices(size_t quads);

    unsigned program_ = 0;
    unsigned vao_ = 0;
    unsigned vbo_ = 0;
    unsigned ebo_ = 0;
    int screenUniform_ = -1;
    size_t indexQuads_ = 0;
    bool failed_ = false;
};

}  // namespace desktop
