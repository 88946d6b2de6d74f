#include "engine/math/Quaternion.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

// Two rotations closer than this (as 1 - |dot|) are treated as the same.
constexpr float kSameRotation = 1e-6f;

// Rotation matrix element (row, column) of a unit quaternion.
struct Basis {
    float m00, m01, m02, m10, m11, m12, m20, m21, m22;
};

Basis ToBasis(Quaternion q) {
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    return {1.0f - 2.0f * (yy + zz), 2.0f * (xy - wz),        2.0f * (xz + wy),
            2.0f * (xy + wz),        1.0f - 2.0f * (xx + zz), 2.0f * (yz - wx),
            2.0f * (xz - wy),        2.0f * (yz + wx),        1.0f - 2.0f * (xx + yy)};
}

Quaternion FromBasis(const Basis& m) {
    const float trace = m.m00 + m.m11 + m.m22;
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        return {(m.m21 - m.m12) / s, (m.m02 - m.m20) / s, (m.m10 - m.m01) / s, 0.25f * s};
    }
    if (m.m00 > m.m11 && m.m00 > m.m22) {
        const float s = std::sqrt(1.0f + m.m00 - m.m11 - m.m22) * 2.0f;
        return {0.25f * s, (m.m01 + m.m10) / s, (m.m02 + m.m20) / s, (m.m21 - m.m12) / s};
    }
    if (m.m11 > m.m22) {
        const float s = std::sqrt(1.0f + m.m11 - m.m00 - m.m22) * 2.0f;
        return {(m.m01 + m.m10) / s, 0.25f * s, (m.m12 + m.m21) / s, (m.m02 - m.m20) / s};
    }
    const float s = std::sqrt(1.0f + m.m22 - m.m00 - m.m11) * 2.0f;
    return {(m.m02 + m.m20) / s, (m.m12 + m.m21) / s, 0.25f * s, (m.m10 - m.m01) / s};
}

// An angle in degrees wrapped into [0, 360).
float WrapDegrees(float degrees) {
    const float wrapped = Mathf::Repeat(degrees, 360.0f);
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
    return AngleAxis(yDegrees, Vector3::up) * AngleAxis(xDegrees, Vector3::right) *
           AngleAxis(zDegrees, Vector3::forward);
}

Vector3 Quaternion::eulerAngles() const {
    const Basis m = ToBasis(Normalize(*this));
    // With R = Ry * Rx * Rz: m12 = -sin(x), m02 / m22 = tan(y), m10 / m11 = tan(z).
    const float sinX = Mathf::Clamp(-m.m12, -1.0f, 1.0f);
    const float pitch = std::asin(sinX);
    if (Mathf::Abs(sinX) < 0.99999f) {
        const float yaw = std::atan2(m.m02, m.m22);
        const float roll = std::atan2(m.m10, m.m11);
        return {WrapDegrees(pitch * Mathf::Rad2Deg), WrapDegrees(yaw * Mathf::Rad2Deg),
                WrapDegrees(roll * Mathf::Rad2Deg)};
    }
    // Looking straight up or down, yaw and roll turn about the same axis: put it all in yaw.
    const float yaw = std::atan2(-m.m20, m.m00);
    return {WrapDegrees(pitch * Mathf::Rad2Deg), WrapDegrees(yaw * Mathf::Rad2Deg), 0.0f};
}

Quaternion Quaternion::AngleAxis(float angleDegrees, Vector3 axis) {
    const Vector3 unit = axis.normalized();
    if (unit.IsZero()) return identity;
    const float half = angleDegrees * Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(half);
    return {unit.x * s, unit.y * s, unit.z * s, std::cos(half)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = forward.normalized();
    if (f.IsZero()) return identity;
    Vector3 r = Vector3::Cross(up, f);
    if (r.IsZero()) return FromToRotation(Vector3::forward, f);
    r.Normalize();
    const Vector3 u = Vector3::Cross(f, r);
    // Columns of the matrix are the rotated right, up and forward axes.
    return Normalize(FromBasis({r.x, u.x, f.x, r.y, u.y, f.y, r.z, u.z, f.z}));
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = from.normalized();
    const Vector3 b = to.normalized();
    if (a.IsZero() || b.IsZero()) return identity;
    const float d = Vector3::Dot(a, b);
    if (d >= 1.0f - kSameRotation) return identity;
    if (d <= -1.0f + kSameRotation) {
        // Opposite directions: any axis perpendicular to a will do.
        Vector3 axis = Vector3::Cross(Vector3::right, a);
        if (axis.IsZero()) axis = Vector3::Cross(Vector3::up, a);
        return AngleAxis(180.0f, axis);
    }
    const Vector3 c = Vector3::Cross(a, b);
    const float s = std::sqrt((1.0f + d) * 2.0f);
    return Normalize({c.x / s, c.y / s, c.z / s, s * 0.5f});
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    const float d = Mathf::Min(Mathf::Abs(Dot(a, b)), 1.0f);
    if (d > 1.0f - kSameRotation) return 0.0f;
    return std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Inverse(Quaternion q) {
    const float lengthSquared = Dot(q, q);
    if (lengthSquared <= 0.0f) return identity;
    return {-q.x / lengthSquared, -q.y / lengthSquared, -q.z / lengthSquared, q.w / lengthSquared};
}

Quaternion Quaternion::Normalize(Quaternion q) {
    const float length = std::sqrt(Dot(q, q));
    if (length < 1e-20f) return identity;
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float cosine = Dot(a, b);
    if (cosine < 0.0f) {
        // q and -q are the same rotation; take the shorter way round.
        b = {-b.x, -b.y, -b.z, -b.w};
        cosine = -cosine;
    }
    float wa = 1.0f - t;
    float wb = t;
    if (cosine < 0.9995f) {
        const float theta = std::acos(cosine);
        const float sinTheta = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / sinTheta;
        wb = std::sin(t * theta) / sinTheta;
    }
    return Normalize({wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w});
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    // A full step lands on the goal itself rather than on a slerp of it that is off by rounding.
    if (angle == 0.0f || maxDegreesDelta >= angle) return to;
    return SlerpUnclamped(from, to, maxDegreesDelta / angle);
}

Vector3 operator*(Quaternion q, Vector3 v) {
    // v' = v + w t + q.xyz x t, with t = 2 (q.xyz x v).
    const Vector3 axis{q.x, q.y, q.z};
    const Vector3 t = Vector3::Cross(axis, v) * 2.0f;
    return v + t * q.w + Vector3::Cross(axis, t);
}

bool operator==(Quaternion a, Quaternion b) { return Mathf::Abs(Quaternion::Dot(a, b)) > 1.0f - kSameRotation; }

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return Normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
}

}  // namespace engine
