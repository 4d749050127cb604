// Entering, leaving and ordering cars through the world director, with the
// game's own order cars on real vehicle physics.
#include "content/cars/OrderCars.h"
#include "game/vehicles/CameraControl.h"
#include "game/vehicles/Garage.h"
#include "platform/core/Prefs.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/vehicle/AutoDriver.h"
#include "platform/vehicle/EngineMotor.h"
#include "platform/vehicle/VehicleBody.h"
#include "tests/game/world/WorldFixture.h"

#include <cmath>

namespace world_test {
namespace {

using content::cars::OrderCar;
using game::vehicles::MobileInputGet;
using platform::vehicle::AutoDriver;
using platform::vehicle::VehicleBody;

float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  return d < 0.0f ? d + 360.0f : d;
}

class CarEntryTest : public WorldFixture {
 protected:
  void SetUp() override {
    {
      Construction scope(engine());
      auto& ground = GameObject::Create("Ground");
      ground.SetTag("Ground");
      ground.AddComponent<physics::PlaneCollider>();
      body = &MakePlayer(Vec3(0.0f, 1.0f, -10.0f));
      look = &MakeEye(10.0f);
      look->transform().SetParent(&body->transform(), false);
      GameObject& managers = MakeManagers();
      AddFx(managers, 0.2f);
      auto& hud = *managers.GetComponent<game::ui::UIManager>();
      hud.CarControls = RefTo(&Flag("CarControls", false));
      hud.FPSControls = RefTo(&Flag("FPSControls", true));
      hud.driveButton = RefTo(&Flag("DriveButton", true));
      hud.nosButton = RefTo(&Flag("NosButton", false));
      GameObject& rig = GameObject::Create("Car Camera");
      GameObject& eye = GameObject::Create("Car Camera Eye", &rig.transform());
      eye.AddComponent<render::Camera>();
      auto& follow = rig.AddComponent<game::vehicles::CameraControl>();
      follow.camAnchor = RefTo(&rig.transform());
      rig.SetActive(false);
      auto& g = *managers.GetComponent<game::world::GameManager>();
      g.carCam = RefTo(&follow);
      content::cars::HandOrderTemplates(g);
    }
    Step();
  }

  GameObject& Flag(const char* name, bool active) {
    GameObject& o = GameObject::Create(name);
    o.SetActive(active);
    return o;
  }

  GameObject& Car(OrderCar kind, const Vec3& at, float yaw) {
    const Template* t = content::cars::OrderCarTemplate(kind);
    GameObject* car = engine().Instantiate(*t, at, QuatFromEuler(Vec3(0.0f, yaw, 0.0f)));
    return *car;
  }

  game::ui::UIManager& hud() { return *game::ui::UIManager::Instance(); }

  // A raised street: a 20 m square of road triangles at height `at.y`.
  void Deck(const Vec3& at) {
    Construction scope(engine());
    auto& deck = GameObject::Create("Deck");
    deck.SetTag("Ground");
    deck.transform().SetPosition(at);
    deck.AddComponent<physics::MeshCollider>().SetMesh(
        {Vec3(-10, 0, -10), Vec3(-10, 0, 10), Vec3(10, 0, 10), Vec3(10, 0, -10)}, {0, 1, 2, 0, 2, 3});
  }

  // The body's capsule (1.8 m, centred on its origin) and the lift above the
  // ground a player leaving a car gets.
  static constexpr float kFeet = 0.9f;
  static constexpr float kClearance = 0.05f;

