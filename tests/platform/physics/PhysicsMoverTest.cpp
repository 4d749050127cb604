// The capsule mover: standing on a plane or a triangle mesh, sliding along
// walls without passing through them, stepping up low ledges only.
#include <cmath>

#include "platform/physics/CharacterMover.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PlaneCollider.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

class PhysicsMoverTest : public PhysicsTest {
 protected:
  // Feet at the object's origin: capsule 1.8 high, radius 0.4.
  ph::CharacterMover& Player(const Vec3& feet) {
    GameObject& o = GameObject::Create("player");
    o.transform().SetPosition(feet);
    auto& m = o.AddComponent<ph::CharacterMover>();
    m.SetHeight(1.8f);
    m.SetRadius(0.4f);
    m.SetCenter(Vec3(0, 0.9f, 0));
    return m;
  }
  void PlaneGround() { GameObject::Create("ground").AddComponent<ph::PlaneCollider>(); }
  void MeshGround() {
    auto& mesh = GameObject::Create("ground").AddComponent<ph::MeshCollider>();
    mesh.SetMesh({Vec3(-50, 0, -50), Vec3(50, 0, -50), Vec3(50, 0, 50), Vec3(-50, 0, 50)}, {0, 2, 1, 0, 3, 2});
  }
  // Walks by `step` per physics step with gravity for `n` steps.
  void Walk(ph::CharacterMover& m, const Vec3& step, int n) {
    for (int i = 0; i < n; ++i) {
      m.Move(step);
      Physics(1);
    }
  }
};

TEST_F(PhysicsMoverTest, StandsOnAPlaneAndOnATriangleMesh) {
  for (bool mesh : {false, true}) {
    SCOPED_TRACE(mesh ? "mesh" : "plane");
    RestartEngine();
    mesh ? MeshGround() : PlaneGround();
    ph::CharacterMover& m = Player(Vec3(3, 2, -4));
    m.useGravity = true;
    Physics(100);
    EXPECT_TRUE(m.isGrounded());
    EXPECT_NEAR(m.transform().position().y, 0.0f, 0.05f);
    EXPECT_GE(m.transform().position().y, -0.001f);
    EXPECT_NEAR(m.fallSpeed(), 0.0f, 1e-4f);
    Walk(m, Vec3(0.05f, 0, 0), 40);  // walking keeps it on the ground
    EXPECT_TRUE(m.isGrounded());
    EXPECT_NEAR(m.transform().position().x, 5.0f, 0.01f);
    EXPECT_NEAR(m.transform().position().y, 0.0f, 0.05f);
  }
}

TEST_F(PhysicsMoverTest, SlidesAlongAWallAndNeverPassesThroughIt) {
  PlaneGround();
  Box("wall", Vec3(3, 2, 0), Vec3(1, 4, 40));  // its face at x = 2.5
  ph::CharacterMover& m = Player(Vec3(0));
  m.useGravity = true;
  Physics(10);
  Walk(m, Vec3(0.1f, 0, 0.1f), 60);  // 6 m forward and 6 m sideways
  Vec3 p = m.transform().position();
  EXPECT_LE(p.x, 2.5f - 0.4f + 1e-3f);
  EXPECT_GT(p.x, 2.0f);
  EXPECT_GT(p.z, 5.5f);  // the sideways part carries on along the wall
  // One huge stride stops at the wall too.
  m.Move(Vec3(30, 0, 0));
  EXPECT_NE(m.collisionFlags() & ph::kCollidedSides, 0u);
  EXPECT_LE(m.transform().position().x, 2.5f - 0.4f + 1e-3f);
  // A body standing behind the wall cannot be reached.
  EXPECT_TRUE(platform::physics::Physics::Raycast(m.transform().position() + Vec3(0, 1, 0), Vec3(1, 0, 0), 5.0f));
}

TEST_F(PhysicsMoverTest, StepsUpLowLedgesButNotHighOnes) {
  struct Case {
    float ledge;
    bool climbs;
  };
  for (Case c : {Case{0.2f, true}, Case{0.6f, false}}) {
    SCOPED_TRACE(c.ledge);
    RestartEngine();
    PlaneGround();
    Box("ledge", Vec3(4, c.ledge / 2, 0), Vec3(4, c.ledge, 4));  // from x = 2 to 6
    ph::CharacterMover& m = Player(Vec3(0));
    m.useGravity = true;
    Physics(5);
    Walk(m, Vec3(0.05f, 0, 0), 80);  // 4 m towards it
    Vec3 p = m.transform().position();
    if (c.climbs) {
      EXPECT_NEAR(p.x, 4.0f, 0.1f);
      EXPECT_NEAR(p.y, c.ledge, 0.05f);
    } else {
      EXPECT_LE(p.x, 2.0f - 0.4f + 1e-3f);
      EXPECT_NEAR(p.y, 0.0f, 0.05f);
    }
    EXPECT_TRUE(m.isGrounded());
  }
}

TEST_F(PhysicsMoverTest, ClimbsSlopesUpToItsSlopeLimitOnly) {
  for (float degrees : {30.0f, 60.0f}) {
    SCOPED_TRACE(degrees);
    RestartEngine();
    PlaneGround();
    // A ramp rising along +x from x = 2, 10 m long in plan.
    float h = 10.0f * std::tan(degrees * platform::kDegToRad);
    GameObject::Create("ramp").AddComponent<ph::MeshCollider>().SetMesh(
        {Vec3(2, 0, -5), Vec3(12, h, -5), Vec3(12, h, 5), Vec3(2, 0, 5)}, {0, 1, 2, 0, 2, 3});
    ph::CharacterMover& m = Player(Vec3(0));
    m.useGravity = true;
    Physics(5);
    Walk(m, Vec3(0.05f, 0, 0), 120);  // 6 m towards and up the ramp
    Vec3 p = m.transform().position();
    if (degrees < m.slopeLimit) {
      EXPECT_GT(p.x, 5.5f);
      EXPECT_NEAR(p.y, (p.x - 2.0f) * std::tan(degrees * platform::kDegToRad), 0.3f);
    } else {
      EXPECT_LT(p.x, 2.8f);
      EXPECT_LT(p.y, 0.8f);
    }
  }
}

TEST_F(PhysicsMoverTest, ItIsAColliderThatQueriesAndTriggersSee) {
  PlaneGround();
  ph::CharacterMover& m = Player(Vec3(0));
  m.gameObject().SetTag("Player");
  GameObject& door = Trigger("door", Vec3(0, 1, 5), Vec3(2, 2, 2));
  auto& doorLog = door.AddComponent<Recorder>();
  auto hit = ph::Physics::Raycast(Vec3(0, 1, -5), Vec3(0, 0, 1), 10.0f);
  ASSERT_TRUE(hit);
  EXPECT_TRUE(hit->collider->gameObject().CompareTag("Player"));
  Walk(m, Vec3(0, 0, 0.1f), 50);
  EXPECT_EQ(doorLog.events, (std::vector<std::string>{"enter player"}));
  EXPECT_NEAR(m.transform().position().z, 5.0f, 0.01f);  // triggers never block it
}

}  // namespace
}  // namespace physics_test
