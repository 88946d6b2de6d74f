#pragma once
// Draws a frame's draw lists with OpenGL 3.3 core: one instanced call per primitive mesh and per
// model part (the meshes of models are uploaded the first time a list holds them), lit by
// one directional light over a sky/ground ambient, then the blob shadows and the translucent
// looks (back to front within each mesh) blended over them. Needs a current GL context for its
// whole life; it owns its buffers and shader.
#include <epoxy/gl.h>

#include <array>
#include <memory>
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
    // Buffers for every model part the list's library has loaded so far.
    void UploadParts(const ModelLibrary& models);
    static void SetUpMesh(MeshBuffers& mesh, const void* vertices, size_t vertexBytes, const void* indices,
                          size_t indexBytes, GLenum indexType, GLsizei indexCount);

    std::unique_ptr<GlProgram> program_;
    GLint viewProjection_ = -1, blobMode_ = -1;
    std::array<MeshBuffers, kMeshKinds> meshes_{};
    std::vector<MeshBuffers> parts_;
    GLuint instances_ = 0;
    size_t instanceCapacity_ = 0;
    std::vector<Instance> staging_;
    std::vector<Batch> opaque_, blobs_, translucent_;
    std::vector<std::pair<float, const Instance*>> sortScratch_;
};

}  // namespace desktop
