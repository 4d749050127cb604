// Trigger enter / exit and collision reports: who receives them, once per
// pair, exits on deactivation and destruction, deterministic order.
#include "tests/platform/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using Events = std::vector<std::string>;

// Each test compares a Recorder's whole event list, so a duplicate, missing or misordered report
// fails it. Recorder references are held across steps and must not be read once their object is
// destroyed.
class PhysicsReportTest : public PhysicsTest {
 protected:
  // A kinematic box that follows its transform.
  GameObject& Walker(const std::string& name, const Vec3& pos) {
    ph::Rigidbody& rb = Body(name, pos, Vec3(0.5f));
    // Kinematic, so gravity and contacts leave it where the test put it, and an overlap lasts
    // until the test ends it.
    rb.SetIsKinematic(true);
    return rb.gameObject();
  }
};

TEST_F(PhysicsReportTest, ABodyPassingThroughAZoneGetsOneEnterAndOneExitOnBothSides) {
  GameObject& zone = Trigger("zone", Vec3(0), Vec3(2.0f));
  auto& zoneLog = zone.AddComponent<Recorder>();
  ph::Rigidbody& ball = Body("ball", Vec3(-5, 0, 0), Vec3(0.5f));
  ball.SetUseGravity(false);
  // From x = -5 at 5 m/s, the centre is near x = 0 after the first 50 steps, well inside, and near
  // x = 5 after the next 50, well outside. Neither check falls close to a crossing.
  ball.SetVelocity(Vec3(5, 0, 0));
  auto& ballLog = ball.gameObject().AddComponent<Recorder>();
  Physics(50);  // 1 s: in at about 0.55 s
  EXPECT_EQ(zoneLog.events, (Events{"enter ball"}));
  EXPECT_EQ(ballLog.events, (Events{"enter zone"}));
  Physics(50);  // out at about 1.45 s
  EXPECT_EQ(zoneLog.events, (Events{"enter ball", "exit ball"}));
  EXPECT_EQ(ballLog.events, (Events{"enter zone", "exit zone"}));
}

TEST_F(PhysicsReportTest, AChildVolumeReportsToItsObjectAndToTheOwnerOfItsBody) {
  GameObject& car = Walker("car", Vec3(10, 0, 0));
  auto& carLog = car.AddComponent<Recorder>();
  GameObject& door = GameObject::Create("door", &car.transform());
  // With the car at x = 10 the door sits at 8.5, far from the player. Moving the car to 1.5 puts
  // the door at 0, while the car's own box stays 1.5 away, so the door alone can cause the
  // reports.
  door.transform().SetLocalPosition(Vec3(-1.5f, 0, 0));
  door.AddComponent<ph::BoxCollider>().SetIsTrigger(true);
  auto& doorLog = door.AddComponent<Recorder>();
  GameObject& player = Walker("player", Vec3(0));
  auto& playerLog = player.AddComponent<Recorder>();
  Physics(2);
  EXPECT_TRUE(doorLog.events.empty());
  car.transform().SetPosition(Vec3(1.5f, 0, 0));  // the door now covers the player
  Physics(2);
  EXPECT_EQ(doorLog.events, (Events{"enter player"}));
  EXPECT_EQ(carLog.events, (Events{"enter player"}));
  // The other side is named after the object holding the collider, not the body's owner, so the
  // player hears "door" and not "car".
  EXPECT_EQ(playerLog.events, (Events{"enter door"}));
  EXPECT_EQ(door.GetComponent<ph::BoxCollider>()->attachedRigidbody(), car.GetComponent<ph::Rigidbody>());
}

