/*
 * Uploads a frame's quads into one vertex buffer and issues one indexed draw call per command, in
 * list order, so later quads cover earlier ones. The first draw that has something to show builds
 * the program, vertex array and buffers, and later draws reuse them. Indices follow a fixed
 * pattern and are rebuilt only when a longer list arrives, while vertices are replaced on every
 * draw. The caller's state is captured before drawing and put back by a destructor.
 */
#include "desktop/ui/GlQuadRenderer.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/app/Log.h"

namespace desktop {

namespace {

// Maps pixels to clip space: on an 800 × 600 screen, (400, 150) becomes (0, -0.5). The attribute
// locations must match the indices used in EnsureReady.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aShape;
layout(location = 5) in float aMode;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec4 vShape;
out float vMode;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vShape = aShape;
    vMode = aMode;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Shapes are cut from the signed distance to a rounded box (a circle is a box whose radius is
// half its smaller side), anti-aliased over one pixel; a ring keeps a band inside the edge.
const char* kFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec4 vShape;
in float vMode;
uniform sampler2D uTexture;
out vec4 fragColor;
float RoundedBox(vec2 p, vec2 halfSize, float radius) {
    vec2 q = abs(p) - halfSize + vec2(radius);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}
void main() {
    if (vMode < 0.5) {
        fragColor = texture(uTexture, vUv) * vColor;
        return;
    }
    float radius = min(vShape.z, min(vShape.x, vShape.y));
    float d = RoundedBox(vLocal, vShape.xy, radius);
    if (vShape.w > 0.0) d = abs(d + vShape.w * 0.5) - vShape.w * 0.5;
    fragColor = vColor * clamp(0.5 - d, 0.0, 1.0);
}
)";

// Returns the shader, or 0 with the driver's log in error, cut to fit the buffer; a shader that
// failed is already deleted.
unsigned Compile(GLenum type, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = log;
    glDeleteShader(shader);
    return 0;
}

// Blend, depth and culling state of whoever drew before us.
struct SavedState {
    GLboolean blend, depth, cull, scissor, depthMask;
    GLint srcRgb, dstRgb, srcAlpha, dstAlpha;
    GLint viewport[4];
    SavedState() {
        glGetIntegerv(GL_VIEWPORT, viewport);
        blend = glIsEnabled(GL_BLEND);
        depth = glIsEnabled(GL_DEPTH_TEST);
        cull = glIsEnabled(GL_CULL_FACE);
        scissor = glIsEnabled(GL_SCISSOR_TEST);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
        glGetIntegerv(GL_BLEND_SRC_RGB, &srcRgb);
        glGetIntegerv(GL_BLEND_DST_RGB, &dstRgb);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &srcAlpha);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &dstAlpha);
    }
    // Runs when the saved local in Draw goes out of scope, after the last draw call.
    ~SavedState() {
        auto set = [](GLenum cap, GLboolean on) { on ? glEnable(cap) : glDisable(cap); };
        set(GL_BLEND, blend);
        set(GL_DEPTH_TEST, depth);
        set(GL_CULL_FACE, cull);
        set(GL_SCISSOR_TEST, scissor);
        glDepthMask(depthMask);
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        // Colour and alpha factors are restored separately because the earlier drawing code may
        // have set them to different values.
        glBlendFuncSeparate(static_cast<GLenum>(srcRgb), static_cast<GLenum>(dstRgb), static_cast<GLenum>(srcAlpha),
                            static_cast<GLenum>(dstAlpha));
    }
};

}  // namespace

