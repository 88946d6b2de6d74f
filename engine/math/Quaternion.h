#pragma once
// A rotation as a unit quaternion in single precision.
// Euler angles are in degrees and are applied z first, then x, then y (roll, pitch, yaw), so
// Euler(x, y, z) == AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward).
#include "engine/math/Vector3.h"

namespace engine {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static const Quaternion identity;

    static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
    static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // The Euler angles (each in [0, 360)) that give this rotation back through Euler().
    Vector3 eulerAngles() const;

    // A rotation of angle degrees about axis; identity for a (nearly) zero axis.
    static Quaternion AngleAxis(float angleDegrees, Vector3 axis);
    // The rotation whose forward (+z) points along forward and whose up is as close to up as the
    // forward allows. A zero forward gives identity; a forward parallel to up turns forward onto
    // it along the shortest arc.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up);
    // The shortest-arc rotation that turns direction from onto direction to.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);

    static constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Angle in degrees between two rotations (0 to 180).
    static float Angle(Quaternion a, Quaternion b);
    static Quaternion Inverse(Quaternion q);
    static Quaternion Normalize(Quaternion q);
    Quaternion normalized() const { return Normalize(*this); }

    // Spherical interpolation along the shorter arc; Slerp clamps t to [0, 1].
    // Component-wise blend along the shorter way, normalised; t is clamped to [0, 1].
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    // Turns from towards to by at most maxDegreesDelta; reaches to exactly when close enough.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);
};

inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};

// Composition: (a * b) applies b first, then a.
constexpr Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates a vector.
Vector3 operator*(Quaternion rotation, Vector3 point);

// Equal when they describe (almost) the same rotation; q and -q count as equal.
bool operator==(Quaternion a, Quaternion b);
inline bool operator!=(Quaternion a, Quaternion b) { return !(a == b); }

}  // namespace engine
