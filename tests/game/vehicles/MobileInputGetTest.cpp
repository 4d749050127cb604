// The driving input: tilt and its recent change into steering, the pad into
// the pedals, pad steering, the driver figure, and what happens while the
// component is switched off or the scene has no pad.
#include "game/vehicles/MobileInputGet.h"

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Device.h"
#include "platform/core/Prefs.h"

#include <cmath>
#include "tests/game/vehicles/DriveFixture.h"

namespace drive_test {

using game::vehicles::MobileInputGet;
using platform::input::KeyCode;

// The player's input on `car`, at its wheel (as entering the car hands it over).
MobileInputGet& DrivingInput(vh::VehicleBody& car) {
  auto& input = car.gameObject().AddComponent<MobileInputGet>();
  car.HandControlTo(&input);
  return input;
}

// Starts each test with ground, pad and a car whose input is already at the wheel. The pad is
// built before the car, so it is in the scene by the input's first step, and the closing step
// means a test body begins with an input that has already run once.
class MobileInputGetTest : public DriveTest {
 protected:
  MobileInputGetTest() {
    Plane();
    Pad();
    car = &Car();
    input = &DrivingInput(*car);
    Physics(1);
  }
  void Tilt(const Vec3& g) { In().SetAcceleration(g); }

  vh::VehicleBody* car = nullptr;
  MobileInputGet* input = nullptr;
};

// The stored driving comfort settings, read when the car's input starts.
class DrivingComfortTest : public DriveTest {
 protected:
  // The order matters: the settings are stored before the car gets its input, because that is when
  // they are read. Storing them after DrivingInput would test the defaults instead. The input is
  // returned, while the car stays in the member for the checks.
  MobileInputGet& Start(const game::vehicles::DrivingSettings& settings) {
    settings.Store();
    Plane();
    Pad();
    car = &Car();
    auto& input = DrivingInput(*car);
    Physics(1);
    return input;
  }
  vh::VehicleBody* car = nullptr;
};

// Needs no engine or fixture, since the steer is worked out from the settings alone. The distance
// from the rest angle loses the neutral zone, keeps its sign and is then multiplied by the
// sensitivity. The last row gives 0.45 - 0.2 = 0.25, less 0.05 is 0.2, doubled 0.4. In the third
// row -0.3 loses 0.1 and gives -0.2, so the steer grows from zero at the zone's edge without a
// jump.
TEST(DrivingSettings, TheTiltSteersFromTheRestAngleBeyondTheNeutralZone) {
  struct Case {
    const char* what;
    float restX, zone, sensitivity, tilt, steer;
  } cases[] = {
      {"the defaults: the tilt itself", 0.0f, 0.0f, 1.0f, 0.3f, 0.3f},
      {"inside the neutral zone", 0.0f, 0.1f, 1.0f, -0.08f, 0.0f},
      {"beyond it, from its edge", 0.0f, 0.1f, 1.0f, -0.3f, -0.2f},
      {"held at a rest angle", 0.2f, 0.0f, 1.0f, 0.2f, 0.0f},
      {"from the rest angle, doubled", 0.2f, 0.05f, 2.0f, 0.45f, 0.4f},
  };
  for (const Case& c : cases) {
    game::vehicles::DrivingSettings s;
    s.rest.x = c.restX;
    s.tiltNeutralZone = c.zone;
    s.tiltSensitivity = c.sensitivity;
    EXPECT_NEAR(s.SteerFromTilt(c.tilt), c.steer, 1e-6f) << c.what;
  }
}

TEST_F(DrivingComfortTest, AutoAccelerateDrivesOnUnlessTheBrakeIsHeld) {
  game::vehicles::DrivingSettings settings;
  settings.autoAccelerate = true;
  Start(settings);
  Physics(2);
  EXPECT_EQ(car->controls().throttle, 1.0f) << "no pedal touched";
  // The brake key wins over the automatic throttle: the throttle drops to exactly 0 instead of
  // working against the brake.
  In().KeyDown(KeyCode::S);
  Physics(3);
  EXPECT_EQ(car->controls().throttle, 0.0f) << "braking";
  EXPECT_GT(car->controls().brake, 0.0f);
}

TEST_F(DrivingComfortTest, OnScreenSteeringLeavesTheTiltAlone) {
  game::vehicles::DrivingSettings settings;
  settings.tiltSteering = false;
  MobileInputGet& input = Start(settings);
  EXPECT_FALSE(input.useAccelerometer);
  // With the default settings a held tilt of 0.5 would steer by 0.5, so the exact 0 below shows
  // that the tilt is left out altogether.
  In().SetAcceleration({0.5f, 0.0f, 0.0f});
  Physics(3);
  EXPECT_EQ(car->controls().steer, 0.0f);
}

// The browser cannot tilt: the chosen tilt steering gives way to the steer
// buttons (and the keys), so the car still steers.
TEST_F(DrivingComfortTest, ADeviceThatCannotTiltSteersByTheButtons) {
  // Set before Start, so the input meets a device without the sensor when it chooses its steering.
  // The stored wish stays true; only SteersByTilt, which also takes the device into account, turns
  // false.
  platform::core::CurrentDevice().tiltSensor = false;
  game::vehicles::DrivingSettings settings;
  ASSERT_TRUE(settings.tiltSteering);
  EXPECT_FALSE(settings.SteersByTilt());
  MobileInputGet& input = Start(settings);
  EXPECT_FALSE(input.useAccelerometer);
  In().SetAcceleration({0.5f, 0.0f, 0.0f});
  Physics(3);
  EXPECT_EQ(car->controls().steer, 0.0f) << "the tilt steers nothing";
  In().KeyDown(KeyCode::A);
  Physics(3);
  EXPECT_LT(car->controls().steer, 0.0f) << "the left steer key steers left";
}

// Each key is damaged in its own way: far too large, negative, not a number, and a switch that is
// neither 0 nor 1. Each value falls back by itself to its default, and the four log lines match
// the four rejected keys.
TEST_F(DrivingComfortTest, DamagedStoredValuesFallBackToTheDefaults) {
  platform::core::Prefs::SetFloat("TLTS", 1e30f);
  platform::core::Prefs::SetFloat("TLTZ", -3.0f);
  platform::core::Prefs::SetFloat("TLTX", std::nanf(""));
  platform::core::Prefs::SetInt("AUTO", 42);
  const auto s = game::vehicles::DrivingSettings::Stored();
  const game::vehicles::DrivingSettings defaults;
  EXPECT_EQ(s.tiltSensitivity, defaults.tiltSensitivity);
  EXPECT_EQ(s.tiltNeutralZone, defaults.tiltNeutralZone);
  EXPECT_EQ(s.rest.x, defaults.rest.x);
  EXPECT_EQ(s.autoAccelerate, defaults.autoAccelerate);
  EXPECT_EQ(log.Count("Settings: stored"), 4);
}

TEST_F(MobileInputGetTest, FindsItsVehicleAndTheScenePad) {
  EXPECT_EQ(input->vehicle(), car);
  ASSERT_NE(input->pad(), nullptr);
  EXPECT_EQ(input->pad(), vh::DrivePad::Find());
}

TEST_F(MobileInputGetTest, TiltSteersWithTenTimesItsChangeOverTheLastStep) {
  struct Case {
    const char* what;
    float before, now, steer;
  };
  const Case cases[] = {
      {"level, no movement", 0.0f, 0.0f, 0.0f},
      {"a steady tilt of 0.3", 0.3f, 0.3f, 0.3f},
      {"0.25 to 0.3 within a step", 0.25f, 0.3f, 0.3f + 10.0f * 0.05f},
      {"back from 0.3 to 0.25", 0.3f, 0.25f, 0.25f - 10.0f * 0.05f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tilt({c.before, 0.0f, 0.0f});
    // Several steps at the old tilt make the previous reading equal to it. After the new tilt
    // exactly one step may run, because the change term lasts for that step alone.
    Physics(3);
    Tilt({c.now, 0.0f, 0.0f});
    Physics(1);
    EXPECT_NEAR(car->controls().steer, c.steer, 1e-5f);
    // The yaw takes the plain tilt without the change term, so in the third row it is 0.3 while
    // the steer is 0.8.
    EXPECT_NEAR(car->controls().yaw, c.now, 1e-6f);  // flipFactor 1
    EXPECT_NEAR(car->controls().pitch, 0.0f, 1e-6f);
    Physics(1);  // held: the change term is gone
    EXPECT_NEAR(car->controls().steer, c.now, 1e-5f);
  }
}

// Three steps at a held tilt remove the change term, leaving the gains alone: steer 0.2 x 2 = 0.4,
// yaw 0.2 x 0.5 = 0.1 and pitch 0.6 x 0.5 = 0.3. The yaw is scaled by flipFactor only, not by
// steerFactor.
TEST_F(MobileInputGetTest, GainsScaleSteeringYawAndPitch) {
  input->steerFactor = 2.0f;
  input->flipFactor = 0.5f;
  Tilt({0.2f, 0.0f, -0.6f});
  Physics(3);
  EXPECT_NEAR(car->controls().steer, 0.4f, 1e-5f);
  EXPECT_NEAR(car->controls().yaw, 0.1f, 1e-6f);
  EXPECT_NEAR(car->controls().pitch, 0.3f, 1e-6f);  // -z x flipFactor
}

// Yaw follows the pad's steer here, scaled by flipFactor: right gives 0.5, left -0.5. The pitch is
// 1.0 x 0.5 = 0.5 in every row, whatever keys are held. One step is enough for a key to arrive at
// full strength.
TEST_F(MobileInputGetTest, PadModeUsesThePadSteerAndPitchStillFollowsTheTilt) {
  input->useAccelerometer = false;
  input->flipFactor = 0.5f;
  Tilt({0.4f, 0.0f, -1.0f});  // tilt x is ignored for steering in this mode
  struct Case {
    const char* what;
    std::vector<KeyCode> keys;
    float throttle, brake, handbrake, steer;
    bool boost;
  };
  const Case cases[] = {
      {"nothing", {}, 0, 0, 0, 0, false},
      {"pedal and right", {KeyCode::W, KeyCode::D}, 1, 0, 0, 1, false},
      {"brake and left", {KeyCode::S, KeyCode::A}, 0, 1, 0, -1, false},
      {"handbrake and boost", {KeyCode::Space, KeyCode::LeftShift}, 0, 0, 1, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (KeyCode k : c.keys) In().KeyDown(k);
    Physics(1);
    EXPECT_FLOAT_EQ(car->controls().throttle, c.throttle);
    EXPECT_FLOAT_EQ(car->controls().brake, c.brake);
    EXPECT_FLOAT_EQ(car->controls().handbrake, c.handbrake);
    EXPECT_FLOAT_EQ(car->controls().steer, c.steer);
    EXPECT_FLOAT_EQ(car->controls().yaw, 0.5f * c.steer);
    EXPECT_FLOAT_EQ(car->controls().pitch, 0.5f);
    EXPECT_EQ(car->controls().boost, c.boost);
    // Released before the next row, or the pedal of the second row would still be down while the
    // third expects a throttle of 0.
    for (KeyCode k : c.keys) In().KeyUp(k);
  }
}

TEST_F(MobileInputGetTest, HeldTiltAndPedalTurnTheCarRight) {
  Tilt({0.3f, 0.0f, 0.0f});
  In().KeyDown(KeyCode::W);
  PhysicsSeconds(3.0f);
  EXPECT_GT(car->speed(), 5.0f);
  EXPECT_GT(Yaw(*car), 30.0f);
  // Tilting the other way turns it back to the left.
  Tilt({-0.3f, 0.0f, 0.0f});
  // The heading already reached is the reference, so the check asks for a turn back of more than
  // 10 degrees rather than for a particular final heading.
  const float before = Yaw(*car);
  PhysicsSeconds(1.5f);
  EXPECT_LT(Yaw(*car), before - 10.0f);
}

TEST_F(MobileInputGetTest, SwitchedOffTheVehicleKeepsTheLastInputs) {
  Tilt({0.3f, 0.0f, 0.0f});
  In().KeyDown(KeyCode::W);
  Physics(3);
  // From here nothing writes the car's controls, so the steer stays 0.3 and the throttle 1
  // although the tilt has changed and the pedal key is up.
  input->SetEnabled(false);
  Tilt({0.25f, 0.0f, 0.0f});
  In().KeyUp(KeyCode::W);
  Physics(3);
  EXPECT_NEAR(car->controls().steer, 0.3f, 1e-5f);
  EXPECT_FLOAT_EQ(car->controls().throttle, 1.0f);
  // The previous reading stayed at 0.3, so the first step back sees the change.
  input->SetEnabled(true);
  Physics(1);
  // The change is measured from the last reading taken while switched on: 0.25 - 0.3 = -0.05, so
  // the steer is 0.25 - 0.5 = -0.25 for this one step.
  EXPECT_NEAR(car->controls().steer, 0.25f + 10.0f * -0.05f, 1e-4f);
  EXPECT_FLOAT_EQ(car->controls().throttle, 0.0f);
}

TEST_F(MobileInputGetTest, TheDriverFigureIsShownHiddenAndAnimatedByThePad) {
  GameObject& man = GameObject::Create("Driver", &car->transform());
  auto controller = std::make_shared<platform::animation::AnimatorController>("Driver");
  // These are the two parameters the input feeds on the figure's animator, and the checks below
  // read them back by the same names.
  controller->AddFloat("speed").AddFloat("steer");
  controller->AddState("Sit");
  man.AddComponent<platform::animation::Animator>().SetController(controller);
  // Hidden to begin with, so that ShowDriver(true) has something to change.
  man.SetActive(false);
  input->man = platform::core::RefTo(&man);

  input->ShowDriver(true);
  EXPECT_TRUE(man.activeSelf());
  In().KeyDown(KeyCode::W);
  In().KeyDown(KeyCode::A);
  Physics(1);
  auto* anim = man.GetComponent<platform::animation::Animator>();
  const float speed1 = anim->GetFloat("speed"), steer1 = anim->GetFloat("steer");
  EXPECT_GT(speed1, 0.0f);
  EXPECT_LT(speed1, 1.0f);  // damped, not set
  EXPECT_LT(steer1, 0.0f);  // the pad's steer, also while steering by tilt
  // Twenty more steps let the damped value close in on the full pedal, to within 0.05 of 1.
  Physics(20);
  EXPECT_GT(anim->GetFloat("speed"), speed1);
  EXPECT_NEAR(anim->GetFloat("speed"), 1.0f, 0.05f);

  input->ShowDriver(false);
  EXPECT_FALSE(man.activeSelf());
}

using MobileInputGetBareTest = DriveTest;

// Without a pad the input passes on nothing at all: even steer and pitch, which come from the tilt
// in this mode, stay at 0 although the device is tilted both ways.
TEST_F(MobileInputGetBareTest, WithoutAPadOrADriverNothingHappens) {
  Plane();
  vh::VehicleBody& car = Car();
  auto& input = DrivingInput(car);
  In().SetAcceleration({0.3f, 0.0f, -1.0f});
  In().KeyDown(KeyCode::W);
  Physics(5);
  EXPECT_EQ(input.pad(), nullptr);
  EXPECT_FLOAT_EQ(car.controls().steer, 0.0f);
  EXPECT_FLOAT_EQ(car.controls().throttle, 0.0f);
  EXPECT_FLOAT_EQ(car.controls().pitch, 0.0f);
  input.ShowDriver(true);  // no figure: nothing to do
  input.ShowDriver(false);
}

TEST_F(MobileInputGetBareTest, AVehicleAtRestStartsSwitchedOffAndFeedsFromTheStepAfterEntering) {
  Plane();
  Pad();
  vh::VehicleBody& car = Car();
  auto& input = car.gameObject().AddComponent<MobileInputGet>();
  // Switched off before any step has run, so no tilt reading is taken during the five steps that
  // follow.
  input.SetEnabled(false);  // how car templates carry it, nobody at the wheel
  In().KeyDown(KeyCode::W);
  In().SetAcceleration({0.3f, 0.0f, 0.0f});
  Physics(5);
  EXPECT_FLOAT_EQ(car.controls().throttle, 0.0f);
  EXPECT_FLOAT_EQ(car.controls().steer, 0.0f);
  input.SetEnabled(true);  // what entering the car does
  car.HandControlTo(&input);
  Physics(1);
  EXPECT_FLOAT_EQ(car.controls().throttle, 1.0f);
  // The reading before entering was never taken: the first step sees the whole tilt as change.
  EXPECT_NEAR(car.controls().steer, 1.0f, 1e-6f);  // 0.3 + 10 x 0.3, held to the vehicle's range
  // The tilt is held, so the previous and present readings are both 0.3 and only the tilt itself
  // is left.
  Physics(1);
  EXPECT_NEAR(car.controls().steer, 0.3f, 1e-5f);
}

TEST_F(MobileInputGetBareTest, APadHiddenWithTheDrivingControlsIsStillFound) {
  Plane();
  vh::DrivePad& pad = Pad();
  // Switching off the root takes the whole canvas with it, so the pad is inactive through its
  // parent before the input first looks for it. The search therefore has to include inactive
  // objects.
  pad.transform().root().gameObject().SetActive(false);  // the walking player's controls are up
  vh::VehicleBody& car = Car();
  auto& input = DrivingInput(car);
  Physics(1);
  EXPECT_EQ(input.pad(), &pad);
  In().KeyDown(KeyCode::W);  // the desktop keys still reach it
  Physics(1);
  EXPECT_FLOAT_EQ(car.controls().throttle, 1.0f);
}

}  // namespace drive_test
