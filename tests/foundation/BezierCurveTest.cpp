/*
 * Compares quadratic and cubic Bezier points with the curve's weights written out by hand, at the
 * ends, inside the curve and beyond it.
 */
#include <gtest/gtest.h>

#include "game/core/BezierCurve.h"
#include "tests/foundation/MathTestSupport.h"

using engine::Vector3;

namespace {
// The points have no symmetry, so swapping two arguments changes the result.
const Vector3 p0{1.0f, 2.0f, -4.0f};
const Vector3 p1{5.0f, 8.0f, 2.0f};
const Vector3 p2{-3.0f, 0.5f, 6.0f};
const Vector3 p3{10.0f, -6.0f, 1.0f};
}  // namespace

TEST(BezierCurve, QuadraticHitsItsEndsAndWeightsTheControlPoint) {
    // At t = 0 and t = 1 the other weights are exactly zero, so the ends must match with no
    // tolerance.
    EXPECT_TRUE(Near(BezierCurve::CalculateQuadraticBezierPoint(0.0f, p0, p1, p2), p0, 0.0f));
    EXPECT_TRUE(Near(BezierCurve::CalculateQuadraticBezierPoint(1.0f, p0, p1, p2), p2, 0.0f));
    EXPECT_TRUE(
        Near(BezierCurve::CalculateQuadraticBezierPoint(0.5f, p0, p1, p2), 0.25f * p0 + 0.5f * p1 + 0.25f * p2, 0.0f));
    // The weights are u * u, 2 * u * t and t * t with u = 1 - t: for t = 0.25 that is 0.5625,
    // 0.375 and 0.0625.
    EXPECT_TRUE(Near(BezierCurve::CalculateQuadraticBezierPoint(0.25f, p0, p1, p2),
                     0.5625f * p0 + 0.375f * p1 + 0.0625f * p2, 1e-6f));
    // Not clamped: t = 2 has u = -1, so the point is p0 - 4 p1 + 4 p2.
    EXPECT_TRUE(Near(BezierCurve::CalculateQuadraticBezierPoint(2.0f, p0, p1, p2), p0 - 4.0f * p1 + 4.0f * p2, 1e-5f));
    // Here u = 2, so the weights are 4, -4 and 1.
    EXPECT_TRUE(Near(BezierCurve::CalculateQuadraticBezierPoint(-1.0f, p0, p1, p2), 4.0f * p0 - 4.0f * p1 + p2, 1e-5f));
}

TEST(BezierCurve, CubicHitsItsEndsAndMidpoint) {
    EXPECT_TRUE(Near(BezierCurve::CalculateCubicBezierPoint(0.0f, p0, p1, p2, p3), p0, 0.0f));
    EXPECT_TRUE(Near(BezierCurve::CalculateCubicBezierPoint(1.0f, p0, p1, p2, p3), p3, 0.0f));
    // At the middle the weights are 1/8, 3/8, 3/8 and 1/8; x is (1 + 15 - 9 + 10) / 8 = 2.125.
    EXPECT_TRUE(Near(BezierCurve::CalculateCubicBezierPoint(0.5f, p0, p1, p2, p3),
                     (p0 + 3.0f * p1 + 3.0f * p2 + p3) / 8.0f, 1e-6f));
    // Not clamped: t = 2 has u = -1: -p0 + 6 p1 - 12 p2 + 8 p3.
    EXPECT_TRUE(Near(BezierCurve::CalculateCubicBezierPoint(2.0f, p0, p1, p2, p3),
                     -1.0f * p0 + 6.0f * p1 - 12.0f * p2 + 8.0f * p3, 1e-4f));
}
