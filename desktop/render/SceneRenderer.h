#pragma once
// Draws a frame's draw lists with OpenGL 3.3 core: one instanced call per primitive mesh and per
// model part (the meshes of models are uploaded the first time a list holds them), every
// instance of the frame in one buffer uploaded once, lit per vertex by one directional light over
// a sky/ground ambient. Models and primitives standing on the ground go first, flat things on the
// ground last; then the blob shadows and the translucent looks (back to front within each mesh)
// are blended over them. The frame is flushed in parts, so a software renderer rasterizes one
// part while the next is transformed. Needs a current GL context for its whole life; it owns its
// buffers and shaders.
#include <epoxy/gl.h>

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "desktop/render/GlProgram.h"
#include "desktop/scene/DrawList.h"

namespace desktop {

struct Camera3D {
    Matrix4 view;
    Matrix4 projection;
    engine::Vector3 eye;
};

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Clears the current framebuffer (width × height pixels) to the sky and draws the lists.
    void Render(const DrawList& list, const Camera3D& camera, int width, int height);

private:
    struct MeshBuffers {
        GLuint vao = 0, vertices = 0, indices = 0;
        GLsizei indexCount = 0;
        GLenum indexType = GL_UNSIGNED_SHORT;
    };
    struct Batch {
        const MeshBuffers* mesh;
        bool cull;
        size_t first, count;
    };

    void Upload();
    void Draw(const Batch& batch);
    void SetCulling(bool cull);
    // Buffers for every model part the list's library has loaded so far.
    void UploadParts(const ModelLibrary& models);
    static void SetUpMesh(MeshBuffers& mesh, const void* vertices, size_t vertexBytes, const void* indices,
                          size_t indexBytes, GLenum indexType, GLsizei indexCount);

    static constexpr GLuint kFirstInstanceAttribute = 2, kLastInstanceAttribute = 6;
    // Opaque triangles handed over between two flushes (measured on Mesa's llvmpipe: 8k to 16k
    // keep two rasterizer threads busy without much cost per flush).
    static constexpr size_t kFlushTriangles = 12000;

    std::unique_ptr<GlProgram> program_, blobProgram_;
    GLint viewProjection_ = -1, eye_ = -1, twoSided_ = -1, blobViewProjection_ = -1;
    std::optional<bool> cullOn_;
    std::array<MeshBuffers, kMeshKinds> meshes_{};
    std::vector<MeshBuffers> parts_;
    GLuint instances_ = 0;
    size_t instanceCapacity_ = 0;
    std::vector<Instance> staging_;
    std::vector<Batch> opaque_, blobs_, translucent_;
    std::vector<std::pair<float, const Instance*>> sortScratch_;
};

}  // namespace desktop
