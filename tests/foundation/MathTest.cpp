/*
 * Pins the scalar, vector and quaternion math to fixed inputs with known results. Each test stands
 * alone and shares no state, so they can run in any order. Results that must be exact are compared
 * with EXPECT_EQ or a tolerance of 0, while rounded ones go through EXPECT_NEAR, EXPECT_FLOAT_EQ,
 * Near or SameRotation. Together the cases fix the conventions that callers rely on: right cross
 * up is forward, Euler angles turn about Z, then X, then Y, and a product of quaternions applies
 * its right operand first.
 */
#include <gtest/gtest.h>

#include "engine/math/Mathf.h"
#include "tests/foundation/MathTestSupport.h"

using engine::Mathf;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

TEST(Mathf, ScalarHelpersMatchKnownValues) {
    EXPECT_EQ(Mathf::Clamp(5.0f, 0.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::Clamp(-1.0f, 0.0f, 3.0f), 0.0f);
    EXPECT_EQ(Mathf::Clamp(2.0f, 0.0f, 3.0f), 2.0f);
    // Integer arguments must clamp to the same bounds as floats.
    EXPECT_EQ(Mathf::Clamp(7, 0, 5), 5);
    EXPECT_EQ(Mathf::Clamp(-7, 0, 5), 0);
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
    EXPECT_EQ(Mathf::Clamp01(-0.5f), 0.0f);

    // Lerp limits t to 0..1, so t = 2 stops at 10 and t = -1 at 0. LerpUnclamped carries on along
    // the line: 0 + 10 * 2 = 20.
    EXPECT_FLOAT_EQ(Mathf::Lerp(0.0f, 10.0f, 0.25f), 2.5f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(0.0f, 10.0f, 2.0f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(0.0f, 10.0f, -1.0f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0.0f, 10.0f, 2.0f), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 15.0f), 0.5f);
    // Both ends are equal, so there is no range to divide by; the result is defined as 0.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10.0f, 10.0f, 15.0f), 0.0f);

    // The step is a maximum: 9 + 3 would pass the target, so the result is 10. The sign of the
    // move comes from the target, not from the step.
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);

    EXPECT_FLOAT_EQ(180.0f * Mathf::Deg2Rad, 3.14159265f);
    EXPECT_FLOAT_EQ(Mathf::PI * Mathf::Rad2Deg, 180.0f);
}

// The permitted difference grows with the operands: 0.5 passes next to 1e6, yet 0.001 fails next
// to 1. Next to 0 there is hardly any room left, so even 1e-6 counts as different.
TEST(Mathf, ApproximatelyIsRelativeToMagnitude) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-6f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
}

// Repeat brings a value into 0..360 with 360 itself excluded, so 720 gives 0 and -10 gives 350.
// DeltaAngle takes the shorter way from a to b: 0 to 190 is 190 - 360 = -170. An exact half turn
// comes out as +180, even for 0 to -180.
TEST(Mathf, AnglesWrap) {
    struct Case {
        float a, b, repeat360, delta;
    };
    // Repeat(a, 360) and DeltaAngle(a, b).
    const Case cases[] = {
        {370.0f, 350.0f, 10.0f, -20.0f}, {-10.0f, 10.0f, 350.0f, 20.0f}, {720.0f, 180.0f, 0.0f, 180.0f},
        {0.0f, 190.0f, 0.0f, -170.0f},   {0.0f, -180.0f, 0.0f, 180.0f},  {350.0f, 10.0f, 350.0f, 20.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Mathf::Repeat(c.a, 360.0f), c.repeat360, 1e-4f) << "Repeat " << c.a;
        EXPECT_NEAR(Mathf::DeltaAngle(c.a, c.b), c.delta, 1e-4f) << "DeltaAngle " << c.a << " " << c.b;
    }
}

