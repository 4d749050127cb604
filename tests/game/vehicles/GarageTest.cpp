// The garage: which car counts as parked, what "GC" stores, and what comes
// back at the next start of the scene (a restart of the engine on the same
// data folder). Cars are the vehicle package's test car, driven in and out
// with real vehicle physics.
#include "game/vehicles/Garage.h"

#include "platform/core/Prefs.h"
#include "platform/core/Template.h"
#include "platform/physics/BoxCollider.h"
#include "tests/game/vehicles/DriveFixture.h"

namespace drive_test {

using game::vehicles::Garage;
using platform::core::Prefs;

class GarageTest : public DriveTest {
 protected:
  static constexpr float kGarageZ = 20.0f;
  static constexpr float kGarageYaw = 30.0f;

  GarageTest() { BuildScene(); }

  // The scene as a designer would make it: ground, car templates with ids 1
  // and 3 (position 2 left empty), and the garage volume at z = 20.
  void BuildScene() {
    engine().System<ph::PhysicsWorld>();
    Plane();
    const platform::core::Template& one = engine().AddTemplate(
        "Car One", []() -> GameObject& { return vh::BuildTestCar({.name = "Car One", .visuals = false, .id = 1}); });
    const platform::core::Template& three = engine().AddTemplate("Car Three", []() -> GameObject& {
      return vh::BuildTestCar({.name = "Car Three", .visuals = false, .id = 3});
    });
    GameObject& volume = GameObject::Create("Garage");
    volume.transform().SetPosition({0.0f, 1.0f, kGarageZ});
    volume.transform().SetEulerAngles({0.0f, kGarageYaw, 0.0f});
    auto& box = volume.AddComponent<ph::BoxCollider>();
    box.SetSize({8.0f, 3.0f, 10.0f});
    box.SetIsTrigger(true);
    garage = &volume.AddComponent<Garage>();
    garage->garageCars = {nullptr, &one, nullptr, &three};
    Physics(1);
  }
  void Restart() {
    RestartEngine();
    log.Clear();
    BuildScene();
  }
  std::vector<vh::VehicleBody*> Cars() { return engine().FindObjectsOfType<vh::VehicleBody>(); }

  // Drives `car` (facing +z) at walking pace until its root has passed `z`,
  // then brakes to a stop.
  void DriveTo(vh::VehicleBody& car, float z) {
    for (int i = 0; i < 3000 && car.transform().position().z < z; ++i) {
      Drive(car, car.speed() < 5.0f ? 0.6f : 0.0f);
      Physics(1);
    }
    // Held at a standstill the brake would reverse: let go once stopped.
    Drive(car, 0.0f, 1.0f);
    for (int i = 0; i < 200 && car.forwardSpeed() > 0.2f; ++i) Physics(1);
    Drive(car, 0.0f);
    PhysicsSeconds(1.0f);
  }
  int Stored() const { return Prefs::GetInt("GC", -1); }

