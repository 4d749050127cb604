// A player's own touch layout through the whole game: left-handed, with the
// fire button moved and the pedal made bigger, on-screen steering chosen.
// The bot finds every control where the layout put it and plays by touch
// alone: walks with the joystick on the right, looks on the left, fires
// with the moved fire button, gets in by the drive button, drives with the
// pedal, steers with the steer buttons and gets out again.
#include <gtest/gtest.h>

#include "game/player/Shooter.h"
#include "game/player/Weapon.h"
#include "game/ui/TouchLayout.h"
#include "game/ui/UIManager.h"
#include "game/vehicles/DrivingSettings.h"
#include "game/vehicles/MobileInputGet.h"
#include "game/world/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/vehicle/DrivePad.h"
#include "tests/e2e/Road.h"
#include "tests/e2e/RoadTools.h"

namespace e2e {
namespace {

using game::world::GameManager;
using platform::Vec2;
using platform::Vec3;

constexpr int kStickFinger = 4, kFireFinger = 5, kPedalFinger = 6, kSteerFinger = 8;

// A widget's centre as a share of the screen (x right, y up).
Vec2 Share(Bot& bot, const char* name) {
  auto* o = bot.Find(name);
  auto* rt = o ? o->GetComponent<platform::ui::RectTransform>() : nullptr;
  if (!rt) return Vec2(-1.0f);
  const auto& d = platform::core::Engine::Current().device();
  const Vec2 c = rt->screenRect().center();
  return {c.x / static_cast<float>(d.screenWidth), 1.0f - c.y / static_cast<float>(d.screenHeight)};
}

TEST_F(Road, ALeftHandedTouchLayoutWalksShootsAndDrivesByTouch) {
  Start();
  StoreReturningPlayer(100);
  game::ui::TouchLayout layout;
  layout.leftHanded = true;
  layout.placed["FootFire"] = {{0.6f, 0.5f}, 1.2f};   // right-handed frame: shown at 0.4, clear of the weapon switch
  layout.placed["CarPedal"] = {{0.65f, 0.3f}, 1.3f};  // shown at 0.35
  layout.Store();
  game::vehicles::DrivingSettings driving;
  driving.tiltSteering = false;
  driving.Store();
  ASSERT_TRUE(bot->EnterCity());

  EXPECT_GT(Share(*bot, "Joystick").x, 0.75f) << "the joystick on the right";
  EXPECT_NEAR(Share(*bot, "FireButton").x, 0.4f, 0.01f) << "fire where the layout put it";
  EXPECT_NEAR(Share(*bot, "FireButton").y, 0.5f, 0.01f);

  // Walk: a finger on the joystick pushed up.
  auto* gm = GameManager::Instance();
  ASSERT_TRUE(gm && gm->player);
  const Vec3 from = bot->BodyPosition();
  ASSERT_TRUE(bot->PressWidget("Joystick", kStickFinger));
  bot->DragFinger(kStickFinger, {0.0f, 60.0f});
  bot->StepSeconds(1.5);
  bot->ReleaseWidget(kStickFinger);
  EXPECT_GT(glm::length(bot->BodyPosition() - from), 1.0f) << "the joystick on the right walks";

  // Look: a drag on the left of the screen turns the view.
  auto* eye = bot->Eye();
  ASSERT_NE(eye, nullptr);
  const Vec3 aside = eye->position() + eye->right() * 10.0f;
  EXPECT_TRUE(bot->LookAt(aside, 3.0f)) << "a drag on the left looks around";

  // Fire: the moved fire button, held.
  ASSERT_TRUE(TakeUp(*bot, false)) << "E takes up the starter gun";
  auto* shooter = game::player::Shooter::instance();
  ASSERT_TRUE(shooter && shooter->CurrentGun);
  const int loaded = shooter->CurrentGun->loadedBullets;
  ASSERT_TRUE(bot->PressWidget("FireButton", kFireFinger));
  bot->StepSeconds(0.6);
  bot->ReleaseWidget(kFireFinger);
  EXPECT_LT(shooter->CurrentGun->loadedBullets, loaded) << "the moved fire button shoots";

  // Drive: walk up to a parked car, in by the drive button, the pedal and
  // the steer buttons where the layout put them, out again.
  auto cars = CarsNear(*bot, true, 200.0f, true);
  ASSERT_FALSE(cars.empty());
  auto& car = *cars.front();
  ASSERT_TRUE(bot->WalkPathTo(car.transform().position(), 8.0f, 90.0));
  ASSERT_TRUE(bot->WaitFor([&] { return car.gameObject().activeInHierarchy(); }, 2.0));
  ASSERT_TRUE(bot->WalkPathTo(DoorOf(car)->transform().position(), 2.5f, 40.0));
  ASSERT_TRUE(WalkIntoDoor(*bot, car, 10.0));
  ASSERT_TRUE(bot->Tap("DriveButton"));
  ASSERT_TRUE(gm->InTheCar) << "the drive button gets in";
  EXPECT_NEAR(Share(*bot, "Pedal").x, 0.35f, 0.01f) << "the pedal where the layout put it, mirrored";
  EXPECT_LT(Share(*bot, "Steer Left").x, Share(*bot, "Steer Right").x);
  EXPECT_GT(Share(*bot, "Steer Left").x, 0.5f) << "the steering on the right";
  const Vec3 start = car.transform().position();
  ASSERT_TRUE(bot->PressWidget("Pedal", kPedalFinger));
  bot->StepSeconds(2.0);
  ASSERT_TRUE(bot->PressWidget("Steer Left", kSteerFinger));
  auto* pad = platform::vehicle::DrivePad::Find();
  ASSERT_NE(pad, nullptr);
  EXPECT_LT(pad->steer(), 0.0f) << "the left steer button steers left";
  bot->StepSeconds(0.5);
  bot->ReleaseWidget(kSteerFinger);
  bot->ReleaseWidget(kPedalFinger);
  EXPECT_GT(glm::length(car.transform().position() - start), 5.0f) << "the pedal drives";
  bot->StepSeconds(3.0);
  ASSERT_TRUE(bot->Tap("DriveButton"));
  EXPECT_FALSE(gm->InTheCar) << "the drive button gets out";
}

}  // namespace
}  // namespace e2e