TEST(Vector, ZeroTestAndNormaliseUseTheGameThresholds) {
    // Squared length below 9.99999944e-11 is zero; 1e-5 is the longest vector that normalises to zero.
    EXPECT_TRUE(Vector3(1e-6f, 0.0f, 0.0f).IsZero());
    // The test uses the whole squared length, not single components: 2 * (5e-6)^2 = 5e-11, which
    // is below the threshold.
    EXPECT_TRUE(Vector3(5e-6f, 5e-6f, 0.0f).IsZero());
    EXPECT_FALSE(Vector3(2e-5f, 0.0f, 0.0f).IsZero());
    // The comparison is a strict less-than. A vector of length 1e-5 is therefore not zero,
    // although normalized() still turns it into the zero vector below.
    EXPECT_FALSE(Vector3(1e-5f, 0.0f, 0.0f).IsZero());  // squared length is the threshold itself
    EXPECT_TRUE(Vector2(1e-6f, 0.0f).IsZero());
    EXPECT_FALSE(Vector2(2e-5f, 0.0f).IsZero());

    EXPECT_EQ(Vector3(1e-5f, 0.0f, 0.0f).normalized().sqrMagnitude(), 0.0f);
    EXPECT_EQ(Vector2(0.0f, 1e-5f).normalized().sqrMagnitude(), 0.0f);
    EXPECT_TRUE(Near(Vector3(2e-5f, 0.0f, 0.0f).normalized(), Vector3::right, 1e-6f));
    EXPECT_TRUE(Near(Vector3(3.0f, 0.0f, 4.0f).normalized(), {0.6f, 0.0f, 0.8f}, 1e-6f));
    EXPECT_FLOAT_EQ(Vector2(3.0f, 4.0f).normalized().x, 0.6f);

    Vector3 v(0.0f, 0.0f, 2.0f);
    // Normalize changes the vector in place, unlike normalized(), which returns the result. A
    // length of 2 divides exactly, so the tolerance can be 0.
    v.Normalize();
    EXPECT_TRUE(Near(v, Vector3::forward, 0.0f));

    // Equality is the zero test on the difference, not bit equality.
    EXPECT_EQ(Vector3(1.0f, 2.0f, 3.0f), Vector3(1.0f, 2.0f, 3.000001f));
    // The z values differ by 0.001, whose square of 1e-6 is far above the zero threshold. The pair
    // before differs by about 1e-6, whose square of about 1e-12 is below it.
    EXPECT_NE(Vector3(1.0f, 2.0f, 3.0f), Vector3(1.0f, 2.0f, 3.001f));
}

TEST(Vector, ProductsDistancesAndSteps) {
    EXPECT_FLOAT_EQ(Vector3::Dot({1, 2, 3}, {4, 5, 6}), 32.0f);
    // These two products fix the handedness of the axes; swapping the operands would flip the sign
    // of the result.
    EXPECT_TRUE(Near(Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward, 0.0f));
    EXPECT_TRUE(Near(Vector3::Cross(Vector3::up, Vector3::forward), Vector3::right, 0.0f));
    EXPECT_TRUE(Near(Vector3::Cross({1, 2, 3}, {4, 5, 6}), {-3, 6, -3}, 0.0f));
    EXPECT_TRUE(Near(Vector3::Scale({1, 2, 3}, {2, 3, 4}), {2, 6, 12}, 0.0f));
    EXPECT_FLOAT_EQ(Vector3(1, 2, 2).magnitude(), 3.0f);
    EXPECT_FLOAT_EQ(Vector3::Distance({1, 2, 3}, {4, 6, 3}), 5.0f);
    EXPECT_FLOAT_EQ(Vector2::Distance({1, 1}, {4, 5}), 5.0f);

    EXPECT_TRUE(Near(Vector3::Lerp({0, 0, 0}, {10, 20, 30}, 0.5f), {5, 10, 15}));
    EXPECT_TRUE(Near(Vector3::Lerp({0, 0, 0}, {10, 20, 30}, 1.5f), {10, 20, 30}));
    EXPECT_TRUE(Near(Vector3::LerpUnclamped({0, 0, 0}, {10, 20, 30}, 1.5f), {15, 30, 45}));
    // Near only takes Vector3, so the Vector2 result is widened, with z becoming 0.
    EXPECT_TRUE(Near(Vector3(Vector2::Lerp({0, 0}, {4, 8}, 0.25f)), {1, 2, 0}));

    EXPECT_TRUE(Near(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3.0f), {3, 0, 0}));
    // A step equal to the distance of 5, or longer, must land on the target itself without
    // rounding, hence the tolerance of 0.
    EXPECT_TRUE(Near(Vector3::MoveTowards({0, 0, 0}, {0, 3, 4}, 5.0f), {0, 3, 4}, 0.0f));
    EXPECT_TRUE(Near(Vector3::MoveTowards({0, 0, 0}, {0, 3, 4}, 50.0f), {0, 3, 4}, 0.0f));
    EXPECT_TRUE(Near(Vector3(Vector2::MoveTowards({0, 0}, {0, 10}, 4.0f)), {0, 4, 0}));

    EXPECT_NEAR(Vector3::Angle(Vector3::right, Vector3::forward), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(Vector3::right, {1, 1, 0}), 45.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(Vector3::right, Vector3::left), 180.0f, 1e-4f);
    // A zero vector has no direction, so the angle is defined as 0 instead of coming from a
    // division by zero length.
    EXPECT_EQ(Vector3::Angle(Vector3::zero, Vector3::right), 0.0f);
    // The normal has length 2, so the projection has to allow for its squared length: the dot
    // product is 4, 4 / 4 * 2 = 2 is taken off y, and 0 is left.
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane({1, 2, 3}, Vector3::up * 2.0f), {1, 0, 3}));

    EXPECT_TRUE(Near(-Vector3(1, -2, 3) * 2.0f / 4.0f + Vector3::one, {0.5f, 2.0f, -0.5f}, 0.0f));
}