  game::player::PlayerController* body = nullptr;
  game::player::Look* look = nullptr;
};

TEST_F(CarEntryTest, EnteringHandsTheCarToThePlayerAndLeavingHandsItBack) {
  GameObject& car = Car(OrderCar::Drift, Vec3(0.0f, 0.8f, 0.0f), 90.0f);
  auto& autoDriver = car.AddComponent<AutoDriver>();
  Step(30);
  auto* input = car.GetComponent<MobileInputGet>();
  gm().carToDrive = RefTo(input);
  body->IsAiming = true;

  gm().EnterOrExitCar();
  EXPECT_TRUE(gm().InTheCar);
  EXPECT_TRUE(input->enabled());
  EXPECT_TRUE(input->man->activeSelf());
  EXPECT_FALSE(autoDriver.enabled());
  ASSERT_TRUE(gm().carCam);
  EXPECT_TRUE(gm().carCam->gameObject().activeSelf());
  EXPECT_EQ(gm().carCam->target.get(), &car.transform());
  EXPECT_FALSE(body->gameObject().activeSelf());
  EXPECT_FALSE(body->IsAiming);
  EXPECT_TRUE(hud().CarControls->activeSelf());
  EXPECT_FALSE(hud().FPSControls->activeSelf());
  EXPECT_TRUE(hud().nosButton->activeSelf());  // the drift car boosts

  Step(20);
  const Vec3 at = car.transform().position();
  gm().EnterOrExitCar();
  EXPECT_FALSE(gm().InTheCar);
  EXPECT_FALSE(input->enabled());
  EXPECT_FALSE(input->man->activeSelf());
  EXPECT_TRUE(autoDriver.enabled());
  EXPECT_FALSE(gm().carCam->gameObject().activeSelf());
  EXPECT_FALSE(gm().carCam->target);
  EXPECT_FALSE(hud().CarControls->activeSelf());
  EXPECT_TRUE(hud().FPSControls->activeSelf());
  EXPECT_FALSE(hud().driveButton->activeSelf());
  EXPECT_TRUE(body->gameObject().activeSelf());
  EXPECT_EQ(gm().carToDrive.get(), input);  // leaving keeps the choice

  // 2 m to the car's left (facing +x, its left is +z), feet on the ground
  // (the capsule's centre 0.9 m up, and a hair), facing the car's way, and
  // the look continues from that heading.
  Vec3 expected = at - car.transform().right() * 2.0f;
  expected.y = kFeet + kClearance;
  EXPECT_LT(glm::length(body->transform().position() - expected), 1e-3f);
  EXPECT_GT(glm::dot(body->transform().forward(), car.transform().forward()), 0.999f);
  EXPECT_NEAR(Wrap360(look->yawTarget()), Wrap360(car.transform().eulerAngles().y), 1e-2f);
}

// Feet on the ground found below the door, whatever the height: a low
// street, raised streets up to 8 m, a car still in the air over the street
// (it lands on the ground below), for the small order cars that sit lowest.
TEST_F(CarEntryTest, LeavingPutsTheFeetOnTheGroundBelowTheDoor) {
  struct Case {
    float deck;      // height of the street under the car; 0: the ground plane
    float carAbove;  // where the car is let go above it
    OrderCar kind;
  };
  const Case cases[] = {{0.0f, 0.5f, OrderCar::Kart},  {2.5f, 0.5f, OrderCar::Kart}, {2.5f, 0.5f, OrderCar::Skateboard},
                        {5.0f, 0.5f, OrderCar::Quad},  {8.0f, 0.5f, OrderCar::Kart}, {8.0f, 0.5f, OrderCar::Skateboard},
                        {0.0f, 6.0f, OrderCar::Muscle}};
  float x = 20.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "deck " << c.deck << " car " << static_cast<int>(c.kind));
    x += 40.0f;
    if (c.deck > 0.0f) Deck(Vec3(x, c.deck, 0.0f));
    GameObject& car = Car(c.kind, Vec3(x, c.deck + c.carAbove, 0.0f), 0.0f);
    if (c.carAbove < 1.0f) Step(90);  // settled on its wheels
    gm().carToDrive = RefTo(car.GetComponent<MobileInputGet>());
    gm().EnterOrExitCar();
    gm().EnterOrExitCar();
    const Vec3 p = body->transform().position();
    EXPECT_NEAR(p.y - kFeet, c.deck + kClearance, 0.01f) << "the feet stand on the street";
    EXPECT_NEAR(p.x, car.transform().position().x - car.transform().right().x * 2.0f, 1e-3f);
    engine().DestroyImmediate(car);
  }
}

