// The garage in the real city, with the real car culler: a parked city car
// left in the garage, then a save at the save point (out of sight of the
// garage, where the culler has switched the car off), then a restart: the
// car is back. The car the garage brings back is kept by the next save too.
#include "content/Content.h"
#include "content/scenes/CityParts.h"
#include "content/traffic/Traffic.h"
#include "game/player/PlayerController.h"
#include "game/ui/MyPlayerPrefs.h"
#include "game/vehicles/Garage.h"
#include "game/vehicles/MobileInputGet.h"
#include "game/world/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefs.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleBody.h"
#include "tests/support/TestWorld.h"

#include <glm/gtc/quaternion.hpp>

namespace {

using namespace platform;
using namespace platform::core;
using game::world::GameManager;

class GarageCityTest : public testing_support::TestWorld {
 protected:
  // A returning player (the tutorial does not open) entering the city.
  void Open() {
    content::RegisterContent(engine());
    Prefs::SetInt(game::ui::MyPlayerPrefs::SessionCount, 1);
    Prefs::Save();
    engine().LoadScene(3);
    Step(2);
    gm = GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    garage = content::CurrentCityLayout().garage->GetComponent<game::vehicles::Garage>();
    ASSERT_NE(garage, nullptr);
  }
  void Restart() {
    RestartEngine();
    log.Clear();
    Open();
  }

  // The city's parked cars (switched on or off by their culling proxies).
  std::vector<vehicle::VehicleBody*> ParkedCityCars() {
    std::vector<vehicle::VehicleBody*> out;
    for (auto* v : engine().FindObjectsOfType<vehicle::VehicleBody>(true))
      if (v->Cull && v->id >= content::traffic::kFirstTrafficCarId) out.push_back(v);
    return out;
  }
  vehicle::VehicleBody* CarInTheGarage() {
    for (auto* v : ParkedCityCars())
      if (glm::length(v->transform().position() - garage->transform().position()) < 4.0f) return v;
    return nullptr;
  }

  // The player walks into the save point, facing away from the garage, and
  // stays until the save is made.
  void SaveAtTheSavePoint() {
    auto* save = content::CurrentCityLayout().savePoint.get();
    ASSERT_NE(save, nullptr);
    auto* body = gm->player.get();
    body->transform().SetPosition(save->transform().position() + Vec3(0.0f, 0.0f, -4.0f));
    Vec3 away = body->transform().position() - garage->transform().position();
    body->transform().SetRotation(glm::quatLookAt(glm::normalize(Vec3(away.x, 0.0f, away.z)), Vec3(0, 1, 0)));
    StepSeconds(1.0);
    log.Clear();
    body->transform().SetPosition(save->transform().position());
    for (int i = 0; i < 120 && !log.Contains("Saving Game"); ++i) Step();
    ASSERT_TRUE(log.Contains("Saving Game")) << "the save point saves";
  }

  GameManager* gm = nullptr;
  game::vehicles::Garage* garage = nullptr;
};

TEST_F(GarageCityTest, AParkedCityCarLeftInTheGarageIsThereAfterASaveAtTheSavePointAndARestart) {
  Open();
  StepSeconds(1.0);
  ASSERT_EQ(CarInTheGarage(), nullptr);
  auto cars = ParkedCityCars();
  ASSERT_FALSE(cars.empty());
  vehicle::VehicleBody& car = *cars.front();
  const int id = car.id;

  // Park it: the player takes it and it stands in the garage; out again.
  car.gameObject().SetActive(true);
  gm->carToDrive = RefTo(car.GetComponent<game::vehicles::MobileInputGet>());
  gm->EnterOrExitCar();
  ASSERT_TRUE(gm->InTheCar);
  const content::CityPose spot = content::CurrentCityLayout().garageSpot;
  auto* rb = car.GetComponent<physics::Rigidbody>();
  ASSERT_NE(rb, nullptr);
  rb->SetPosition(spot.position);
  rb->SetRotation(glm::angleAxis(glm::radians(spot.yaw + 180.0f), Vec3(0, 1, 0)));  // nose in
  rb->SetVelocity(Vec3(0.0f));
  StepSeconds(1.5);
  gm->EnterOrExitCar();
  ASSERT_FALSE(gm->InTheCar);
  StepSeconds(0.5);
  ASSERT_EQ(garage->parkedCarId(), id) << "the car stands in the garage";

  SaveAtTheSavePoint();
  EXPECT_FALSE(car.gameObject().activeSelf()) << "out of sight, the culler has switched the car off";
  EXPECT_EQ(Prefs::GetInt("GC", -1), id);

  Restart();
  StepSeconds(1.0);
  vehicle::VehicleBody* back = CarInTheGarage();
  ASSERT_NE(back, nullptr) << "the parked car comes back";
  EXPECT_EQ(back->id, id);

  // The car the garage brought back, switched off from the start, is kept
  // by the next save as well.
  SaveAtTheSavePoint();
  EXPECT_EQ(Prefs::GetInt("GC", -1), id);
  Restart();
  StepSeconds(1.0);
  back = CarInTheGarage();
  ASSERT_NE(back, nullptr) << "and again after the next save";
  EXPECT_EQ(back->id, id);
}

}  // namespace
