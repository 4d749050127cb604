// Bodies through the engine: velocities and force modes, torques in local
// axes, teleports, kinematic pushing, activation and re-parenting, scene
// loads, and a ragdoll chain that falls and settles.
#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/physics/ConeTwistJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PlaneCollider.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using ph::ForceMode;
using ph::Physics;

// Inside a test, Physics(n) is the fixture's member and runs n fixed steps of 0.02 s, while
// Physics:: names the engine's class, because lookup before :: skips functions.
class PhysicsBodyTest : public PhysicsTest {};

TEST_F(PhysicsBodyTest, ABodyFlungAt30MetresPerSecondTravels30MetresInASecond) {
  ph::Rigidbody& free = Body("free", Vec3(0, 100, 0));
  free.SetUseGravity(false);
  free.SetVelocity(Vec3(30, 0, 0));
  ph::Rigidbody& thrown = Body("thrown", Vec3(0, 200, 0));
  thrown.SetVelocity(Vec3(0, 0, 30));
  // Fifty steps of 0.02 s make exactly one second.
  Physics(50);
  EXPECT_NEAR(free.transform().position().x, 30.0f, 0.01f);
  EXPECT_NEAR(free.transform().position().y, 100.0f, 1e-4f);
  EXPECT_NEAR(glm::length(free.velocity()), 30.0f, 1e-3f);
  EXPECT_NEAR(thrown.transform().position().z, 30.0f, 0.01f);
  // Stepping updates the velocity before the position, so the drop is 9.81 * 0.02^2 * (50 * 51 /
  // 2) = 5.0 m rather than 4.905; the tolerance covers that tenth of a metre.
  EXPECT_NEAR(thrown.transform().position().y, 200.0f - 4.905f, 0.15f);  // half g t^2, stepped
  EXPECT_NEAR(thrown.velocity().y, -9.81f, 0.01f);
}

TEST_F(PhysicsBodyTest, EachForceModeGivesTheVelocityChangeItPromises) {
  struct Case {
    ForceMode mode;
    Vec3 push;
  };
  // Mass 2, one step of 0.02 s: every case adds 1 m/s along x.
  const Case cases[] = {{ForceMode::Impulse, Vec3(2, 0, 0)},
                        {ForceMode::VelocityChange, Vec3(1, 0, 0)},
                        {ForceMode::Force, Vec3(100, 0, 0)},
                        {ForceMode::Acceleration, Vec3(50, 0, 0)}};
  // Impulse gives 2 / 2, VelocityChange 1 whatever the mass, Force 100 * 0.02 / 2 and Acceleration
  // 50 * 0.02. Swapping two modes, or leaving out the mass or the step length, would miss 1 m/s in
  // at least one row.
  for (const Case& c : cases) {
    ph::Rigidbody& b = Body("b", Vec3(0, 50, 0), Vec3(1.0f), 2.0f);
    b.SetUseGravity(false);
    b.AddForce(c.push, c.mode);
    Physics(1);
    EXPECT_NEAR(b.velocity().x, 1.0f, 1e-3f) << static_cast<int>(c.mode);
    Physics(1);  // nothing pending any more
    EXPECT_NEAR(b.velocity().x, 1.0f, 1e-3f) << static_cast<int>(c.mode);
    // The next case puts its body at the same spot, so this one has to be gone at once or the two
    // would collide.
    engine().DestroyImmediate(b.gameObject());
  }
}

TEST_F(PhysicsBodyTest, NonFiniteInputIsRefusedWithALogLine) {
  ph::Rigidbody& b = Body("b", Vec3(0, 50, 0));
  b.SetUseGravity(false);
  b.SetVelocity(Vec3(1, 0, 0));
  // A refused value must leave the earlier 1 m/s in place rather than clear it; the body then
  // covers 1 m in the 50 steps.
  b.SetVelocity(Vec3(std::nanf(""), 0, 0));
  b.AddForce(Vec3(INFINITY, 0, 0), ForceMode::Impulse);
  Physics(50);
  EXPECT_NEAR(b.transform().position().x, 1.0f, 1e-3f);
  EXPECT_TRUE(log.Contains("Rigidbody on b: ignored a non-finite velocity"));
  EXPECT_TRUE(log.Contains("Rigidbody on b: ignored a non-finite force"));
}

