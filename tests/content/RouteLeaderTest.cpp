// A traffic car's follow target waits in front of the car while the player
// stands in its lane ahead (or beside the car it stopped), queues behind a
// vehicle in front, runs ahead along the loop again once the way is clear,
// and brings a car left far behind back near the camera.
#include "content/traffic/RouteLeader.h"
#include "content/traffic/Traffic.h"
#include "game/population/CarSpawner.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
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
  player->SetActive(true);

  // Stopped for the player, the car waits while they walk round to its door,
  // and drives on once they are clear of it.
  for (Vec3 at : {Vec3(0, 0, 5), Vec3(2.6f, 0, 3.4f), Vec3(-2.4f, 0, 0.5f)}) {
    player->transform().SetPosition(at);
    Step();
    EXPECT_LT(glm::length(Target() - car->transform().position()), 1.0f) << at.x << ", " << at.z;
  }
  player->transform().SetPosition(Vec3(-8.0f, 0, 0));
  Step();
  EXPECT_TRUE(RunsAhead()) << "the player walked away";
  player->transform().SetPosition(Vec3(2.6f, 0, 3.4f));
  Step();
  EXPECT_TRUE(RunsAhead()) << "beside a car that never stopped for them is not in its way";
}

TEST_F(RouteLeaderTest, ACarQueuesBehindAVehicleInFrontThenDrivesOnAfterItsPatience) {
  auto& other = GameObject::Create("Car In Front");
  other.SetLayer(content::traffic::kCarLayer);
  other.AddComponent<platform::physics::BoxCollider>().SetSize(Vec3(1.8f, 1.5f, 4.4f));
  other.transform().SetPosition(Vec3(3.5f, 0.75f, 6.0f));  // the next lane over
  StepSeconds(0.5);
  EXPECT_TRUE(RunsAhead()) << "a car in the next lane holds nobody up";

  other.transform().SetPosition(Vec3(0.3f, 0.75f, 6.0f));
  Step();
  EXPECT_LT(glm::length(Target() - car->transform().position()), 1.0f) << "queues behind it";
  StepSeconds(leader->queuePatience - 1.0);
  EXPECT_LT(glm::length(Target() - car->transform().position()), 1.0f) << "still queueing";
  StepSeconds(1.5);
  EXPECT_TRUE(RunsAhead()) << "drives on after its patience";

  other.transform().SetPosition(Vec3(0, 0.75f, 40.0f));  // the way clears
  Step();
  other.transform().SetPosition(Vec3(0, 0.75f, 6.0f));  // and another hold-up comes
  Step();
  EXPECT_LT(glm::length(Target() - car->transform().position()), 1.0f) << "patience starts again";
}

TEST_F(RouteLeaderTest, ACarGivesWayToAVehicleCrossingTheJunctionAheadFromItsRight) {
  // The car faces +z from the origin, so +x is its right. Each vehicle stands
  // clear of the lane itself (the swept sphere misses it) but in the
  // junction ahead of the nose.
  auto& other = GameObject::Create("Crossing Car");
  other.SetLayer(content::traffic::kCarLayer);
  other.AddComponent<platform::physics::BoxCollider>().SetSize(Vec3(1.8f, 1.5f, 4.4f));
  struct Case {
    const char* what;
    Vec3 at;
    float yaw;  // degrees: 90 heads toward +x
    bool waits;
  };
  for (Case c : {Case{"from the right, coming across", Vec3(3.5f, 0.75f, 5.7f), -90.0f, true},
                 Case{"on the right, going away", Vec3(3.5f, 0.75f, 5.7f), 90.0f, false},
                 Case{"from the left, coming across", Vec3(-3.5f, 0.75f, 5.7f), 90.0f, false},
                 Case{"on the left, going away", Vec3(-3.5f, 0.75f, 5.7f), -90.0f, false},
                 Case{"in the next lane, same way", Vec3(2.6f, 0.75f, 5.7f), 0.0f, false},
                 Case{"in the next lane, oncoming", Vec3(2.6f, 0.75f, 5.7f), 180.0f, false},
                 Case{"from the right, past the junction", Vec3(3.5f, 0.75f, 16.0f), -90.0f, false}}) {
    other.transform().SetPosition(c.at);
    other.transform().SetEulerAngles(Vec3(0.0f, c.yaw, 0.0f));
    Step();
    if (c.waits)
      EXPECT_LT(glm::length(Target() - car->transform().position()), 1.0f) << c.what;
    else
      EXPECT_TRUE(RunsAhead()) << c.what;
  }
}

