#include <gtest/gtest.h>

#include "tests/support/TestWorld.h"

using namespace platform;
using namespace platform::core;

namespace {

class Transforms : public testing_support::TestWorld {};

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(Transforms, ParentingKeepsOrResetsTheWorldPose) {
  auto& parent = GameObject::Create("p");
  parent.transform().SetPosition({10, 0, 0});
  parent.transform().SetEulerAngles({0, 90, 0});
  parent.transform().SetLocalScale({2, 2, 2});
  auto& a = GameObject::Create("a");
  a.transform().SetPosition({0, 0, 5});
  a.transform().SetParent(&parent.transform(), true);
  ExpectNear(a.transform().position(), {0, 0, 5});
  ExpectNear(a.transform().lossyScale(), {1, 1, 1});
  auto& b = GameObject::Create("b");
  b.transform().SetPosition({0, 0, 1});
  b.transform().SetParent(&parent.transform(), false);
  // Local (0,0,1) scaled by 2 and turned 90 degrees: +z becomes +x.
  ExpectNear(b.transform().position(), {12, 0, 0});
  parent.transform().SetPosition({0, 0, 0});
  ExpectNear(b.transform().position(), {2, 0, 0});
}

TEST_F(Transforms, EulerAnglesRoundTripInDegrees) {
  auto& o = GameObject::Create("o");
  for (Vec3 e : {Vec3(0, 90, 0), Vec3(30, 45, 10), Vec3(350, 200, 5), Vec3(80, 0, 0)}) {
    o.transform().SetEulerAngles(e);
    Quat back = QuatFromEuler(o.transform().eulerAngles());
    EXPECT_LT(AngleBetween(back, o.transform().rotation()), 0.01f) << e.x << "," << e.y << "," << e.z;
  }
  o.transform().SetEulerAngles({0, 90, 0});
  ExpectNear(o.transform().forward(), {1, 0, 0});
  ExpectNear(o.transform().right(), {0, 0, -1});
  o.transform().SetEulerAngles({-10, 0, 0});
  EXPECT_NEAR(o.transform().eulerAngles().x, 350.0f, 1e-3);
  EXPECT_GT(o.transform().forward().y, 0.0f) << "negative pitch looks up";
}

TEST_F(Transforms, LookAtRotateAndPointConversions) {
  auto& o = GameObject::Create("o");
  o.transform().SetPosition({1, 2, 3});
  o.transform().LookAt({1, 2, 10});
  ExpectNear(o.transform().forward(), {0, 0, 1});
  o.transform().LookAt({-5, 2, 3});
  ExpectNear(o.transform().forward(), {-1, 0, 0});
  ExpectNear(o.transform().InverseTransformPoint(o.transform().TransformPoint({1, 2, 3})), {1, 2, 3});
  o.transform().SetRotation(Quat(1, 0, 0, 0));
  o.transform().Rotate(Vec3(0, 1, 0), 90.0f);
  ExpectNear(o.transform().forward(), {1, 0, 0});
  o.transform().Translate({0, 0, 2});
  ExpectNear(o.transform().position(), {3, 2, 3});
}

TEST_F(Transforms, ChangeStampGrowsWhenAParentMoves) {
  auto& p = GameObject::Create("p");
  auto& c = GameObject::Create("c", &p.transform());
  uint64_t before = c.transform().changeStamp();
  p.transform().SetPosition({1, 0, 0});
  EXPECT_GT(c.transform().changeStamp(), before);
}

TEST_F(Transforms, ParentingIntoOwnChildIsRefused) {
  auto& p = GameObject::Create("p");
  auto& c = GameObject::Create("c", &p.transform());
  p.transform().SetParent(&c.transform());
  EXPECT_EQ(p.transform().parent(), nullptr);
  EXPECT_EQ(c.transform().parent(), &p.transform());
}

}  // namespace
