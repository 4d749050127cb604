// Who drives a vehicle: one controller at a time writes whole controls, a
// write from anyone else is refused and logged once, handing the wheel to
// nobody parks the car, and a car nobody has driven rests released.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/vehicle/AutoDriver.h"
#include "platform/vehicle/VehicleControls.h"
#include "platform/vehicle/testlot/PadDriver.h"
#include "tests/platform/vehicle/VehicleFixture.h"

namespace vehicle_test {
namespace {

// The first two tests check VehicleControls as a plain value. The others build a fixture car,
// where HandControlTo or ScriptedDriver::TakeWheel chooses the controller and a write tells by its
// result whether it was heard. Accepted controls stay on the car until the next accepted write or
// a handover, so the tests can write once, step physics and then read both the controls and the
// motion. Refusals are also read back from the fixture's log.
TEST(VehicleControls, ClampedHoldsEveryNumberInItsRangeAndZeroesNonFiniteOnes) {
  const float nan = std::nanf("");
  const float inf = INFINITY;
  struct Case {
    const char* what;
    // Rows fill the fields by position: throttle, brake, handbrake, steer, yaw, pitch, boost.
    // Brake and handbrake run from 0 to 1, the other numbers from -1 to 1, so -2 on the brake
    // gives 0 while -5 on the throttle gives -1. Infinity becomes 0, not the nearest limit.
    vh::VehicleControls in, out;
  } cases[] = {
      {"in range", {0.5f, 0.2f, 0.3f, -0.4f, 0.1f, -0.1f, true}, {0.5f, 0.2f, 0.3f, -0.4f, 0.1f, -0.1f, true}},
      {"too far", {5.0f, 2.0f, 3.0f, -3.0f, 9.0f, -9.0f, false}, {1.0f, 1.0f, 1.0f, -1.0f, 1.0f, -1.0f, false}},
      {"below", {-5.0f, -2.0f, -3.0f, 3.0f, -9.0f, 9.0f, false}, {-1.0f, 0.0f, 0.0f, 1.0f, -1.0f, 1.0f, false}},
      {"not numbers", {nan, inf, -inf, nan, inf, nan, true}, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, true}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.in.Clamped(), c.out) << c.what;
}

TEST(VehicleControls, ParkedHoldsTheHandbrakeAndKeepsOnlyTheSteering) {
  const vh::VehicleControls driving{
      .throttle = 1.0f, .brake = 0.5f, .handbrake = 0.0f, .steer = -0.6f, .yaw = 0.4f, .pitch = -0.3f, .boost = true};
  // The extra parentheses keep the macro from splitting the braced list at its comma.
  EXPECT_EQ(driving.Parked(), (vh::VehicleControls{.handbrake = 1.0f, .steer = -0.6f}));
}

TEST_F(VehicleTest, OnlyTheCurrentControllerIsHeardAndAnotherWriterIsLoggedOnce) {
  Plane();
  auto& car = Car();
  auto& player = car.gameObject().AddComponent<vh::PadDriver>();
  player.SetEnabled(false);  // written by hand below
  auto& intruder = car.gameObject().AddComponent<vh::ScriptedDriver>();
  EXPECT_EQ(car.controller(), nullptr);
  EXPECT_FALSE(car.Write(intruder, {.throttle = 1.0f})) << "nobody at the wheel: nobody is heard";
  EXPECT_TRUE(
      log.Contains("VehicleBody on Test Car: controls from ScriptedDriver on Test Car refused; nobody drives it"));

  car.HandControlTo(&player);
  EXPECT_EQ(car.controller(), &player);
  // Out-of-range input is no ground for refusal: the write succeeds and steer 2.0 is stored as
  // 1.0.
  EXPECT_TRUE(car.Write(player, {.throttle = 0.5f, .steer = 2.0f}));
  EXPECT_EQ(car.controls(), (vh::VehicleControls{.throttle = 0.5f, .steer = 1.0f}));
  for (float throttle : {1.0f, -1.0f}) EXPECT_FALSE(car.Write(intruder, {.throttle = throttle}));
  EXPECT_EQ(car.controls().throttle, 0.5f) << "the refused writes change nothing";
  // The count covers all three refusals, including the one before the handover, so a change of
  // controller does not make the same writer log again.
  EXPECT_EQ(log.Count("refused"), 1) << "a second writer of one car is a bug, said once";

  // The car steps with what its controller wrote.
  PhysicsSeconds(2.0f);
  EXPECT_GT(car.forwardSpeed(), 3.0f);
  EXPECT_NEAR(car.appliedSteer(), 1.0f, 1e-6f);
}

TEST_F(VehicleTest, HandingTheWheelToNobodyParksTheCarOnTheHandbrake) {
  Plane();
  auto& car = Car();
  auto& driver = vh::ScriptedDriver::TakeWheel(car);
  PhysicsSeconds(0.5f);
  driver.Drive({.throttle = 1.0f, .steer = 0.3f, .yaw = 0.5f, .boost = true});
  PhysicsSeconds(2.0f);
  ASSERT_GT(car.forwardSpeed(), 10.0f);

  car.HandControlTo(nullptr);
  EXPECT_EQ(car.controller(), nullptr);
  // Throttle, yaw and boost are dropped at the handover itself, before any physics step.
  EXPECT_EQ(car.controls(), (vh::VehicleControls{.handbrake = 1.0f, .steer = 0.3f}));
  EXPECT_FALSE(driver.Drive({.throttle = 1.0f})) << "the old driver has let go";
  PhysicsSeconds(10.0f);
  EXPECT_LT(car.speed(), 0.5f);
  EXPECT_EQ(car.controls().handbrake, 1.0f);
}

TEST_F(VehicleTest, ACarNobodyHasDrivenRestsReleasedAndFallsAsleep) {
  Plane();
  auto& car = Car();
  PhysicsSeconds(4.0f);
  EXPECT_EQ(car.controller(), nullptr);
  // Having no controller from the start differs from HandControlTo(nullptr), which would have set
  // the handbrake to 1.
  EXPECT_EQ(car.controls(), vh::VehicleControls{});
  EXPECT_TRUE(car.Idle());
  EXPECT_TRUE(car.rigidbody()->IsSleeping());
}

TEST_F(VehicleTest, ADestroyedControllerLeavesTheCarWithNobodyAndItsLastControls) {
  Plane();
  auto& car = Car();
  auto& driver = vh::ScriptedDriver::TakeWheel(car);
  driver.Drive({.throttle = 0.4f});
  engine().Destroy(driver);
  Physics(1);
  EXPECT_EQ(car.controller(), nullptr);
  // Losing the controller by destruction does not park the car: throttle 0.4 stays in force.
  EXPECT_EQ(car.controls(), vh::VehicleControls{.throttle = 0.4f});
  // The controller is already null here, so HandControlTo must park even when the controller does
  // not change.
  car.HandControlTo(nullptr);
  EXPECT_EQ(car.controls(), vh::VehicleControls{.handbrake = 1.0f}) << "handing it to nobody still parks it";
}

TEST_F(VehicleTest, AnAutoDriverThatIsNotAtTheWheelDrivesNothing) {
  Plane();
  vh::TestCarOptions o;
  o.autoDriver = true;
  auto& car = Car(o);
  auto& autoDriver = *car.GetComponent<vh::AutoDriver>();
  EXPECT_EQ(car.controller(), &autoDriver) << "a self-driving test car is built with its driver at the wheel";
  GameObject& goal = GameObject::Create("Goal");
  goal.transform().SetPosition(Vec3(0.0f, 0.0f, 60.0f));
  // The goal lies straight ahead along +z, so any throttle heard from the auto driver would show
  // in the car's z.
  autoDriver.SetTarget(&goal.transform());
  vh::ScriptedDriver::TakeWheel(car).Drive({.handbrake = 1.0f});
  PhysicsSeconds(2.0f);
  EXPECT_LT(std::fabs(car.transform().position().z), 0.5f) << "the auto driver is not heard";
  EXPECT_EQ(log.Count("controls from AutoDriver on Test Car refused; ScriptedDriver on Test Car drives it"), 1);

  // Losing the wheel did not disable the auto driver, so handing it back is enough, with its
  // target still set.
  car.HandControlTo(&autoDriver);
  PhysicsSeconds(6.0f);  // it thought itself stuck while unheard, so it backs up first
  EXPECT_GT(car.transform().position().z, 10.0f);
}

}  // namespace
}  // namespace vehicle_test
