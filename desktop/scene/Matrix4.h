#pragma once
// A 4×4 single-precision matrix for the renderer, column-major as OpenGL reads it
// (m[column * 4 + row]). Transforms act on column vectors: M * p.
#include <array>
#include <cstddef>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace desktop {

struct Matrix4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int column) { return m[static_cast<std::size_t>(column * 4 + row)]; }
    float at(int row, int column) const { return m[static_cast<std::size_t>(column * 4 + row)]; }

    static Matrix4 Identity() { return {}; }
    static Matrix4 Translation(engine::Vector3 t);
    static Matrix4 Scale(engine::Vector3 s);
    static Matrix4 Rotation(engine::Quaternion q);
    // Translation * Rotation * Scale, the local matrix of a transform.
    static Matrix4 TRS(engine::Vector3 t, engine::Quaternion r, engine::Vector3 s);

    // The camera's view: world to camera space, where the camera looks along +z with +y up.
    static Matrix4 View(engine::Vector3 eye, engine::Quaternion rotation);
    // Camera space (looking along +z) to clip space; depth runs -1 at near to +1 at far.
    static Matrix4 Perspective(float verticalFovDegrees, float aspect, float nearPlane, float farPlane);
    static Matrix4 Orthographic(float halfHeight, float aspect, float nearPlane, float farPlane);

    engine::Vector3 TransformPoint(engine::Vector3 p) const;
    engine::Vector3 TransformDirection(engine::Vector3 d) const;
    engine::Vector3 translation() const { return {m[12], m[13], m[14]}; }
    engine::Vector3 column(int c) const {
        return {m[static_cast<std::size_t>(c * 4)], m[static_cast<std::size_t>(c * 4 + 1)],
                m[static_cast<std::size_t>(c * 4 + 2)]};
    }
};

Matrix4 operator*(const Matrix4& a, const Matrix4& b);

}  // namespace desktop