TEST_F(RouteLeaderTest, ACarLeftFarBehindComesBackOnItsLaneOutOfSight) {
  // A straight lane along x through the camera's street, closed far away.
  leader->points.clear();
  for (int x = -200; x <= 200; x += 20) leader->points.push_back(Vec3(static_cast<float>(x), 0, 0));
  leader->PlaceAt(0);
  auto& eye = GameObject::Create("Eye");
  eye.AddComponent<platform::render::Camera>();
  eye.transform().SetPosition(Vec3(0, 1.6f, 0));  // looks along +z: the lane runs across the view
  player->transform().SetPosition(Vec3(0, 0, 0));

  car->transform().SetPosition(Vec3(0, 0, 70));  // switched off, but not left behind (an interior)
  car->SetActive(false);
  StepSeconds(leader->returnAfter + 1.0);
  EXPECT_EQ(car->transform().position(), Vec3(0, 0, 70));

  car->transform().SetPosition(Vec3(0, 0, 300));
  eye.transform().SetEulerAngles(Vec3(0, -90, 0));  // looking down the lane toward -x: that end is in sight
  StepSeconds(leader->returnAfter + 1.0);
  EXPECT_EQ(car->transform().position(), Vec3(0, 0, 300)) << "no spot out of sight: it stays";

  eye.transform().SetEulerAngles(Vec3(0, 0, 0));
  StepSeconds(leader->returnAfter + 1.0);
  const Vec3 at = car->transform().position();
  EXPECT_NEAR(at.z, 0.0f, 0.01f);
  EXPECT_NEAR(at.y, 0.6f, 0.01f);
  EXPECT_TRUE(at.x <= -leader->returnNear + 0.01f && at.x >= -leader->returnFar - 0.01f)
      << "upstream within the return band, heading for the camera: " << at.x;
  EXPECT_LT(glm::length(car->transform().forward() - Vec3(1, 0, 0)), 0.01f);
  EXPECT_FALSE(car->activeSelf()) << "switching it on is the population manager's";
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

// A target placed with a traffic marker follows the car that marker makes,
// and one whose marker made none switches itself off instead of looking for
// a follower for the rest of the game.
class RouteLeaderMarkerTest : public testing_support::TestWorld {};

TEST_F(RouteLeaderMarkerTest, TheTargetFollowsItsMarkersCarOrSwitchesOffWhenThereIsNone) {
  const auto& car = engine().AddTemplate("Marker Car", []() -> GameObject& {
    auto& o = GameObject::Create("Marker Car");
    o.AddComponent<platform::vehicle::AutoDriver>();
    return o;
  });
  struct Case {
    int chance;
    bool follows;
  };
  for (Case c : {Case{100, true}, Case{0, false}}) {
    auto& target = GameObject::Create("Leader");
    auto& leader = target.AddComponent<content::traffic::RouteLeader>();
    leader.points = {Vec3(0, 0, 60), Vec3(60, 0, 60)};
    auto& marker = GameObject::Create("Marker").AddComponent<game::population::CarSpawner>();
    marker.cars = {&car};
    marker.spawnChance = c.chance;
    marker.aiTarget = platform::core::RefTo(&target.transform());
    leader.FollowCarOf(marker);
    Step(2);
    EXPECT_EQ(leader.follower() != nullptr, c.follows) << c.chance;
    EXPECT_EQ(leader.enabled(), c.follows) << c.chance;
  }
}

}  // namespace