TEST_F(PhysicsBodyTest, ATorqueImpulseInLocalAxesSpinsAboutTheMatchingWorldAxis) {
  ph::Rigidbody& car = Body("car", Vec3(0, 50, 0));
  car.SetUseGravity(false);
  // The rotation is set with no step before the torque, so the torque has to be turned by the new
  // rotation. With the old one the spin would be about world x, at right angles to the axis
  // checked below.
  car.transform().SetRotation(platform::QuatFromEuler(Vec3(0, 90, 0)));
  // A unit cube of mass 1 has inertia 1/6: an impulse of 0.5 spins it at 3 rad/s.
  car.AddRelativeTorque(Vec3(0.5f, 0, 0), ForceMode::Impulse);
  Physics(1);
  Vec3 axis = car.transform().rotation() * Vec3(1, 0, 0);
  // The spin is read after a step, since the torque impulse takes effect there.
  Vec3 w = car.angularVelocity();
  EXPECT_NEAR(glm::length(w), 3.0f, 0.02f);
  EXPECT_GT(glm::dot(glm::normalize(w), axis), 0.999f);
  // World-axis torques ignore the rotation; the spin is capped at 7 rad/s.
  ph::Rigidbody& other = Body("other", Vec3(10, 50, 0));
  other.SetUseGravity(false);
  other.transform().SetRotation(platform::QuatFromEuler(Vec3(0, 90, 0)));
  // Uncapped, this impulse would give 100 / (1/6) = 600 rad/s, so the result shows the cap at work
  // while the direction has to stay along z.
  other.AddTorque(Vec3(0, 0, 100), ForceMode::Impulse);
  Physics(1);
  EXPECT_NEAR(glm::length(other.angularVelocity()), 7.0f, 0.01f);
  EXPECT_GT(glm::normalize(other.angularVelocity()).z, 0.999f);
}

TEST_F(PhysicsBodyTest, BouncinessAndFrictionShapeHowBodiesLandAndSlide) {
  struct Case {
    float bounciness, friction;
    bool bounces, slidesFar;
  };
  // The first row is the plain case; each of the others changes a single value, so a bounce or a
  // long slide can be put down to that value.
  const Case cases[] = {{0.0f, 0.6f, false, false}, {0.8f, 0.6f, true, false}, {0.0f, 0.0f, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bounciness) + " " + std::to_string(c.friction));
    // Each case reuses the same names and places, so it starts from an empty world.
    RestartEngine();
    GameObject& ground = Box("ground", Vec3(0, -0.5f, 0), Vec3(200, 1, 200));
    ground.GetComponent<ph::BoxCollider>()->SetFriction(c.friction);
    GameObject& ball = GameObject::Create("ball");
    ball.transform().SetPosition(Vec3(0, 5, 0));
    auto& sphere = ball.AddComponent<ph::SphereCollider>();
    sphere.SetBounciness(c.bounciness);
    sphere.SetFriction(c.friction);
    ball.AddComponent<ph::Rigidbody>().SetConstraints(ph::kFreezeRotation);
    float highestAfterLanding = 0.0f;
    bool landed = false;
    // The ball falls for about one second of these two, which leaves the other second for the
    // rebound.
    for (int i = 0; i < 100; ++i) {
      Physics(1);
      float y = ball.transform().position().y;
      // Heights count only from the first time the ball is near the ground; otherwise its 5 m
      // start would pass for a bounce.
      if (y < 0.6f) landed = true;
      if (landed) highestAfterLanding = std::max(highestAfterLanding, y);
    }
    EXPECT_TRUE(landed);
    EXPECT_EQ(highestAfterLanding > 1.5f, c.bounces);
    // Now slide a crate along the ground at 5 m/s.
    ph::Rigidbody& crate = Body("crate", Vec3(20, 0.5f, 0));
    crate.gameObject().GetComponent<ph::BoxCollider>()->SetFriction(c.friction);
    // A few steps let the crate settle into contact before it is pushed.
    Physics(5);
    crate.SetVelocity(Vec3(5, 0, 0));
    Physics(100);
    // Without friction the crate covers 5 * 2 = 10 m and reaches x = 30. A sliding coefficient of
    // 0.6 stops it after 25 / (2 * 0.6 * 9.81) = 2.1 m, and even 0.36, the product of both
    // surfaces, after 3.5 m, so 28 separates the cases clearly.
    EXPECT_EQ(crate.transform().position().x > 28.0f, c.slidesFar);
  }
}