// The names stay 0 until EnsureReady succeeds, so a renderer that never drew makes no GL call
// here.
GlQuadRenderer::~GlQuadRenderer() {
    if (ebo_) glDeleteBuffers(1, &ebo_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (program_) glDeleteProgram(program_);
}

// Builds the GL objects on first use. A non-zero program_ means everything is ready, and failed_
// makes a failure final, so a broken shader is not compiled and logged again each frame.
bool GlQuadRenderer::EnsureReady() {
    if (program_) return true;
    if (failed_) return false;
    std::string error;
    const unsigned vs = Compile(GL_VERTEX_SHADER, kVertexShader, error);
    // Skipped when the vertex shader failed, so error keeps that first message.
    const unsigned fs = vs ? Compile(GL_FRAGMENT_SHADER, kFragmentShader, error) : 0;
    if (vs && fs) {
        program_ = glCreateProgram();
        glAttachShader(program_, vs);
        glAttachShader(program_, fs);
        glLinkProgram(program_);
        GLint ok = 0;
        glGetProgramiv(program_, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            glGetProgramInfoLog(program_, sizeof log, nullptr, log);
            error = log;
            glDeleteProgram(program_);
            program_ = 0;
        }
    }
    // The linked program no longer needs these objects; GL keeps an attached shader alive until
    // the program itself is deleted.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    if (!program_) {
        failed_ = true;
        engine::Log::Error("UI", "the 2D shader did not build; the interface is not drawn: " + error);
        return false;
    }
    screenUniform_ = glGetUniformLocation(program_, "uScreen");
    // glUniform1i acts on the program in use, so this must come first. The sampler then reads unit
    // 0, the one Draw activates.
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "uTexture"), 0);

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    // The vertex array records the element buffer and the attribute layout, so both must be set
    // while it is bound. Each attribute also remembers the array buffer bound at the time of its
    // pointer call.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    const auto stride = static_cast<GLsizei>(sizeof(QuadVertex));
    auto attribute = [&](GLuint index, GLint size, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    };
    attribute(0, 2, offsetof(QuadVertex, x));
    attribute(1, 2, offsetof(QuadVertex, u));
    attribute(2, 4, offsetof(QuadVertex, r));
    attribute(3, 2, offsetof(QuadVertex, lx));
    // Four floats starting at hx: hx, hy, radius and ring must stay adjacent in QuadVertex,
    // because the shader reads them as the x, y, z and w of one vector.
    attribute(4, 4, offsetof(QuadVertex, hx));
    attribute(5, 1, offsetof(QuadVertex, mode));
    glBindVertexArray(0);
    return true;
}

// Needs vao_ bound, since the upload goes to the element buffer it records. Capacity starts at 256
// and doubles, so 300 quads reserve 512; the contents depend only on the quad number and stay
// valid between frames.
void GlQuadRenderer::EnsureIndices(size_t quads) {
    if (quads <= indexQuads_) return;
    size_t capacity = indexQuads_ ? indexQuads_ : 256;
    while (capacity < quads) capacity *= 2;
    std::vector<uint32_t> indices;
    indices.reserve(capacity * 6);
    for (uint32_t q = 0; q < capacity; ++q) {
        const uint32_t b = q * 4;
        // Two triangles share the diagonal from corner 0 to corner 2: quad 1 uses vertices 4, 5, 6
        // and 4, 6, 7. When the last two corners are equal, the second triangle has no area and
        // draws nothing.
        for (uint32_t i : {b, b + 1, b + 2, b, b + 2, b + 3}) indices.push_back(i);
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    indexQuads_ = capacity;
}

void GlQuadRenderer::Draw(const QuadList& quads, int screenWidth, int screenHeight) {
    // The size checks come before EnsureReady, so an empty list or a window without area builds
    // nothing, and the vertex shader never divides by a zero screen size.
    if (quads.empty() || screenWidth <= 0 || screenHeight <= 0 || !EnsureReady()) return;
    // Must be taken before the first state change below, or it would restore this renderer's own
    // settings.
    const SavedState saved;
    glViewport(0, 0, screenWidth, screenHeight);
    glDisable(GL_DEPTH_TEST);
    // Corners run clockwise on screen, which GL takes for back faces by default, so culling left
    // on could drop the quads.
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // The colours already contain their alpha, so the source factor is one: half-transparent white
    // is stored as 0.5 in all four channels and gives 0.5 grey over black. A source factor of
    // alpha would darken it to 0.25.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    glUseProgram(program_);
    glUniform2f(screenUniform_, static_cast<float>(screenWidth), static_cast<float>(screenHeight));
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto& vertices = quads.vertices();
    // Orphan last frame's storage so the driver need not wait for it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(QuadVertex)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices.size() * sizeof(QuadVertex)), vertices.data());
    EnsureIndices(quads.quadCount());
    glActiveTexture(GL_TEXTURE0);
    for (const QuadCommand& command : quads.commands()) {
        // A command made of shapes alone binds texture 0, which does no harm because the shader
        // samples only in textured mode.
        glBindTexture(GL_TEXTURE_2D, command.texture);
        // The last argument is a byte offset into the index buffer: firstQuad 10 starts at 10 * 6
        // * 4 = 240.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.quadCount * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(command.firstQuad * 6 * sizeof(uint32_t)));
    }
    // These bindings end at 0 rather than at the caller's values, since SavedState does not cover
    // them.
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace desktop
