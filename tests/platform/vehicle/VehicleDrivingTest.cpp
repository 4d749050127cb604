// Driving a test car on flat ground: settling, throttle, brake, steering,
// jumps, boost, the handbrake drift, and the auto driver.
#include <cmath>
#include <string>

#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/vehicle/AutoDriver.h"
#include "platform/vehicle/DriftMonitor.h"
#include "platform/vehicle/EngineMotor.h"
#include "platform/vehicle/testlot/PadDriver.h"
#include "platform/vehicle/testlot/VehicleTestLot.h"
#include "tests/platform/vehicle/VehicleFixture.h"

namespace vehicle_test {

TEST_F(VehicleTest, SettlesOnAPlaneOnFourWheelsAndFallsAsleep) {
  Plane();
  auto& car = Car();
  PhysicsSeconds(4.0f);
  EXPECT_EQ(car.groundedWheels(), 4);
  EXPECT_LT(car.speed(), 0.05f);
  EXPECT_GT(car.transform().up().y, 0.999f);
  // Resting on its springs, not on its body: the body's bottom (0.05 above
  // the wheel centres) stays well clear of the ground.
  EXPECT_GT(car.transform().position().y, 0.2f);
  EXPECT_TRUE(car.rigidbody()->IsSleeping());
}

TEST_F(VehicleTest, WheelRaysTouchARoadMeshAndIgnoreTriggerVolumes) {
  RoadMesh();
  // A door volume around the car and a trigger lying on the road must not
  // hold the wheels up.
  GameObject& trigger = GameObject::Create("Pad Trigger");
  trigger.transform().SetPosition(Vec3(0, 0.2f, 0));
  auto& box = trigger.AddComponent<ph::BoxCollider>();
  box.SetSize(Vec3(6, 0.4f, 8));
  box.SetIsTrigger(true);
  auto& car = Car();
  PhysicsSeconds(3.0f);
  EXPECT_EQ(car.groundedWheels(), 4);
  for (vh::VehicleWheel* w : car.wheels()) EXPECT_NEAR(w->contact().point.y, 0.0f, 0.01f);
  EXPECT_GT(car.transform().position().y, 0.2f);
  EXPECT_LT(car.transform().position().y, 0.45f);
}

// What stands under one wheel, and how high the wheel's contact must be.
struct UnderTheWheel {
  const char* what;
  enum Kind { kStaticBox, kHigherMesh, kKinematicBox, kMovingBox, kIgnoredLayer } kind;
  float contactY;
};

class WheelGroundTest : public VehicleTest, public testing::WithParamInterface<UnderTheWheel> {};

// The wheels' rays look the world up once per car for all four wheels: each
// wheel still stands on the nearest solid thing under it, whichever tree of
// the broadphase holds it (resting scenery, a body that moves), and skips
// layers the car does not collide with.
TEST_P(WheelGroundTest, EachWheelStandsOnWhatIsUnderIt) {
  const UnderTheWheel& c = GetParam();
  RoadMesh();
  auto& car = Car();
  constexpr int kIgnored = 9;
  const bool ignoring = c.kind == UnderTheWheel::kIgnoredLayer;
  // The car reads its layer's collisions when its rig is built, on its first step.
  if (ignoring) ph::Physics::IgnoreLayerCollision(car.gameObject().layer(), kIgnored);
  Physics(1);  // the car finds its wheels on its first frame
  vh::VehicleWheel* frontLeft = nullptr;
  for (vh::VehicleWheel* w : car.wheels()) {
    const Vec3 p = w->transform().position();
    if (p.x < 0.0f && p.z > 0.0f) frontLeft = w;
  }
  ASSERT_NE(frontLeft, nullptr);
  Vec3 under = frontLeft->transform().position();
  constexpr float kTop = 0.08f;
  GameObject* moving = nullptr;
  if (c.kind == UnderTheWheel::kHigherMesh) {
    RoadMesh(1, 1, 1.0f, kTop).transform().SetPosition(Vec3(under.x, 0.0f, under.z));
  } else {
    GameObject& slab = GameObject::Create(c.what);
    slab.transform().SetPosition(Vec3(under.x, kTop - 0.1f, under.z));
    slab.AddComponent<ph::BoxCollider>().SetSize(Vec3(0.8f, 0.2f, 0.8f));
    if (c.kind == UnderTheWheel::kKinematicBox || c.kind == UnderTheWheel::kMovingBox) {
      auto& body = slab.AddComponent<ph::Rigidbody>();
      body.SetIsKinematic(true);
      if (c.kind == UnderTheWheel::kMovingBox) moving = &slab;
    }
    if (ignoring) slab.SetLayer(kIgnored);
  }
  for (int frame = 0; frame < 150; ++frame) {
    Physics(1);
    // The moving slab keeps shifting a hair along the road, so its bounds
    // stay in the broadphase's tree of moving things.
    if (moving)
      moving->transform().SetPosition(Vec3(under.x, kTop - 0.1f, under.z + 0.001f * static_cast<float>(frame % 2)));
  }
  EXPECT_EQ(car.groundedWheels(), 4);
  for (vh::VehicleWheel* w : car.wheels())
    EXPECT_NEAR(w->contact().point.y, w == frontLeft ? c.contactY : 0.0f, 0.01f) << c.what;
  if (ignoring) ph::Physics::IgnoreLayerCollision(car.gameObject().layer(), kIgnored, false);
}

INSTANTIATE_TEST_SUITE_P(Grounds, WheelGroundTest,
                         testing::Values(UnderTheWheel{"StaticSlab", UnderTheWheel::kStaticBox, 0.08f},
                                         UnderTheWheel{"HigherRoad", UnderTheWheel::kHigherMesh, 0.08f},
                                         UnderTheWheel{"KinematicSlab", UnderTheWheel::kKinematicBox, 0.08f},
                                         UnderTheWheel{"MovingSlab", UnderTheWheel::kMovingBox, 0.08f},
                                         UnderTheWheel{"IgnoredSlab", UnderTheWheel::kIgnoredLayer, 0.0f}),
                         [](const testing::TestParamInfo<UnderTheWheel>& info) {
                           return std::string(info.param.what);
                         });

TEST_F(VehicleTest, ThrottleDrivesForwardToCitySpeedInAFewSeconds) {
  Plane();
  auto& car = Car();
  PhysicsSeconds(1.0f);
  Drive(car, 1.0f);
  PhysicsSeconds(5.0f);
  EXPECT_GT(car.forwardSpeed(), 29.0f);
  EXPECT_GT(car.transform().position().z, 60.0f);
  EXPECT_NEAR(car.transform().position().x, 0.0f, 0.2f);
  EXPECT_EQ(car.groundedWheels(), 4);
}

TEST_F(VehicleTest, BrakeStopsTheCarAndInputsStayUntilSetAgain) {
  Plane();
  auto& car = Car();
  PhysicsSeconds(0.5f);
  Drive(car, 1.0f);
  PhysicsSeconds(3.0f);
  ASSERT_GT(car.forwardSpeed(), 15.0f);
  Drive(car, 0.0f, 1.0f);
  float stoppedAt = -1;
  for (int i = 0; i < 250 && stoppedAt < 0; ++i) {
    Physics(1);
    if (car.forwardSpeed() < 0.5f) stoppedAt = i * 0.02f;
  }
  ASSERT_GE(stoppedAt, 0.0f) << "still at " << car.forwardSpeed();
  EXPECT_LT(stoppedAt, 3.0f);
  EXPECT_FLOAT_EQ(car.controls().brake, 1.0f);
  EXPECT_FLOAT_EQ(car.controls().throttle, 0.0f);
}

TEST_F(VehicleTest, SteeringTurnsTheWayItIsTurnedWithinAStreetWidth) {
  for (float steer : {1.0f, -1.0f}) {
    SCOPED_TRACE(steer);
    RestartEngine();
    engine().System<ph::PhysicsWorld>();
    Plane();
    auto& car = Car();
    PhysicsSeconds(0.5f);
    float minX = 0, maxX = 0;
    for (int i = 0; i < 300; ++i) {
      // Hold about 5 m/s.
      Drive(car, car.forwardSpeed() < 5.0f ? 0.4f : 0.0f, 0.0f, steer);
      Physics(1);
      float x = car.transform().position().x;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      if (i == 75) {  // turning the right way after a second and a half
        EXPECT_GT(Yaw(car) * steer, 20.0f);
        EXPECT_GT(car.transform().position().x * steer, 0.3f);
      }
    }
    // A full circle at low speed fits in a street about 12 m wide.
    EXPECT_LT(maxX - minX, 12.0f);
  }
}

TEST_F(VehicleTest, AJumpCountsNoGroundedWheelsAndLandsUpright) {
  Plane();
  vh::TestCarOptions o;
  o.position = Vec3(0, 6, 0);
  auto& car = Car(o);
  Physics(1);
  // Thrown up with a tumble: rolled 25 degrees and spinning.
  car.transform().SetEulerAngles(Vec3(0, 0, 25));
  car.rigidbody()->SetVelocity(Vec3(0, 4, 8));
  car.rigidbody()->SetAngularVelocity(Vec3(0.5f, 0, 1.5f));
  int airborneSteps = 0;
  for (int i = 0; i < 40; ++i) {
    Physics(1);
    if (car.groundedWheels() == 0) ++airborneSteps;
  }
  EXPECT_EQ(airborneSteps, 40);
  PhysicsSeconds(4.0f);
  EXPECT_EQ(car.groundedWheels(), 4);
  EXPECT_GT(car.transform().up().y, 0.99f);
}

TEST_F(VehicleTest, BoostOnlyWithABoostingMotor) {
  struct Case {
    bool canBoost;
    bool button;
    bool boosting;
  };
  float plain = 0, boosted = 0;
  for (Case c : {Case{false, true, false}, Case{true, false, false}, Case{true, true, true}}) {
    SCOPED_TRACE(testing::Message() << c.canBoost << c.button);
    RestartEngine();
    engine().System<ph::PhysicsWorld>();
    Plane();
    vh::TestCarOptions o;
    o.canBoost = c.canBoost;
    auto& car = Car(o);
    PhysicsSeconds(0.5f);
    Drive(car, {.throttle = 1.0f, .boost = c.button});
    PhysicsSeconds(2.0f);
    ASSERT_NE(car.motor(), nullptr);
    EXPECT_EQ(car.motor()->boosting(), c.boosting);
    EXPECT_TRUE(car.controls().boost == c.button);
    if (!c.canBoost) plain = car.forwardSpeed();
    if (c.boosting) {
      boosted = car.forwardSpeed();
      EXPECT_LT(car.motor()->boostRemaining, car.motor()->boostCapacity - 1.9f);
    }
  }
  EXPECT_GT(boosted, plain + 5.0f);
}

TEST_F(VehicleTest, TheBoostRunsOutAndRefills) {
  Plane();
  vh::TestCarOptions o;
  o.canBoost = true;
  auto& car = Car(o);
  car.motor();  // found on the first frame
  Physics(1);
  vh::EngineMotor& m = *car.motor();
  m.boostRemaining = 0.5f;
  Drive(car, {.boost = true});
  Physics(10);
  EXPECT_TRUE(m.boosting());
  Physics(20);
  EXPECT_FALSE(m.boosting());
  EXPECT_FLOAT_EQ(m.boostRemaining, 0.0f + m.boostRecharge * 0.02f);
  Drive(car, {});
  PhysicsSeconds(2.0f);
  EXPECT_NEAR(m.boostRemaining, m.boostRecharge * 2.02f, 0.01f);
}

TEST_F(VehicleTest, TheHandbrakeInATurnDrifts) {
  Plane();
  vh::TestCarOptions o;
  auto& car = Car(o);
  auto& drift = *car.GetComponent<vh::DriftMonitor>();
  PhysicsSeconds(0.5f);
  Drive(car, 1.0f);
  PhysicsSeconds(2.5f);
  ASSERT_GT(car.forwardSpeed(), 15.0f);
  // A gentle turn on the throttle grips.
  Drive(car, 0.3f, 0.0f, 0.15f);
  bool drifted = false;
  for (int i = 0; i < 50; ++i) {
    Physics(1);
    drifted |= drift.drifting();
  }
  EXPECT_FALSE(drifted);
  // Full lock and the handbrake: the tail steps out to the left (the car
  // turns right, the rear slides outward).
  Drive(car, 0.0f, 0.0f, 1.0f, 1.0f);
  float maxAngle = 0;
  for (int i = 0; i < 60; ++i) {
    Physics(1);
    drifted |= drift.drifting();
    maxAngle = std::max(maxAngle, std::fabs(drift.driftAngle()));
  }
  EXPECT_TRUE(drifted);
  EXPECT_GT(maxAngle, 15.0f);
  EXPECT_EQ(car.groundedWheels(), 4);
}

TEST_F(VehicleTest, AutoDriverReachesATargetRoundACornerAndStops) {
  Plane();
  vh::TestCarOptions o;
  o.autoDriver = true;
  auto& car = Car(o);
  GameObject& target = GameObject::Create("Target");
  target.transform().SetPosition(Vec3(35, 0, 30));
  auto& driver = *car.GetComponent<vh::AutoDriver>();
  driver.SetTarget(&target.transform());
  float closest = 1e9f;
  for (int i = 0; i < 1000; ++i) {
    Physics(1);
    Vec3 d = target.transform().position() - car.transform().position();
    closest = std::min(closest, std::sqrt(d.x * d.x + d.z * d.z));
  }
  Vec3 d = target.transform().position() - car.transform().position();
  float distance = std::sqrt(d.x * d.x + d.z * d.z);
  EXPECT_LT(distance, driver.stopDistance + 1.5f);
  EXPECT_LT(car.speed(), 0.5f);
  EXPECT_TRUE(driver.arrived());
  // It went there by turning (facing roughly the target's way, +x).
  EXPECT_GT(Yaw(car), 30.0f);
  // And it stays there: holding still does not creep or reverse.
  Vec3 stopped = car.transform().position();
  PhysicsSeconds(5.0f);
  EXPECT_LT(glm::length(car.transform().position() - stopped), 0.3f);
}

TEST_F(VehicleTest, AutoDriverWithoutATargetHoldsTheCarStill) {
  Plane();
  vh::TestCarOptions o;
  o.autoDriver = true;
  auto& car = Car(o);
  car.rigidbody()->SetVelocity(Vec3(0, 0, 6));  // rolling when it is parked
  PhysicsSeconds(6.0f);
  EXPECT_LT(car.speed(), 0.05f);
  EXPECT_GT(car.transform().position().z, 0.5f);  // it braked to a stop, forward
  Vec3 parked = car.transform().position();
  PhysicsSeconds(4.0f);
  EXPECT_LT(glm::length(car.transform().position() - parked), 0.05f);
}

TEST_F(VehicleTest, AutoDriverBacksUpWhenStuckAndDisablingKeepsTheLastInputs) {
  Plane();
  GameObject& wall = GameObject::Create("Wall");
  wall.transform().SetPosition(Vec3(0, 1, 4.5f));
  wall.AddComponent<ph::BoxCollider>().SetSize(Vec3(20, 2, 1));
  vh::TestCarOptions o;
  o.autoDriver = true;
  auto& car = Car(o);
  GameObject& target = GameObject::Create("Target");
  target.transform().SetPosition(Vec3(3, 0, 40));
  auto& driver = *car.GetComponent<vh::AutoDriver>();
  driver.SetTarget(&target.transform());
  bool reversed = false;
  float minSpeed = 0;
  for (int i = 0; i < 300; ++i) {
    Physics(1);
    reversed |= driver.reversing();
    minSpeed = std::min(minSpeed, car.forwardSpeed());
  }
  EXPECT_TRUE(reversed);
  EXPECT_LT(minSpeed, -0.5f);

  driver.SetEnabled(false);
  float throttle = car.controls().throttle, steer = car.controls().steer;
  Physics(30);
  EXPECT_FLOAT_EQ(car.controls().throttle, throttle);
  EXPECT_FLOAT_EQ(car.controls().steer, steer);
}

TEST_F(VehicleTest, OffARampOfTheTestLotTheCarFliesAndLandsOnItsWheels) {
  GameObject& lotCar = vh::BuildVehicleTestLot();
  auto& car = *lotCar.GetComponent<vh::VehicleBody>();
  lotCar.GetComponent<vh::PadDriver>()->SetEnabled(false);  // this test drives by hand
  // Line up with the middle ramp (2.5 m high, rising along +z from z = 20).
  car.transform().SetPosition(Vec3(25.0f, 0.8f, -5.0f));
  PhysicsSeconds(0.5f);
  ASSERT_EQ(car.groundedWheels(), 4);
  Drive(car, 1.0f);
  int airborne = 0, longestFlight = 0;
  float peak = 0;
  for (int i = 0; i < 250; ++i) {
    Physics(1);
    airborne = car.groundedWheels() == 0 ? airborne + 1 : 0;
    longestFlight = std::max(longestFlight, airborne);
    peak = std::max(peak, car.transform().position().y);
    if (car.transform().position().z > 40.0f) Drive(car, 0.0f, 1.0f);
  }
  EXPECT_GT(longestFlight, 15);  // more than 0.3 s with no wheel down
  EXPECT_GT(peak, 2.5f);
  PhysicsSeconds(3.0f);
  EXPECT_EQ(car.groundedWheels(), 4);
  EXPECT_GT(car.transform().up().y, 0.99f);
  EXPECT_LT(car.transform().position().y, 0.6f);  // back on the lot, not on a ramp
}

TEST_F(VehicleTest, OnTheTestLotTheKeysDriveAndBoostTheCar) {
  auto& in = engine().System<platform::input::InputSystem>().UseScripted();
  GameObject& lotCar = vh::BuildVehicleTestLot();
  auto& car = *lotCar.GetComponent<vh::VehicleBody>();
  PhysicsSeconds(0.5f);
  in.KeyDown(platform::input::KeyCode::W);
  in.KeyDown(platform::input::KeyCode::LeftShift);
  PhysicsSeconds(2.0f);
  EXPECT_FLOAT_EQ(car.controls().throttle, 1.0f);
  EXPECT_TRUE(car.motor()->boosting());
  EXPECT_GT(car.forwardSpeed(), 15.0f);
  in.KeyUp(platform::input::KeyCode::W);
  in.KeyUp(platform::input::KeyCode::LeftShift);
  in.KeyDown(platform::input::KeyCode::S);
  PhysicsSeconds(5.0f);
  EXPECT_LT(car.forwardSpeed(), -0.5f);  // braked, then reversing
}

}  // namespace vehicle_test