TEST_F(PhysicsReportTest, DeactivatingOrDestroyingOneSideSendsTheExitToTheOther) {
  GameObject& zone = Trigger("zone", Vec3(0), Vec3(4.0f));
  auto& zoneLog = zone.AddComponent<Recorder>();
  GameObject& man = Walker("man", Vec3(0));
  auto& manLog = man.AddComponent<Recorder>();
  Physics(1);
  ASSERT_EQ(zoneLog.events, (Events{"enter man"}));
  man.SetActive(false);
  Physics(1);
  EXPECT_EQ(zoneLog.events, (Events{"enter man", "exit man"}));
  EXPECT_EQ(manLog.events, (Events{"enter zone"}));  // inactive: hears nothing
  man.SetActive(true);
  Physics(1);
  EXPECT_EQ(zoneLog.events, (Events{"enter man", "exit man", "enter man"}));
  // Two enters with no exit between them: a receiver that was switched off cannot rely on enters
  // and exits pairing up.
  EXPECT_EQ(manLog.events, (Events{"enter zone", "enter zone"}));
  // Destroyed during a frame: the exit still comes, once.
  zone.AddComponent<Recorder>();  // a second listener on the zone
  // Posted so that the destruction happens while the engine is stepping, not between steps. From
  // here on manLog is gone and only the zone's logs may be read.
  engine().Post([&] { engine().Destroy(man); });
  Physics(3);
  EXPECT_EQ(zoneLog.events, (Events{"enter man", "exit man", "enter man", "exit man"}));
  // This listener was added after the man had entered, so it gets the exit without ever having had
  // the enter. Receivers are looked up when a report is sent, not when the pair begins.
  EXPECT_EQ(zone.GetComponents<Recorder>()[1]->events, (Events{"exit man"}));
  // And the other way round: the zone goes, the walker hears its exit.
  GameObject& other = Walker("other", Vec3(0));
  auto& otherLog = other.AddComponent<Recorder>();
  Physics(1);
  engine().DestroyImmediate(zone);
  Physics(1);
  EXPECT_EQ(otherLog.events, (Events{"enter zone", "exit zone"}));
}

TEST_F(PhysicsReportTest, OnlyActiveEnabledComponentsReceiveAndOrderFollowsCreation) {
  GameObject& zone = Trigger("zone", Vec3(0), Vec3(4.0f));
  auto& zoneLog = zone.AddComponent<Recorder>();
  auto& muted = zone.AddComponent<Recorder>();
  muted.SetEnabled(false);
  // The names and the x positions both run against creation order, so sorting by either would give
  // the opposite list.
  Walker("second", Vec3(0.5f, 0, 0));  // made first
  Walker("first", Vec3(-0.5f, 0, 0));
  Physics(1);
  EXPECT_EQ(zoneLog.events, (Events{"enter second", "enter first"}));
  EXPECT_TRUE(muted.events.empty());
}

TEST_F(PhysicsReportTest, StaticVolumesDoNotReportEachOther) {
  GameObject& zone = Trigger("zone", Vec3(0), Vec3(4.0f));
  auto& zoneLog = zone.AddComponent<Recorder>();
  // Neither object has a Rigidbody, so this full overlap stays silent.
  Box("wall", Vec3(0));
  Physics(3);
  EXPECT_TRUE(zoneLog.events.empty());
}

