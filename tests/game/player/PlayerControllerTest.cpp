// The player's body: healing, damage and death, the car-door zones, walking
// through the walk clip's root motion.
#include "tests/game/player/BodyFixture.h"

#include "game/population/AIManager.h"
#include "game/world/AudioManager.h"
#include "game/world/FxManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Synth.h"
#include "platform/core/Time.h"
#include "platform/joystick/VirtualAxes.h"

#include <cmath>

namespace body_test {
namespace {

using game::player::PlayerController;
using platform::joystick::VirtualAxes;

// The tests share no scene: each builds the parts it needs with the Make calls and then advances
// time by hand. Step order matters, because a check made right after a call sees only what that
// call did, while a check after a step also sees what the frame did.
class PlayerControllerTest : public BodyFixture {};

// ---- healing ----

struct HealCase {
  // Written straight into the body before its first frame, so the HUD bar does not follow it until
  // a heal happens.
  int start;
  int afterFirst;   // at 10 s
  int afterSecond;  // at 18 s
};

class HealTest : public PlayerControllerTest, public ::testing::WithParamInterface<HealCase> {};

// The three waits bracket the heal times: 9.9 s is just before the first heal, 10.1 s just after
// it, and 18.1 s just after the second, one 8 s period later.
TEST_P(HealTest, HealsThreeEveryEightSecondsAfterTenUpToFull) {
  const HealCase c = GetParam();
  auto& ui = MakeHud();
  auto& body = MakeBody();
  body.health = c.start;
  StepSeconds(9.9, 0.05f);
  EXPECT_EQ(body.health, c.start);
  StepSeconds(0.2, 0.05f);
  EXPECT_EQ(body.health, c.afterFirst);
  // Without a heal nothing has to bring the bar in line with the health set by hand, so it is
  // compared only when the value moved.
  if (c.afterFirst != c.start) {
    EXPECT_FLOAT_EQ(ui.healthBarImg->fillAmount, c.afterFirst / 100.0f);
  }
  StepSeconds(8.0, 0.05f);
  EXPECT_EQ(body.health, c.afterSecond);
}

// A heal is given only when the whole 3 points fit. 97 reaches exactly 100, while 98 and 99 stay
// as they are instead of being topped up to 100. 95 heals once to 98 and then stops, since 101
// would be too much.
INSTANTIATE_TEST_SUITE_P(Table, HealTest,
                         ::testing::Values(HealCase{97, 100, 100}, HealCase{98, 98, 98}, HealCase{99, 99, 99},
                                           HealCase{100, 100, 100}, HealCase{50, 53, 56}, HealCase{95, 98, 98}));

// ---- damage and death ----

TEST_F(PlayerControllerTest, DamageFillsTheBarAndFlashesOnlyWhenItHurts) {
  auto& ui = MakeHud();
  auto& body = MakeBody();
  Step();
  auto* hud = ui.GetComponent<animation::Animator>();
  // No frame runs between the blows and the checks, so the trigger and the bar show what
  // TakeDamage itself did.
  body.TakeDamage(0);
  EXPECT_EQ(body.health, 100);
  EXPECT_FALSE(hud->GetTrigger("Hurt"));
  body.TakeDamage(60);
  EXPECT_EQ(body.health, 40);
  EXPECT_FLOAT_EQ(ui.healthBarImg->fillAmount, 0.4f);
  EXPECT_TRUE(hud->GetTrigger("Hurt"));
  body.TakeDamage(-30);  // a negative blow heals, without a cap
  EXPECT_EQ(body.health, 70);
  EXPECT_TRUE(body.isAlive());
}

TEST_F(PlayerControllerTest, DeathSpawnsTheRagdollSlowsTimeAndRestartsOnceAfterTwoGameSeconds) {
  auto& progress = MakeProgress();
  MakeHud();
  game::world::AudioManager* audio = nullptr;
  {
    Scope scope(engine());
    auto& managers = GameObject::Create("Managers");
    managers.AddComponent<game::world::FxManager>();
    managers.AddComponent<audio::AudioSource>();
    audio = &managers.AddComponent<game::world::AudioManager>();
    audio->wasted = audio::Synth(0.5f).Tone(200, 3.0f).Build("wasted");
  }
  MakeGround();
  auto& body = MakeBody();
  auto& ragdoll = MakeRagdoll(body);
  Step();
  body.TakeDamage(100);  // exactly to 0 kills
  EXPECT_FALSE(body.isAlive());
  EXPECT_EQ(body.health, 0);
  EXPECT_FALSE(body.gameObject().activeSelf());
  EXPECT_TRUE(ragdoll.activeSelf());
  // The ragdoll is placed from the body's position at death, one unit lower.
  EXPECT_NEAR(ragdoll.transform().position().y, body.transform().position().y - 1.0f, 1e-4f);
  // The restart is pending on the progress object and not on the body, which has just been
  // switched off.
  EXPECT_TRUE(progress.IsInvoking("Restart"));
  // Blows after the fatal one, in the same frame and later, change nothing.
  body.TakeDamage(30);
  body.Die();
  Step();
  body.TakeDamage(30);
  EXPECT_EQ(body.health, 0);
  EXPECT_NEAR(Time::timeScale(), 0.33f, 1e-5f);
  EXPECT_TRUE(audio->source() && audio->source()->isPlaying());  // the "wasted" sound
  // Two seconds of slowed game time: about six real seconds.
  StepSeconds(5.8, 0.02f);
  // At a time scale of 0.33, 5.8 real seconds are about 1.91 game seconds, short of the two. The
  // further 0.4 brings the total to about 2.05, so the restart falls between the two checks.
  EXPECT_EQ(progress.deaths, 0);
  StepSeconds(0.4, 0.02f);
  EXPECT_EQ(progress.deaths, 1);
  // With one death counted and nothing pending, the extra blows and the direct Die call have not
  // queued a second restart.
  EXPECT_FALSE(progress.IsInvoking("Restart"));
}

TEST_F(PlayerControllerTest, DeathDimsAndBlursTheViewThatShowsIt) {
  MakeProgress();
  MakeHud();
  MakeGameManager();
  MakeGround();
  auto& body = MakeBody();
  auto& ragdoll = MakeRagdoll(body);
  // The blur is checked on the ragdoll's own camera, because the body is inactive after death and
  // this is the view that shows the fall.
  auto& ragdollView = ragdoll.transform().Find("RagdollCam")->gameObject().AddComponent<render::Camera>();
  Step();
  EXPECT_FLOAT_EQ(ragdollView.blur, 0.0f);
  body.TakeDamage(100);
  EXPECT_FLOAT_EQ(ragdollView.blur, game::world::GameManager::kDeathBlur);
  EXPECT_GT(ragdollView.blur, 0.0f);
  EXPECT_LT(ragdollView.blur, 1.0f) << "lighter than the pause: the fallen body stays in sight";
}

TEST_F(PlayerControllerTest, DeathWithoutFxManagerStillSchedulesAndGameOverFires) {
  auto& progress = MakeProgress();
  auto& ui = MakeHud();
  auto& body = MakeBody();
  Step();
  // No ragdoll is made here and the blow is larger than the health left. Death logs the lack and
  // still carries on to the game over trigger and the restart.
  body.TakeDamage(150);
  EXPECT_TRUE(ui.GetComponent<animation::Animator>()->GetTrigger("GameOver"));
  EXPECT_TRUE(progress.IsInvoking("Restart"));
  EXPECT_TRUE(log.Contains("no ragdoll"));
}

// ---- aiming ----

TEST_F(PlayerControllerTest, AimHalvesTheLookAndEndingItRestoresTheFirstFrameValue) {
  auto& body = MakeBody();
  // The first frame must run before Aim, since the sensitivity held then is the one that ending
  // the aim restores.
  Step();
  auto* look = body.look.get();
  ASSERT_NE(look, nullptr);
  const float start = look->sensitivity;
  look->sensitivity = 3.0f * start;  // as slow motion leaves it
  body.Aim();
  EXPECT_TRUE(body.IsAiming);
  EXPECT_FLOAT_EQ(look->sensitivity, 1.5f * start);
  EXPECT_TRUE(body.anim->GetBool("Aim"));
  body.Aim();
  EXPECT_FALSE(body.IsAiming);
  // Aiming halves the current value, but ending it does not double it back. With a start of 10,
  // slow motion gives 30, aiming 15, and ending the aim 10, not 30.
  EXPECT_FLOAT_EQ(look->sensitivity, start);
}

// ---- car doors ----

TEST_F(PlayerControllerTest, LeavingOneDoorWhileInsideAnotherClearsTheCarAndHidesTheButton) {
  auto& ui = MakeHud();
  auto& gm = MakeGameManager();
  MakeGround();
  auto& body = MakeBody(Vec3(-3, 0, 0));
  auto& carA = MakeCar("CarA", Vec3(0, 1, 0), Vec3(2, 2, 1));     // x -1..1
  auto& carB = MakeCar("CarB", Vec3(1.5f, 1, 0), Vec3(2, 2, 1));  // x 0.5..2.5
  (void)carB;
  Step(5);
  auto* mover = body.GetComponent<physics::CharacterMover>();
  // Move takes an offset, so the helper subtracts the present x to reach an absolute one. The two
  // frames after it let the door zones notice the crossing.
  auto walkTo = [&](float x) {
    mover->Move(Vec3(x - body.transform().position().x, 0, 0));
    Step(2);
  };
  walkTo(-0.5f);  // into A
  EXPECT_EQ(gm.carToDrive.get(), &carA);
  EXPECT_TRUE(ui.driveButton->activeSelf());
  // With a capsule radius of 0.35 the body spans x 0.4 to 1.1 here and touches both zones. At -0.5
  // it touched A alone, and at 2.0 its left side is at 1.65, clear of A's edge at 1.
  walkTo(0.75f);  // into B as well: the last door entered
  EXPECT_NE(gm.carToDrive.get(), nullptr);
  EXPECT_NE(gm.carToDrive.get(), &carA);
  walkTo(2.0f);  // out of A, still in B
  EXPECT_EQ(gm.carToDrive.get(), nullptr);
  EXPECT_FALSE(ui.driveButton->activeSelf());
}

// ---- save points and interiors ----

TEST_F(PlayerControllerTest, InteriorZoneShrinksThePopulationRangesUntilLeft) {
  MakeHud();
  MakeGround();
  game::population::AIManager* ai = nullptr;
  {
    Scope scope(engine());
    ai = &GameObject::Create("AI").AddComponent<game::population::AIManager>();
    auto& inter = GameObject::Create("Interior");
    inter.SetTag("Inter");
    inter.transform().SetPosition(Vec3(0, 1, 0));
    auto& box = inter.AddComponent<physics::BoxCollider>();
    box.SetSize(Vec3(2, 2, 2));
    box.SetIsTrigger(true);
  }
  auto& body = MakeBody(Vec3(-4, 0, 0));
  Step(3);
  // Read after the first frames and before entering, so that leaving is compared with the
  // manager's own starting range and not with a fixed number.
  const int people = ai->aiPeopleDist;
  auto* mover = body.GetComponent<physics::CharacterMover>();
  mover->Move(Vec3(4, 0, 0));
  Step(2);
  EXPECT_EQ(ai->aiPeopleDist, game::population::AIManager::kInteriorPeopleDist);
  EXPECT_EQ(ai->aiCarDist, game::population::AIManager::kInteriorCarDist);
  // The same offset again takes the body from the middle of the zone to x = 4, well past its edge
  // at 1.
  mover->Move(Vec3(4, 0, 0));
  Step(2);
  EXPECT_EQ(ai->aiPeopleDist, people);
}

// ---- walking ----

struct WalkCase {
  float h, v;
  // The sign of the sum is dropped, so a stick pulled back or left also walks forward.
  float metresPerSecondAtRest;  // |h + v| x the clip's speed once settled
};

class WalkTest : public PlayerControllerTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(WalkTest, TheSumOfTheStickAxesDrivesTheWalkClipForward) {
  const WalkCase c = GetParam();
  MakeGround();
  auto& body = MakeBody();
  // Lets the body settle on the ground, so that the later height check measures the walk and not
  // the landing.
  Step(10);
  const Vec3 start = body.transform().position();
  VirtualAxes::SetAxis("Horizontal", c.h);
  VirtualAxes::SetAxis("Vertical", c.v);
  StepSeconds(1.0, 1.0f / 60.0f);  // "walkSpeed" settles (constant step of 0.2 a frame)
  EXPECT_NEAR(body.anim->GetFloat("walkSpeed"), std::fabs(c.h + c.v), 0.01f);
  // Distance is measured over the second second only, which leaves out the few frames in which the
  // speed ramps up.
  const Vec3 mid = body.transform().position();
  StepSeconds(1.0, 1.0f / 60.0f);
  const Vec3 end = body.transform().position();
  EXPECT_NEAR(end.z - mid.z, c.metresPerSecondAtRest, 0.1f);  // forward (+z) only
  EXPECT_NEAR(end.x, start.x, 1e-3f);
  EXPECT_NEAR(end.y, start.y, 0.05f);  // stays on the ground
  // The axes are static and outlive the test, so a value left here would push the body in the next
  // one. EXPECT failures do not return early, so this line is still reached.
  VirtualAxes::Reset();
}

// Opposite axes cancel, as in -1 + 1 = 0, and two halves add up to a full walk.
INSTANTIATE_TEST_SUITE_P(Table, WalkTest,
                         ::testing::Values(WalkCase{0, 1, kWalkSpeed}, WalkCase{1, 0, kWalkSpeed},
                                           WalkCase{-1, 0, kWalkSpeed}, WalkCase{0, -1, kWalkSpeed},
                                           WalkCase{-1, 1, 0.0f}, WalkCase{0.5f, 0.5f, kWalkSpeed},
                                           WalkCase{0, 0, 0.0f}));

TEST_F(PlayerControllerTest, TheWalkFollowsTheBodysHeadingAndStopsAtAWall) {
  MakeGround();
  auto& body = MakeBody();
  MakeWall(Vec3(3.0f, 1.5f, 0.0f), Vec3(0.5f, 3.0f, 10.0f));  // face at x = 2.75
  Step(5);
  body.look->SetYaw(90.0f);  // turn to +x
  // The body follows the look's yaw smoothly over several frames. Walking before it has turned
  // would carry it along z and fail the last position check.
  Step(30);
  input->SetAxis("Vertical", 1.0f);  // the keys / pad behind the on-screen stick
  StepSeconds(4.0, 1.0f / 60.0f);
  const Vec3 p = body.transform().position();
  EXPECT_GT(p.x, 2.0f);                   // it walked along +x
  // The capsule's centre stops one radius short of the face, at 2.75 - 0.35 = 2.40, with 0.01
  // allowed for contact.
  EXPECT_LT(p.x, 2.75f - 0.35f + 0.01f);  // the capsule stopped at the wall
  EXPECT_NEAR(p.z, 0.0f, 0.05f);
  VirtualAxes::Reset();
}

// The development key is a whole death, never a ragdoll that still counts
// as alive with no restart to come.
TEST_F(PlayerControllerTest, KeyKIsARealDeathWithItsRestart) {
  auto& progress = MakeProgress();
  auto& body = MakeBody();
  auto& ragdoll = MakeRagdoll(body);
  Step();
  input->KeyDown(input::KeyCode::K);
  // The key is only acted on when a frame runs.
  Step();
  EXPECT_TRUE(ragdoll.activeSelf());
  EXPECT_FALSE(body.gameObject().activeSelf());
  EXPECT_FALSE(body.isAlive());
  EXPECT_TRUE(progress.IsInvoking("Restart"));
  // Time is not slowed in this setup, so 2.1 real seconds cover the two game seconds. At 0.33 they
  // would give only about 0.7.
  StepSeconds(2.1, 0.02f);
  EXPECT_EQ(progress.deaths, 1);
}

}  // namespace
}  // namespace body_test
