/*
 * Builds and combines the 4x4 matrices that place objects and project them for the camera.
 * Translation sits in m[12] to m[14], column 3 of at(row, column), and vectors are columns, so in
 * a product the right-hand matrix acts first. The builders that set only some elements rely on a
 * new Matrix4 being the identity.
 */
#include "desktop/scene/Matrix4.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace desktop {

Matrix4 operator*(const Matrix4& a, const Matrix4& b) {
    Matrix4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += a.at(row, k) * b.at(k, c);
            r.at(row, c) = sum;
        }
    }
    return r;
}

Matrix4 Matrix4::Translation(engine::Vector3 t) {
    Matrix4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Matrix4 Matrix4::Scale(engine::Vector3 s) {
    Matrix4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

// q must have unit length; otherwise the result is not a pure rotation.
Matrix4 Matrix4::Rotation(engine::Quaternion q) {
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    Matrix4 r;
    r.at(0, 0) = 1 - 2 * (y * y + z * z);
    r.at(0, 1) = 2 * (x * y - z * w);
    r.at(0, 2) = 2 * (x * z + y * w);
    r.at(1, 0) = 2 * (x * y + z * w);
    r.at(1, 1) = 1 - 2 * (x * x + z * z);
    r.at(1, 2) = 2 * (y * z - x * w);
    r.at(2, 0) = 2 * (x * z - y * w);
    r.at(2, 1) = 2 * (y * z + x * w);
    r.at(2, 2) = 1 - 2 * (x * x + y * y);
    return r;
}

Matrix4 Matrix4::TRS(engine::Vector3 t, engine::Quaternion q, engine::Vector3 s) {
    Matrix4 r = Rotation(q);
    // Scaling the columns equals multiplying by Scale(s) on the right, so a point is scaled, then
    // rotated, then moved.
    for (int row = 0; row < 3; ++row) {
        r.at(row, 0) *= s.x;
        r.at(row, 1) *= s.y;
        r.at(row, 2) *= s.z;
    }
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Matrix4 Matrix4::View(engine::Vector3 eye, engine::Quaternion rotation) {
    // The inverse of a rigid transform: the transposed rotation, then the rotated negative eye.
    Matrix4 r = Rotation(engine::Quaternion::Inverse(rotation));
    const engine::Vector3 t = r.TransformDirection(eye);
    r.m[12] = -t.x;
    r.m[13] = -t.y;
    r.m[14] = -t.z;
    return r;
}

Matrix4 Matrix4::Perspective(float fovDegrees, float aspect, float n, float f) {
    const float scale = 1.0f / std::tan(fovDegrees * 0.5f * engine::Mathf::Deg2Rad);
    Matrix4 r;
    // Cleared so that at(3, 3) is 0; a 1 left there would be added to w.
    r.m = {};
    r.at(0, 0) = scale / aspect;
    r.at(1, 1) = scale;
    // The camera looks along +z, so depth grows with z and w is z itself.
    r.at(2, 2) = (f + n) / (f - n);
    // After division by w, depth runs from -1 at n to 1 at f: with n = 1 and f = 3, z = 3 gives (2
    // * 3 - 3) / 3 = 1. n and f must differ.
    r.at(2, 3) = -2 * f * n / (f - n);
    r.at(3, 2) = 1;
    return r;
}

Matrix4 Matrix4::Orthographic(float halfHeight, float aspect, float n, float f) {
    Matrix4 r;
    r.at(0, 0) = 1.0f / (halfHeight * aspect);
    r.at(1, 1) = 1.0f / halfHeight;
    r.at(2, 2) = 2.0f / (f - n);
    r.at(2, 3) = -(f + n) / (f - n);
    return r;
}

// The bottom row is ignored and nothing is divided by w, so this does not suit a Perspective
// matrix.
engine::Vector3 Matrix4::TransformPoint(engine::Vector3 p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

engine::Vector3 Matrix4::TransformDirection(engine::Vector3 d) const {
    return {at(0, 0) * d.x + at(0, 1) * d.y + at(0, 2) * d.z, at(1, 0) * d.x + at(1, 1) * d.y + at(1, 2) * d.z,
            at(2, 0) * d.x + at(2, 1) * d.y + at(2, 2) * d.z};
}

}  // namespace desktop
