// The weapon canvas of the real city (crosshair, weapon icon) shows only
// while the first-person camera does: not while the player drives.
#include "content/Content.h"
#include "game/vehicles/MobileInputGet.h"
#include "game/world/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/vehicle/VehicleBody.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace platform::core;

class WeaponCanvasTest : public testing_support::TestWorld {};

// The canvas is judged by its group's alpha, 1 on foot and 0 while driving, so the object stays
// findable by name through the whole test.
TEST_F(WeaponCanvasTest, HiddenWhileDrivingShownOnFootAgain) {
  content::RegisterContent(engine());
  engine().LoadScene(3);
  Step(2);
  auto* gm = game::world::GameManager::Instance();
  ASSERT_NE(gm, nullptr);
  GameObject* canvas = engine().Find("WeaponCanvas");
  ASSERT_NE(canvas, nullptr);
  auto* group = canvas->GetComponent<platform::ui::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_FLOAT_EQ(group->alpha, 1.0f) << "on foot";

  // The assignment inside the loop's condition leaves car null when no vehicle body carries the
  // component, which the assertion after the loop catches.
  game::vehicles::MobileInputGet* car = nullptr;
  for (auto* v : engine().FindObjectsOfType<platform::vehicle::VehicleBody>())
    if ((car = v->GetComponent<game::vehicles::MobileInputGet>())) break;
  ASSERT_NE(car, nullptr);
  // EnterOrExitCar serves both ways, so the car has to be set before the first call, and the
  // second call takes the player out again.
  gm->carToDrive = RefTo(car);
  gm->EnterOrExitCar();
  Step(2);
  ASSERT_TRUE(gm->InTheCar);
  EXPECT_FLOAT_EQ(group->alpha, 0.0f) << "driving";

  gm->EnterOrExitCar();
  Step(2);
  ASSERT_FALSE(gm->InTheCar);
  EXPECT_FLOAT_EQ(group->alpha, 1.0f) << "on foot again";
}

}  // namespace