// Without ground below the door (off the edge of the world), the old rule
// stands: 2 m to the left, lifted by 1.5 m when low.
TEST_F(CarEntryTest, LeavingWithNoGroundBelowKeepsTheDoorHeight) {
  engine().DestroyImmediate(*engine().Find("Ground"));
  GameObject& car = Car(OrderCar::Muscle, Vec3(20.0f, 0.8f, 0.0f), 0.0f);
  gm().carToDrive = RefTo(car.GetComponent<MobileInputGet>());
  gm().EnterOrExitCar();
  gm().EnterOrExitCar();
  EXPECT_NEAR(body->transform().position().y, 0.8f + 1.5f, 1e-4f);
  EXPECT_NEAR(body->transform().position().x, 18.0f, 1e-4f);
}

TEST_F(CarEntryTest, AimingEndsOnEnteringAndTheLookGetsItsSpeedBack) {
  GameObject& car = Car(OrderCar::Muscle, Vec3(0.0f, 0.8f, 0.0f), 0.0f);
  gm().carToDrive = RefTo(car.GetComponent<MobileInputGet>());
  const float normal = look->sensitivity;
  body->Aim();
  ASSERT_FLOAT_EQ(look->sensitivity, normal / 2.0f);
  gm().EnterOrExitCar();
  EXPECT_FALSE(body->IsAiming);
  gm().EnterOrExitCar();
  EXPECT_FLOAT_EQ(look->sensitivity, normal);
  body->Aim();  // and the next press aims again
  EXPECT_TRUE(body->IsAiming);
  EXPECT_FLOAT_EQ(look->sensitivity, normal / 2.0f);
}

TEST_F(CarEntryTest, AskingToEnterWithoutACarDoesNothing) {
  gm().carToDrive = {};
  gm().EnterOrExitCar();
  EXPECT_FALSE(gm().InTheCar);
  EXPECT_TRUE(body->gameObject().activeSelf());
  EXPECT_TRUE(hud().FPSControls->activeSelf());
  EXPECT_FALSE(hud().CarControls->activeSelf());
  EXPECT_TRUE(log.Contains("no car chosen"));
}

TEST_F(CarEntryTest, TheLookYawStaysOnTheTurnTheViewIsOn) {
  look->SetYaw(725.0f);
  Step(120);  // the smoothed yaw winds up to two turns and five degrees
  GameObject& car = Car(OrderCar::Sports, Vec3(0.0f, 0.8f, 0.0f), 30.0f);
  gm().carToDrive = RefTo(car.GetComponent<MobileInputGet>());
  gm().EnterOrExitCar();
  gm().EnterOrExitCar();
  // The look keeps its yaw within a turn or two of zero (whole turns are
  // taken off), so the car's heading is taken on the turn the view is on:
  // 25 degrees on from where the view looks, not a turn and more away.
  EXPECT_NEAR(look->yawTarget() - look->smoothedYaw(), 25.0f, 0.05f);
  EXPECT_NEAR(std::remainder(look->yawTarget() - 750.0f, 360.0f), 0.0f, 0.05f);
}

TEST_F(CarEntryTest, ATrafficCarDrivesOnAfterThePlayerLeavesIt) {
  GameObject& car = Car(OrderCar::Drift, Vec3(0.0f, 0.8f, 0.0f), 0.0f);
  auto& autoDriver = car.AddComponent<AutoDriver>();
  auto& goal = GameObject::Create("Goal");
  goal.transform().SetPosition(Vec3(0.0f, 0.0f, 120.0f));
  autoDriver.SetTarget(&goal.transform());
  gm().carToDrive = RefTo(car.GetComponent<MobileInputGet>());
  gm().EnterOrExitCar();
  auto* vehicle = car.GetComponent<VehicleBody>();
  // What the player's input writes (the fixture has no pad for it to read).
  ASSERT_TRUE(vehicle->Write(*car.GetComponent<MobileInputGet>(), {.brake = 1.0f}));
  StepSeconds(1.0);
  EXPECT_LT(car.transform().position().z, 1.0f);  // the auto driver is off while the player drives
  gm().EnterOrExitCar();
  StepSeconds(4.0);
  EXPECT_GT(car.transform().position().z, 10.0f);
}

