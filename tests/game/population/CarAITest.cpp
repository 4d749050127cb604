// Car_AI: the order of destinations along the waypoint chain, the halved
// speed after every switch, and a real drive round a chain on a baked mesh.
#include "game/population/Car_AI.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavArea.h"
#include "platform/navigation/NavMeshSystem.h"
#include "platform/navigation/NavSurface.h"
#include "platform/physics/BoxCollider.h"
#include "tests/game/population/TrafficFixture.h"

#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>

namespace {

using game::population::Car_AI;
using platform::Vec3;
using platform::core::GameObject;
using platform::navigation::NavAgent;

class CarAITest : public traffic_test::TrafficWorld {
 protected:
  // A waypoint car: NavAgent, a trigger volume and Car_AI on one object.
  Car_AI& MakeCar(const Vec3& at, float speed) {
    GameObject& car = GameObject::Create("Waypoint Car");
    car.transform().SetPosition(at);
    auto& agent = car.AddComponent<NavAgent>();
    agent.speed = speed;
    agent.acceleration = 20.0f;
    agent.radius = 1.0f;
    auto& box = car.AddComponent<platform::physics::BoxCollider>();
    box.SetSize({1.8f, 1.4f, 4.0f});
    box.SetCenter({0, 0.7f, 0});
    box.SetIsTrigger(true);
    return car.AddComponent<Car_AI>();
  }
  float SpeedOf(Car_AI& c) { return c.GetComponent<NavAgent>()->speed; }
};

struct ChainCase {
  int points;
  std::vector<int> expected;  // destinations after the first frame and each further switch
};

TEST_F(CarAITest, DestinationsSkipTheLastPointOfTheChain) {
  const ChainCase cases[] = {
      {5, {0, 1, 2, 3, 0, 1, 2}},
      {2, {0, 0, 0}},
      {1, {0, 0, 0}},
  };
  for (const ChainCase& c : cases) {
    SCOPED_TRACE(c.points);
    game::population::TrafficLinks::CarTargets()->clear();
    for (int i = 0; i < c.points; ++i) AddWaypoint(Vec3(10.0f * static_cast<float>(i), 0, 200));
    Car_AI& car = MakeCar(Vec3(0, 0, -200), 8.0f);
    Step();  // first frame: the first destination
    std::vector<int> seen{car.currentTarget()};
    while (seen.size() < c.expected.size()) {
      car.MoveToNextPoint();
      seen.push_back(car.currentTarget());
    }
    EXPECT_EQ(seen, c.expected);
    platform::core::Destroy(&car.gameObject());
    Step();
  }
}

TEST_F(CarAITest, AnEmptyChainLeavesTheCarWhereItIs) {
  Car_AI& car = MakeCar(Vec3(0, 0, 0), 8.0f);
  Step(3);
  car.MoveToNextPoint();
  EXPECT_EQ(car.currentTarget(), -1);
  EXPECT_FLOAT_EQ(SpeedOf(car), 8.0f);
  EXPECT_TRUE(log.Contains("no waypoints"));
}

TEST_F(CarAITest, TwoSwitchesWithinFourSecondsGiveAQuarterSpeed) {
  for (int i = 0; i < 5; ++i) AddWaypoint(Vec3(10.0f * static_cast<float>(i), 0, 50));
  Car_AI& car = MakeCar(Vec3(0, 0, 0), 8.0f);
  Step();  // first switch at t = 0
  EXPECT_FLOAT_EQ(SpeedOf(car), 4.0f);
  StepSeconds(1.0);
  car.MoveToNextPoint();  // second switch at t = 1
  struct Check {
    double until;  // seconds since the first switch
    float speed;
  };
  const Check checks[] = {{3.9, 2.0f}, {4.5, 4.0f}, {4.9, 4.0f}, {5.5, 8.0f}, {12.0, 8.0f}};
  double now = 1.0;
  for (const Check& c : checks) {
    StepSeconds(c.until - now);
    now = c.until;
    EXPECT_FLOAT_EQ(SpeedOf(car), c.speed) << "at " << c.until << " s";
  }
}

// Drives a real agent round a square of CarNav volumes; point 4 lies off
// the square and is never visited.
TEST_F(CarAITest, DrivesZeroOneTwoThreeZeroOnAChainOfFive) {
  GameObject& ground = GameObject::Create("Ground");
  auto& surface = ground.AddComponent<platform::navigation::NavSurface>();
  surface.area = platform::navigation::NavArea::kRoad;
  surface.SetBox(Vec3(0, -0.1f, 0), Vec3(100, 0.2f, 100));
  const Vec3 corners[] = {{15, 0, -15}, {15, 0, 15}, {-15, 0, 15}, {-15, 0, -15}, {0, 0, 40}};
  for (const Vec3& p : corners) AddWaypoint(p);
  ASSERT_TRUE(engine().System<platform::navigation::NavMeshSystem>().Bake());

  Car_AI& car = MakeCar(Vec3(0, 0, -15), 8.0f);
  GameObject& wheel = GameObject::Create("Wheel", &car.transform());
  car.wheels.push_back(platform::core::RefTo(&wheel.transform()));
  auto* agent = car.GetComponent<NavAgent>();
  std::vector<int> visits;
  float furthestToFour = 1e9f;
  double spin = 0.0;  // degrees the wheel should have turned
  for (int frame = 0; frame < 90 * 60 && visits.size() < 6; ++frame) {
    if (frame > 0) spin += Car_AI::kWheelSpinFactor * (1.0 / 60.0) * glm::length(agent->velocity());
    Step();
    if (visits.empty() || visits.back() != car.currentTarget()) visits.push_back(car.currentTarget());
    furthestToFour = std::min(furthestToFour, glm::distance(car.transform().position(), corners[4]));
  }
  EXPECT_EQ(visits, (std::vector<int>{0, 1, 2, 3, 0, 1}));
  EXPECT_GT(furthestToFour, 10.0f);
  // The wheel turned about its own x axis by 600 x frame time x speed.
  const platform::Quat expected =
      glm::angleAxis(glm::radians(static_cast<float>(std::fmod(spin, 360.0))), Vec3(1, 0, 0));
  const Vec3 up = wheel.transform().localRotation() * Vec3(0, 1, 0);
  EXPECT_NEAR(glm::distance(up, expected * Vec3(0, 1, 0)), 0.0f, 0.05f);
  EXPECT_GT(spin, 360.0);
}

}  // namespace
