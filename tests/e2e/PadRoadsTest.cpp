// Roads played with the game controller alone, from the menu's Play button
// on: no finger, key or mouse touches the game. On foot: walk to a gun
// display with the left stick, turn to it with the right stick, buy it with
// A, pause with Start and resume with A on the focused button, open the map
// with Back and close it with B. Driving: walk into a parked car's door, A
// gets in, the right trigger drives, B boosts, X is the handbrake, A gets out.
#include <gtest/gtest.h>

#include "content/scenes/CityParts.h"
#include "game/economy/Bank.h"
#include "game/economy/GunId.h"
#include "game/economy/Inventory.h"
#include "game/player/PlayerController.h"
#include "game/ui/PadNavigator.h"
#include "game/ui/UIManager.h"
#include "game/vehicles/MobileInputGet.h"
#include "game/world/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Selectable.h"
#include "platform/vehicle/EngineMotor.h"
#include "platform/vehicle/VehicleBody.h"
#include "tests/e2e/Road.h"
#include "tests/e2e/RoadTools.h"

namespace e2e {
namespace {

using game::ui::UIManager;
using game::world::GameManager;
using platform::Vec3;
using platform::input::Input;
using platform::input::PadAxis;
using platform::input::PadButton;

bool Active(const platform::core::Ref<platform::core::GameObject>& o) {
  return o && o->activeInHierarchy();
}

int Money() {
  return game::economy::Bank::Instance() ? game::economy::Bank::Instance()->MyMoney : -1;
}

// Faded out and let through by pointers: the on-screen set is hidden.
bool HiddenByPad(const platform::core::Ref<platform::core::GameObject>& set) {
  auto* group = set ? set->GetComponent<platform::ui::CanvasGroup>() : nullptr;
  return group && group->alpha == 0.0f && !group->blocksRaycasts;
}

class PadRoad : public Road {
 protected:
  void EnterCityByPad(int money) {
    Start();
    StoreReturningPlayer(money);
    ASSERT_TRUE(bot->EnterCityByPad()) << "boot, menu, A on Play and the loading screen";
  }
  // Nothing but the pad was used.
  void ExpectPadAlone() {
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::padIsLastDevice());
  }
  game::ui::PadNavigator* Navigator() { return bot->engine().FindObjectOfType<game::ui::PadNavigator>(); }
  std::string Focused() {
    auto* n = Navigator();
    return n && n->focused() ? n->focused()->gameObject().name() : "(nothing)";
  }
};

TEST_F(PadRoad, OnFootBuyAGunPauseAndTheMapWithThePadAlone) {
  EnterCityByPad(5000);
  auto* hud = UIManager::Instance();
  ASSERT_NE(hud, nullptr);
  auto* inventory = game::economy::Inventory::Instance();
  ASSERT_NE(inventory, nullptr);
  const auto& city = content::CurrentCityLayout();
  size_t k = 0;
  for (size_t i = 1; i < city.gunDisplays.size() && i < inventory->guns.size(); ++i)
    if (inventory->guns[i] && !inventory->guns[i]->bought) {
      k = i;
      break;
    }
  ASSERT_GT(k, 0u) << "a display sells a gun the player does not own";
  auto* gun = inventory->guns[k].get();
  auto* display = city.gunDisplays[k].object.get();
  ASSERT_NE(display, nullptr);
  const Vec3 at = display->transform().position();

  const Vec3 start = bot->BodyPosition();
  ASSERT_TRUE(bot->WalkPathTo(at, 2.6f)) << "the left stick walks to " << display->name();
  EXPECT_GT(glm::length(bot->BodyPosition() - start), 3.0f);
  EXPECT_TRUE(HiddenByPad(hud->FPSControls)) << "the on-screen controls hide while the pad plays";
  ASSERT_TRUE(bot->LookAt(at, 2.0f)) << "the right stick turns the view to " << display->name();
  ASSERT_TRUE(bot->WaitFor([&] { return Active(hud->weaponBuyButton); }, 1.0)) << "the buy button shows";
  const int price = gun->price;
  bot->PadPress(PadButton::A);
  EXPECT_TRUE(gun->bought) << "A buys the gun in view";
  EXPECT_EQ(Money(), 5000 - price);

  // Start pauses; the ring is on the pause panel's first button (resume).
  bot->PadPress(PadButton::Start);
  bot->StepSeconds(0.3);
  auto* a = hud->Anim();
  ASSERT_NE(a, nullptr);
  ASSERT_TRUE(a->GetBool("Pause")) << "Start pauses";
  EXPECT_EQ(platform::core::Time::timeScale(), 0.0f);
  EXPECT_EQ(Focused(), "ResumeButton");
  ASSERT_NE(bot->engine().Find("PadFocusRing"), nullptr) << "the ring is shown";
  bot->PadPress(PadButton::A);
  bot->StepSeconds(0.3);
  EXPECT_FALSE(a->GetBool("Pause")) << "A on the focused resume button resumes";
  EXPECT_GT(platform::core::Time::timeScale(), 0.0f);

  // Back opens the map; B closes it.
  bot->PadPress(PadButton::Back);
  bot->StepSeconds(0.3);
  ASSERT_TRUE(Active(hud->Map)) << "Back opens the map";
  EXPECT_NE(Focused(), "(nothing)") << "the ring is on the map's buttons";
  bot->PadPress(PadButton::B);
  bot->StepSeconds(0.3);
  EXPECT_FALSE(Active(hud->Map)) << "B closes the map";
  EXPECT_EQ(Focused(), "(nothing)") << "back in play, the pad plays";
  ExpectPadAlone();

  // A touch brings the on-screen controls back.
  bot->input().TouchDown(0, {100, 100});
  bot->Step();
  bot->input().TouchUp(0);
  bot->Step();
  EXPECT_FALSE(HiddenByPad(hud->FPSControls));
}

TEST_F(PadRoad, DriveAParkedCarWithThePadAlone) {
  EnterCityByPad(100);
  auto cars = CarsNear(*bot, true, 200.0f, true);
  ASSERT_FALSE(cars.empty()) << "a parked car in the city";
  auto& car = *cars.front();
  ASSERT_TRUE(bot->WalkPathTo(car.transform().position(), 8.0f, 90.0)) << "walk up to " << car.gameObject().name();
  ASSERT_TRUE(bot->WaitFor([&] { return car.gameObject().activeInHierarchy(); }, 2.0)) << "the parked car is there";
  ASSERT_TRUE(bot->WalkPathTo(DoorOf(car)->transform().position(), 2.5f, 40.0)) << "walk up to the car";
  ASSERT_TRUE(WalkIntoDoor(*bot, car, 10.0)) << "walk into the door of " << car.gameObject().name();

  auto* gm = GameManager::Instance();
  auto* hud = UIManager::Instance();
  ASSERT_TRUE(Active(hud->driveButton)) << "the drive button shows at the door";
  bot->PadPress(PadButton::A);
  ASSERT_TRUE(gm->InTheCar) << "A gets in";
  EXPECT_TRUE(HiddenByPad(hud->CarControls)) << "the driving controls hide while the pad drives";

  const Vec3 from = car.transform().position();
  bot->PadHoldAxis(PadAxis::RightTrigger, 1.0f, 3.0);
  EXPECT_GT(glm::length(car.transform().position() - from), 5.0f) << "the right trigger drives the car";

  auto* motor = car.gameObject().GetComponentInChildren<platform::vehicle::EngineMotor>();
  if (motor && motor->canBoost) {
    const float full = motor->boostRemaining;
    bool boosted = false;
    bot->input().SetPadAxis(PadAxis::RightTrigger, 1.0f);
    bot->input().PadButtonDown(PadButton::B);
    bot->WaitFor([&] { return (boosted = motor->boosting()); }, 1.0);
    bot->StepSeconds(0.5);
    bot->input().PadButtonUp(PadButton::B);
    bot->input().SetPadAxis(PadAxis::RightTrigger, 0.0f);
    EXPECT_TRUE(boosted) << "B boosts";
    EXPECT_LT(motor->boostRemaining, full);
  }
  // The left stick reaches the wheels (whatever the steering choice, a pad
  // steers with its stick), and lets go when centred.
  auto* body = car.gameObject().GetComponent<platform::vehicle::VehicleBody>();
  ASSERT_NE(body, nullptr);
  bot->input().SetPadAxis(PadAxis::LeftX, -1.0f);
  bot->StepSeconds(0.5);
  EXPECT_NEAR(body->controls().steer, -1.0f, 1e-3f) << "the left stick steers";
  EXPECT_LT(body->appliedSteer(), -0.9f);
  bot->input().SetPadAxis(PadAxis::LeftX, 0.0f);
  bot->StepSeconds(0.5);
  EXPECT_NEAR(body->controls().steer, 0.0f, 1e-3f);
  bot->PadHold(PadButton::X, 2.0);  // handbrake to a stop
  bot->PadHoldAxis(PadAxis::LeftTrigger, 1.0f, 1.0);
  bot->StepSeconds(1.0);

  bot->PadPress(PadButton::A);
  EXPECT_FALSE(gm->InTheCar) << "A gets out";
  ASSERT_TRUE(gm->player->gameObject().activeSelf());
  EXPECT_LT(glm::length(gm->player->transform().position() - car.transform().position()), 5.0f);
  ExpectPadAlone();
}

}  // namespace
}  // namespace e2e