TEST_F(PhysicsBodyTest, SettingTheTransformTeleportsADynamicBodyAndKeepsItsVelocity) {
  ph::Rigidbody& b = Body("b", Vec3(0, 10, 0));
  b.SetUseGravity(false);
  b.SetVelocity(Vec3(1, 0, 0));
  Physics(10);
  // Writing the transform replaces the simulated position. The ten steps that follow, 0.2 s at 1
  // m/s, then carry the body from 50 to 50.2, which needs the old velocity to have survived.
  b.transform().SetPosition(Vec3(50, 20, 0));
  Physics(10);
  EXPECT_NEAR(b.transform().position().x, 50.2f, 1e-3f);
  EXPECT_NEAR(b.transform().position().y, 20.0f, 1e-3f);
  EXPECT_NEAR(b.velocity().x, 1.0f, 1e-4f);
}

TEST_F(PhysicsBodyTest, AKinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
  Box("ground", Vec3(0, -0.5f, 0), Vec3(40, 1, 40));
  ph::Rigidbody& crate = Body("crate", Vec3(2, 0.5f, 0));
  // At y = 0.6 the cube's underside is 0.1 above the ground, so it doesn't scrape along it. Its
  // front starts at x = -1.5, well clear of the crate's near face at 1.5.
  ph::Rigidbody& pusher = Body("pusher", Vec3(-2, 0.6f, 0));
  pusher.SetIsKinematic(true);
  Physics(20);
  EXPECT_NEAR(crate.transform().position().x, 2.0f, 0.01f);
  // A hundred moves of 0.05 m bring the pusher from -2 to 3, at 2.5 m/s. Its front face ends at
  // 3.5, so the crate's centre has to be beyond that.
  for (int i = 0; i < 100; ++i) {
    pusher.transform().SetPosition(pusher.transform().position() + Vec3(0.05f, 0, 0));
    Physics(1);
  }
  EXPECT_NEAR(pusher.transform().position().x, 3.0f, 1e-3f);  // it went exactly where it was put
  EXPECT_GT(crate.transform().position().x, 3.5f);            // and shoved the crate ahead
}

TEST_F(PhysicsBodyTest, ABodyMadeDynamicStartsWithTheVelocitySetInTheSameFrame) {
  ph::Rigidbody& b = Body("b", Vec3(0, 10, 0));
  b.SetIsKinematic(true);
  b.SetUseGravity(false);
  Physics(5);
  // The switch and the velocity come with no step between them. The velocity must not be lost when
  // the body turns dynamic: 5 m/s for one second gives the 5 m checked below.
  b.SetIsKinematic(false);
  b.SetVelocity(Vec3(5, 0, 0));
  Physics(50);
  EXPECT_NEAR(b.transform().position().x, 5.0f, 0.01f);
}

TEST_F(PhysicsBodyTest, ABodyAddedToAStaticPropTakesItsColliderAndFlies) {
  GameObject& prop = Box("prop", Vec3(0, 0, 5));
  // These steps put the prop into the world as a static object first, so adding the body has to
  // convert an existing one.
  Physics(2);
  auto& rb = prop.AddComponent<ph::Rigidbody>();
  rb.SetUseGravity(false);
  rb.SetVelocity(Vec3(0, 0, 20));
  // The collider knows its new body immediately, before the next step.
  EXPECT_EQ(prop.GetComponent<ph::BoxCollider>()->attachedRigidbody(), &rb);
  // 25 steps are half a second: 5 + 20 * 0.5 = 15.
  Physics(25);
  EXPECT_NEAR(prop.transform().position().z, 15.0f, 0.01f);
  auto hit = ph::Physics::Raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), 30.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->rigidbody, &rb);
  // The cube's near face is half a metre before its centre at 15. A static copy left behind at z =
  // 5 would have been hit first, at 4.5.
  EXPECT_NEAR(hit->distance, 14.5f, 0.01f);
}