// The first rows turn about one axis each and fix the direction of a positive angle. The rows with
// two angles tell the order apart: under {90, 90, 0}, Y before X would leave up unmoved and then
// turn it forward, not right.
TEST(Quaternion, EulerAppliesZThenXThenY) {
    struct Case {
        Vector3 euler, input, expected;
    };
    const Case cases[] = {
        {{0, 90, 0}, Vector3::forward, Vector3::right},
        {{90, 0, 0}, Vector3::forward, Vector3::down},
        {{0, 0, 90}, Vector3::right, Vector3::up},
        {{0, 180, 0}, {1, 2, 3}, {-1, 2, -3}},
        // X before Y: up turns forward under x, then right under y.
        {{90, 90, 0}, Vector3::up, Vector3::right},
        // Z before X: right turns up under z, then forward under x.
        {{90, 0, 90}, Vector3::right, Vector3::forward},
        {{0, 45, 0}, Vector3::forward, {0.70710678f, 0, 0.70710678f}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.input, c.expected)) << testing::PrintToString(c.euler);
    }
    EXPECT_TRUE(SameRotation(Quaternion::Euler(0, 0, 0), Quaternion::identity));
    EXPECT_TRUE(Near(Quaternion::identity * Vector3(1, 2, 3), {1, 2, 3}, 0.0f));
}

// Many triples describe one rotation, so eulerAngles() settles on one of them, and the expected
// column may differ from the input. At a pitch of 90 only yaw minus roll matters: 30 - 20 gives
// yaw 10 and roll 0. At -90, reported as 270, it is the sum: 30 + 20 = 50.
TEST(Quaternion, EulerAnglesGiveTheRotationBack) {
    struct Case {
        Vector3 euler, expected;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, 200, -10}, {350, 200, 350}},
        {{45, 0, 0}, {45, 0, 0}},
        {{0, 0, 270}, {0, 0, 270}},
        {{80, 300, 15}, {80, 300, 15}},
        // Straight down: yaw and roll share an axis, roll folds into yaw.
        {{90, 30, 0}, {90, 30, 0}},
        {{90, 30, 20}, {90, 10, 0}},
        {{-90, 30, 20}, {270, 50, 0}},
    };
    for (const Case& c : cases) {
        const Vector3 angles = Quaternion::Euler(c.euler).eulerAngles();
        EXPECT_TRUE(Near(angles, c.expected, 2e-2f)) << testing::PrintToString(c.euler);
        // Feeding the angles back in must rebuild the rotation, whichever triple was chosen.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(angles), Quaternion::Euler(c.euler)))
            << testing::PrintToString(c.euler);
        // The upper bound is strict. A tiny negative angle plus 360 rounds to 360.0f in float and
        // would fail here.
        for (float a : {angles.x, angles.y, angles.z}) {
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
        }
    }
}

TEST(Quaternion, AxisAngleLookAndFromTo) {
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(90, Vector3::up), Quaternion::Euler(0, 90, 0)));
    // The axis need not have unit length, and a zero axis gives identity.
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(90, Vector3::up * 5.0f), Quaternion::Euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(90, Vector3::zero), Quaternion::identity));

    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::forward), Quaternion::identity));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::zero), Quaternion::identity));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation({1, 0, 1}), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::back), Quaternion::Euler(0, 180, 0)));
    // Looking down is a positive pitch, in line with Euler(90, 0, 0) turning forward to down.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation({0, -1, 1}), Quaternion::Euler(45, 0, 0)));
    // The second argument sets the roll: a roll of -90 carries up onto right, the requested up
    // direction.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::forward, Vector3::right), Quaternion::Euler(0, 0, -90)));
    // Looking along up: forward still ends up on the requested direction.
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::up) * Vector3::forward, Vector3::up));
    const Quaternion look = Quaternion::LookRotation({3, 1, -2});
    EXPECT_TRUE(Near(look * Vector3::forward, Vector3(3, 1, -2).normalized()));
    // Without an up argument the view must not roll, so its right axis stays horizontal.
    EXPECT_NEAR(Vector3::Dot(look * Vector3::right, Vector3::up), 0.0f, 1e-5f);

    EXPECT_TRUE(Near(Quaternion::FromToRotation(Vector3::forward, Vector3::right) * Vector3::forward, Vector3::right));
    // Opposite vectors have a zero cross product, which gives no axis to turn about. Any
    // perpendicular axis will do, so only the turned vector is checked, for two different starting
    // axes.
    EXPECT_TRUE(Near(Quaternion::FromToRotation(Vector3::forward, Vector3::back) * Vector3::forward, Vector3::back));
    EXPECT_TRUE(Near(Quaternion::FromToRotation(Vector3::right, Vector3::left) * Vector3::right, Vector3::left));
}

