// Volumes and bodies carried by their transforms: trigger volumes on a layer
// that ignores the static world, and kinematic bodies that touch nothing
// (a ragdoll carried while its person lives) until they are made live.
#include "platform/physics/LayerMask.h"
#include "platform/core/Random.h"
#include "platform/physics/Physics.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using Events = std::vector<std::string>;
using ph::Physics;

constexpr int kCarriedLayer = 12;

class PhysicsCarriedTest : public PhysicsTest {
 protected:
  // A kinematic body with a child trigger volume on kCarriedLayer that hears
  // its reports, as a person carries its car-hit volume.
  Recorder& Carrier(const Vec3& pos) {
    ph::Rigidbody& rb = Body("carrier", pos, Vec3(0.2f));
    rb.SetIsKinematic(true);
    GameObject& volume = GameObject::Create("volume", &rb.transform());
    volume.AddComponent<ph::BoxCollider>().SetIsTrigger(true);
    volume.SetLayer(kCarriedLayer);
    return volume.AddComponent<Recorder>();
  }
  // A body that follows its transform and touches nothing.
  ph::Rigidbody& Carried(const std::string& name, const Vec3& pos) {
    ph::Rigidbody& rb = Body(name, pos, Vec3(0.5f));
    rb.SetIsKinematic(true);
    rb.SetDetectCollisions(false);
    rb.SetUseGravity(false);
    return rb;
  }
};

TEST_F(PhysicsCarriedTest, TriggersThatIgnoreStaticSolidsStillHearZonesAndMovingBodies) {
  struct Case {
    bool ignore;
    Events heard;
  };
  for (const Case& c : {Case{false, {"enter wall", "exit wall", "enter zone", "exit zone", "enter walker"}},
                        Case{true, {"enter zone", "exit zone", "enter walker"}}}) {
    SCOPED_TRACE(c.ignore);
    RestartEngine();
    world().IgnoreStaticSolids(kCarriedLayer, c.ignore);
    EXPECT_EQ(world().IgnoresStaticSolids(kCarriedLayer), c.ignore);
    Box("wall", Vec3(3, 0, 0));
    Trigger("zone", Vec3(6, 0, 0));
    Body("walker", Vec3(9, 0, 0), Vec3(0.5f)).SetIsKinematic(true);
    Recorder& volume = Carrier(Vec3(0));
    platform::core::Transform& carrier = *volume.transform().parent();
    for (int i = 0; i < 45; ++i) {  // 9 m in steps of 0.2 m, ending on the walker
      carrier.SetPosition(carrier.position() + Vec3(0.2f, 0, 0));
      Physics(1);
    }
    EXPECT_EQ(volume.events, c.heard);
  }
}

TEST_F(PhysicsCarriedTest, AStaticSolidThatStartsMovingIsHeardAgain) {
  world().IgnoreStaticSolids(kCarriedLayer);
  GameObject& crate = Box("crate", Vec3(5, 0, 0));
  Recorder& volume = Carrier(Vec3(0));
  Physics(2);
  crate.transform().SetPosition(Vec3(0.2f, 0, 0));  // pushed onto the volume: it moves from now on
  Physics(2);
  EXPECT_EQ(volume.events, (Events{"enter crate"}));
}

TEST_F(PhysicsCarriedTest, IgnoringStaticSolidsOnALayerOutOfRangeIsRefusedWithALogLine) {
  world().IgnoreStaticSolids(32);
  world().IgnoreStaticSolids(-1);
  EXPECT_TRUE(log.Contains("IgnoreStaticSolids: layer out of range"));
  EXPECT_FALSE(world().IgnoresStaticSolids(32));
}

TEST_F(PhysicsCarriedTest, ACarriedBodyMadeLiveKeepsTheMotionItWasCarriedWith) {
  ph::Rigidbody& limb = Carried("limb", Vec3(0, 5, 0));
  Physics(2);
  const float dt = engine().time().fixedDeltaTime;
  for (int i = 0; i < 10; ++i) {
    limb.transform().SetPosition(limb.transform().position() + Vec3(0.05f, 0, 0));
    Physics(1);
  }
  limb.SetIsKinematic(false);
  limb.SetDetectCollisions(true);
  Physics(1);
  EXPECT_NEAR(limb.velocity().x, 0.05f / dt, 0.01f);
  EXPECT_NEAR(limb.transform().position().x, 0.5f + 0.05f, 1e-3f);
}

TEST_F(PhysicsCarriedTest, ACarriedBodyIsFoundWhereItWasCarriedOnceItCollides) {
  ph::Rigidbody& limb = Carried("limb", Vec3(0, 0, 0));
  Physics(2);
  limb.transform().SetPosition(Vec3(10, 0, 0));  // between steps
  const Vec3 from(10, 5, 0), down(0, -1, 0);
  EXPECT_FALSE(Physics::Raycast(from, down, 10.0f, ph::LayerMask::kAllLayers));
  limb.SetDetectCollisions(true);
  auto hit = Physics::Raycast(from, down, 10.0f, ph::LayerMask::kAllLayers);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->rigidbody, &limb);
  EXPECT_NEAR(hit->point.y, 0.25f, 0.05f);
}

