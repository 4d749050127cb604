// The chase camera on the vehicle package's test car: the sideways shift in
// turns, the pull-back with speed, orbiting, walls between car and camera,
// the boost field of view and shake, and the bump schedule. The yaw-rate and
// speed cases hold the car in the air with gravity off and set its spin or
// speed every step (a small driver component running before the camera), so
// the camera sees exact, steady values; the looker then keeps the heading
// the car had when it was entered.
#include "game/vehicles/CameraControl.h"

#include "platform/core/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/DriftMonitor.h"
#include "platform/vehicle/DriveAssist.h"
#include "platform/vehicle/EngineMotor.h"
#include "tests/game/vehicles/DriveFixture.h"

namespace drive_test {

using game::vehicles::CameraControl;

namespace {

constexpr int kCarLayer = 8;

// Sets its body's velocity and spin at the start of every physics step.
class HoldMotion : public platform::core::Component {
 public:
  static void Describe(platform::core::TypeBuilder<HoldMotion>& t) {
    t.Name("HoldMotion");
    t.ExecutionOrder(-100);
  }
  Vec3 velocity{0.0f};
  Vec3 spin{0.0f};
  void OnPhysicsStep() override {
    auto* body = GetComponent<ph::Rigidbody>();
    body->SetVelocity(velocity);
    body->SetAngularVelocity(spin);
  }
};

}  // namespace

class CameraControlTest : public DriveTest {
 protected:
  // The rig: root (CameraControl) > "Anchor" (camAnchor) > "Camera".
  CameraControl& Rig() {
    GameObject& root = GameObject::Create("Car Camera");
    GameObject& anchor = GameObject::Create("Anchor", &root.transform());
    GameObject& eye = GameObject::Create("Camera", &anchor.transform());
    camera = &eye.AddComponent<platform::render::Camera>();
    auto& cc = root.AddComponent<CameraControl>();
    cc.iniDist = 6.0f;
    cc.iniHeight = 2.5f;
    cc.castMask = ph::LayerMask::Bit(0);
    cc.camAnchor = platform::core::RefTo(&anchor.transform());
    return cc;
  }
  vh::VehicleBody& LayeredCar(vh::TestCarOptions o = {}) {
    vh::VehicleBody& car = Car(o);
    car.gameObject().SetLayerRecursively(kCarLayer);
    return car;
  }
  // A car floating at 30 m with gravity off, moving and spinning as told.
  HoldMotion& FloatingCar() {
    vh::VehicleBody& car = LayeredCar({.position = {0, 30, 0}});
    car.GetComponent<ph::Rigidbody>()->SetUseGravity(false);
    floating = &car;
    return car.gameObject().AddComponent<HoldMotion>();
  }
  // The rig's place in the looker's frame.
  Vec3 RigInLooker(const CameraControl& cc) const {
    return cc.looker()->InverseTransformPoint(cc.transform().position());
  }
  Vec3 ViewInLooker(const CameraControl& cc) const {
    return cc.looker()->InverseTransformDirection(cc.transform().forward());
  }

