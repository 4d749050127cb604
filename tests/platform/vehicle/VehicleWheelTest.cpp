// Wheels: deflation, the tyre traces (skid marks, debris particles and the
// game's skid-smoke step).
#include <cmath>

#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/vehicle/SkidMarkMesh.h"
#include "platform/vehicle/TireMarks.h"
#include "tests/platform/vehicle/VehicleFixture.h"

namespace vehicle_test {

namespace {

// World height of each wheel's mounting corner on the chassis.
std::vector<float> CornerHeights(vh::VehicleBody& car) {
  std::vector<float> out;
  for (vh::VehicleWheel* w : car.wheels()) out.push_back(car.transform().TransformPoint(w->restPosition()).y);
  return out;
}

}  // namespace

TEST_F(VehicleTest, ADeflatedWheelLowersItsCornerAndLosesGrip) {
  Plane();
  auto& car = Car();
  PhysicsSeconds(3.0f);
  std::vector<float> before = CornerHeights(car);
  vh::VehicleWheel& fl = *car.wheels()[0];
  ASSERT_EQ(fl.gameObject().name(), "Wheel FL");
  float grip = fl.effectiveGrip();
  fl.Deflate();
  fl.Deflate();  // a second shot changes nothing more
  EXPECT_TRUE(fl.deflated());
  EXPECT_FLOAT_EQ(fl.effectiveRadius(), fl.radius * fl.deflatedRadiusFactor);
  EXPECT_FLOAT_EQ(fl.effectiveGrip(), grip * fl.deflatedGripFactor);
  EXPECT_FLOAT_EQ(fl.transform().localScale().y, fl.flatScale);  // the visible flat
  car.rigidbody()->WakeUp();
  PhysicsSeconds(3.0f);
  std::vector<float> after = CornerHeights(car);
  float drop = before[0] - after[0];
  EXPECT_GT(drop, 0.04f);
  EXPECT_LT(drop, 0.09f);
  // The diagonal corner barely moves; the car still stands on four wheels.
  EXPECT_LT(std::fabs(before[3] - after[3]), drop * 0.5f);
  EXPECT_EQ(car.groundedWheels(), 4);
}

TEST_F(VehicleTest, TheRimFollowsTheSpringAndTheRolling) {
  Plane();
  auto& car = Car();
  PhysicsSeconds(2.0f);
  vh::VehicleWheel& w = *car.wheels()[2];
  ASSERT_TRUE(w.rim);
  // At rest the spring is compressed: the rim sits above the extended point.
  EXPECT_GT(w.rim->localPosition().y, 0.03f);
  Vec3 rest = w.rim->localPosition();
  float centreAboveGround = w.rim->position().y - w.contact().point.y;
  EXPECT_NEAR(centreAboveGround, w.radius, 0.01f);
  Drive(car, 0.5f);
  Physics(30);
  EXPECT_GT(w.contact().rotation, 0.5f);
  EXPECT_NEAR(w.rim->localPosition().x, rest.x, 1e-4f);
}

TEST_F(VehicleTest, SkidSmokeStepRunsFirstAndItsParticlesFollowTheSlide) {
  int calls = 0;
  vh::TireMarks::onSkidSmoke = [&](vh::TireMarks& marks) {
    ++calls;
    EXPECT_TRUE(marks.debrisParticles.empty());
    vh::VehicleWheel* w = marks.wheel();
    ASSERT_NE(w, nullptr);
    if (w->transform().parent()->localPosition().z >= 0) return;  // front wheels keep theirs
    GameObject& smoke = GameObject::Create("Skid Smoke", &w->transform());
    auto& ps = smoke.AddComponent<platform::render::ParticleSystem>();
    ps.emissionRate = 30.0f;
    marks.debrisParticles = {platform::core::RefTo(&ps)};
  };
  Plane();
  auto& car = Car();
  Physics(1);
  vh::TireMarks::onSkidSmoke = nullptr;
  EXPECT_EQ(calls, 4);
  auto* rear = car.wheels()[3]->GetComponent<vh::TireMarks>();
  ASSERT_EQ(rear->debrisParticles.size(), 1u);
  platform::render::ParticleSystem& ps = *rear->debrisParticles[0];

  PhysicsSeconds(1.0f);
  EXPECT_FALSE(ps.isEmitting());  // rolling straight: no smoke, no marks
  Drive(car, 1.0f);
  PhysicsSeconds(2.5f);
  Drive(car, 0.0f, 0.0f, 1.0f, 1.0f);  // handbrake turn
  bool smoked = false;
  float rate = 0;
  for (int i = 0; i < 40; ++i) {
    Physics(1);
    if (ps.isEmitting()) smoked = true, rate = std::max(rate, ps.emissionRate);
  }
  EXPECT_TRUE(smoked);
  EXPECT_GT(rate, 30.0f * rear->particleThreshold);
  EXPECT_LE(rate, 30.0f);
  auto* marks = engine().FindObjectOfType<vh::SkidMarkMesh>();
  ASSERT_NE(marks, nullptr);
  EXPECT_GT(marks->quadCount(), 10);
  // At rest again the smoke stops.
  Drive(car, 0.0f, 1.0f);
  PhysicsSeconds(5.0f);
  EXPECT_FALSE(ps.isEmitting());
}

TEST_F(VehicleTest, SkidMarksKeepARingOfQuads) {
  GameObject& o = GameObject::Create("Marks");
  auto& marks = o.AddComponent<vh::SkidMarkMesh>();
  // Only laid quads are drawn: the indices grow with them up to the ring's size.
  EXPECT_TRUE(marks.mesh()->indices.empty());
  for (int i = 0; i < marks.maxQuads() + 5; ++i) {
    if (i == 3) EXPECT_EQ(marks.mesh()->indices.size(), 3u * 6u);
    float z = static_cast<float>(i);
    marks.AddQuad(Vec3(-0.1f, 0, z), Vec3(0.1f, 0, z), Vec3(-0.1f, 0, z + 1), Vec3(0.1f, 0, z + 1), 1.0f);
  }
  EXPECT_EQ(marks.quadCount(), marks.maxQuads());
  EXPECT_EQ(marks.mesh()->indices.size(), static_cast<size_t>(marks.maxQuads()) * 6u);
  // The oldest quad gave way to the newest: slot 0 holds quad maxQuads.
  EXPECT_FLOAT_EQ(marks.mesh()->positions[0].z, static_cast<float>(marks.maxQuads()));
  // Faces up.
  auto& m = *marks.mesh();
  Vec3 n = glm::cross(m.positions[m.indices[1]] - m.positions[m.indices[0]],
                      m.positions[m.indices[2]] - m.positions[m.indices[0]]);
  EXPECT_GT(n.y, 0.0f);
}

}  // namespace vehicle_test
