// Roads by car: into a parked car through its door, drive, boost, out again
// beside it; take over a traffic car; a car ordered through the phone.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "game/player/PlayerController.h"
#include "game/ui/UIManager.h"
#include "game/vehicles/MobileInputGet.h"
#include "game/world/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/vehicle/AutoDriver.h"
#include "platform/vehicle/EngineMotor.h"
#include "platform/vehicle/VehicleBody.h"
#include "tests/e2e/Road.h"
#include "tests/e2e/RoadTools.h"
#include "tests/e2e/TrafficCatch.h"

namespace e2e {
namespace {

using platform::Vec3;
using platform::input::KeyCode;
using game::world::GameManager;

// A null reference counts as not active, so a check on a button that is missing fails as an
// expectation instead of crashing. Asking for the hierarchy state means that a hidden parent panel
// hides its buttons too.
bool Active(const platform::core::Ref<platform::core::GameObject>& o) { return o && o->activeInHierarchy(); }

// Enters with F, drives ahead for a while, leaves with F; checks each step.
void DriveAndLeave(Bot& bot, game::vehicles::MobileInputGet& car, bool tryBoost) {
  auto* gm = GameManager::Instance();
  auto* hud = game::ui::UIManager::Instance();
  // The caller must already have brought the body to the door. A failed ASSERT leaves only this
  // helper, which is enough because the calling test does nothing after the call.
  ASSERT_TRUE(Active(hud->driveButton)) << "the drive button shows at the door";
  bot.Press(KeyCode::F);
  ASSERT_TRUE(gm->InTheCar) << "F gets in";
  EXPECT_FALSE(gm->player->gameObject().activeSelf()) << "the walking player is hidden";
  EXPECT_TRUE(Active(hud->CarControls));
  EXPECT_FALSE(Active(hud->FPSControls));
  // A car without an auto-driver skips this check.
  if (auto* driver = car.gameObject().GetComponent<platform::vehicle::AutoDriver>()) {
    EXPECT_FALSE(driver->enabled()) << "the auto-driver lets go";
  }

  // Displacement is measured in a straight line from here: 5 m after 3 s of W needs about 1.7 m/s
  // on average, and a car that circled back would not pass.
  const Vec3 start = car.transform().position();
  bot.Hold(KeyCode::W, 3.0);
  EXPECT_GT(glm::length(car.transform().position() - start), 5.0f) << "W drives the car";

  auto* motor = car.gameObject().GetComponentInChildren<platform::vehicle::EngineMotor>();
  // A car that cannot boost, or has no motor, goes straight on to the handbrake.
  if (tryBoost && motor && motor->canBoost) {
    EXPECT_TRUE(Active(hud->nosButton)) << "a car that can boost shows the boost button";
    // Read before the keys go down, since the last boost check compares against it.
    const float full = motor->boostRemaining;
    bool boosted = false;
    bot.KeyDown(KeyCode::W);
    bot.KeyDown(KeyCode::LeftShift);
    // The predicate stores what it polls, so the result survives the wait and the return value can
    // be dropped. A time-out must not leave the function here, because both keys are still down.
    bot.WaitFor([&] { return (boosted = motor->boosting()); }, 1.0);
    // Another half second, 30 frames, of boosting gives the reserve time to drop measurably.
    bot.StepSeconds(0.5);
    // Both keys stay down until released, and a held W would work against the handbrake below.
    bot.KeyUp(KeyCode::LeftShift);
    bot.KeyUp(KeyCode::W);
    EXPECT_TRUE(boosted) << "Shift boosts";
    EXPECT_LT(motor->boostRemaining, full);
  }
  bot.Hold(KeyCode::Space, 2.0);  // handbrake to a stop
  bot.StepSeconds(1.0);

  bot.Press(KeyCode::F);
  EXPECT_FALSE(gm->InTheCar) << "F gets out";
  ASSERT_TRUE(gm->player->gameObject().activeSelf());
  EXPECT_LT(glm::length(gm->player->transform().position() - car.transform().position()), 5.0f)
      << "the player stands beside the car";
  EXPECT_TRUE(Active(hud->FPSControls));
  EXPECT_FALSE(Active(hud->CarControls));
}

TEST_F(Road, DriveAParkedCarBoostAndLeave) {
  EnterCityWith(100);
  auto cars = CarsNear(*bot, true, 200.0f, true);
  ASSERT_FALSE(cars.empty()) << "a parked car in the city";
  auto& car = *cars.front();
  // Far cars sleep; walking up wakes them.
  ASSERT_TRUE(bot->WalkPathTo(car.transform().position(), 8.0f, 90.0))
      << "walk up to " << car.gameObject().name() << ", still "
      << glm::length(car.transform().position() - bot->BodyPosition()) << " m away";
  // The first leg stops 8 m short. The car must be active before the second leg, which aims at its
  // door and not at its centre.
  ASSERT_TRUE(bot->WaitFor([&] { return car.gameObject().activeInHierarchy(); }, 2.0)) << "the parked car is there";
  ASSERT_TRUE(bot->WalkPathTo(DoorOf(car)->transform().position(), 2.5f, 40.0)) << "walk up to the car";
  ASSERT_TRUE(WalkIntoDoor(*bot, car, 10.0)) << "walk into the door of " << car.gameObject().name();
  DriveAndLeave(*bot, car, true);
}

TEST_F(Road, TakeOverATrafficCar) {
  EnterCityWith(100);
  game::vehicles::MobileInputGet* car = CatchATrafficCar(*bot, 90.0);
  // This branch only gathers details for the message. FAIL returns from the test, so the car is
  // not null below.
  if (!car) {
    auto awake = CarsNear(*bot, false, 80.0f);
    auto* near = awake.empty() ? nullptr : awake.front();
    auto* body = near ? near->gameObject().GetComponent<platform::vehicle::VehicleBody>() : nullptr;
    FAIL() << "the player gets into a passing traffic car; awake traffic within 80 m: " << awake.size()
           << (near ? ", the nearest " + near->gameObject().name() + " at " +
                          std::to_string(glm::length(near->transform().position() - bot->BodyPosition())) + " m, " +
                          std::to_string(body ? body->speed() : -1.0f) + " m/s"
                    : std::string());
  }
  // Required here, unlike in DriveAndLeave: the same driver is checked as off now and as on again
  // after getting out.
  auto* driver = car->gameObject().GetComponent<platform::vehicle::AutoDriver>();
  ASSERT_NE(driver, nullptr);
  EXPECT_FALSE(driver->enabled()) << "the auto-driver lets go";
  const Vec3 start = car->transform().position();
  // Printed only when the variable is set, and nothing is asserted. The ray starts 2.6 m ahead of
  // the car's position and runs 8 m, so it reports obstacles up to 10.6 m ahead, or -1.0 when it
  // hits nothing.
  if (std::getenv("E2E_TRACE_CARS")) {
    const Vec3 f = car->transform().forward();
    auto hit = platform::physics::Physics::Raycast(start + Vec3(0, 0.8f, 0) + f * 2.6f, f, 8.0f);
    std::printf("in %s at (%.1f %.1f %.1f) facing (%.2f %.2f): ahead %s at %.1f\n", car->gameObject().name().c_str(),
                start.x, start.y, start.z, f.x, f.z, hit && hit->transform ? hit->transform->gameObject().name().c_str() : "nothing",
                hit ? hit->distance : -1.0f);
  }
  bot->Hold(KeyCode::W, 2.0);
  bot->Hold(KeyCode::Space, 2.0);
  bot->StepSeconds(1.0);
  EXPECT_GT(glm::length(car->transform().position() - start), 3.0f);
  bot->Press(KeyCode::F);
  auto* gm = GameManager::Instance();
  EXPECT_FALSE(gm->InTheCar) << "F gets out";
  EXPECT_TRUE(driver->enabled()) << "the traffic car drives on by itself";
}

}  // namespace
}  // namespace e2e
