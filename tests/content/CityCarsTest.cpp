// The cars part of the real city scene: what it hands the world director and
// the HUD manager, and a parked city car entered, driven from the keyboard
// feed of the driving pad, boosted, looked back from and left.
#include <set>

#include "content/Content.h"
#include "content/cars/LookBackHold.h"
#include "content/cars/OrderCars.h"
#include "content/cars/OrderCatalog.h"
#include "content/scenes/CityParts.h"
#include "content/traffic/Traffic.h"
#include "game/localisation/Localizator.h"
#include "game/player/PlayerController.h"
#include "game/ui/UIManager.h"
#include "game/vehicles/CameraControl.h"
#include "game/vehicles/Garage.h"
#include "game/vehicles/MobileInputGet.h"
#include "game/world/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/vehicle/AutoDriver.h"
#include "platform/vehicle/DrivePad.h"
#include "platform/vehicle/EngineMotor.h"
#include "platform/vehicle/VehicleBody.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace platform;
using namespace platform::core;
using game::vehicles::MobileInputGet;
using game::world::GameManager;
using platform::input::KeyCode;

// Every test calls Open first, because gm and hud stay null until the city scene has loaded.
class CityCarsTest : public testing_support::TestWorld {
 protected:
  // The function returns nothing because ASSERT_NE can only be used in a void function.
  void Open() {
    content::RegisterContent(engine());
    engine().LoadScene(3);
    Step(2);
    gm = GameManager::Instance();
    hud = game::ui::UIManager::Instance();
    ASSERT_NE(gm, nullptr);
    ASSERT_NE(hud, nullptr);
    // The HUD builds the driving set into its canvas; stand one in if it has not.
    if (!hud->CarControls) {
      // The tests go on to read hud->CarControls, so this call has to leave it filled through the
      // HUD object passed in. The canvas is only there to give the controls a parent.
      auto& canvas = GameObject::Create("Test Canvas");
      content::BuildDrivingControls(canvas.transform(), hud->gameObject());
    }
  }

  // A key pressed through one call is released through a later one, so both calls have to reach
  // the same scripted feed.
  platform::input::ScriptedInput& In() { return engine().System<platform::input::InputSystem>().UseScripted(); }

  // Starts from the vehicle bodies and keeps those with a MobileInputGet on the same object, so a
  // body nobody can drive is left out.
  std::vector<MobileInputGet*> CityCars() {
    std::vector<MobileInputGet*> out;
    for (auto* v : engine().FindObjectsOfType<vehicle::VehicleBody>())
      if (auto* input = v->GetComponent<MobileInputGet>()) out.push_back(input);
    return out;
  }

  GameManager* gm = nullptr;
  game::ui::UIManager* hud = nullptr;
};

// The order table names each car once, and the phone's card for a car shows
// that car's own paint (the card once showed a yellow car for a green one).
TEST_F(CityCarsTest, EveryPhoneCardShowsTheCarItOrdersInItsOwnPaint) {
  Open();
  std::set<content::cars::OrderCar> seen;
  for (const content::cars::OrderCatalogEntry& entry : content::cars::OrderCatalog()) {
    // insert reports false for a car that is already in the set, so a duplicate fails here.
    // Together with the size check at the end, this shows that the table covers exactly
    // kOrderCarCount different cars.
    EXPECT_TRUE(seen.insert(entry.car).second) << static_cast<int>(entry.car);
    // An entry without a phone key has no card to look at, but it has already been counted above.
    if (!entry.phoneKey) continue;
    const std::string card = std::string("Car ") + entry.phoneKey;
    ui::Image* picture = nullptr;  // the body picture: the card's first "Picture"
    for (auto* image : engine().FindObjectsOfType<ui::Image>(true)) {
      Transform* parent = image->transform().parent();
      if (!picture && image->gameObject().name() == "Picture" && parent && parent->gameObject().name() == card)
        picture = image;
    }
    ASSERT_NE(picture, nullptr) << card;
    // Compared channel by channel, so a failure names the card and the index, 0 to 3, of the
    // channel that differs.
    for (int c = 0; c < 4; ++c)
      EXPECT_FLOAT_EQ(picture->color[c], content::cars::OrderCarPaint(entry.car)[c]) << entry.phoneKey << " " << c;
  }
  EXPECT_EQ(seen.size(), static_cast<size_t>(content::cars::kOrderCarCount));
}

