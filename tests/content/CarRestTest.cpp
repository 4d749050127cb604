// City cars at rest fall asleep: an ordered car dropped on the back of a
// traffic car on a sloped street settles with it and both sleep within a
// few seconds; and the car underneath, driven off, wakes at once and takes
// the one on its back along.
#include "content/cars/OrderCars.h"
#include "content/traffic/Traffic.h"
#include "game/vehicles/MobileInputGet.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/AutoDriver.h"
#include "platform/vehicle/VehicleBody.h"
#include "tests/support/TestWorld.h"

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace platform;
using namespace platform::core;
using content::cars::OrderCar;

struct DropCase {
  const char* lower;  // the traffic car's template
  OrderCar upper;     // the ordered car dropped on it
  float behind;       // metres behind the lower car's centre the upper one is dropped
  float rolling;      // m/s the lower car is rolling forward when it is hit
};

void PrintTo(const DropCase& c, std::ostream* os) {
  *os << content::cars::OrderCarTemplateName(c.upper) << " on " << c.lower << ", " << c.behind << " m behind, at "
      << c.rolling << " m/s";
}

// Each of these kept both cars awake for six to ten seconds or more.
const DropCase kDrops[] = {
    {"TrafficTaxi", OrderCar::Quad, 1.0f, 0.0f},     {"TrafficVan", OrderCar::Drift, 1.6f, 0.0f},
    {"TrafficPickup", OrderCar::Sports, 1.6f, 0.0f}, {"TrafficVan", OrderCar::TimeCoupe, 1.6f, 0.0f},
    {"TrafficVan", OrderCar::Hyper, 1.9f, 4.0f},
};

class CarRestTest : public testing_support::TestWorld, public ::testing::WithParamInterface<DropCase> {
 protected:
  static constexpr float kStep = 0.02f;
  static constexpr float kGrade = 0.04f;  // a street climbing 4 % toward +z

  void SetUp() override {
    engine().System<physics::PhysicsWorld>();
    engine().time().fixedDeltaTime = kStep;
    content::traffic::RegisterTrafficTemplates(engine());
    // A street of 2 m squares, two triangles each, as the city's ground is.
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;
    const int across = 10, along = 60;
    for (int j = 0; j <= along; ++j)
      for (int i = 0; i <= across; ++i) vertices.emplace_back(-across + 2.0f * i, 0.0f, -along + 2.0f * j);
    auto at = [&](int i, int j) { return static_cast<uint32_t>(j * (across + 1) + i); };
    for (int j = 0; j < along; ++j)
      for (int i = 0; i < across; ++i)
        for (uint32_t k : {at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1), at(i + 1, j)})
          indices.push_back(k);
    GameObject& street = GameObject::Create("Street");
    street.AddComponent<physics::MeshCollider>().SetMesh(std::move(vertices), std::move(indices));
    street.transform().SetEulerAngles(Vec3(-std::atan(kGrade) * kRadToDeg, 0.0f, 0.0f));
  }

  // Steps until both bodies sleep; the seconds that took, or -1 after `limit`.
  float SecondsUntilBothSleep(physics::Rigidbody& a, physics::Rigidbody& b, float limit) {
    for (int i = 1; i * kStep <= limit; ++i) {
      Step(1, kStep);
      if (a.IsSleeping() && b.IsSleeping()) return i * kStep;
    }
    return -1.0f;
  }
};

TEST_P(CarRestTest, AnOrderedCarDroppedOnATrafficCarSleepsWithItAndDrivingOffWakesBoth) {
  const DropCase& c = GetParam();
  const Template* lowerTemplate = engine().FindTemplate(c.lower);
  ASSERT_NE(lowerTemplate, nullptr);
  GameObject* lower = engine().Instantiate(*lowerTemplate, Vec3(0.0f, 1.0f, 0.0f), Quat(1, 0, 0, 0));
  GameObject* upper = engine().Instantiate(*content::cars::OrderCarTemplate(c.upper), Vec3(0.3f, 4.0f, -c.behind),
                                           QuatFromEuler(Vec3(0.0f, 15.0f, 0.0f)));
  ASSERT_NE(lower, nullptr);
  ASSERT_NE(upper, nullptr);
  auto& lowerBody = *lower->GetComponent<physics::Rigidbody>();
  auto& upperBody = *upper->GetComponent<physics::Rigidbody>();
  Step(1, kStep);
  lowerBody.SetVelocity(Vec3(0.0f, 0.0f, c.rolling));

  const float slept = SecondsUntilBothSleep(lowerBody, upperBody, 5.5f);
  EXPECT_GT(slept, 0.0f) << "still awake: " << glm::length(lowerBody.velocity()) << " and "
                         << glm::length(upperBody.velocity()) << " m/s";
  // They landed on each other and stay together (the ordered car did not
  // slide off down the street).
  EXPECT_LT(glm::distance(lower->transform().position(), upper->transform().position()), 5.5f);

  // The player gets in (the self-driving is switched off, the player's input
  // takes the wheel) and drives off.
  lower->GetComponent<vehicle::AutoDriver>()->SetEnabled(false);
  auto& vehicle = *lower->GetComponent<vehicle::VehicleBody>();
  auto& input = *lower->GetComponent<game::vehicles::MobileInputGet>();
  vehicle.HandControlTo(&input);
  ASSERT_TRUE(vehicle.Write(input, {.throttle = 1.0f}));
  Step(1, kStep);
  EXPECT_FALSE(lowerBody.IsSleeping());
  EXPECT_FALSE(upperBody.IsSleeping());  // the car on its back is woken with it
  Step(50, kStep);
  EXPECT_GT(vehicle.forwardSpeed(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Drops, CarRestTest, ::testing::ValuesIn(kDrops), [](const auto& info) {
  return std::string(info.param.lower) + content::cars::OrderCarTemplateName(info.param.upper) +
         std::to_string(info.index);
});

}  // namespace
