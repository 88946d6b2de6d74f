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

namespace {

// A shape and the volume it may sit in or on: the cheap answer must never say yes where the full
// test says no, and must say yes for a shape plainly in or on the volume.
struct ClearCase {
    const char* name;
    Shape shape;
    Shape volume;
    bool clear;
};

std::ostream& operator<<(std::ostream& out, const ClearCase& c) { return out << c.name; }

class ClearlyOverlappingTest : public ::testing::TestWithParam<ClearCase> {};

TEST_P(ClearlyOverlappingTest, SaysYesOnlyWhereTheShapesOverlap) {
    const ClearCase& c = GetParam();
    EXPECT_EQ(ClearlyOverlapping(c.shape, c.volume), c.clear);
    if (c.clear) {
        EXPECT_TRUE(OverlapsWithinBounds(c.shape, c.volume));
    }
}

const Quaternion kTurned = Quaternion::Euler(0, 30, 0);
const Shape kVolume = Shape::Box({2, 0.5f, 1}, kTurned, {2, 1, 1.5f});
const Shape kPad = Shape::Box({0, 0.05f, 0}, Quaternion::identity, {1, 0.05f, 1});

INSTANTIATE_TEST_SUITE_P(
    Cases, ClearlyOverlappingTest,
    ::testing::Values(
        ClearCase{"WalkerInTurnedVolume",
                  Shape::Box({2.2f, 0.5f, 1.1f}, Quaternion::Euler(0, 75, 0), {0.3f, 0.4f, 0.3f}), kVolume, true},
        ClearCase{"WalkerStandingOnAPad",
                  Shape::Box({0.9f, 0.9f, 0.2f}, Quaternion::Euler(0, 75, 0), {0.3f, 0.9f, 0.3f}), kPad, true},
        ClearCase{"SphereInTurnedVolume", Shape::Sphere({1.5f, 0.4f, 0.8f}, 0.4f), kVolume, true},
        ClearCase{"SphereDippingIntoAPad", Shape::Sphere({0.5f, 0.35f, 0}, 0.3f), kPad, true},
        // Into the volume by less than rounding can be trusted with: the full test has the last word.
        ClearCase{"BarelyOnThePad", Shape::Box({0, 1, 0}, Quaternion::identity, {0.3f, 0.90001f, 0.3f}), kPad, false},
        ClearCase{"SphereBesideThePad", Shape::Sphere({1.25f, 0.05f, 0}, 0.2f), kPad, false},
        // A point or a plane: the full tests differ on such shapes (a sphere of no size meets
        // nothing), so no cheap answer is given.
        ClearCase{"PointSphere", Shape::Sphere({2, 0.5f, 1}, 0), kVolume, false},
        ClearCase{"FlatBox", Shape::Box({2, 0.5f, 1}, Quaternion::identity, {0.3f, 0, 0.3f}), kVolume, false},
        ClearCase{"SphereVolume", Shape::Box({0, 0, 0}, Quaternion::identity, {0.1f, 0.1f, 0.1f}),
                  Shape::Sphere({0, 0, 0}, 5), false}),
    [](const ::testing::TestParamInfo<ClearCase>& info) { return std::string(info.param.name); });

// Over many drawn pairs, near the volume's faces included: a yes is always the full test's yes,
// and shapes plainly in or on a volume do get the cheap answer.
TEST(ClearlyOverlapping, NeverDisagreesWithTheFullTest) {
    std::mt19937 rng(7);
    int cheap = 0;
    for (int n = 0; n < 20000; ++n) {
        const Vector3 h = AnyHalf(rng);
        const Shape volume =
            Shape::Box({Uniform(rng, -50, 50), 0, Uniform(rng, -50, 50)}, n % 2 ? AnyRotation(rng) : Upright(rng), h);
        const Vector3 c = volume.center + Vector3{Uniform(rng, -2 * h.x, 2 * h.x), Uniform(rng, -2 * h.y, 2 * h.y),
                                                  Uniform(rng, -2 * h.z, 2 * h.z)};
        const Shape shape = n % 3 == 0 ? Shape::Sphere(c, Uniform(rng, 0.05f, 1.5f))
                                       : Shape::Box(c, n % 2 ? AnyRotation(rng) : Upright(rng), AnyHalf(rng) * 0.5f);
        if (!ClearlyOverlapping(shape, volume)) continue;
        ++cheap;
        ASSERT_TRUE(OverlapsWithinBounds(shape, volume)) << "pair " << n;
        if (shape.kind == Shape::Kind::Box) {
            ASSERT_TRUE(PlainBoxBox(shape, volume)) << "pair " << n;
        }
    }
    EXPECT_GT(cheap, 1000);
}

}  // namespace