TEST_F(CityCarsTest, TheCityHandsOverTheOrderCarsTheRigAndTheGarage) {
  Open();
  // The order here has to follow the OrderCar values, which start at 1: O_driftCar is compared
  // with value 1 and O_Delorean, at index 8, with value 9. The loop reads kOrderCarCount entries,
  // so a new car needs its template added here too.
  const Template* orders[] = {gm->O_driftCar, gm->O_Lambo, gm->O_Rampy,     gm->O_Buggati, gm->O_Kart,
                              gm->O_Quad,     gm->O_Skate, gm->O_MuscleCar, gm->O_Delorean};
  for (int i = 0; i < content::cars::kOrderCarCount; ++i)
    EXPECT_EQ(orders[i], content::cars::OrderCarTemplate(static_cast<content::cars::OrderCar>(i + 1))) << i;
  ASSERT_TRUE(gm->carCam);
  // The rig is off while nobody drives, yet the front camera's own flag is already on and the back
  // one's is off, so switching the rig on gives the forward view.
  EXPECT_FALSE(gm->carCam->gameObject().activeSelf());
  ASSERT_TRUE(gm->carFrontCam);
  ASSERT_TRUE(gm->carBackCam);
  EXPECT_TRUE(gm->carFrontCam->activeSelf());
  EXPECT_FALSE(gm->carBackCam->activeSelf());
  EXPECT_TRUE(gm->carCam->camAnchor);

  const content::CityLayout& city = content::CurrentCityLayout();
  ASSERT_TRUE(city.garage);
  auto* garage = city.garage->GetComponent<game::vehicles::Garage>();
  ASSERT_NE(garage, nullptr);
  // This guards the fixed indices read below.
  ASSERT_GE(garage->garageCars.size(), 15u);
  // The garage list is indexed by car id and no car has id 0. The kart is OrderCar value 5 and
  // sits in slot 5, and the parked traffic cars follow from kFirstTrafficCarId.
  EXPECT_EQ(garage->garageCars[0], nullptr);
  EXPECT_EQ(garage->garageCars[5], gm->O_Kart);
  EXPECT_EQ(garage->garageCars[content::traffic::kFirstTrafficCarId], content::traffic::ParkedCarTemplates().front());

  ASSERT_TRUE(hud->CarControls);
  EXPECT_FALSE(hud->CarControls->activeSelf());
  ASSERT_TRUE(hud->nosButton);
  auto* pad = hud->CarControls->GetComponentInChildren<vehicle::DrivePad>(true);
  ASSERT_NE(pad, nullptr);
  // The pointers have to match: the HUD shows or hides the boost button through nosButton, which
  // must be the very object the pad reads.
  EXPECT_EQ(hud->nosButton.get(), pad->ButtonObject(vehicle::PadControl::Boost));
  for (auto* label : hud->CarControls->GetComponentsInChildren<ui::Label>(true))
    EXPECT_EQ(label->text().find("not found"), std::string::npos) << label->text();
}

TEST_F(CityCarsTest, EveryCityCarCanBeEntered) {
  Open();
  StepSeconds(2.0);
  const auto cars = CityCars();
  ASSERT_FALSE(cars.empty());
  for (MobileInputGet* input : cars) {
    SCOPED_TRACE(input->gameObject().name());
    // A car's input stays disabled while nobody is driving it.
    EXPECT_FALSE(input->enabled());
    int doors = 0;
    // A door counts only when it is a trigger, tagged CDoor and a direct child of the object that
    // holds the input. Two such triggers would fail just as none would.
    for (auto* c : input->gameObject().GetComponentsInChildren<physics::Collider>(true))
      if (c->gameObject().CompareTag("CDoor") && c->isTrigger() && c->transform().parent() == &input->transform())
        doors += 1;
    EXPECT_EQ(doors, 1);
  }
}

TEST_F(CityCarsTest, WalkingIntoADoorAndTappingDriveEntersTheCar) {
  Open();
  StepSeconds(2.0);
  gm->OrderMuscleCar();
  gm->SpawnOrderedCar();
  StepSeconds(2.5);  // it lands in front of the player
  GameObject* car = nullptr;
  for (auto& o : engine().objects())
    if (o->name() == content::cars::OrderCarTemplateName(content::cars::OrderCar::Muscle)) car = o.get();
  ASSERT_NE(car, nullptr);
  Transform* door = car->transform().Find("Door");
  ASSERT_NE(door, nullptr);
  auto* body = gm->player.get();
  ASSERT_NE(body, nullptr);
  // Nothing sets carToDrive by hand here: the player is put on the door and the next frames have
  // to notice the contact.
  body->transform().SetPosition(door->position());
  Step(3);
  EXPECT_EQ(gm->carToDrive.get(), car->GetComponent<MobileInputGet>());
  ASSERT_TRUE(hud->driveButton);
  EXPECT_TRUE(hud->driveButton->activeInHierarchy());
  // The same HUD call enters the car when on foot and leaves it when driving.
  hud->EnterExitCar();
  EXPECT_TRUE(gm->InTheCar);
  EXPECT_TRUE(hud->nosButton->activeInHierarchy());  // the muscle car boosts
  Step(3);
  hud->EnterExitCar();
  EXPECT_FALSE(gm->InTheCar);
  // The car stays the one to drive after leaving, so the player can get straight back in.
  EXPECT_EQ(gm->carToDrive.get(), car->GetComponent<MobileInputGet>());
}

