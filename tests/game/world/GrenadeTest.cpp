// Grenades: the throw, the fuse, and what the blast does by distance.
#include "tests/game/world/WorldFixture.h"

namespace world_test {
namespace {

using game::population::ManAI;

// Throws grenades through the director and checks what is left once the fuse has burnt. Each test
// first calls Build to place the player and the managers, then adds people, cars or crates,
// throws, and steps the simulation to just before or just after the explosion. The live grenades
// sit in the director's activeGrenades list, which the tests read to see which one is still
// waiting. Damage is read from health, and pushes are read as velocities shortly after the blast.
constexpr float kFuse = 3.0f;
const Vec3 kBlast(0, 5, 0);

class GrenadeTest : public WorldFixture {
 protected:
  // Left empty on purpose of order: the player's place differs from test to test, so Build does
  // the work and must run before Throw, which needs the director.
  void SetUp() override {}
  void Build(const Vec3& playerAt) {
    Construction scope(engine());
    MakePlayer(playerAt);
    MakeManagers();
  }
  // A still "hand" at `at`, from which grenades are thrown.
  Transform& Hand(const Vec3& at, const Vec3& scale = Vec3(1.0f)) {
    // Each call makes a new object, so a test with two throws has two hands and neither throw
    // moves the other's starting point.
    auto& hand = GameObject::Create("FakeNade");
    hand.transform().SetPosition(at);
    hand.transform().SetLocalScale(scale);
    return hand.transform();
  }
  // Thrown with zero velocity, so that the blast is expected where the grenade was released.
  void Throw(const Vec3& at) { gm().SpawnGrenade(Hand(at), Vec3(0), kFuse); }
  // Leaves out the vertical part, which gravity keeps changing after the blast.
  static float HorizontalSpeed(const physics::Rigidbody& b) {
    Vec3 v = b.velocity();
    return glm::length(Vec3(v.x, 0, v.z));
  }
};

TEST_F(GrenadeTest, TheLiveGrenadeStartsAsTheOneInTheHand) {
  Build(Vec3(50, 1, 50));
  Transform& hand = Hand(Vec3(1, 2, 3), Vec3(0.5f));
  hand.SetEulerAngles(Vec3(0, 45, 0));
  gm().SpawnGrenade(hand, Vec3(4, 2, 0), kFuse);
  ASSERT_EQ(gm().activeGrenades.size(), 1u);
  Transform& live = *gm().activeGrenades[0];
  EXPECT_NEAR(glm::length(live.position() - Vec3(1, 2, 3)), 0.0f, 1e-5f);
  EXPECT_NEAR(live.eulerAngles().y, 45.0f, 1e-3f);
  EXPECT_NEAR(live.localScale().x, 0.5f, 1e-5f);
  auto* body = live.gameObject().GetComponent<physics::Rigidbody>();
  // Checked before the first step, so the velocity is exactly the one handed over. The tumbling
  // below needs a few physics steps to show.
  EXPECT_NEAR(glm::length(body->velocity() - Vec3(4, 2, 0)), 0.0f, 1e-4f);
  Step(3);
  EXPECT_GT(glm::length(body->angularVelocity()), 0.1f) << "it tumbles";
}

// The push is an impulse: divided by the person's mass it gives the expected speed. The damage is
// what the player loses from 100.
struct BlastCase {
  float distance;
  float push;
  int playerDamage;
};

class BlastByDistance : public GrenadeTest, public testing::WithParamInterface<BlastCase> {};

TEST_P(BlastByDistance, KillsPushesAndHurts) {
  const BlastCase c = GetParam();
  // The person on one side, the player on the other, both `distance` away.
  Build(kBlast - Vec3(c.distance, 0, 0));
  gm().grenade = engine().FindTemplate("TestGhostGrenade");
  auto& person = MakePerson(kBlast + Vec3(c.distance, 0, 0));
  Step();
  Throw(kBlast);
  // The two waits end 2.95 s and 3.05 s after the throw, one on each side of the 3 s fuse.
  StepSeconds(kFuse - 0.05);
  ASSERT_TRUE(person.IsAlive()) << "not before the fuse has burnt";
  StepSeconds(0.1);
  EXPECT_TRUE(gm().activeGrenades.empty());
  EXPECT_FALSE(person.IsAlive());
  EXPECT_EQ(person.health, 0);
  // The rows fit 20 minus the distance, cut to a whole number: 8 m costs 12, 9 m costs 11, and 9.5
  // m gives 10.5 and so costs 10.
  EXPECT_EQ(gm().player->health, 100 - c.playerDamage);

  physics::Rigidbody& hips = *person.bodies.at(0);
  EXPECT_FALSE(hips.isKinematic()) << "the ragdoll took the body over";
  if (c.distance == 0.0f) {
    // On the blast itself there is no direction: straight up (less what
    // gravity took over the steps since).
    EXPECT_GT(hips.velocity().y, c.push / kPersonMass - 1.0f);
    EXPECT_LT(hips.velocity().y, c.push / kPersonMass + 0.01f);
  } else {
    EXPECT_NEAR(HorizontalSpeed(hips), c.push / kPersonMass, 0.02f);
    EXPECT_GT(hips.velocity().x, 0.0f) << "away from the blast";
  }
}

INSTANTIATE_TEST_SUITE_P(Distances, BlastByDistance,
                         testing::Values(BlastCase{0.0f, 500.0f, 20}, BlastCase{8.0f, 100.0f, 12},
                                         BlastCase{9.0f, 100.0f, 11}, BlastCase{9.5f, 100.0f, 10}),
                         [](const testing::TestParamInfo<BlastCase>& i) {
                           // Distances become whole decimetres, because a test name may not hold a
                           // dot: 9.5 m turns into At95dm.
                           return "At" + std::to_string(static_cast<int>(i.param.distance * 10)) + "dm";
                         });

TEST_F(GrenadeTest, BeyondTheRadiusNothingHappens) {
  // Player at 12 m and person at 11 m both lie outside the reach, while the table above still has
  // effects at 9.5 m.
  Build(kBlast + Vec3(0, 0, 12));
  auto& person = MakePerson(kBlast + Vec3(11, 0, 0));
  Step();
  Throw(kBlast);
  StepSeconds(kFuse + 0.1);
  EXPECT_TRUE(person.IsAlive());
  EXPECT_EQ(gm().player->health, 100);
}

TEST_F(GrenadeTest, ACarIsFlungButThePlayerInsideIsNotHurt) {
  Build(Vec3(0, 1, 0));
  auto& car = MakeCar(kBlast + Vec3(3, 0, 0));
  gm().carToDrive = RefTo(car.GetComponent<game::vehicles::MobileInputGet>());
  gm().player->gameObject().SetActive(false);
  gm().InTheCar = true;
  Step();
  Throw(kBlast);
  StepSeconds(kFuse + 0.05);
  // The car stands 3 m away along x, so nearly all of its speed must lie on that axis.
  EXPECT_NEAR(glm::length(car.velocity()), 30.0f, 0.5f);
  EXPECT_GT(car.velocity().x, 29.0f) << "away from the blast";
  // A torque impulse of (3, 0, 0) x -50 in the car's axes, on a 1200 kg box
  // of 1.8 x 1.2 x 4 m: I = 1200 / 12 x (1.2^2 + 4^2).
  EXPECT_NEAR(car.angularVelocity().x, -150.0f / 1744.0f, 0.01f) << "and spinning";
  // The player is carried along with the car, well within reach of the blast, and still keeps full
  // health.
  EXPECT_EQ(gm().player->health, 100);
  EXPECT_NEAR(glm::length(gm().player->transform().position() - car.transform().position()), 0.0f, 0.01f);
}

TEST_F(GrenadeTest, LooseBodiesAreThrownAtThirtyAndLiveGrenadesKeepTheirFuse) {
  Build(Vec3(50, 1, 50));
  auto& crate = GameObject::Create("Crate");
  crate.transform().SetPosition(kBlast + Vec3(0, 0, 4));
  crate.AddComponent<physics::BoxCollider>();
  auto& crateBody = crate.AddComponent<physics::Rigidbody>();
  // Without gravity the crate's velocity comes from the blast alone.
  crateBody.SetUseGravity(false);
  Step();
  Throw(kBlast);
  StepSeconds(1.0);
  Throw(kBlast + Vec3(-4, 0, 0));
  // Now 3.05 s after the first throw: the first grenade is gone, and the second, 2.05 s old, has
  // 0.95 s left.
  StepSeconds(kFuse - 1.0 + 0.05);
  EXPECT_NEAR(crateBody.velocity().z, 30.0f, 0.01f);
  ASSERT_EQ(gm().activeGrenades.size(), 1u);
  // The first grenade has left the list, so index 0 is now the second one. It lay 4 m towards
  // negative x and is pushed that way.
  auto* second = gm().activeGrenades[0]->gameObject().GetComponent<physics::Rigidbody>();
  EXPECT_NEAR(second->velocity().x, -30.0f, 0.01f) << "the second grenade was thrown away";
  StepSeconds(1.0);
  EXPECT_TRUE(gm().activeGrenades.empty()) << "and still exploded on its own schedule";
}

TEST_F(GrenadeTest, TwoGrenadesHalfASecondApartExplodeInThrowOrder) {
  Build(Vec3(0, 1, -80));
  auto& nearFirst = MakePerson(Vec3(0, 1, 2));
  auto& nearSecond = MakePerson(Vec3(60, 1, 2));
  Step();
  Throw(Vec3(0, 1, 0));
  StepSeconds(0.5);
  Throw(Vec3(60, 1, 0));
  // Remembered by address, because its index changes from 1 to 0 when the first grenade leaves the
  // list.
  Transform* second = gm().activeGrenades.at(1).get();
  StepSeconds(kFuse - 0.5 + 0.1);  // 3.1 s after the first throw
  EXPECT_FALSE(nearFirst.IsAlive());
  EXPECT_TRUE(nearSecond.IsAlive());
  ASSERT_EQ(gm().activeGrenades.size(), 1u);
  EXPECT_EQ(gm().activeGrenades[0].get(), second);
  // Brings the time to 3.6 s, past the second explosion due at 3.5 s.
  StepSeconds(0.5);
  EXPECT_FALSE(nearSecond.IsAlive());
  EXPECT_TRUE(gm().activeGrenades.empty());
}

TEST_F(GrenadeTest, TheBlastPlaysTheExplosionAndTheSound) {
  Build(Vec3(50, 1, 50));
  auto& fx = AddFx(*engine().Find("GameManager"), 0.5f);
  Step();
  Throw(kBlast);
  StepSeconds(kFuse + 0.05);
  ASSERT_TRUE(fx.explosionPs);
  EXPECT_TRUE(fx.explosionPs->isPlaying());
  EXPECT_NEAR(glm::length(fx.explosionPs->transform().position() - kBlast), 0.0f, 1e-4f);
  // Nobody stands near the blast, so the single one-shot on the manager's source is the explosion.
  EXPECT_EQ(game::world::AudioManager::Instance()->source()->activeOneShots(), 1);
}

TEST_F(GrenadeTest, AnExplosionWithNoGrenadeDoesNothing) {
  Build(Vec3(0, 1, 0));
  Step();
  // Called directly with an empty list: it must neither fail nor play the sound.
  gm().ExplodeOldestGrenade();
  EXPECT_TRUE(gm().activeGrenades.empty());
  EXPECT_EQ(game::world::AudioManager::Instance()->source()->activeOneShots(), 0);
}

}  // namespace
}  // namespace world_test