  platform::render::Camera* camera = nullptr;
  vh::VehicleBody* floating = nullptr;
};

TEST_F(CameraControlTest, InTurnsTheCameraShiftsToTheInsideAndLooksAcross) {
  struct Case {
    const char* what;
    float yawRate;  // rad/s, + turning right
  };
  const Case cases[] = {{"straight", 0.0f}, {"turning left", -0.5f}, {"turning right", 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HoldMotion& motion = FloatingCar();
    motion.spin = {0.0f, c.yawRate, 0.0f};
    CameraControl& cc = Rig();
    cc.SetTarget(&floating->transform());
    PhysicsSeconds(8.0f);
    EXPECT_NEAR(cc.smoothedYawRate(), c.yawRate, 1e-3f);

    const float s = c.yawRate;
    const Vec3 d = glm::normalize(Vec3(0, 0, 1) - Vec3(std::sin(s), 0, std::cos(s)) * std::fabs(s) * 0.2f);
    const Vec3 want = -d * 6.0f + Vec3(0, 2.5f, 0);
    const Vec3 got = RigInLooker(cc);
    EXPECT_NEAR(got.x, want.x, 2e-3f);
    EXPECT_NEAR(got.y, want.y, 2e-3f);
    EXPECT_NEAR(got.z, want.z, 2e-3f);
    const Vec3 view = ViewInLooker(cc);
    EXPECT_NEAR(view.x, d.x, 1e-3f);
    EXPECT_NEAR(view.z, d.z, 1e-3f);
    const float sideDeg = std::atan2(got.x, -got.z) * platform::kRadToDeg;  // + to the right of behind
    if (s < 0) {
      // d = normalise(0.048, 0, 0.912): about 3 degrees to the left, looking 3 degrees right.
      EXPECT_NEAR(d.x / d.z, 0.048f / 0.912f, 1e-3f);
      EXPECT_NEAR(sideDeg, -3.0f, 0.1f);
      EXPECT_NEAR(std::atan2(view.x, view.z) * platform::kRadToDeg, 3.0f, 0.1f);
    } else if (s > 0) {
      EXPECT_NEAR(sideDeg, 3.0f, 0.1f);
    } else {
      EXPECT_NEAR(got.x, 0.0f, 1e-4f);
    }
    engine().DestroyImmediate(floating->gameObject());
    engine().DestroyImmediate(cc.gameObject());
  }
}

TEST_F(CameraControlTest, SpeedPullsTheCameraBackAtMostTwoMetres) {
  struct Case {
    float speed, extra;
  };
  const Case cases[] = {{0.0f, 0.0f}, {20.0f, 1.0f}, {40.0f, 2.0f}, {50.0f, 2.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    HoldMotion& motion = FloatingCar();
    motion.velocity = {0.0f, 0.0f, c.speed};
    CameraControl& cc = Rig();
    cc.SetTarget(&floating->transform());
    PhysicsSeconds(3.0f);
    const Vec3 got = RigInLooker(cc);
    EXPECT_NEAR(got.z, -6.0f - c.extra, 1e-3f);
    EXPECT_NEAR(got.y, 2.5f, 1e-3f);
    EXPECT_NEAR(got.x, 0.0f, 1e-3f);
    engine().DestroyImmediate(floating->gameObject());
    engine().DestroyImmediate(cc.gameObject());
  }
}

TEST_F(CameraControlTest, OnTheGroundItSettlesBehindTheHeadingAndFullXInputOrbitsToTheSide) {
  Plane();
  vh::VehicleBody& car = LayeredCar({.yawDegrees = 90.0f});
  CameraControl& cc = Rig();
  cc.SetTarget(&car.transform());
  PhysicsSeconds(2.0f);
  const Vec3 behind = car.transform().position() - car.transform().forward() * 6.0f;
  EXPECT_NEAR(cc.transform().position().x, behind.x, 0.05f);
  EXPECT_NEAR(cc.transform().position().z, behind.z, 0.05f);
  EXPECT_GT(cc.transform().position().y, car.transform().position().y + 2.0f);
  // Its view runs along the heading.
  EXPECT_GT(glm::dot(cc.transform().forward(), car.transform().forward()), 0.99f);

  cc.SetInput(1.0f, 0.0f);
  PhysicsSeconds(0.5f);
  const Vec3 local = RigInLooker(cc);
  EXPECT_LT(local.x, -5.9f);  // at the vehicle's side, looking across it
  EXPECT_NEAR(local.z, 0.0f, 0.4f);
  cc.SetInput(0.0f, 0.0f);
  PhysicsSeconds(1.0f);
  EXPECT_NEAR(RigInLooker(cc).z, -6.0f, 0.05f);
}

TEST_F(CameraControlTest, TheViewUpLeansToTheSurfaceWithinSixtyDegreesUnlessItStaysFlat) {
  struct Case {
    const char* what;
    float slabDegrees;  // roll of a small slab 0.8 m under the car; < 0: no slab
    float carRoll;      // degrees
    bool stayFlat;
    float wantRoll;  // roll of the looker's up, degrees about the heading
  };
  const Case cases[] = {
      {"a 30 degree surface", 30.0f, 0.0f, false, 30.0f},
      {"a 70 degree surface is too steep", 70.0f, 0.0f, false, 0.0f},
      {"a rolled car with no surface", -1.0f, 20.0f, false, 20.0f},
      {"staying flat on a rolled car over a surface", 30.0f, 20.0f, true, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FloatingCar();
    floating->GetComponent<vh::DriveAssist>()->SetEnabled(false);  // no upright help in the air
    floating->transform().SetRotation(platform::QuatFromEuler({0.0f, 0.0f, c.carRoll}));
    GameObject* slab = nullptr;
    if (c.slabDegrees >= 0.0f) {
      slab = &GameObject::Create("Slab");
      slab->transform().SetPosition(floating->transform().position() - Vec3(0.0f, 0.8f, 0.0f));
      slab->transform().SetEulerAngles({0.0f, 0.0f, c.slabDegrees});
      slab->AddComponent<ph::BoxCollider>().SetSize({0.3f, 0.02f, 0.3f});
    }
    CameraControl& cc = Rig();
    cc.stayFlat = c.stayFlat;
    cc.SetTarget(&floating->transform());
    PhysicsSeconds(3.0f);
    const Vec3 up = cc.looker()->up();
    const Vec3 want = platform::QuatFromEuler({0.0f, 0.0f, c.wantRoll}) * Vec3(0, 1, 0);
    EXPECT_GT(glm::dot(up, want), std::cos(1.0f * platform::kDegToRad)) << up.x << " " << up.y << " " << up.z;
    if (slab) engine().DestroyImmediate(*slab);
    engine().DestroyImmediate(floating->gameObject());
    engine().DestroyImmediate(cc.gameObject());
  }
}

TEST_F(CameraControlTest, BackedAgainstAWallTheCameraStaysInFrontOfIt) {
  Plane();
  vh::VehicleBody& car = LayeredCar();
  GameObject& wall = GameObject::Create("Wall");
  wall.transform().SetPosition({0.0f, 3.0f, -4.0f});
  wall.AddComponent<ph::BoxCollider>().SetSize({12.0f, 6.0f, 1.0f});  // front face at z = -3.5
  CameraControl& cc = Rig();
  cc.SetTarget(&car.transform());
  PhysicsSeconds(1.0f);
  const Vec3 rig = cc.transform().position();
  const Vec3 carPos = car.transform().position();
  EXPECT_GT(rig.z, -3.5f);  // never behind the wall
  EXPECT_LT(rig.z, -3.0f);  // just in front of it
  // On the line from the car to the wanted place, near clip + 0.1 m off the wall.
  auto hit = ph::Physics::Linecast(carPos, cc.looker()->TransformPoint({0, 2.5f, -6.0f}), cc.castMask);
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(glm::length(rig - hit->point), camera->nearClipPlane + 0.1f, 1e-3f);

  engine().DestroyImmediate(wall);
  PhysicsSeconds(0.1f);
  EXPECT_NEAR(cc.transform().position().z, carPos.z - 6.0f, 0.05f);
}

TEST_F(CameraControlTest, BoostWidensTheViewAndShakesItThenItSettlesBack) {
  Plane();
  vh::VehicleBody& car = LayeredCar({.canBoost = true});
  CameraControl& cc = Rig();
  cc.SetTarget(&car.transform());
  Physics(5);
  Drive(car, {.throttle = 1.0f, .boost = true});
  float maxOffset = 0.0f, maxRoll = 0.0f;
  for (int i = 0; i < 100; ++i) {
    Physics(1);
    maxOffset = std::max(maxOffset, glm::length(camera->transform().localPosition()));
    const float roll = platform::AngleBetween(camera->transform().localRotation(), Quat(1, 0, 0, 0));
    maxRoll = std::max(maxRoll, roll);
  }
  ASSERT_TRUE(car.motor()->boosting());
  EXPECT_NEAR(camera->fieldOfView, 80.0f, 0.5f);
  EXPECT_GT(maxOffset, 0.0f);
  EXPECT_LE(maxOffset, 0.05f + 1e-4f);
  EXPECT_LE(maxRoll, 1.0f + 1e-3f);
  EXPECT_LE(camera->transform().localPosition().z, 1e-6f);

  Drive(car, {.throttle = 1.0f});
  PhysicsSeconds(3.0f);
  EXPECT_NEAR(camera->fieldOfView, 60.0f, 0.1f);
  EXPECT_NEAR(glm::length(camera->transform().localPosition()), 0.0f, 1e-3f);
  EXPECT_NEAR(platform::AngleBetween(camera->transform().localRotation(), Quat(1, 0, 0, 0)), 0.0f, 0.05f);
}

TEST_F(CameraControlTest, ADriftRollsTheTiltNodeAgainstTheTurnAndItLevelsAfter) {
  Plane();
  vh::VehicleBody& car = LayeredCar();
  auto& drift = *car.GetComponent<vh::DriftMonitor>();
  CameraControl& cc = Rig();
  cc.SetTarget(&car.transform());
  PhysicsSeconds(0.5f);
  Drive(car, 1.0f);
  PhysicsSeconds(2.5f);
  // Full lock right and the handbrake: the car turns right (positive yaw
  // rate), so the anchor rolls toward -5 x the rate: negative.
  Drive(car, {.handbrake = 1.0f, .steer = 1.0f});
  float mostNegative = 0.0f;
  bool drifted = false;
  for (int i = 0; i < 60; ++i) {
    Physics(1);
    drifted |= drift.drifting();
    Vec3 e = cc.camAnchor->localEulerAngles();
    const float roll = e.z > 180.0f ? e.z - 360.0f : e.z;
    mostNegative = std::min(mostNegative, roll);
    EXPECT_NEAR(std::min(e.x, 360.0f - e.x), 0.0f, 1e-3f);  // roll only
  }
  ASSERT_TRUE(drifted);
  EXPECT_LT(mostNegative, -0.5f);
  EXPECT_GT(mostNegative, -5.0f * 7.0f);  // the body's spin is capped at 7 rad/s
  // Straightened out and stopped, the roll goes back to level.
  Drive(car, {.brake = 1.0f});
  PhysicsSeconds(4.0f);
  EXPECT_FALSE(drift.drifting());
  EXPECT_LT(platform::AngleBetween(cc.camAnchor->localRotation(), Quat(1, 0, 0, 0)), 0.05f);
}

TEST_F(CameraControlTest, TheBumpScheduleStartsAfterOneSecondAndRollsOnlyZeroOrMinusOne) {
  CameraControl& cc = Rig();
  Physics(1);
  EXPECT_TRUE(cc.IsInvoking("SetBumpRotation"));
  int minusOne = 0, zero = 0;
  for (int i = 0; i < 400; ++i) {
    cc.SetBumpRotation();
    const float r = cc.shakeRoll();
    ASSERT_TRUE(r == -1.0f || r == 0.0f) << r;
    (r < 0 ? minusOne : zero) += 1;
    const Vec3 p = cc.shakeOffset();
    EXPECT_LE(glm::length(Vec3(p.x, p.y, 0)), 0.05f + 1e-6f);
    EXPECT_EQ(p.z, 0.0f);
  }
  EXPECT_GT(minusOne, 100);
  EXPECT_GT(zero, 100);
}

TEST_F(CameraControlTest, WithoutATargetItStaysAndItsLookerGoesWithIt) {
  CameraControl& cc = Rig();
  cc.transform().SetPosition({1, 2, 3});
  Physics(10);
  EXPECT_EQ(cc.transform().position(), Vec3(1, 2, 3));
  ASSERT_NE(cc.looker(), nullptr);
  EXPECT_EQ(engine().Find("Camera Looker"), &cc.looker()->gameObject());
  // Distances are the base values plus the vehicle's adjustments, never accumulated.
  vh::VehicleBody& car = LayeredCar();
  car.cameraDistanceAdjust = 1.5f;
  car.cameraHeightAdjust = 0.5f;
  cc.SetTarget(&car.transform());
  cc.SetTarget(&car.transform());
  EXPECT_FLOAT_EQ(cc.distance, 7.5f);
  EXPECT_FLOAT_EQ(cc.height, 3.0f);
  cc.target = nullptr;  // how leaving the car stops the follow
  const Vec3 at = cc.transform().position();
  Physics(10);
  EXPECT_EQ(cc.transform().position(), at);
  engine().Destroy(cc.gameObject());
  Physics(1);
  EXPECT_EQ(engine().Find("Camera Looker"), nullptr);
}

}  // namespace drive_test