TEST_F(PhysicsBodyTest, MovePositionTakesEffectAtTheNextStep) {
  ph::Rigidbody& lift = Body("lift", Vec3(0, 0, 0));
  lift.SetIsKinematic(true);
  lift.MovePosition(Vec3(0, 2, 0));
  // The move is only a request until the step runs, so the old position is still read here.
  EXPECT_NEAR(lift.position().y, 0.0f, 1e-6f);
  Physics(1);
  EXPECT_NEAR(lift.position().y, 2.0f, 1e-5f);
  ph::Rigidbody& crate = Body("crate", Vec3(5, 0, 0));
  crate.SetUseGravity(false);
  // The crate is not kinematic, so this checks the same kind of request on a dynamic body.
  crate.MoveRotation(platform::QuatFromEuler(Vec3(0, 90, 0)));
  Physics(1);
  EXPECT_LT(platform::AngleBetween(crate.rotation(), platform::QuatFromEuler(Vec3(0, 90, 0))), 0.01f);
}

TEST_F(PhysicsBodyTest, ARestingBodyFallsAsleepAndWakesWhenTold) {
  Box("ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
  ph::Rigidbody& crate = Body("crate", Vec3(0, 1, 0));
  EXPECT_FALSE(crate.IsSleeping());
  // Five seconds: the short fall and the landing take well under one, and the rest is quiet time
  // for falling asleep.
  Physics(250);
  EXPECT_TRUE(crate.IsSleeping());
  crate.WakeUp();
  EXPECT_FALSE(crate.IsSleeping());
  // Put back to sleep on purpose, so that being awake after the next push can't be left over from
  // WakeUp().
  crate.Sleep();
  EXPECT_TRUE(crate.IsSleeping());
  // 300 N on a mass of 1 for 0.02 s gives 6 m/s up, far more than one step of gravity takes away,
  // hence the positive speed below.
  crate.AddForce(Vec3(0, 300, 0));  // a push wakes it
  Physics(1);
  EXPECT_FALSE(crate.IsSleeping());
  EXPECT_GT(crate.velocity().y, 0.0f);
}

TEST_F(PhysicsBodyTest, DeactivationRemovesABodyAndReactivationRestoresItsMotion) {
  ph::Rigidbody& b = Body("b", Vec3(0, 0, 5));
  b.SetUseGravity(false);
  b.SetVelocity(Vec3(0, 0, 2));
  // The comma runs SyncTransforms() first, so that the new body is already in the world when the
  // objects are counted.
  int withBody = (Physics::SyncTransforms(), world().objectCount());
  b.gameObject().SetActive(false);
  // No step has run since SetActive(false), so the query itself must already see the body gone.
  EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), 10.0f));
  EXPECT_EQ(world().objectCount(), withBody - 1);
  Physics(10);
  EXPECT_NEAR(b.transform().position().z, 5.0f, 1e-5f);  // frozen while away
  b.gameObject().SetActive(true);
  Physics(10);
  // The 2 m/s set before the deactivation applies again: 5 + 2 * 0.2 = 5.4. Time spent switched
  // off adds nothing.
  EXPECT_NEAR(b.transform().position().z, 5.4f, 1e-3f);
}

TEST_F(PhysicsBodyTest, ReparentingMovesAColliderIntoAndOutOfABody) {
  ph::Rigidbody& car = Body("car", Vec3(0, 0, 0));
  car.SetIsKinematic(true);
  GameObject& bumper = Box("bumper", Vec3(0, 0, 3));
  // On its own the bumper is a static collider, and a hit on it reports no body.
  EXPECT_EQ(Physics::Raycast(Vec3(0, 0, 10), Vec3(0, 0, -1), 20.0f)->rigidbody, nullptr);
  bumper.transform().SetParent(&car.transform());
  auto hit = Physics::Raycast(Vec3(0, 0, 10), Vec3(0, 0, -1), 20.0f);
  ASSERT_TRUE(hit);
  // The ray comes from z = 10 and meets the bumper at z = 3 before the car at 0. The hit names the
  // child's collider but the parent's body.
  EXPECT_EQ(hit->collider->gameObject().name(), "bumper");
  EXPECT_EQ(hit->rigidbody, &car);
  car.transform().SetPosition(Vec3(10, 0, 0));  // the bumper goes with its body
  EXPECT_FALSE(Physics::Raycast(Vec3(0, 0, 10), Vec3(0, 0, -1), 20.0f));
  hit = Physics::Raycast(Vec3(10, 0, 10), Vec3(0, 0, -1), 20.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->rigidbody, &car);
  // The bumper keeps its world place on leaving the car, so the ray at x = 10 still meets it
  // first, now without a body.
  bumper.transform().SetParent(nullptr);
  hit = Physics::Raycast(Vec3(10, 0, 10), Vec3(0, 0, -1), 20.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->gameObject().name(), "bumper");
  EXPECT_EQ(hit->rigidbody, nullptr);
}