TEST_F(PhysicsReportTest, AFallingBoxReportsOneCollisionWithContactDetails) {
  GameObject& ground = Box("ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
  auto& groundLog = ground.AddComponent<Recorder>();
  ph::Rigidbody& crate = Body("crate", Vec3(0, 3, 0));
  auto& crateLog = crate.gameObject().AddComponent<Recorder>();
  Physics(150);  // falls, lands, rests
  // The crate lies on the ground for the rest of the run, yet there is one entry: a lasting
  // contact is not reported again.
  ASSERT_EQ(crateLog.events, (Events{"hit ground"}));
  ASSERT_EQ(groundLog.events, (Events{"hit crate"}));
  EXPECT_EQ(crateLog.last.collider, ground.GetComponent<ph::BoxCollider>());
  EXPECT_EQ(crateLog.last.rigidbody, nullptr);
  EXPECT_EQ(groundLog.last.rigidbody, &crate);
  EXPECT_GT(crateLog.last.normal.y, 0.9f);  // from the ground towards the crate
  EXPECT_LT(groundLog.last.normal.y, -0.9f);
  // Positive although the crate moves down: the velocity is the other side's relative to the
  // receiver, 0 - (-7) = 7. A drop of 2.5 m gives about that speed.
  EXPECT_GT(crateLog.last.relativeVelocity.y, 5.0f);  // it came down at about 7 m/s
  EXPECT_GT(crateLog.last.impulse.y, 0.0f);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsReportTest, ACompoundBodyReportsEachChildColliderThatLands) {
  Box("ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
  ph::Rigidbody& cart = Body("cart", Vec3(0, 2, 0), Vec3(2, 0.5f, 1));
  auto& cartLog = cart.gameObject().AddComponent<Recorder>();
  GameObject& wheel = GameObject::Create("wheel", &cart.transform());
  // The wheel's lowest point is 0.5 + 0.25 = 0.75 below the cart's centre and the cart's box
  // reaches only 0.25 below it, so the wheel touches first. The box may land later, which is why
  // only the first events are compared.
  wheel.transform().SetLocalPosition(Vec3(0, -0.5f, 0));
  wheel.AddComponent<ph::SphereCollider>().SetRadius(0.25f);
  auto& wheelLog = wheel.AddComponent<Recorder>();
  Physics(100);
  // The wheel lands first and hears it; the cart root hears it as its body's owner.
  ASSERT_FALSE(wheelLog.events.empty());
  EXPECT_EQ(wheelLog.events.front(), "hit ground");
  EXPECT_EQ(cartLog.events.front(), "hit ground");
  EXPECT_EQ(cartLog.last.collider->gameObject().name(), "ground");
}

TEST_F(PhysicsReportTest, IgnoredLayerPairsNeitherTouchNorReport) {
  GameObject& ground = Box("ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
  ground.SetLayer(9);
  auto& groundLog = ground.AddComponent<Recorder>();
  world().IgnoreLayerCollision(8, 9);
  ph::Rigidbody& ghost = Body("ghost", Vec3(0, 2, 0));
  ghost.gameObject().SetLayer(8);
  // The control: left on its default layer, it must land on the same ground the ghost falls
  // through.
  ph::Rigidbody& crate = Body("crate", Vec3(3, 2, 0));
  Physics(60);
  EXPECT_LT(ghost.transform().position().y, -2.0f);  // fell through
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
  EXPECT_EQ(groundLog.events, (Events{"hit crate"}));
  // Set as (8, 9) and asked as (9, 8): the pair has no order.
  EXPECT_TRUE(world().GetIgnoreLayerCollision(9, 8));
  // Moving the resting crate to the ignored layer drops it through as well.
  crate.gameObject().SetLayer(8);
  Physics(40);
  EXPECT_LT(crate.transform().position().y, -1.0f);
}

TEST_F(PhysicsReportTest, ASceneLoadDropsPairsWithoutReportsAndSurvivorsMeetTheNewScene) {
  engine().RegisterScene(1, "one", [this] { Trigger("oldZone", Vec3(0), Vec3(4.0f)); });
  engine().RegisterScene(2, "two", [this] { Trigger("newZone", Vec3(0), Vec3(4.0f)); });
  engine().LoadScene(1);
  GameObject& player = Walker("player", Vec3(0));
  auto& playerLog = player.AddComponent<Recorder>();
  // Must come before the second load, which would otherwise destroy the player along with scene
  // one.
  engine().KeepAcrossLoads(player);
  Physics(1);
  ASSERT_EQ(playerLog.events, (Events{"enter oldZone"}));
  engine().LoadScene(2);
  Physics(2);
  // No "exit oldZone" in between, unlike destroying a zone within a running scene, which does send
  // the exit.
  EXPECT_EQ(playerLog.events, (Events{"enter oldZone", "enter newZone"}));
}

TEST_F(PhysicsReportTest, TheSameRunGivesTheSameReports) {
  auto run = [&] {
    GameObject& zone = Trigger("zone", Vec3(0, 1, 0), Vec3(6, 2, 6));
    auto& zoneLog = zone.AddComponent<Recorder>();
    Box("ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    for (int i = 0; i < 6; ++i) {
      // Staggered heights and offsets with differing spins make the boxes tumble and collide, so a
      // change in solving order would show in the final positions.
      ph::Rigidbody& b = Body("b" + std::to_string(i), Vec3(i * 0.3f - 0.8f, 3 + i * 1.1f, 0), Vec3(0.6f));
      b.SetAngularVelocity(Vec3(i, 0, 1));
    }
    Physics(120);
    Events out = zoneLog.events;
    // The search order is part of the result too, since positions are appended in the order the
    // bodies are found.
    for (auto* b : engine().FindObjectsOfType<ph::Rigidbody>()) {
      Vec3 p = b->transform().position();
      out.push_back(std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z));
    }
    return out;
  };
  Events first = run();
  // Clears the first run's bodies and zone, which would otherwise disturb the second. The first
  // result is a copy and outlives them.
  RestartEngine();
  Events second = run();
  EXPECT_EQ(first, second);
  // Six positions plus at least one enter for each of the six boxes. Without this, two runs in
  // which nothing was reported would also compare equal.
  EXPECT_GE(first.size(), 12u);
}

}  // namespace
}  // namespace physics_test