  Garage* garage = nullptr;
};

TEST_F(GarageTest, WithNothingStoredTheGarageStartsEmptyAndLogsNothing) {
  EXPECT_FALSE(Prefs::HasKey("GC"));
  EXPECT_TRUE(Cars().empty());
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(garage->parkedCarId(), 0);
  // Saving without any car ever entering stores 0; the next start stays empty and quiet.
  garage->SaveParkedCar();
  EXPECT_EQ(Stored(), 0);
  EXPECT_TRUE(log.Contains("Saved: 0"));
  Prefs::Save();
  Restart();
  EXPECT_TRUE(Cars().empty());
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(GarageTest, ACarDrivenInAndSavedComesBackParkedAtTheGarage) {
  vh::VehicleBody& car = Car({.position = {0.0f, 0.8f, 0.0f}, .id = 3});
  Physics(20);
  DriveTo(car, kGarageZ - 2.0f);
  ASSERT_NEAR(car.transform().position().z, kGarageZ, 5.0f);
  EXPECT_EQ(garage->parkedCarId(), 3);
  garage->SaveParkedCar();
  EXPECT_EQ(Stored(), 3);
  EXPECT_TRUE(log.Contains("Saved: 3"));
  Prefs::Save();

  Restart();
  EXPECT_TRUE(log.Contains("3"));
  auto cars = Cars();
  ASSERT_EQ(cars.size(), 1u);
  EXPECT_EQ(cars[0]->id, 3);
  EXPECT_EQ(cars[0]->gameObject().name(), "Car Three");
  EXPECT_TRUE(cars[0]->gameObject().activeSelf());
  // (It has had the physics step of its first frame.)
  EXPECT_NEAR(glm::length(cars[0]->transform().position() - garage->transform().position()), 0.0f, 0.02f);
  EXPECT_NEAR(platform::AngleBetween(cars[0]->transform().rotation(), garage->transform().rotation()), 0.0f, 1e-3f);
  // The car it brought back stands in the volume and counts as parked.
  Physics(50);
  EXPECT_EQ(garage->parkedCarId(), 3);
}

TEST_F(GarageTest, ACarDrivenOutBeforeSavingLeavesTheGarageEmpty) {
  vh::VehicleBody& car = Car({.position = {0.0f, 0.8f, 0.0f}, .id = 1});
  Physics(20);
  DriveTo(car, kGarageZ - 2.0f);
  EXPECT_EQ(garage->parkedCarId(), 1);
  DriveTo(car, kGarageZ + 12.0f);
  EXPECT_EQ(garage->parkedCarId(), 399);
  EXPECT_TRUE(log.Contains("UnParked: 399"));
  garage->SaveParkedCar();
  Prefs::Save();
  Restart();
  EXPECT_TRUE(log.Contains("399"));  // the stored number is logged, nothing spawned
  EXPECT_TRUE(Cars().empty());
}

TEST_F(GarageTest, TheLastCarToEnterWinsAndAnyCarLeavingClearsIt) {
  vh::VehicleBody& first = Car({.name = "First", .position = {-2.0f, 0.8f, 0.0f}, .id = 1});
  vh::VehicleBody& second = Car({.name = "Second", .position = {2.0f, 0.8f, 4.0f}, .id = 3});
  Physics(20);
  DriveTo(first, kGarageZ - 2.0f);
  EXPECT_EQ(garage->parkedCarId(), 1);
  DriveTo(second, kGarageZ - 2.0f);
  EXPECT_EQ(garage->parkedCarId(), 3);
  DriveTo(first, kGarageZ + 12.0f);  // one leaves, the other is still inside
  EXPECT_EQ(garage->parkedCarId(), 399);
}

// Switched off where it stands (as the car culler does out of sight or far
// away) a car leaves the physics world, not the garage: it stays parked and
// is saved. Destroyed, it is gone.
TEST_F(GarageTest, ACarSwitchedOffInTheGarageStaysParked) {
  vh::VehicleBody& car = Car({.position = {0.0f, 0.8f, 0.0f}, .id = 3});
  Physics(20);
  DriveTo(car, kGarageZ - 2.0f);
  ASSERT_EQ(garage->parkedCarId(), 3);
  car.gameObject().SetActive(false);
  Physics(5);
  EXPECT_EQ(garage->parkedCarId(), 3) << "switched off is not driven out";
  EXPECT_FALSE(log.Contains("UnParked"));
  car.gameObject().SetActive(true);  // back in sight: it enters again
  Physics(5);
  EXPECT_EQ(garage->parkedCarId(), 3);
  car.gameObject().SetActive(false);
  Physics(5);
  garage->SaveParkedCar();
  EXPECT_EQ(Stored(), 3);
  Prefs::Save();
  Restart();
  ASSERT_EQ(Cars().size(), 1u);
  EXPECT_EQ(Cars()[0]->id, 3);

  // Destroyed while switched off: no exit can say so, the save does.
  vh::VehicleBody* back = Cars()[0];
  Physics(5);
  back->gameObject().SetActive(false);
  Physics(2);
  platform::core::Destroy(&back->gameObject());
  Physics(5);
  garage->SaveParkedCar();
  EXPECT_EQ(Stored(), 399);
}

// The culler may switch the car the garage brought back off before the
// physics has ever reported it inside: it still counts as parked.
TEST_F(GarageTest, ACarBroughtBackAndSwitchedOffAtOnceCountsAsParked) {
  Prefs::SetInt("GC", 3);
  Prefs::Save();
  RestartEngine();
  log.Clear();
  // The culler's move: every car is switched off in the frame it appears,
  // before any physics step has seen it.
  struct SwitchOff : platform::core::Component {
    void OnFrame() override {
      for (auto* car : platform::core::Engine::Current().FindObjectsOfType<vh::VehicleBody>())
        car->gameObject().SetActive(false);
    }
  };
  GameObject::Create("Culler").AddComponent<SwitchOff>();
  BuildScene();
  ASSERT_EQ(engine().FindObjectsOfType<vh::VehicleBody>(true).size(), 1u);
  EXPECT_TRUE(Cars().empty()) << "switched off at once";
  EXPECT_EQ(garage->parkedCarId(), 3);
  Physics(20);
  EXPECT_EQ(garage->parkedCarId(), 3);
  garage->SaveParkedCar();
  EXPECT_EQ(Stored(), 3);
}

TEST_F(GarageTest, StoredIdsWithoutATemplateSpawnNothing) {
  for (int id : {2, 7, -4}) {
    SCOPED_TRACE(id);
    Prefs::SetInt("GC", id);
    Prefs::Save();
    Restart();
    EXPECT_TRUE(Cars().empty());
  }
}

}  // namespace drive_test