TEST_F(PhysicsCarriedTest, ATriggerCarriedBetweenStepsIsFoundThereByAQueryThatAsksForTriggers) {
  Recorder& volume = Carrier(Vec3(0));
  platform::core::Transform& carrier = *volume.transform().parent();
  Physics(2);
  const Vec3 from(10, 5, 0), down(0, -1, 0);
  // Moved between steps and seen first by a query that skips triggers.
  carrier.SetPosition(Vec3(10, 0, 0));
  EXPECT_FALSE(Physics::Raycast(from, down, 10.0f, 1u << kCarriedLayer));
  auto hit = Physics::Raycast(from, down, 10.0f, 1u << kCarriedLayer, ph::QueryTriggers::Collide);
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->gameObject(), &volume.gameObject());
  EXPECT_NEAR(hit->point.y, 0.5f, 0.05f);
}

TEST_F(PhysicsCarriedTest, AMoveHandedToACarriedBodyIsTakenByTheNextQuery) {
  ph::Rigidbody& limb = Carried("limb", Vec3(0, 0, 0));
  Physics(2);
  limb.MovePosition(Vec3(4, 0, 0));
  Physics::Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0));
  EXPECT_NEAR(limb.transform().position().x, 4.0f, 1e-4f);
}

// Many volumes that move by their transforms, a random few at a time, by
// their own transform or by a parent's, several times between looks or not
// at all, with steps and queries in any order: every query finds each one
// where it is now (the world visits only what moved, so one it missed
// would be found where it was).
TEST_F(PhysicsCarriedTest, QueriesAfterStepsAndMovesFindEveryVolumeWhereItIsNow) {
  enum Kind { kMovedSolid, kKinematicWithTrigger, kSolidUnderAMovedParent, kKinds };
  struct Volume {
    Kind kind;
    platform::core::Transform* moved;  // the transform the test moves
    GameObject* solid;
    GameObject* trigger;  // null when none
    Vec3 at;
  };
  constexpr int kCount = 30;
  constexpr float kSpacing = 10.0f;
  platform::core::RandomGenerator random(kSeed);
  std::vector<Volume> volumes;
  for (int i = 0; i < kCount; ++i) {
    const Vec3 at(kSpacing * static_cast<float>(i), 0.0f, 0.0f);
    Volume v{static_cast<Kind>(i % kKinds), nullptr, nullptr, nullptr, at};
    if (v.kind == kMovedSolid) {
      v.solid = &Box("solid" + std::to_string(i), at);
      v.moved = &v.solid->transform();
    } else if (v.kind == kKinematicWithTrigger) {
      ph::Rigidbody& rb = Body("body" + std::to_string(i), at);
      rb.SetIsKinematic(true);
      v.solid = &rb.gameObject();
      v.trigger = &GameObject::Create("trigger" + std::to_string(i), &rb.transform());
      auto& volume = v.trigger->AddComponent<ph::BoxCollider>();
      volume.SetSize(Vec3(2.0f));
      volume.SetIsTrigger(true);
      v.moved = &rb.transform();
    } else {
      GameObject& parent = GameObject::Create("parent" + std::to_string(i));
      parent.transform().SetPosition(at);
      v.solid = &Box("child" + std::to_string(i), at);
      v.solid->transform().SetParent(&parent.transform());
      v.moved = &parent.transform();
    }
    volumes.push_back(v);
  }
  auto check = [&](int round) {
    for (const Volume& v : volumes) {
      const Vec3 from(v.at.x, 20.0f, v.at.z), down(0, -1, 0);
      auto hit = Physics::Raycast(from, down, 40.0f);
      ASSERT_TRUE(hit) << "round " << round << ", " << v.solid->name();
      EXPECT_EQ(&hit->collider->gameObject(), v.solid) << "round " << round;
      EXPECT_NEAR(hit->point.y, v.at.y + 0.5f, 1e-3f) << "round " << round << ", " << v.solid->name();
      if (!v.trigger) continue;
      auto touch = Physics::Raycast(from, down, 40.0f, ph::LayerMask::kAllLayers, ph::QueryTriggers::Collide);
      ASSERT_TRUE(touch) << "round " << round;
      EXPECT_EQ(&touch->collider->gameObject(), v.trigger) << "round " << round;
      EXPECT_NEAR(touch->point.y, v.at.y + 1.0f, 1e-3f) << "round " << round << ", " << v.trigger->name();
    }
  };
  Physics(1);
  check(-1);
  for (int round = 0; round < 60; ++round) {
    for (int moves = random.Range(0, 12); moves > 0; --moves) {
      Volume& v = volumes[static_cast<size_t>(random.Range(0, kCount))];
      v.at = Vec3(v.at.x, random.Range(0.0f, 2.0f), random.Range(-3.0f, 3.0f));
      v.moved->SetPosition(v.at);
    }
    // A step, a query that skips everything moved, or straight to the look.
    switch (random.Range(0, 3)) {
      case 0:
        Physics(1);
        break;
      case 1:
        Physics::Raycast(Vec3(-50.0f, 50.0f, 0.0f), Vec3(0, 1, 0), 1.0f);
        break;
      default:
        break;
    }
    check(round);
  }
}

}  // namespace
}  // namespace physics_test
