// Two oriented boxes are tested with all fifteen separating axes at once, lane by lane; the answer
// must be the one the plain test, one axis after another, gives for every pair, down to the last
// bit of rounding: near-touching and parallel boxes included, where the two could part.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <random>

#include "engine/physics/Shape.h"

using namespace engine;

namespace {

// The separating-axis test written out one number at a time, as the physics once did it.
bool PlainBoxBox(const Shape& a, const Shape& b) {
    constexpr float kParallelSlack = 1e-6f;
    float R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            R[i][j] = Vector3::Dot(a.axis[i], b.axis[j]);
            AbsR[i][j] = std::fabs(R[i][j]) + kParallelSlack;
        }
    }
    const Vector3 d = b.center - a.center;
    const float t[3] = {Vector3::Dot(d, a.axis[0]), Vector3::Dot(d, a.axis[1]), Vector3::Dot(d, a.axis[2])};
    const float ah[3] = {a.half.x, a.half.y, a.half.z};
    const float bh[3] = {b.half.x, b.half.y, b.half.z};
    for (int i = 0; i < 3; ++i) {
        const float rb = bh[0] * AbsR[i][0] + bh[1] * AbsR[i][1] + bh[2] * AbsR[i][2];
        if (std::fabs(t[i]) >= ah[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ah[0] * AbsR[0][j] + ah[1] * AbsR[1][j] + ah[2] * AbsR[2][j];
        if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) >= ra + bh[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = ah[i1] * AbsR[i2][j] + ah[i2] * AbsR[i1][j];
            const float rb = bh[j1] * AbsR[i][j2] + bh[j2] * AbsR[i][j1];
            if (std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) >= ra + rb) return false;
        }
    }
    return true;
}

// A family of box pairs, drawn from a seeded generator.
struct PairFamily {
    const char* name;
    std::function<std::pair<Shape, Shape>(std::mt19937&)> draw;
};

std::ostream& operator<<(std::ostream& out, const PairFamily& f) { return out << f.name; }

float Uniform(std::mt19937& rng, float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }

Quaternion AnyRotation(std::mt19937& rng) {
    return Quaternion::Euler(Uniform(rng, 0, 360), Uniform(rng, 0, 360), Uniform(rng, 0, 360));
}

// Turned about the vertical only, as walkers and most volumes are.
Quaternion Upright(std::mt19937& rng) { return Quaternion::Euler(0, Uniform(rng, 0, 360), 0); }

Vector3 AnyHalf(std::mt19937& rng) { return {Uniform(rng, 0.1f, 3), Uniform(rng, 0.1f, 3), Uniform(rng, 0.1f, 3)}; }

class BoxOverlapTest : public ::testing::TestWithParam<PairFamily> {};

TEST_P(BoxOverlapTest, AgreesWithThePlainTestOnEveryPair) {
    std::mt19937 rng(20261225);
    int overlapping = 0, apart = 0;
    for (int n = 0; n < 20000; ++n) {
        const auto [a, b] = GetParam().draw(rng);
        const bool expected = PlainBoxBox(a, b);
        ASSERT_EQ(OverlapsWithinBounds(a, b), expected) << "pair " << n;
        ASSERT_EQ(OverlapsWithinBounds(b, a), PlainBoxBox(b, a)) << "pair " << n << " swapped";
        (expected ? overlapping : apart) += 1;
    }
    // Each family straddles the boundary, so both answers are exercised.
    EXPECT_GT(overlapping, 100);
    EXPECT_GT(apart, 100);
}

INSTANTIATE_TEST_SUITE_P(
    Families, BoxOverlapTest,
    ::testing::Values(
        PairFamily{"AnyTurnNearby",
                   [](std::mt19937& rng) {
                       const Vector3 c{Uniform(rng, -5, 5), Uniform(rng, -5, 5), Uniform(rng, -5, 5)};
                       return std::pair{Shape::Box({0, 0, 0}, AnyRotation(rng), AnyHalf(rng)),
                                        Shape::Box(c, AnyRotation(rng), AnyHalf(rng))};
                   }},
        PairFamily{"UprightWalkersAndVolumes",
                   [](std::mt19937& rng) {
                       const Vector3 c{Uniform(rng, -3, 3), 0.9f, Uniform(rng, -3, 3)};
                       return std::pair{Shape::Box(c, Upright(rng), {0.3f, 0.9f, 0.3f}),
                                        Shape::Box({0, 0.5f, 0}, Upright(rng),
                                                   {Uniform(rng, 0.5f, 3), 0.5f, Uniform(rng, 0.5f, 3)})};
                   }},
        PairFamily{"FacesAboutToTouch",
                   [](std::mt19937& rng) {
                       // Same turn, side by side, a few units in the last place apart or into each other.
                       const Quaternion q = Upright(rng);
                       const Vector3 h = AnyHalf(rng);
                       const float gap = Uniform(rng, -1e-5f, 1e-5f);
                       const Vector3 along = q * Vector3::right;
                       return std::pair{Shape::Box({0, 0, 0}, q, h), Shape::Box(along * (2 * h.x + gap), q, h)};
                   }},
        PairFamily{"NearlyParallelEdges",
                   [](std::mt19937& rng) {
                       const Quaternion q = AnyRotation(rng);
                       const Quaternion tilt = Quaternion::Euler(Uniform(rng, -1e-3f, 1e-3f), 0, 0);
                       const Vector3 h = AnyHalf(rng);
                       const Vector3 c{Uniform(rng, -2.2f * h.x, 2.2f * h.x), Uniform(rng, -2.2f * h.y, 2.2f * h.y),
                                       Uniform(rng, -2.2f * h.z, 2.2f * h.z)};
                       return std::pair{Shape::Box({0, 0, 0}, q, h), Shape::Box(q * c, q * tilt, h)};
                   }},
        PairFamily{"FlatAndPointBoxes",
                   [](std::mt19937& rng) {
                       Vector3 h = AnyHalf(rng);
                       if (rng() % 2) (rng() % 2 ? h.y : h.x) = 0;
                       const Vector3 c{Uniform(rng, -3, 3), Uniform(rng, -3, 3), Uniform(rng, -3, 3)};
                       const Vector3 none = rng() % 4 == 0 ? Vector3{0, 0, 0} : AnyHalf(rng);
                       return std::pair{Shape::Box({0, 0, 0}, AnyRotation(rng), h), Shape::Box(c, Upright(rng), none)};
                   }}),
    [](const ::testing::TestParamInfo<PairFamily>& info) { return std::string(info.param.name); });

}  // namespace
