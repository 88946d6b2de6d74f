/*
 * GoogleTest finds the PrintTo overloads by argument-dependent lookup, so they have to stay in the
 * namespace of the math types. Near and SameRotation use them through PrintToString and return an
 * AssertionResult, which lets EXPECT_TRUE show both values on failure.
 */
#pragma once
// Readable failure output and tolerance checks for the math types.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
inline void PrintTo(Vector2 v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(Vector3 v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
inline void PrintTo(Quaternion q, std::ostream* os) {
    *os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
}  // namespace engine

inline testing::AssertionResult Near(engine::Vector3 actual, engine::Vector3 expected, float tolerance = 1e-4f) {
    const engine::Vector3 d = actual - expected;
    // The limit holds per component and is inclusive, so a tolerance of 0 demands equal values. A
    // NaN fails every comparison and is never near.
    if (std::fabs(d.x) <= tolerance && std::fabs(d.y) <= tolerance && std::fabs(d.z) <= tolerance) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << testing::PrintToString(actual) << " is not within " << tolerance << " of "
                                       << testing::PrintToString(expected);
}

// The same rotation: q and -q both pass.
inline testing::AssertionResult SameRotation(engine::Quaternion actual, engine::Quaternion expected,
                                             float tolerance = 1e-4f) {
    // For unit quaternions this is the cosine of half the angle between them, so the default
    // tolerance accepts about 1.6 degrees.
    const float dot = std::fabs(engine::Quaternion::Dot(actual, expected));
    if (dot >= 1.0f - tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << testing::PrintToString(actual) << " is not the rotation "
                                       << testing::PrintToString(expected) << " (|dot| " << dot << ")";
}
