#include "desktop/render/SceneRenderer.h"

#include <algorithm>

namespace desktop {

namespace {

static_assert(sizeof(Instance) == 29 * sizeof(float), "instances are uploaded as 29 packed floats");

const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec3 aNormalRow0;
layout(location = 7) in vec3 aNormalRow1;
layout(location = 8) in vec3 aNormalRow2;
layout(location = 9) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec3 vLocal;
out vec4 vColor;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vNormal = vec3(dot(aNormalRow0, aNormal), dot(aNormalRow1, aNormal), dot(aNormalRow2, aNormal));
    vLocal = aPosition;
    vColor = aColor;
    gl_Position = uViewProjection * (model * vec4(aPosition, 1.0));
}
)";

const char* kFragmentShader = R"(#version 330 core
in vec3 vNormal;
in vec3 vLocal;
in vec4 vColor;
uniform int uBlob;
out vec4 fragColor;
const vec3 kToLight = normalize(vec3(-0.35, 1.0, -0.6));
const vec3 kLight = vec3(0.62, 0.60, 0.56);
const vec3 kSky = vec3(0.50, 0.53, 0.58);
const vec3 kGround = vec3(0.32, 0.30, 0.27);
void main() {
    if (uBlob == 1) {
        float r = length(vLocal.xz) * 2.0;
        fragColor = vec4(0.0, 0.0, 0.0, vColor.a * (1.0 - smoothstep(0.25, 1.0, r)));
        return;
    }
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 ambient = mix(kGround, kSky, n.y * 0.5 + 0.5);
    vec3 lit = vColor.rgb * (ambient + kLight * max(dot(n, kToLight), 0.0));
    fragColor = vec4(min(lit, vec3(1.0)), vColor.a);
}
)";

constexpr float kSky[4] = {0.62f, 0.80f, 0.93f, 1.0f};

bool IsClosed(MeshKind kind) { return StandsOnOrigin(kind); }

}  // namespace

SceneRenderer::SceneRenderer() {
    program_ = std::make_unique<GlProgram>("scene", kVertexShader, kFragmentShader);
    viewProjection_ = program_->Uniform("uViewProjection");
    blobMode_ = program_->Uniform("uBlob");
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
    for (GLuint location = 2; location <= 9; ++location) {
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
    for (int k = 0; k < kMeshKinds; ++k) {
        const auto& instances = list.opaque[static_cast<size_t>(k)];
        if (instances.empty()) continue;
        opaque_.push_back(
            {&meshes_[static_cast<size_t>(k)], IsClosed(static_cast<MeshKind>(k)), staging_.size(), instances.size()});
        staging_.insert(staging_.end(), instances.begin(), instances.end());
    }
    if (list.models) UploadParts(*list.models);
    for (size_t p = 0; p < list.modelParts.size() && p < parts_.size(); ++p) {
        const auto& instances = list.modelParts[p];
        if (instances.empty()) continue;
        opaque_.push_back({&parts_[p], true, staging_.size(), instances.size()});
        staging_.insert(staging_.end(), instances.begin(), instances.end());
    }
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
    Upload();

    glUseProgram(program_->id());
    const Matrix4 viewProjection = camera.projection * camera.view;
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, viewProjection.m.data());
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // The world is left-handed (x right, y up, z into the screen), so faces that look at the
    // camera come out clockwise.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glUniform1i(blobMode_, 0);
    for (const Batch& batch : opaque_) Draw(batch);

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glUniform1i(blobMode_, 1);
    for (const Batch& batch : blobs_) Draw(batch);
    glUniform1i(blobMode_, 0);
    for (const Batch& batch : translucent_) Draw(batch);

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

void SceneRenderer::Draw(const Batch& batch) {
    const MeshBuffers& mesh = *batch.mesh;
    if (batch.cull) glEnable(GL_CULL_FACE);
    else glDisable(GL_CULL_FACE);
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    const size_t base = batch.first * sizeof(Instance);
    const GLsizei stride = sizeof(Instance);
    auto at = [&](size_t offset) { return reinterpret_cast<const void*>(base + offset); };
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(Instance, model) + c * 4 * sizeof(float)));
    for (GLuint r = 0; r < 3; ++r)
        glVertexAttribPointer(6 + r, 3, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(Instance, normal) + r * 3 * sizeof(float)));
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, color)));
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, mesh.indexType, nullptr, static_cast<GLsizei>(batch.count));
}

}  // namespace desktop