TEST_F(PhysicsBodyTest, ASceneLoadReplacesTheWorldAndSurvivorsKeepMoving) {
  engine().RegisterScene(1, "one", [this] { Box("ground", Vec3(0, -0.5f, 0), Vec3(10, 1, 10)); });
  engine().RegisterScene(2, "two", [] {});
  engine().LoadScene(1);
  ASSERT_TRUE(Physics::Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), 10.0f));
  ph::Rigidbody& runner = Body("runner", Vec3(20, 5, 0));
  runner.SetUseGravity(false);
  runner.SetVelocity(Vec3(1, 0, 0));
  // Has to be set before the next load, which would otherwise destroy the runner with the rest of
  // scene 1.
  engine().KeepAcrossLoads(runner.gameObject());
  // The generation is compared across the load to show that a new world took over, instead of the
  // old one being emptied.
  uint64_t before = world().generation();
  engine().LoadScene(2);
  EXPECT_GT(world().generation(), before);
  EXPECT_FALSE(Physics::Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), 10.0f));
  Physics(50);
  // One second at 1 m/s from x = 20: the runner's velocity and its disabled gravity came across
  // into the new world.
  EXPECT_NEAR(runner.transform().position().x, 21.0f, 1e-3f);
  // A ray from above finds the runner too, so its collider as well as its motion is in the new
  // world.
  EXPECT_TRUE(Physics::Raycast(Vec3(21, 10, 0), Vec3(0, -1, 0), 10.0f));
}