TEST_F(CarEntryTest, ACarLeftAtFullThrottleComesToRest) {
  GameObject& car = Car(OrderCar::Muscle, Vec3(0.0f, 0.8f, 0.0f), 0.0f);
  Step(30);
  gm().carToDrive = RefTo(car.GetComponent<MobileInputGet>());
  gm().EnterOrExitCar();
  auto* vehicle = car.GetComponent<VehicleBody>();
  ASSERT_TRUE(vehicle->Write(*car.GetComponent<MobileInputGet>(), {.throttle = 1.0f, .boost = true}));
  StepSeconds(2.0);
  ASSERT_GT(vehicle->speed(), 5.0f);
  gm().EnterOrExitCar();
  StepSeconds(20.0);  // on the handbrake alone
  EXPECT_LT(vehicle->speed(), 0.5f);
  EXPECT_FALSE(vehicle->controls().boost);
}

// One controller at a time: entering gives the wheel to the player's input,
// leaving gives it back to the car's auto driver or to nobody (parked).
TEST_F(CarEntryTest, TheWheelGoesToThePlayerAndBackToTheAutoDriverOrToNobody) {
  for (bool selfDriving : {true, false}) {
    SCOPED_TRACE(selfDriving ? "a traffic car" : "a parked car");
    GameObject& car = Car(OrderCar::Muscle, Vec3(0.0f, 0.8f, 0.0f), 0.0f);
    auto& vehicle = *car.GetComponent<VehicleBody>();
    AutoDriver* autoDriver = nullptr;
    if (selfDriving) {
      autoDriver = &car.AddComponent<AutoDriver>();
      vehicle.HandControlTo(autoDriver);  // as the traffic builder hands it
    }
    Step(10);
    auto* input = car.GetComponent<MobileInputGet>();
    gm().carToDrive = RefTo(input);
    gm().EnterOrExitCar();
    EXPECT_EQ(vehicle.controller(), input);
    ASSERT_TRUE(vehicle.Write(*input, {.throttle = 1.0f, .steer = 0.5f, .boost = true}));
    Step(10);

    gm().EnterOrExitCar();
    EXPECT_EQ(vehicle.controller(), autoDriver);
    EXPECT_FALSE(vehicle.Write(*input, {.throttle = 1.0f})) << "the player's input has let go";
    if (selfDriving) {
      Step(1);
      EXPECT_FALSE(vehicle.controls().boost) << "the auto driver writes whole controls, boost released";
    } else {
      EXPECT_EQ(vehicle.controls(), (platform::vehicle::VehicleControls{.handbrake = 1.0f, .steer = 0.5f}));
    }
    EXPECT_EQ(log.Count("refused"), 1) << "only the test's own late write";
    log.Clear();
    engine().DestroyImmediate(car);
  }
}

TEST_F(CarEntryTest, AnOrderedCarArrivesWithNobodyAtTheWheelOnTheHandbrake) {
  gm().OrderMuscleCar();
  gm().SpawnOrderedCar();
  GameObject* car = engine().Find(content::cars::OrderCarTemplateName(OrderCar::Muscle));
  ASSERT_NE(car, nullptr);
  auto& vehicle = *car->GetComponent<VehicleBody>();
  EXPECT_EQ(vehicle.controller(), nullptr);
  EXPECT_EQ(vehicle.controls(), platform::vehicle::VehicleControls{.handbrake = 1.0f});
}

