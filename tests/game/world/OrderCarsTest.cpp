// The phone's nine cars: each is put together as a drivable vehicle, moves
// forward under throttle on real vehicle physics, and comes back from the
// garage under its id.
#include "content/cars/OrderCars.h"
#include "game/vehicles/Garage.h"
#include "game/vehicles/MobileInputGet.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefs.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/EngineMotor.h"
#include "platform/vehicle/VehicleBody.h"
#include "platform/vehicle/testlot/ScriptedDriver.h"
#include "tests/support/TestWorld.h"

#include <string>

namespace {

using namespace platform;
using namespace platform::core;
using content::cars::OrderCar;

// Puts every order car through its life in the game: built from its template, driven on flat
// ground, and restored by the garage. SetUp lays down a ground plane that the wheels can stand on.
// The first two tests go through all the cars in a loop, spawning one, checking it and destroying
// it before the next. The enum value of a car doubles as its vehicle id, as its saved value and as
// its place in the garage's list, so these have to stay in step.
class OrderCarsTest : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    auto& ground = GameObject::Create("Ground");
    ground.SetTag("Ground");
    ground.AddComponent<physics::PlaneCollider>();
  }

  // Ids run from 1 to kOrderCarCount without gaps; 0 is not a car.
  static std::vector<OrderCar> All() {
    std::vector<OrderCar> out;
    for (int id = 1; id <= content::cars::kOrderCarCount; ++id) out.push_back(static_cast<OrderCar>(id));
    return out;
  }
};

TEST_F(OrderCarsTest, EachOrderCarIsADrivableVehicle) {
  for (OrderCar kind : All()) {
    const char* name = content::cars::OrderCarTemplateName(kind);
    SCOPED_TRACE(name);
    const Template* t = content::cars::OrderCarTemplate(kind);
    ASSERT_NE(t, nullptr);
    GameObject* car = engine().Instantiate(*t, Vec3(0.0f), Quat(1, 0, 0, 0));
    ASSERT_NE(car, nullptr);
    auto* input = car->GetComponent<game::vehicles::MobileInputGet>();
    ASSERT_NE(input, nullptr);
    // A fresh car has nobody at the wheel: its input is disabled and the man object it refers to
    // is inactive.
    EXPECT_FALSE(input->enabled());
    ASSERT_TRUE(input->man);
    EXPECT_FALSE(input->man->activeSelf());
    auto* vehicle = car->GetComponent<vehicle::VehicleBody>();
    ASSERT_NE(vehicle, nullptr);
    // The garage test relies on this match, since it saves the enum value and expects the same
    // number back as the parked id.
    EXPECT_EQ(vehicle->id, static_cast<int>(kind));
    EXPECT_NE(car->GetComponent<physics::Rigidbody>(), nullptr);
    EXPECT_NE(car->GetComponentInChildren<vehicle::EngineMotor>(true), nullptr);
    int wheels = 0, doors = 0, bodies = 0;
    for (auto* collider : car->GetComponentsInChildren<physics::Collider>(true)) {
      GameObject& o = collider->gameObject();
      if (o.CompareTag("Wheel")) wheels += 1;
      const bool child = o.transform().parent() == &car->transform();
      // The door must be a trigger directly under the car's root, while the body must be a solid
      // collider there. Wheels are counted at whatever depth they sit.
      if (o.CompareTag("CDoor") && child && collider->isTrigger()) doors += 1;
      if (o.CompareTag("Car") && child && !collider->isTrigger()) bodies += 1;
    }
    EXPECT_EQ(wheels, 4);
    EXPECT_EQ(doors, 1);
    EXPECT_EQ(bodies, 1);
    // Removed at once, because the next car is spawned at the same spot.
    engine().DestroyImmediate(*car);
  }
}

TEST_F(OrderCarsTest, EachOrderCarMovesForwardUnderThrottle) {
  for (OrderCar kind : All()) {
    SCOPED_TRACE(content::cars::OrderCarTemplateName(kind));
    // Facing +x, dropped onto the ground and settled, then full throttle.
    GameObject* car = engine().Instantiate(*content::cars::OrderCarTemplate(kind), Vec3(0.0f, 1.0f, 0.0f),
                                           QuatFromEuler(Vec3(0.0f, 90.0f, 0.0f)));
    ASSERT_NE(car, nullptr);
    // Gives the car time to fall the metre and come to rest on its four wheels.
    StepSeconds(1.5);
    auto* vehicle = car->GetComponent<vehicle::VehicleBody>();
    EXPECT_EQ(vehicle->groundedWheels(), 4);
    // Measured after settling, so movement from the drop does not count as driving.
    const Vec3 start = car->transform().position();
    vehicle::ScriptedDriver::TakeWheel(*vehicle).Drive({.throttle = 1.0f});
    StepSeconds(3.0);
    const Vec3 moved = car->transform().position() - start;
    EXPECT_GT(moved.x, 5.0f);
    // Sideways drift stays under 1.5 m, so the car drives roughly straight.
    EXPECT_LT(std::abs(moved.z), 1.5f);
    // An up vector with y above 0.9 means a tilt of less than about 26 degrees.
    EXPECT_GT(car->transform().up().y, 0.9f);  // still on its wheels
    engine().DestroyImmediate(*car);
  }
}

TEST_F(OrderCarsTest, TheGarageBringsBackTheParkedOrderCar) {
  // The saved id has to be in place before the Step below, in which the garage gets its first
  // frame.
  Prefs::SetInt("GC", static_cast<int>(OrderCar::Kart));
  auto& volume = GameObject::Create("Garage");
  // A box 3 m high centred at 1.5 m reaches from the ground to 3 m, so a car standing on the plane
  // is inside it.
  volume.transform().SetPosition(Vec3(30.0f, 1.5f, 0.0f));
  auto& box = volume.AddComponent<physics::BoxCollider>();
  box.SetSize(Vec3(6.0f, 3.0f, 8.0f));
  box.SetIsTrigger(true);
  auto& garage = volume.AddComponent<game::vehicles::Garage>();
  // The empty entry at index 0 makes the list index equal to the car id, as the cars pushed next
  // start at id 1.
  garage.garageCars.assign(1, nullptr);
  for (OrderCar kind : All()) garage.garageCars.push_back(content::cars::OrderCarTemplate(kind));
  Step();
  GameObject* kart = engine().Find(content::cars::OrderCarTemplateName(OrderCar::Kart));
  ASSERT_NE(kart, nullptr);
  // The car must appear close to the middle of the garage volume.
  EXPECT_LT(glm::length(kart->transform().position() - Vec3(30.0f, 1.5f, 0.0f)), 0.5f);
  // Time for the car to drop and settle, after which the garage must still report it as parked.
  StepSeconds(2.0);
  EXPECT_EQ(garage.parkedCarId(), static_cast<int>(OrderCar::Kart));  // it stands in the garage
}

}  // namespace