TEST_F(PhysicsBodyTest, ARagdollChainMadeLiveFallsAndSettlesWithItsJointsHeld) {
  GameObject& ground = GameObject::Create("ground");
  ground.AddComponent<ph::PlaneCollider>();
  // Torso, upper leg, lower leg hanging below one another, all kinematic.
  ph::Rigidbody& torso = Body("torso", Vec3(0, 3.0f, 0), Vec3(0.6f, 0.8f, 0.3f), 10.0f);
  // Each part is 0.8 tall and the centres are 0.8 apart, so the ends meet: torso and upper leg at
  // y = 2.6, upper and lower leg at 1.8. The anchors at +0.4 below lie exactly on those points, so
  // the joints start without strain.
  ph::Rigidbody& upper = Body("upper", Vec3(0, 2.2f, 0), Vec3(0.2f, 0.8f, 0.2f), 4.0f);
  ph::Rigidbody& lower = Body("lower", Vec3(0, 1.4f, 0), Vec3(0.2f, 0.8f, 0.2f), 3.0f);
  // Held still and not colliding, the touching parts can't push each other apart while the joints
  // are being set up.
  for (ph::Rigidbody* b : {&torso, &upper, &lower}) {
    b->SetIsKinematic(true);
    b->SetDetectCollisions(false);
  }
  auto& hip = upper.gameObject().AddComponent<ph::ConeTwistJoint>();
  hip.SetConnectedBody(&torso);
  hip.SetAnchor(Vec3(0, 0.4f, 0));
  hip.SetAxis(Vec3(0, 1, 0));
  auto& knee = lower.gameObject().AddComponent<ph::HingeJoint>();
  knee.SetConnectedBody(&upper);
  knee.SetAnchor(Vec3(0, 0.4f, 0));
  knee.SetLimits(-5, 120);
  // The joints are built during these steps, before the bodies are released.
  Physics(20);
  EXPECT_TRUE(hip.isBuilt());
  EXPECT_TRUE(knee.isBuilt());
  EXPECT_NEAR(torso.transform().position().y, 3.0f, 1e-5f);  // inert while kinematic

  // The parts are released together with no step between them, so none hangs from a part that is
  // still fixed.
  for (ph::Rigidbody* b : {&torso, &upper, &lower}) {
    b->SetIsKinematic(false);
    b->SetDetectCollisions(true);
  }
  torso.SetVelocity(Vec3(1, 0, 0.5f));
  Physics(300);  // six seconds
  for (ph::Rigidbody* b : {&torso, &upper, &lower}) {
    SCOPED_TRACE(b->gameObject().name());
    Vec3 p = b->transform().position();
    // The thinnest part is 0.2 thick, so a limb lying flat has its centre at 0.1; less than 0.05
    // would mean it has sunk in.
    EXPECT_GT(p.y, 0.05f);  // on the ground, not through it
    EXPECT_LT(p.y, 0.5f);
    EXPECT_LT(glm::length(b->velocity()), 0.1f);
  }
  // The joints hold the limbs together.
  Vec3 hipOnTorso = torso.transform().position() - torso.transform().up() * 0.4f;
  Vec3 hipOnUpper = upper.transform().TransformPoint(Vec3(0, 0.4f, 0));
  EXPECT_LT(glm::length(hipOnTorso - hipOnUpper), 0.1f);
  // The knee is the upper leg's lower end, hence -0.4, against the top of the lower leg.
  Vec3 kneeOnUpper = upper.transform().TransformPoint(Vec3(0, -0.4f, 0));
  Vec3 kneeOnLower = lower.transform().TransformPoint(Vec3(0, 0.4f, 0));
  EXPECT_LT(glm::length(kneeOnUpper - kneeOnLower), 0.1f);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// Small balls thrown up or down fast land on a street made of one sheet of
// two large triangles instead of passing through it.
TEST_F(PhysicsBodyTest, SmallFastBallsLandOnAOneSheetGround) {
  auto& ground = GameObject::Create("street").AddComponent<ph::MeshCollider>();
  // Both triangles are wound so that their normals point up, towards the balls.
  ground.SetMesh({Vec3(-20, 0, -20), Vec3(20, 0, -20), Vec3(20, 0, 20), Vec3(-20, 0, 20)}, {0, 2, 1, 0, 3, 2});
  // At 30 m/s a ball moves 0.6 m in a step, more than seven times its 0.08 m diameter, so a check
  // of end positions alone could miss the sheet. The positive speeds make a ball meet it later, on
  // the way down.
  const float speeds[] = {-30.0f, -20.0f, -15.0f, -10.0f, -7.0f, -5.0f, -3.0f, 4.0f, 6.0f, 8.0f};
  std::vector<GameObject*> thrown;
  for (size_t i = 0; i < std::size(speeds); ++i) {
    // Ten balls 4 m apart run from x = -18 to 18, within the sheet's edges at 20 and too far from
    // one another to touch.
    const float x = -18.0f + 4.0f * static_cast<float>(i);
    GameObject& ball = GameObject::Create("ball" + std::to_string(i));
    ball.transform().SetPosition(Vec3(x, 1.0f, 3.0f));
    ball.AddComponent<ph::SphereCollider>().SetRadius(0.04f);
    ball.AddComponent<ph::Rigidbody>().SetVelocity(Vec3(0.0f, speeds[i], 0.0f));
    thrown.push_back(&ball);
  }
  // 4.8 seconds; the ball thrown up at 8 m/s needs about 1.7 s to come down.
  Physics(240);
  for (GameObject* o : thrown) {
    // A ball at rest has its centre at its radius, 0.04. Below 0 it went through; above 0.1 it is
    // not resting.
    EXPECT_GT(o->transform().position().y, 0.0f) << o->name();
    EXPECT_LT(o->transform().position().y, 0.1f) << o->name() << " rests on the sheet";
  }
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// A step after many quiet ones (no query between) still meets every change
// of the standing world: a crate rests on a floor that sits under a block;
// one change a case, then the crate either stays or drops.
TEST_F(PhysicsBodyTest, AStepAfterQuietStepsMeetsEveryChangeOfTheStandingWorld) {
  struct Case {
    const char* change;
    // A plain function pointer, so the lambdas can't capture anything and work on the two objects
    // they are given.
    void (*apply)(GameObject& block, GameObject& floor);
    bool drops;
  };
  const Case cases[] = {
      {"nothing", [](GameObject&, GameObject&) {}, false},
      {"the floor moved down", [](GameObject&, GameObject& f) { f.transform().SetPosition(Vec3(0, -4, 0)); }, true},
      {"the block above the floor moved down",
       [](GameObject& b, GameObject&) { b.transform().SetPosition(Vec3(0, -4, 0)); }, true},
      {"the floor moved to a layer the crate ignores", [](GameObject&, GameObject& f) { f.SetLayer(9); }, true},
      {"the floor switched off", [](GameObject&, GameObject& f) { f.SetActive(false); }, true},
      {"the floor shrunk away from under the crate",
       [](GameObject&, GameObject& f) { f.transform().SetLocalScale(Vec3(0.1f, 1, 1)); }, true},
      {"a wall added beside the crate",
       [](GameObject&, GameObject&) {
         GameObject& wall = GameObject::Create("wall");
         wall.transform().SetPosition(Vec3(8, 1, 0));
         wall.AddComponent<ph::BoxCollider>().SetSize(Vec3(1, 2, 1));
       },
       false},
  };
  for (const Case& c : cases) {
    RestartEngine();
    // Repeated for each case because the restart brings a new world with its own layer rules. It
    // matters once the floor goes to layer 9, the crate being on 8.
    world().IgnoreLayerCollision(8, 9);
    GameObject& block = GameObject::Create("block");
    GameObject& floor = Box("floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    // The block has no collider. Moving it changes the floor through the parent alone, without the
    // floor's own local position being touched.
    floor.transform().SetParent(&block.transform());
    // The crate stands off centre so that the shrunk floor, 20 * 0.1 = 2 m wide and reaching x =
    // 1, no longer lies under it.
    ph::Rigidbody& crate = Body("crate", Vec3(3, 0.5f, 0));
    crate.gameObject().SetLayer(8);
    // The quiet steps: anything the world remembers about standing objects is settled before the
    // change comes.
    Physics(30);
    ASSERT_NEAR(crate.transform().position().y, 0.5f, 0.05f) << c.change;
    c.apply(block, floor);
    // In 0.8 s a free crate falls about 3.2 m, from 0.5 to -2.7. That is still above a floor
    // lowered by 4 m, and well below the -1 limit.
    Physics(40);
    if (c.drops)
      EXPECT_LT(crate.transform().position().y, -1.0f) << c.change;
    else
      EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f) << c.change;
  }
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// The world keeps the records of objects switched off for the next ones
// switched on, whatever their kind: after rounds of switching a trigger
// volume, a standing box and a two-part body off and on again in changing
// orders, the body still falls onto the box, the volume still reports it and
// Bullet holds exactly the objects it held at the start.
TEST_F(PhysicsBodyTest, ObjectsSwitchedOffAndOnInAnyOrderKeepTheirPhysics) {
  GameObject& ground = Box("ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
  GameObject& zone = Trigger("zone", Vec3(0, 1, 0), Vec3(4, 2, 4));
  auto& seen = zone.AddComponent<Recorder>();
  ph::Rigidbody& crate = Body("crate", Vec3(0, 3, 0));
  // As a child of the crate, this box becomes the second collider of its body.
  GameObject& bumper = Box("bumper", Vec3(0.8f, 3, 0));
  bumper.transform().SetParent(&crate.transform());
  // Applies pending changes first, so that the count includes what was just created.
  Physics::SyncTransforms();
  const int objects = world().objectCount();
  GameObject* all[] = {&ground, &zone, &crate.gameObject()};
  // Indices into the list above: 0 is the ground, 1 the zone, 2 the crate. The crate comes first,
  // last and in the middle, so it can't rely on getting back its own old record.
  const int orders[][3] = {{2, 1, 0}, {1, 0, 2}, {0, 2, 1}, {2, 0, 1}};
  for (const auto& order : orders) {
    SCOPED_TRACE(testing::Message() << "switched on in the order " << order[0] << order[1] << order[2]);
    for (GameObject* o : all) o->SetActive(false);
    // Steps with the three switched off let the world carry out the removals before anything
    // returns.
    Physics(2);
    // Place, rotation and speeds are reset while the crate is off, so each round begins with the
    // same fall from y = 3.
    crate.transform().SetPosition(Vec3(0, 3, 0));
    crate.transform().SetRotation(Quat(1, 0, 0, 0));
    crate.SetVelocity(Vec3(0));
    crate.SetAngularVelocity(Vec3(0));
    // Cleared before the objects return, so an "enter crate" found below belongs to this round.
    seen.events.clear();
    for (int i : order) all[i]->SetActive(true);
    crate.WakeUp();  // it went to sleep resting in the last round, and keeps that
    Physics(150);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
    EXPECT_NE(std::find(seen.events.begin(), seen.events.end(), "enter crate"), seen.events.end());
    Physics::SyncTransforms();
    // A higher count would mean that a record was left in the world after switching off, a lower
    // one that an object didn't come back.
    EXPECT_EQ(world().objectCount(), objects);
  }
}

}  // namespace
}  // namespace physics_test