TEST(Quaternion, CompositionInverseAndAngle) {
    const Quaternion yaw90 = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(yaw90 * yaw90, Quaternion::Euler(0, 180, 0)));
    // a * b applies b first.
    const Quaternion pitch = Quaternion::Euler(90, 0, 0);
    // Pitch first turns up to forward, then yaw turns that to right. In the swapped product yaw
    // leaves up alone and pitch turns it to forward.
    EXPECT_TRUE(Near((yaw90 * pitch) * Vector3::up, Vector3::right));
    EXPECT_TRUE(Near((pitch * yaw90) * Vector3::up, Vector3::forward));

    const Quaternion q = Quaternion::Euler(12, 34, 56);
    EXPECT_TRUE(SameRotation(Quaternion::Inverse(q) * q, Quaternion::identity));
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * Vector3(1, 2, 3)), {1, 2, 3}));
    // A quaternion of length 0 has no inverse; identity is returned instead of a division by zero.
    EXPECT_TRUE(SameRotation(Quaternion::Inverse({0, 0, 0, 0}), Quaternion::identity));

    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, yaw90), 90.0f, 1e-3f);
    // 270 degrees one way is 90 the other, and Angle reports the shorter turn.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::Euler(0, 270, 0)), 90.0f, 1e-3f);
    // Negating all four components leaves the rotation the same, so the angle is exactly 0 and
    // operator== must accept the pair.
    EXPECT_EQ(Quaternion::Angle(q, {-q.x, -q.y, -q.z, -q.w}), 0.0f);
    EXPECT_EQ(q, Quaternion(-q.x, -q.y, -q.z, -q.w));
    EXPECT_NE(q, yaw90);
}

TEST(Quaternion, SlerpAndRotateTowards) {
    const Quaternion yaw90 = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(Quaternion::identity, yaw90, 0.5f), Quaternion::Euler(0, 45, 0)));
    // Slerp limits t to 0..1, whereas SlerpUnclamped with t = 2 doubles the 90 degree turn to 180.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(Quaternion::identity, yaw90, 2.0f), yaw90));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(Quaternion::identity, yaw90, -1.0f), Quaternion::identity));
    EXPECT_TRUE(
        SameRotation(Quaternion::SlerpUnclamped(Quaternion::identity, yaw90, 2.0f), Quaternion::Euler(0, 180, 0)));
    // The shorter way: 350 degrees of yaw is 10 degrees the other way round.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(Quaternion::identity, Quaternion::Euler(0, 350, 0), 0.5f),
                             Quaternion::Euler(0, -5, 0)));
    // Nearly equal rotations take the linear path without dividing by a tiny sine.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(Quaternion::identity, Quaternion::Euler(0, 0.01f, 0), 0.5f),
                             Quaternion::Euler(0, 0.005f, 0), 1e-6f));

    // The third argument is the largest turn in degrees: 30 of the 90 are covered.
    EXPECT_TRUE(
        SameRotation(Quaternion::RotateTowards(Quaternion::identity, yaw90, 30.0f), Quaternion::Euler(0, 30, 0)));
    // Only 10 degrees remain and 30 are allowed, so the target itself comes back; that is why the
    // components are compared exactly.
    const Quaternion reached = Quaternion::RotateTowards(Quaternion::Euler(0, 80, 0), yaw90, 30.0f);
    EXPECT_EQ(reached.x, yaw90.x);
    EXPECT_EQ(reached.y, yaw90.y);
    EXPECT_EQ(reached.w, yaw90.w);
    // Here both the remaining angle and the step are 0, a case where step divided by angle would
    // be 0 / 0.
    const Quaternion same = Quaternion::RotateTowards(yaw90, yaw90, 0.0f);
    EXPECT_EQ(same.y, yaw90.y);
}
