#pragma once
// The arcs along which harvest units, products and coins fly. t is not clamped: values outside
// [0, 1] extend the curve beyond its end points. Scenes may also carry it as a component, which
// does nothing of its own.
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

class BezierCurve : public engine::Component {
public:
    template <class V>
    void Fields(V& /*v*/) {}

    // (1-t)^2 p0 + 2 (1-t) t p1 + t^2 p2, per component in single precision.
    static engine::Vector3 CalculateQuadraticBezierPoint(float t, engine::Vector3 p0, engine::Vector3 p1,
                                                         engine::Vector3 p2);
    // (1-t)^3 p0 + 3 (1-t)^2 t p1 + 3 (1-t) t^2 p2 + t^3 p3.
    static engine::Vector3 CalculateCubicBezierPoint(float t, engine::Vector3 p0, engine::Vector3 p1,
                                                     engine::Vector3 p2, engine::Vector3 p3);
};