TEST_F(CityCarsTest, ACityCarIsDrivenBoostedLookedBackFromAndLeft) {
  Open();
  StepSeconds(2.0);
  // The city car nearest the player (parked bodies stand in as proxies
  // until the player comes near, so this is often a traffic car).
  MobileInputGet* parked = nullptr;
  // Larger than any distance in the city, so the first car always replaces it.
  float nearest = 1e9f;
  for (MobileInputGet* input : CityCars()) {
    const float d = gm->DistanceFromPlayer(input->transform().position());
    // The comma keeps both assignments under the if, so the distance and the car change together.
    if (d < nearest) nearest = d, parked = input;
  }
  ASSERT_NE(parked, nullptr);
  // City bodies carry no boost; give this one a boost to try the button.
  auto* motor = parked->gameObject().GetComponentInChildren<vehicle::EngineMotor>(true);
  ASSERT_NE(motor, nullptr);
  // Set before entering, since the button is checked straight after EnterOrExitCar with no frame
  // in between.
  motor->canBoost = true;

  gm->carToDrive = RefTo(parked);
  gm->EnterOrExitCar();
  ASSERT_TRUE(gm->InTheCar);
  EXPECT_TRUE(hud->CarControls->activeSelf());
  EXPECT_TRUE(hud->nosButton->activeSelf());
  // The car's link to the pad is checked only after a frame has run.
  Step();
  EXPECT_EQ(parked->pad(), hud->CarControls->GetComponentInChildren<vehicle::DrivePad>(true));

  const Vec3 start = parked->transform().position();
  In().KeyDown(KeyCode::W);
  In().KeyDown(KeyCode::LeftShift);
  StepSeconds(1.0);
  EXPECT_TRUE(motor->boosting());
  In().KeyUp(KeyCode::LeftShift);
  // Tilting the phone to the right steers right.
  In().SetAcceleration(Vec3(0.4f, 0.0f, -0.9f));
  StepSeconds(1.0);
  auto* vehicle = parked->GetComponent<vehicle::VehicleBody>();
  // W is still held, so the car steers while under way. A sideways tilt of 0.4 has to give more
  // than 0.3 of steering.
  EXPECT_GT(vehicle->controls().steer, 0.3f);
  In().SetAcceleration(Vec3(0.0f, 0.0f, -1.0f));
  In().KeyUp(KeyCode::W);
  const Vec3 moved = parked->transform().position() - start;
  // Height is dropped so that settling on the suspension does not count as driving. A move of (3,
  // -2, 3) counts as about 4.2 and would pass.
  EXPECT_GT(glm::length(Vec3(moved.x, 0.0f, moved.z)), 4.0f);

  In().KeyDown(KeyCode::C);
  Step(2);
  EXPECT_TRUE(gm->carBackCam->activeSelf());
  EXPECT_FALSE(gm->carFrontCam->activeSelf());
  In().KeyUp(KeyCode::C);
  Step(2);
  EXPECT_FALSE(gm->carBackCam->activeSelf());
  EXPECT_TRUE(gm->carFrontCam->activeSelf());

  // The look-back button: held, then still held when the car is left.
  auto* hold = hud->CarControls->GetComponentInChildren<content::cars::LookBackHold>(true);
  ASSERT_NE(hold, nullptr);
  // The button has to switch the cameras within the call itself; the C key above was given two
  // frames.
  hold->OnPointerDown(ui::PointerEvent{});
  EXPECT_TRUE(gm->carBackCam->activeSelf());
  hold->OnPointerUp(ui::PointerEvent{});
  EXPECT_TRUE(gm->carFrontCam->activeSelf());
  hold->OnPointerDown(ui::PointerEvent{});

  gm->EnterOrExitCar();
  EXPECT_FALSE(gm->InTheCar);
  // No pointer-up ever came, so leaving the car has to end the hold and bring back the front
  // camera. Otherwise the next drive would begin looking backwards.
  EXPECT_FALSE(hold->lookingBack());
  EXPECT_TRUE(gm->carFrontCam->activeSelf());
  auto* body = gm->player.get();
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(body->gameObject().activeSelf());
  const Vec3 side = body->transform().position() - parked->transform().position();
  // The player is set down 2 units from the car, measured on the ground plane, and this is checked
  // before another frame can move either of them.
  EXPECT_NEAR(glm::length(Vec3(side.x, 0.0f, side.z)), 2.0f, 0.05f);
}

}  // namespace
