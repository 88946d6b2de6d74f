/*
 * Evaluates both curves as sums of weighted control points; the weights add up to 1, so shifting
 * every control point shifts the result equally.
 */
#include "game/core/BezierCurve.h"

using engine::Vector3;

Vector3 BezierCurve::CalculateQuadraticBezierPoint(float t, Vector3 p0, Vector3 p1, Vector3 p2) {
    // At t = 0.5 the three weights are 0.25, 0.5 and 0.25.
    const float u = 1.0f - t;
    Vector3 point = (u * u) * p0;
    point += (2.0f * u * t) * p1;
    point += (t * t) * p2;
    return point;
}

Vector3 BezierCurve::CalculateCubicBezierPoint(float t, Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3) {
    const float u = 1.0f - t;
    const float uu = u * u;
    const float tt = t * t;
    Vector3 point = (uu * u) * p0;
    point += (3.0f * uu * t) * p1;
    point += (3.0f * u * tt) * p2;
    point += (tt * t) * p3;
    return point;
}
