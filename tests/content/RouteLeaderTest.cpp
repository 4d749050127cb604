// A traffic car's follow target waits in front of the car while the player
// stands in its lane ahead, and runs ahead along the loop again once the way
// is clear.
#include "content/traffic/RouteLeader.h"
#include "platform/core/GameObject.h"
#include "platform/vehicle/AutoDriver.h"
#include "tests/support/TestWorld.h"

#include <glm/geometric.hpp>

namespace {

using platform::Vec3;
using platform::core::GameObject;

class RouteLeaderTest : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    auto& target = GameObject::Create("Leader");
    leader = &target.AddComponent<content::traffic::RouteLeader>();
    leader->points = {Vec3(0, 0, 60), Vec3(60, 0, 60), Vec3(60, 0, 0)};
    leader->PlaceAt(0);
    car = &GameObject::Create("Car");  // faces +z from the origin
    car->AddComponent<platform::vehicle::AutoDriver>().SetTarget(&target.transform());
    player = &GameObject::Create("Player");
    player->SetTag("Player");
    player->transform().SetPosition(Vec3(40, 0, 0));
    Step(40);  // the leader finds its car
  }
  Vec3 Target() const { return leader->transform().position(); }
  // Where the target runs when nobody is in the way: `lead` metres up the lane.
  bool RunsAhead() const { return glm::length(Target() - Vec3(0, 0, leader->lead)) < 0.01f; }

  content::traffic::RouteLeader* leader = nullptr;
  GameObject* car = nullptr;
  GameObject* player = nullptr;
};

TEST_F(RouteLeaderTest, TheTargetWaitsAtTheCarWhileThePlayerStandsInTheLaneAhead) {
  ASSERT_NE(leader->follower(), nullptr);
  EXPECT_TRUE(RunsAhead());
  struct Case {
    Vec3 at;
    bool waits;
  };
  for (Case c : {Case{Vec3(0.5f, 0, 8), true}, Case{Vec3(-1.5f, 0, 3), true}, Case{Vec3(3.0f, 0, 8), false},
                 Case{Vec3(0, 0, 30), false}, Case{Vec3(0, 0, -4), false}}) {
    player->transform().SetPosition(c.at);
    Step();
    if (c.waits)
      EXPECT_LT(glm::length(Target() - car->transform().position()), 1.0f) << c.at.x << ", " << c.at.z;
    else
      EXPECT_TRUE(RunsAhead()) << c.at.x << ", " << c.at.z;
  }
  player->transform().SetPosition(Vec3(0, 0, 8));
  player->SetActive(false);  // driving: the body is hidden
  Step();
  EXPECT_TRUE(RunsAhead()) << "a hidden player is in nobody's way";
}

}  // namespace

namespace {

// A self-driving car that gets nowhere for the hung time and that no camera
// sees is put back on its lane; a moving one, or one waiting for the player,
// is left alone.
TEST_F(RouteLeaderTest, AHungCarNobodySeesIsPutBackOnItsLane) {
  car->transform().SetPosition(Vec3(52, 0, 10));  // wedged off the lane near the loop's last point
  StepSeconds(leader->hungTime * 0.5);
  for (int s = 0; s < 4; ++s) {  // a car that gets somewhere is not hung
    car->transform().SetPosition(car->transform().position() + Vec3(0, 0, 4.0f));
    StepSeconds(4.0);
  }
  EXPECT_EQ(log.Count("was hung"), 0);

  player->transform().SetPosition(car->transform().position() + Vec3(0, 0, 6));  // in its lane ahead
  StepSeconds(leader->hungTime + 1.0);
  EXPECT_EQ(log.Count("was hung"), 0) << "a car waiting for the player is not hung";

  player->transform().SetPosition(Vec3(-40, 0, 0));
  StepSeconds(leader->hungTime + 1.0);
  EXPECT_EQ(log.Count("was hung"), 1);
  EXPECT_LT(glm::length(car->transform().position() - Vec3(60, 0.6f, 0)), 0.01f) << "on the nearest loop point";
  EXPECT_LT(glm::length(car->transform().forward() - glm::normalize(Vec3(-1, 0, 1))), 0.01f)
      << "facing the next loop point";
  EXPECT_EQ(leader->index, 0);
}

}  // namespace
