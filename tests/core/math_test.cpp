/*
 * Checks the engine's vector, quaternion and rounding arithmetic against values worked out by hand
 * or by a plain reference formula. Angles are in degrees, and a product of rotations applies its
 * right factor first. Rotations are mostly compared through the vector they produce or the angle
 * between them, within a tolerance, because different numbers can stand for the same rotation.
 * Normalisation is the exception and has to match its reference bit for bit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"

using namespace engine;

namespace {

// The tolerance is absolute and applies to each part, which suits the small values used here.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Math, RotationsAgainstHandWorkedValues) {
  struct Case {
    const char* what;
    Quaternion q;
    Vector3 in, out;
  };
  // The Euler case tells the orders apart. With x first, forward (0,0,1) turns down to (0,-1,0)
  // and the turn about y leaves it there; with y first it would end at (1,0,0).
  const Case cases[] = {
      // A positive angle about the right axis turns up towards forward.
      {"90 about x", Quaternion::AngleAxis(90, {1, 0, 0}), {0, 1, 0}, {0, 0, 1}},
      {"90 about y", Quaternion::AngleAxis(90, {0, 1, 0}), {0, 0, 1}, {1, 0, 0}},
      {"90 about z", Quaternion::AngleAxis(90, {0, 0, 1}), {1, 0, 0}, {0, 1, 0}},
      {"euler z then x then y", Quaternion::Euler(90, 90, 0), {0, 0, 1}, {0, -1, 0}},
      {"look along +x", Quaternion::LookRotation({1, 0, 0}, {0, 1, 0}), {0, 0, 1}, {1, 0, 0}},
      {"look down keeps up near +z", Quaternion::LookRotation({0, -1, 0}, {0, 0, 1}), {0, 1, 0}, {0, 0, 1}},
      {"from-to", Quaternion::FromToRotation({1, 0, 0}, {0, 0, -1}), {1, 0, 0}, {0, 0, -1}},
      {"zero axis is identity", Quaternion::AngleAxis(45, {0, 0, 0}), {1, 2, 3}, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectNear(c.q * c.in, c.out);
  }
}

TEST(Math, ProductAppliesRightFactorFirst) {
  // In the other order a would leave up where it is and b would turn it to forward, giving
  // (0,0,1).
  Quaternion a = Quaternion::AngleAxis(90, {0, 1, 0});
  Quaternion b = Quaternion::AngleAxis(90, {1, 0, 0});
  // b turns up to forward, then a turns forward to right.
  ExpectNear((a * b) * Vector3{0, 1, 0}, {1, 0, 0});
}

TEST(Math, AngleBetweenRotations) {
  EXPECT_FLOAT_EQ(Quaternion::Angle(Quaternion::Identity(), Quaternion::Identity()), 0.0f);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::AngleAxis(30, {0, 1, 0})), 30.0f, 1e-3f);
  // q and -q are the same rotation.
  Quaternion q = Quaternion::AngleAxis(40, {1, 0, 0});
  EXPECT_NEAR(Quaternion::Angle(q, {-q.x, -q.y, -q.z, -q.w}), 0.0f, 1e-3f);
  // The angle is the short way round: 270 one way is 90 the other.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::AngleAxis(270, {0, 0, 1})), 90.0f, 1e-3f);
}

TEST(Math, InterpolationsClampTheirFactor) {
  Quaternion a = Quaternion::Identity(), b = Quaternion::AngleAxis(90, {0, 1, 0});
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Slerp(a, b, 0.5f), Quaternion::AngleAxis(45, {0, 1, 0})), 0.0f, 1e-2f);
  // Unclamped, a factor of 2 would turn to 180 degrees, 90 away from b.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Slerp(a, b, 2.0f), b), 0.0f, 1e-2f);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Slerp(a, b, -1.0f), a), 0.0f, 1e-2f);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Lerp(a, b, 7.0f), b), 0.0f, 1e-2f);
  // Unclamped, 1.5 would give (3, 6, 9).
  ExpectNear(Vector3::Lerp({0, 0, 0}, {2, 4, 6}, 1.5f), {2, 4, 6});
}

TEST(Math, NormaliseGivesZeroForTinyVectors) {
  // Too short to have a usable direction, so the result is zero, not a unit vector along x.
  ExpectNear(Vector3{1e-6f, 0, 0}.Normalized(), {0, 0, 0});
  ExpectNear(Vector3{0, 3, 4}.Normalized(), {0, 0.6f, 0.8f});
}

TEST(Math, NormalisedRotationsAreTheQuotientsByTheirLengthToTheBit) {
  // The reference: each part divided by the length, for every input (the short way out for an
  // input of unit length must not change a bit).
  const auto reference = [](Quaternion q) {
    float m = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // Zero and near-zero input becomes the identity, which avoids dividing by zero: {1e-20, 0, 0,
    // 0} has a length of about 1e-20 and ends here.
    if (m < 1e-12f) return Quaternion::Identity();
    return Quaternion{q.x / m, q.y / m, q.z / m, q.w / m};
  };
  // Compares the raw bits because == takes -0.0 and 0.0 as equal, and one input has a -0.0 part.
  // The copy relies on a Quaternion starting with its four floats.
  const auto bits = [](Quaternion q) {
    std::uint32_t b[4];
    std::memcpy(b, &q, sizeof b);
    return std::vector<std::uint32_t>(b, b + 4);
  };
  std::vector<Quaternion> inputs = {Quaternion::Identity(), {0, 0, 0, -1}, {-0.0f, 0, 0, 1},         {0, 0, 0, 0},
                                    {1e-20f, 0, 0, 0},      {0, 2, 0, 0},  {0.5f, 0.5f, 0.5f, 0.5f}, {1, 1, 1, 1}};
  // Products of turns, as a transform chain makes them: some of unit length to the bit, some not.
  Quaternion q = Quaternion::Identity();
  for (int i = 0; i < 2000; ++i) {
    // 37, 11 and 5 share no factor, so the three angles repeat together only after 2035 turns,
    // more than the loop makes.
    q = q * Quaternion::Euler(static_cast<float>(i % 37) * 9.7f, static_cast<float>(i % 11) * 31.3f,
                              static_cast<float>(i % 5) * 7.1f);
    inputs.push_back(q);
    inputs.push_back(q.Normalized());
    // Carries the normalised turn on, so the length does not drift over 2000 products.
    q = q.Normalized();
  }
  int unit = 0;
  for (const Quaternion& in : inputs) {
    EXPECT_EQ(bits(in.Normalized()), bits(reference(in))) << in.x << " " << in.y << " " << in.z << " " << in.w;
    // Adds 1 when the squared length is exactly 1.0f; the comparison binds looser than the sum.
    unit += in.x * in.x + in.y * in.y + in.z * in.z + in.w * in.w == 1.0f;
  }
  // With too few of either kind, the bit comparison could pass without having tried both ways
  // through Normalized().
  EXPECT_GT(unit, 100) << "the inputs include rotations of unit length to the bit";
  EXPECT_LT(unit, static_cast<int>(inputs.size()) - 100) << "and rotations that are not";
}

TEST(Math, EulerAnglesRoundTrip) {
  for (Vector3 e : {Vector3{10, 20, 30}, Vector3{80, 190, 5}, Vector3{0, 270, 45}}) {
    Quaternion q = Quaternion::Euler(e);
    // Compares rotations, not angles, since EulerAngles() may return another triple for the same
    // turn.
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion::Euler(q.EulerAngles())), 0.0f, 1e-2f);
  }
}

TEST(Math, RoundHalvesToEven) {
  EXPECT_EQ(Mathf::RoundToInt(59.6f), 60);
  // Rounding halves up would give 61 here; 61.5 goes to 62 under both rules.
  EXPECT_EQ(Mathf::RoundToInt(60.5f), 60);
  EXPECT_EQ(Mathf::RoundToInt(61.5f), 62);
}

}  // namespace
