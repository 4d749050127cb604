// Roads through the phone: a car and a gun ordered with the desktop host
// rewarding the advert at once, and ammunition bought in the gun shop.
#include <gtest/gtest.h>

#include "game/economy/Bank.h"
#include "game/player/Shooter.h"
#include "game/player/Weapon.h"
#include "game/ui/UIManager.h"
#include "game/vehicles/MobileInputGet.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "tests/e2e/Road.h"
#include "tests/e2e/RoadTools.h"

namespace e2e {
namespace {

using platform::input::KeyCode;

// P slides the phone in; true once its home screen can be tapped.
bool OpenPhone(Bot& bot) {
  // Being shown is not enough for a tap: the icon already counts as shown while the phone is still
  // moving. False means the home screen did not appear within a second, and the slide is then not
  // waited for.
  bot.Press(KeyCode::P);
  if (!bot.WaitFor([&] { return bot.Shown("App Phone Cars"); }, 1.0)) return false;
  bot.StepSeconds(1.0);  // the slide
  return true;
}

// Taps the widget `name` inside the shown object `parent`.
bool TapIn(Bot& bot, const std::string& parent, const std::string& name) {
  // The search stays below the parent, so a widget of the same name in another row can't be tapped
  // by mistake. FindUnder gives null when the parent is missing or hidden.
  return bot.TapObject(FindUnder(bot.Find(parent), name));
}

TEST_F(Road, OrderACarThroughThePhone) {
  EnterCityWith(100);
  ASSERT_TRUE(OpenPhone(*bot)) << "P opens the phone";
  ASSERT_TRUE(bot->Tap("App Phone Cars")) << "the car app";
  ASSERT_TRUE(bot->WaitFor([&] { return bot->Shown("Car Phone Car Lambo"); }, 1.0))
      << "shown: " << ShownWidgetNames(bot->Find("Phone"));
  // Counted with inactive cars included (true), so a car that merely wakes up or goes to sleep
  // does not change the number. Only a newly made car can raise it.
  const auto before = bot->engine().FindObjectsOfType<game::vehicles::MobileInputGet>(true).size();
  ASSERT_TRUE(bot->Tap("Car Phone Car Lambo"));
  ASSERT_TRUE(bot->WaitFor(
      [&] { return bot->engine().FindObjectsOfType<game::vehicles::MobileInputGet>(true).size() > before; }, 2.0))
      << "the rewarded advert delivers the car";
  // The newest car stands in front of the player.
  auto cars = bot->engine().FindObjectsOfType<game::vehicles::MobileInputGet>(true);
  // Starts far beyond the 15 limit, so an empty list fails the check.
  float nearest = 1e9f;
  for (auto* car : cars)
    nearest = std::min(nearest, glm::length(car->transform().position() - bot->BodyPosition()));
  EXPECT_LT(nearest, 15.0f) << "the ordered car arrives near the player";
}

TEST_F(Road, OrderAGunThroughThePhone) {
  EnterCityWith(100);
  auto* shooter = game::player::Shooter::instance();
  ASSERT_NE(shooter, nullptr);
  constexpr int kBattleRifle = 7;
  // Needed for the wait further down to mean anything: with the gun already owned it would pass at
  // once, reward or not.
  ASSERT_FALSE(shooter->HasGun(kBattleRifle));
  ASSERT_TRUE(OpenPhone(*bot));
  ASSERT_TRUE(bot->Tap("App Phone Guns")) << "the gun shop app";
  bot->Step(10);
  ASSERT_TRUE(TapIn(*bot, "Line Phone Gun Battle Rifle", "GunRow"))
      << "shown: " << ShownWidgetNames(bot->Find("Phone"));
  ASSERT_TRUE(bot->WaitFor([&] { return shooter->HasGun(kBattleRifle); }, 2.0)) << "the reward unlocks the gun";
  EXPECT_EQ(game::economy::Bank::Instance()->MyMoney, 100) << "an advert, not money, pays for it";
}

TEST_F(Road, BuyAmmunitionInThePhoneShop) {
  EnterCityWith(5000);
  auto* shooter = game::player::Shooter::instance();
  ASSERT_NE(shooter, nullptr);
  constexpr int kPistol = 1;
  ASSERT_TRUE(shooter->HasGun(kPistol));
  // The same number serves HasGun and the Guns list. The size test comes first so that a shorter
  // list gives null and a failed assertion instead of a read past the end.
  auto* pistol = shooter->Guns.size() > kPistol ? shooter->Guns[kPistol].get() : nullptr;
  ASSERT_NE(pistol, nullptr);
  const int ammo = pistol->ammo;
  ASSERT_TRUE(OpenPhone(*bot));
  ASSERT_TRUE(bot->Tap("App Phone Guns"));
  bot->Step(10);
  // Both buttons are looked up below this one row, so the purchase goes to the pistol. The checks
  // after it compare only the direction of change, so prices and pack sizes can change without
  // breaking the test.
  auto* row = FindUnder(bot->Find("Line Phone Gun Pistol"), "AmmoRow");
  ASSERT_NE(row, nullptr) << "shown: " << ShownWidgetNames(bot->Find("Phone"));
  ASSERT_TRUE(bot->TapObject(FindUnder(row, "AddBtn")));
  ASSERT_TRUE(bot->TapObject(FindUnder(row, "BuyBtn")));
  EXPECT_LT(game::economy::Bank::Instance()->MyMoney, 5000) << "ammunition costs money";
  EXPECT_GT(pistol->ammo, ammo) << "the reserve grows";
  EXPECT_EQ(bot->LabelText("MoneyText"), std::to_string(game::economy::Bank::Instance()->MyMoney) + "$");
}

}  // namespace
}  // namespace e2e
