#include "desktop/render/SceneRenderer.h"

#include <algorithm>

namespace desktop {

namespace {

static_assert(sizeof(Instance) == 20 * sizeof(float), "instances are uploaded as 20 packed floats");

// Lit per vertex: the models are flat-coloured and mostly flat-shaded, so light computed at the
// corners and blended across a face looks the same as light computed per pixel, and a software
// renderer's pixels (the largest part of its frame) then only copy a colour. The normal matrix
// comes from the model matrix's cofactors (the inverse transpose up to scale), so instances carry
// no separate one.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uEye;
uniform int uTwoSided;
out vec4 vColor;
const vec3 kToLight = normalize(vec3(-0.35, 1.0, -0.6));
const vec3 kLight = vec3(0.62, 0.60, 0.56);
const vec3 kSky = vec3(0.50, 0.53, 0.58);
const vec3 kGround = vec3(0.32, 0.30, 0.27);
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vec3 c0 = aModel0.xyz, c1 = aModel1.xyz, c2 = aModel2.xyz;
    vec3 n = mat3(cross(c1, c2), cross(c2, c0), cross(c0, c1)) * aNormal;
    if (dot(c0, cross(c1, c2)) < 0.0) n = -n;
    n = dot(n, n) > 1e-20 ? normalize(n) : aNormal;
    // Open surfaces show both faces; the one seen is lit.
    if (uTwoSided == 1 && dot(n, uEye - world.xyz) < 0.0) n = -n;
    vec3 ambient = mix(kGround, kSky, n.y * 0.5 + 0.5);
    vec3 lit = aColor.rgb * (ambient + kLight * max(dot(n, kToLight), 0.0));
    vColor = vec4(min(lit, vec3(1.0)), aColor.a);
    gl_Position = uViewProjection * world;
}
)";

const char* kFragmentShader = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Blob shadows: a dark disc fading out towards its rim.
const char* kBlobVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vLocal;
out float vAlpha;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vLocal = aPosition.xz * 2.0;
    vAlpha = aColor.a;
    gl_Position = uViewProjection * (model * vec4(aPosition, 1.0));
}
)";

const char* kBlobFragmentShader = R"(#version 330 core
in vec2 vLocal;
in float vAlpha;
out vec4 fragColor;
void main() { fragColor = vec4(0.0, 0.0, 0.0, vAlpha * (1.0 - smoothstep(0.25, 1.0, length(vLocal)))); }
)";

constexpr float kSky[4] = {0.62f, 0.80f, 0.93f, 1.0f};

bool IsClosed(MeshKind kind) { return StandsOnOrigin(kind); }

}  // namespace

SceneRenderer::SceneRenderer() {
    program_ = std::make_unique<GlProgram>("scene", kVertexShader, kFragmentShader);
    viewProjection_ = program_->Uniform("uViewProjection");
    eye_ = program_->Uniform("uEye");
    twoSided_ = program_->Uniform("uTwoSided");
    blobProgram_ = std::make_unique<GlProgram>("blob shadow", kBlobVertexShader, kBlobFragmentShader);
    blobViewProjection_ = blobProgram_->Uniform("uViewProjection");
    glGenBuffers(1, &instances_);
    for (int k = 0; k < kMeshKinds; ++k) {
        const MeshData data = BuildMesh(static_cast<MeshKind>(k));
        SetUpMesh(meshes_[static_cast<size_t>(k)], data.vertices.data(), data.vertices.size() * sizeof(MeshVertex),
                  data.indices.data(), data.indices.size() * sizeof(uint16_t), GL_UNSIGNED_SHORT,
                  static_cast<GLsizei>(data.indices.size()));
    }
}

void SceneRenderer::SetUpMesh(MeshBuffers& mesh, const void* vertices, size_t vertexBytes, const void* indices,
                              size_t indexBytes, GLenum indexType, GLsizei indexCount) {
    static_assert(sizeof(MeshVertex) == sizeof(ModelVertex), "models and primitives share one vertex layout");
    glGenVertexArrays(1, &mesh.vao);
    glGenBuffers(1, &mesh.vertices);
    glGenBuffers(1, &mesh.indices);
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), vertices, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes), indices, GL_STATIC_DRAW);
    mesh.indexCount = indexCount;
    mesh.indexType = indexType;
    for (GLuint location = kFirstInstanceAttribute; location <= kLastInstanceAttribute; ++location) {
        glEnableVertexAttribArray(location);
        glVertexAttribDivisor(location, 1);
    }
    glBindVertexArray(0);
}

void SceneRenderer::UploadParts(const ModelLibrary& models) {
    while (parts_.size() < models.PartCount()) {
        const ModelMesh& part = models.Part(parts_.size());
        MeshBuffers& mesh = parts_.emplace_back();
        SetUpMesh(mesh, part.vertices.data(), part.vertices.size() * sizeof(ModelVertex), part.indices.data(),
                  part.indices.size() * sizeof(uint32_t), GL_UNSIGNED_INT, static_cast<GLsizei>(part.indices.size()));
    }
}

SceneRenderer::~SceneRenderer() {
    for (MeshBuffers& mesh : meshes_) {
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(1, &mesh.vertices);
        glDeleteBuffers(1, &mesh.indices);
    }
    for (MeshBuffers& mesh : parts_) {
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(1, &mesh.vertices);
        glDeleteBuffers(1, &mesh.indices);
    }
    glDeleteBuffers(1, &instances_);
}