TEST_F(CarEntryTest, OnlyTheLastOrderIsSpawnedOncePerSpawn) {
  body->transform().SetPositionAndRotation(Vec3(5.0f, 1.0f, 5.0f), QuatFromEuler(Vec3(0.0f, 90.0f, 0.0f)));
  gm().OrderKart();
  gm().OrderQuad();
  gm().Invoke("SpawnOrderedCar", 0.1f);
  StepSeconds(0.15);
  const char* quad = content::cars::OrderCarTemplateName(OrderCar::Quad);
  auto quads = [&] {
    int n = 0;
    for (auto& o : engine().objects())
      if (o->name() == quad) n += 1;
    return n;
  };
  EXPECT_EQ(quads(), 1);
  EXPECT_EQ(engine().Find(content::cars::OrderCarTemplateName(OrderCar::Kart)), nullptr);
  // A later spawn brings the same model again: 7 m ahead of the player, 8 m up,
  // in the template's own rotation.
  const Transform& at = body->transform();
  const Vec3 expected = at.position() + at.forward() * 7.0f + Vec3(0.0f, 8.0f, 0.0f);
  gm().SpawnOrderedCar();
  GameObject* last = nullptr;
  for (auto& o : engine().objects())
    if (o->name() == quad) last = o.get();
  ASSERT_NE(last, nullptr);
  EXPECT_LT(glm::length(last->transform().position() - expected), 1e-3f);
  EXPECT_GT(glm::dot(last->transform().forward(), Vec3(0, 0, 1)), 0.999f);
  EXPECT_EQ(quads(), 2);
}

// Facing a house, the ordered car comes down beside the player instead of
// onto the roof; with the right side walled too, on the left.
TEST_F(CarEntryTest, AnOrderedCarComesDownBesideThePlayerWhenAHouseStandsAhead) {
  body->transform().SetPositionAndRotation(Vec3(5.0f, 1.0f, 5.0f), QuatFromEuler(Vec3(0.0f, 90.0f, 0.0f)));
  auto wall = [&](const char* name, const Vec3& at) {
    GameObject& o = GameObject::Create(name);
    o.transform().SetPosition(at);
    o.AddComponent<platform::physics::BoxCollider>().SetSize(Vec3(6.0f));
  };
  const char* kart = content::cars::OrderCarTemplateName(OrderCar::Kart);
  auto spawnedAt = [&] {
    gm().OrderKart();
    gm().SpawnOrderedCar();
    GameObject* last = nullptr;
    for (auto& o : engine().objects())
      if (o->name() == kart) last = o.get();
    return last ? last->transform().position() : Vec3(NAN);
  };
  const Transform& at = body->transform();
  wall("house", at.position() + at.forward() * 9.0f);
  const Vec3 right = at.position() + at.right() * 7.0f + Vec3(0.0f, 8.0f, 0.0f);
  EXPECT_LT(glm::length(spawnedAt() - right), 1e-3f);
  wall("shed", at.position() + at.right() * 9.0f);
  const Vec3 left = at.position() - at.right() * 7.0f + Vec3(0.0f, 8.0f, 0.0f);
  EXPECT_LT(glm::length(spawnedAt() - left), 1e-3f);
}

TEST_F(CarEntryTest, EveryOrderSetsItsTemplate) {
  using Order = void (game::world::GameManager::*)();
  const struct {
    Order order;
    OrderCar car;
  } cases[] = {{&game::world::GameManager::OrderDrifty, OrderCar::Drift},
               {&game::world::GameManager::OrderLambo, OrderCar::Sports},
               {&game::world::GameManager::OrderRampy, OrderCar::RampTruck},
               {&game::world::GameManager::OrderBuggati, OrderCar::Hyper},
               {&game::world::GameManager::OrderKart, OrderCar::Kart},
               {&game::world::GameManager::OrderQuad, OrderCar::Quad},
               {&game::world::GameManager::OrderSkate, OrderCar::Skateboard},
               {&game::world::GameManager::OrderMuscleCar, OrderCar::Muscle},
               {&game::world::GameManager::OrderDelorean, OrderCar::TimeCoupe}};
  auto& g = gm();
  for (const auto& c : cases) {
    const char* name = content::cars::OrderCarTemplateName(c.car);
    SCOPED_TRACE(name);
    g.currentOrder = std::bind(c.order, &g);
    g.currentOrder();
    g.SpawnOrderedCar();
    GameObject* spawned = engine().Find(name);
    ASSERT_NE(spawned, nullptr);
    engine().DestroyImmediate(*spawned);
  }
}

TEST_F(CarEntryTest, SpawningWithoutAnOrderSpawnsNothing) {
  const size_t before = engine().objects().size();
  gm().SpawnOrderedCar();
  EXPECT_EQ(engine().objects().size(), before);
  EXPECT_TRUE(log.Contains("no car ordered"));
}

}  // namespace
}  // namespace world_test
