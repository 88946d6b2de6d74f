#include "desktop/scene/DrawList.h"

#include <algorithm>
#include <cmath>

#include "desktop/scene/Pose.h"
#include "engine/anim/Animator.h"
#include "engine/app/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"

namespace desktop {

namespace {

constexpr float kLabelGap = 0.35f;
constexpr float kBlobLift = 0.03f;
constexpr float kBlobSpread = 1.25f;
constexpr float kBlobDarkness = 0.35f;
constexpr float kBlobFadeHeight = 4.0f;
constexpr Rgba kMissingColor{1, 0, 1, 1};

// Smaller planes sit a little higher, so the smaller of two coplanar planes wins the depth test.
float PlaneLift(float width, float depth) {
    const float area = std::fabs(width * depth);
    return 0.004f + 0.02f / (1.0f + std::sqrt(area));
}

Matrix4 MeshPlacement(MeshKind kind, engine::Vector3 size) {
    switch (kind) {
        case MeshKind::Plane:
            return Matrix4::Translation({0, PlaneLift(size.x, size.z), 0}) * Matrix4::Scale({size.x, 1, size.z});
        case MeshKind::Quad: return Matrix4::Scale({size.x, size.y, 1});
        default: return Matrix4::Scale(size) * Matrix4::Translation({0, 0.5f, 0});
    }
}

Instance MakeInstance(const Matrix4& model, const Rgba& color) { return {model, NormalMatrix(model), color}; }

}  // namespace

void DrawList::Clear() {
    for (auto& list : opaque) list.clear();
    for (auto& list : translucent) list.clear();
    blobs.clear();
    labels.clear();
}

size_t DrawList::InstanceCount() const {
    size_t n = blobs.size();
    for (const auto& list : opaque) n += list.size();
    for (const auto& list : translucent) n += list.size();
    return n;
}

void DrawListBuilder::Build(const engine::World& world, float seconds, DrawList& out) {
    out.Clear();
    seconds_ = seconds;
    const Matrix4 identity;
    for (const engine::GameObject* root : world.Roots()) Visit(*root, identity, out);
}

void DrawListBuilder::Visit(const engine::GameObject& object, const Matrix4& parent, DrawList& out) {
    if (!object.activeSelf() || object.IsDestroyed()) return;
    const engine::Transform& t = object.transform();
    Matrix4 world = parent * Matrix4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    if (const engine::Animator* animator = object.GetComponent<engine::Animator>(); animator && animator->enabled()) {
        const Pose pose = PoseOf(*animator, seconds_, object.look.mesh.empty() ? 0 : object.look.size.y);
        if (!pose.IsRest()) world = world * pose.matrix();
    }
    if (!object.look.empty()) {
        // Widgets are laid out in screen pixels; the widget painter draws them.
        if (object.GetComponent<engine::RectTransform>()) return;
        AddLook(object, world, out);
    }
    for (const engine::GameObject* child : object.children()) Visit(*child, world, out);
}

void DrawListBuilder::AddLook(const engine::GameObject& object, const Matrix4& world, DrawList& out) {
    const engine::Look& look = object.look;
    if (!look.label.empty()) {
        const float top = look.mesh.empty() ? 0 : look.size.y;
        out.labels.push_back({world.TransformPoint({0, top + kLabelGap, 0}), &look.label});
    }
    if (look.mesh.empty()) return;

    bool known = true;
    const MeshKind kind = MeshKindFromName(look.mesh, &known);
    if (!known && warnedMeshes_.insert(look.mesh).second)
        engine::Log::Warn("Render", "look of \"" + object.name() + "\": unknown mesh \"" + look.mesh + "\", drawn as a box");
    std::optional<Rgba> parsed = ParseLookColor(look.color);
    if (!parsed && warnedColors_.insert(look.color).second)
        engine::Log::Warn("Render", "look of \"" + object.name() + "\": colour \"" + look.color + "\" is not #rrggbb(aa)");
    const Rgba color = parsed.value_or(kMissingColor);
    if (color[3] <= 0) return;

    const Matrix4 model = world * MeshPlacement(kind, look.size);
    auto& lists = color[3] < 1 ? out.translucent : out.opaque;
    lists[static_cast<size_t>(kind)].push_back(MakeInstance(model, color));
    if (!StandsOnOrigin(kind)) return;

    // The blob: under the mesh's centre, as wide as its footprint, fading with the height of its base.
    const engine::Vector3 center = model.translation();
    const float base = world.translation().y;
    if (base < -0.01f) return;
    const float strength = kBlobDarkness * color[3] * (1.0f - std::min(1.0f, base / kBlobFadeHeight));
    if (strength <= 0.02f) return;
    const float width = model.column(0).magnitude() * kBlobSpread;
    const float depth = model.column(2).magnitude() * kBlobSpread;
    const Matrix4 blob = Matrix4::Translation({center.x, kBlobLift, center.z}) * Matrix4::Scale({width, 1, depth});
    out.blobs.push_back(MakeInstance(blob, {0, 0, 0, strength}));
}

}  // namespace desktop