void SceneRenderer::Render(const DrawList& list, const Camera3D& camera, int width, int height) {
    staging_.clear();
    opaque_.clear();
    blobs_.clear();
    translucent_.clear();
    auto addOpaque = [&](const MeshBuffers& mesh, bool cull, const std::vector<Instance>& instances) {
        if (instances.empty()) return;
        opaque_.push_back({&mesh, cull, staging_.size(), instances.size()});
        staging_.insert(staging_.end(), instances.begin(), instances.end());
    };
    // What stands on the ground first, the ground and what lies flat on it last: the depth test
    // then skips the ground's hidden pixels instead of shading them and painting over them.
    if (list.models) UploadParts(*list.models);
    for (size_t p = 0; p < list.modelParts.size() && p < parts_.size(); ++p)
        addOpaque(parts_[p], true, list.modelParts[p]);
    for (int k = 0; k < kMeshKinds; ++k) {
        const auto kind = static_cast<MeshKind>(k);
        if (kind != MeshKind::Plane)
            addOpaque(meshes_[static_cast<size_t>(k)], IsClosed(kind), list.opaque[static_cast<size_t>(k)]);
    }
    addOpaque(meshes_[static_cast<size_t>(MeshKind::Plane)], false, list.opaque[static_cast<size_t>(MeshKind::Plane)]);
    if (!list.blobs.empty()) {
        blobs_.push_back({&meshes_[static_cast<size_t>(MeshKind::Blob)], false, staging_.size(), list.blobs.size()});
        staging_.insert(staging_.end(), list.blobs.begin(), list.blobs.end());
    }
    for (int k = 0; k < kMeshKinds; ++k) {
        const auto& instances = list.translucent[static_cast<size_t>(k)];
        if (instances.empty()) continue;
        sortScratch_.clear();
        for (const Instance& instance : instances)
            sortScratch_.emplace_back((instance.model.translation() - camera.eye).sqrMagnitude(), &instance);
        // Far first, so nearer glass blends over what lies behind it.
        std::sort(sortScratch_.begin(), sortScratch_.end(),
                  [](const auto& a, const auto& b) { return a.first > b.first; });
        translucent_.push_back(
            {&meshes_[static_cast<size_t>(k)], IsClosed(static_cast<MeshKind>(k)), staging_.size(), instances.size()});
        for (const auto& entry : sortScratch_) staging_.push_back(*entry.second);
    }

    glViewport(0, 0, width, height);
    glClearColor(kSky[0], kSky[1], kSky[2], kSky[3]);
    glClearDepth(1.0);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (staging_.empty()) return;
    Upload();  // leaves the instance buffer bound for the attribute pointers below

    const Matrix4 viewProjection = camera.projection * camera.view;
    glUseProgram(program_->id());
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, viewProjection.m.data());
    glUniform3f(eye_, camera.eye.x, camera.eye.y, camera.eye.z);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // The world is left-handed (x right, y up, z into the screen), so faces that look at the
    // camera come out clockwise.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    cullOn_ = std::nullopt;
    size_t trianglesSinceFlush = 0;
    for (const Batch& batch : opaque_) {
        SetCulling(batch.cull);
        Draw(batch);
        // A software renderer shades what it was given only once it is flushed, and then on its
        // own threads: handing over the frame in parts lets them shade one part while this
        // thread transforms the next, instead of all of it at the swap.
        trianglesSinceFlush += batch.count * static_cast<size_t>(batch.mesh->indexCount) / 3;
        if (trianglesSinceFlush >= kFlushTriangles) {
            glFlush();
            trianglesSinceFlush = 0;
        }
    }

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    if (!blobs_.empty()) {
        glUseProgram(blobProgram_->id());
        glUniformMatrix4fv(blobViewProjection_, 1, GL_FALSE, viewProjection.m.data());
        glDisable(GL_CULL_FACE);
        cullOn_ = std::nullopt;
        for (const Batch& batch : blobs_) Draw(batch);
        glUseProgram(program_->id());
    }
    for (const Batch& batch : translucent_) {
        SetCulling(batch.cull);
        Draw(batch);
    }

    // The world is shaded while the labels and widgets are drawn over it.
    glFlush();
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glUseProgram(0);
}

void SceneRenderer::Upload() {
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    const size_t bytes = staging_.size() * sizeof(Instance);
    if (staging_.size() > instanceCapacity_) instanceCapacity_ = std::max(staging_.size(), instanceCapacity_ * 2);
    // Fresh storage each frame, so the driver need not wait for last frame's draws to finish.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(Instance)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), staging_.data());
}

// Closed meshes hide their back faces; open ones (planes, quads) show and light both sides.
void SceneRenderer::SetCulling(bool cull) {
    if (cullOn_ == cull) return;
    if (cull) glEnable(GL_CULL_FACE);
    else glDisable(GL_CULL_FACE);
    glUniform1i(twoSided_, cull ? 0 : 1);
    cullOn_ = cull;
}

void SceneRenderer::Draw(const Batch& batch) {
    const MeshBuffers& mesh = *batch.mesh;
    glBindVertexArray(mesh.vao);
    const size_t base = batch.first * sizeof(Instance);
    const GLsizei stride = sizeof(Instance);
    auto at = [&](size_t offset) { return reinterpret_cast<const void*>(base + offset); };
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(kFirstInstanceAttribute + c, 4, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(Instance, model) + c * 4 * sizeof(float)));
    glVertexAttribPointer(kLastInstanceAttribute, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, color)));
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, mesh.indexType, nullptr, static_cast<GLsizei>(batch.count));
}

}  // namespace desktop
