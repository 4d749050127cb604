// Slow motion and its short form, the explosion copies, the helicopter
// cycle, the sun, spinners and billboards.
#include "game/world/BillboardManager.h"
#include "game/world/ProgressManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/vehicle/TireMarks.h"
#include "tests/game/world/WorldFixture.h"

namespace world_test {
namespace {

using game::world::FxManager;

// Exercises FxManager in a small world made of an eye, a player and the managers, with a button
// slow-motion factor of 0.25. Slow motion changes several things at once, so the tests read the
// time scale, the physics step, the look's sensitivity and the mixer pitch side by side, and check
// that they return together. SetUp only builds the objects; a test wires the extra references it
// needs and then calls Started, whose first frame lets the manager capture its starting values.
// The later tests cover explosion copies, the helicopter, the sun, billboards and skid smoke in
// the same way.
constexpr float kPlayerSensitivity = 8.0f;

class FxManagerTest : public WorldFixture {
 protected:
  void SetUp() override {
    Construction scope(engine());
    look = &MakeEye(kPlayerSensitivity);
    MakePlayer(Vec3(0, 1, 0));
    fx = &AddFx(MakeManagers(), 0.25f);
  }
  // Kept apart from SetUp so that a test can still set fields such as helicopter, light or
  // houseLight before the manager's first frame.
  void Started() { Step(); }
  float pitch() {
    float p = 0;
    engine().System<audio::AudioSystem>().mixer().GetFloat(audio::AudioMixer::kGamePitch, p);
    return p;
  }
  game::ui::UIManager& ui() { return *game::ui::UIManager::Instance(); }

  game::player::Look* look = nullptr;
  FxManager* fx = nullptr;
};

TEST_F(FxManagerTest, TheButtonTogglesSlowMotionAndBack) {
  Started();
  // The voice is already playing when slow motion begins, which shows that the change reaches
  // running sounds and not just new ones.
  auto& voice = GameObject::Create("Voice").AddComponent<audio::AudioSource>();
  voice.clip = Clip("hum", 5.0f);
  voice.Play();

  fx->SloMoButton();
  EXPECT_TRUE(fx->IsSlowMo);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.25f);
  // The physics step shrinks with time: 0.02 * 0.25 = 0.005, so there are as many physics steps
  // per real second as before.
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.005f);
  // Sensitivity is multiplied by 0.5 / factor, here 0.5 / 0.25 = 2, giving 16.
  EXPECT_FLOAT_EQ(look->sensitivity, kPlayerSensitivity * 2.0f);
  // The pitch does not follow the factor: it is 0.7 while time runs at 0.25.
  EXPECT_FLOAT_EQ(pitch(), 0.7f);
  EXPECT_FLOAT_EQ(voice.effectiveRate(), 0.7f) << "game sounds play lower";
  EXPECT_EQ(ui().SlowMoBTN->color, ui::colors::kYellow);
  EXPECT_TRUE(ui().slowMoTxt->activeSelf());

  fx->SloMoButton();
  EXPECT_FALSE(fx->IsSlowMo);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
  EXPECT_FLOAT_EQ(look->sensitivity, kPlayerSensitivity);
  EXPECT_FLOAT_EQ(pitch(), 1.0f);
  EXPECT_FLOAT_EQ(voice.effectiveRate(), 1.0f);
  EXPECT_EQ(ui().SlowMoBTN->color, ui::colors::kWhite);
  EXPECT_FALSE(ui().slowMoTxt->activeSelf());
}

TEST_F(FxManagerTest, TabTogglesLikeTheButton) {
  Started();
  auto& keys = engine().System<input::InputSystem>().UseScripted();
  keys.TapKey(input::KeyCode::Tab);
  Step();
  EXPECT_TRUE(fx->IsSlowMo);
  Step(3);
  keys.TapKey(input::KeyCode::Tab);
  Step();
  EXPECT_FALSE(fx->IsSlowMo);
}

// However often the game is paused during slow motion, it resumes at the
// same speed with the same physics step and look; and a slow-down added on
// top (the player's death) is what a resume keeps.
TEST_F(FxManagerTest, PauseAndResumeKeepSlowMotionAsItWas) {
  Started();
  fx->SloMoButton();
  // Repeated, because an error that multiplies in on each pause could be too small to notice after
  // one.
  for (int cycle = 0; cycle < 5; ++cycle) {
    SCOPED_TRACE(cycle);
    ui().PauseGame();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    Step(3);
    ui().ResumeGame();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.25f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.005f);
    EXPECT_FLOAT_EQ(look->sensitivity, kPlayerSensitivity * 2.0f);
    EXPECT_TRUE(fx->IsSlowMo);
    Step(3);
  }
  // This factor goes on top of the button's: 0.25 * 0.33 = 0.0825, and the pause has to bring back
  // that product, not the button's 0.25.
  fx->SLowMo(0.33f);
  ui().PauseGame();
  ui().ResumeGame();
  EXPECT_NEAR(Time::timeScale(), 0.0825f, 1e-6f);
  EXPECT_NEAR(Time::fixedDeltaTime(), 0.02f * 0.0825f, 1e-7f);
  // After the return to normal, another pause must not bring back the earlier 0.0825.
  fx->NormalMo();
  ui().PauseGame();
  ui().ResumeGame();
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
}

// Tab and the button wait while time stands still: the pause menu and the
// map keep the world stopped, and resuming finds slow motion as it was.
TEST_F(FxManagerTest, TheToggleDoesNothingWhileTimeStandsStill) {
  Started();
  auto& keys = engine().System<input::InputSystem>().UseScripted();
  // The first pass ends at normal speed, so the single button press in the second pass is what
  // turns slow motion on.
  for (bool slow : {false, true}) {
    SCOPED_TRACE(slow);
    if (slow) fx->SloMoButton();
    ui().PauseGame();
    keys.TapKey(input::KeyCode::Tab);
    Step();
    fx->SloMoButton();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(fx->IsSlowMo, slow);
    ui().ResumeGame();
    EXPECT_FLOAT_EQ(Time::timeScale(), slow ? 0.25f : 1.0f);
    EXPECT_FLOAT_EQ(look->sensitivity, kPlayerSensitivity * (slow ? 2.0f : 1.0f));
  }
}

// Closing the map, by its button or by Escape, lets time run as it did
// before the map opened: in slow motion the speed, the physics step and the
// look stay slowed, and the toggle then brings all three back to normal.
TEST_F(FxManagerTest, ClosingTheMapKeepsSlowMotionAsItWas) {
  Started();
  ui().Map = RefTo(&GameObject::Create("Map"));
  auto& keys = engine().System<input::InputSystem>().UseScripted();
  // The four cases share one world. Each ends at normal speed, which the next one relies on as its
  // starting point.
  for (bool byEscape : {false, true}) {
    for (bool slow : {false, true}) {
      SCOPED_TRACE(std::string(byEscape ? "Escape" : "button") + (slow ? ", slow motion" : ", normal"));
      if (slow) fx->SloMoButton();
      ui().OpenMap(true);
      EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
      Step(3);
      if (byEscape) {
        keys.TapKey(input::KeyCode::Escape);
        Step();
      } else {
        ui().OpenMap(false);
      }
      EXPECT_FALSE(ui().Map->activeSelf());
      EXPECT_EQ(fx->IsSlowMo, slow);
      EXPECT_FLOAT_EQ(Time::timeScale(), slow ? 0.25f : 1.0f);
      EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), slow ? 0.005f : 0.02f);
      EXPECT_FLOAT_EQ(look->sensitivity, kPlayerSensitivity * (slow ? 2.0f : 1.0f));
      // One press is enough to go back to normal; had closing the map cleared IsSlowMo, this press
      // would slow the game instead.
      if (slow) fx->SloMoButton();
      EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
      EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
      EXPECT_FLOAT_EQ(look->sensitivity, kPlayerSensitivity);
    }
  }
}

TEST_F(FxManagerTest, FactorsMultiplyAndNormalRestores) {
  Started();
  fx->SLowMo(0.25f);
  fx->SLowMo(0.33f);
  EXPECT_NEAR(Time::timeScale(), 0.0825f, 1e-6f);
  EXPECT_NEAR(Time::fixedDeltaTime(), 0.02f * 0.0825f, 1e-7f);
  // Each factor f multiplies the sensitivity by 0.5 / f, so 8 * 2 * 1.515 comes to about 24.2.
  EXPECT_NEAR(look->sensitivity, kPlayerSensitivity * (0.5f / 0.25f) * (0.5f / 0.33f), 1e-4f);
  // A single call undoes both factors, because it restores the starting values instead of dividing
  // one factor out.
  fx->NormalMo();
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
  EXPECT_FLOAT_EQ(look->sensitivity, kPlayerSensitivity);
}

TEST_F(FxManagerTest, ANonPositiveFactorIsRefused) {
  Started();
  // Zero would stop time altogether and leave 0.5 / factor without a value, so it is refused along
  // with negative factors, with one log entry for each refusal.
  fx->SLowMo(0.0f);
  fx->SLowMo(-2.0f);
  EXPECT_FALSE(fx->IsSlowMo);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(log.Count("slow-motion factor"), 2);
}

TEST_F(FxManagerTest, AShortSlowMomentLastsOneAndAHalfRealSeconds) {
  Started();
  // The numbers fit a delay of 0.3 s counted in slowed time: 0.3 / 0.2 = 1.5 real seconds. The two
  // checks bracket that moment by 0.05 s on either side.
  fx->SloMoShort(0.2f, 0.3f);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f);
  StepSeconds(1.45);
  EXPECT_TRUE(fx->IsSlowMo) << "still slow at 1.45 s of real time";
  StepSeconds(0.1);
  EXPECT_FALSE(fx->IsSlowMo) << "normal again at 1.55 s";
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(FxManagerTest, NoShortSlowMomentDuringButtonSlowMotion) {
  Started();
  fx->SloMoButton();
  fx->SloMoShort(0.2f, 0.3f);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.25f);
  // Three real seconds at 0.25 are 0.75 s of slowed time, well past the 0.3 s asked for, so a
  // scheduled return to normal would have happened by now.
  StepSeconds(3.0);
  EXPECT_TRUE(fx->IsSlowMo) << "no NormalMo was scheduled";
}

TEST_F(FxManagerTest, APlayerCausedDeathGivesTheShortSlowMoment) {
  Started();
  auto& person = MakePerson(Vec3(5, 1, 0));
  Step();
  person.TakeDamage(150, Vec3(0), false);
  // 0.2 tells the short moment apart from the button's slow motion, which would give 0.25.
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f);
}

TEST_F(FxManagerTest, ExplosionsWhileOnePlaysGetTemporaryCopies) {
  Started();
  // Counts the particle systems in the whole world, so temporary copies show up as a difference
  // from the number taken before the first explosion.
  auto systems = [&] { return engine().FindObjectsOfType<render::ParticleSystem>().size(); };
  const size_t before = systems();
  fx->PlayExplposionPs(Vec3(1, 0, 0));
  // The shared system is still busy with the first explosion, so this one and the next play on
  // copies and do not pull the first away from x = 1.
  fx->PlayExplposionPs(Vec3(2, 0, 0));
  fx->PlayExplposionPs(Vec3(3, 0, 0));
  EXPECT_EQ(systems(), before + 2) << "three explosions, two on copies";
  EXPECT_NEAR(fx->explosionPs->transform().position().x, 1.0f, 1e-5f) << "the first one kept its place";
  int playing = 0;
  for (auto* ps : engine().FindObjectsOfType<render::ParticleSystem>()) playing += ps->isPlaying() ? 1 : 0;
  EXPECT_GE(playing, 3);
  StepSeconds(5.1);
  EXPECT_EQ(systems(), before) << "copies are gone 5 s later";
  // The shared system has finished by now, so it moves to the new place and the count stays the
  // same.
  fx->PlayExplposionPs(Vec3(4, 0, 0));
  EXPECT_EQ(systems(), before) << "the finished system is reused";
  EXPECT_NEAR(fx->explosionPs->transform().position().x, 4.0f, 1e-5f);
}

TEST_F(FxManagerTest, HitAndBloodAreMovedAndReplayed) {
  auto& hit = GameObject::Create("Hit").AddComponent<render::ParticleSystem>();
  hit.bursts = {{0.0f, 5}};
  fx->hitPs = RefTo(&hit);
  auto& marker = GameObject::Create("Marker");
  fx->target = RefTo(&marker.transform());
  gm().player->transform().SetEulerAngles(Vec3(0, 30, 0));
  Started();
  // With false the hit system is moved and played, while the target marker stays at the origin.
  fx->PlayHit(Vec3(3, 1, 2), false);
  EXPECT_TRUE(hit.isPlaying());
  EXPECT_EQ(hit.transform().position(), Vec3(3, 1, 2));
  EXPECT_EQ(marker.transform().position(), Vec3(0));
  // With true the marker is moved to the point and takes the player's yaw, the 30 degrees set
  // above.
  fx->PlayHit(Vec3(4, 1, 2), true);
  EXPECT_EQ(marker.transform().position(), Vec3(4, 1, 2));
  EXPECT_NEAR(marker.transform().eulerAngles().y, 30.0f, 1e-3f);
}

TEST_F(FxManagerTest, TheHelicopterCrossesAndRests) {
  auto& heli = GameObject::Create("Helicopter");
  heli.SetActive(false);
  fx->helicopter = RefTo(&heli.transform());
  Started();
  double waited = 0;
  // The rest before a flight varies between 10 and 60 s, so the test polls every half second and
  // gives up after 61 s.
  while (!heli.activeSelf() && waited < 61) {
    StepSeconds(0.5);
    waited += 0.5;
  }
  ASSERT_TRUE(heli.activeSelf());
  EXPECT_GE(waited, 10.0);
  EXPECT_LE(waited, 60.0);
  const Vec3 start = heli.transform().position();
  EXPECT_GE(start.y, 35.0f);
  EXPECT_LT(start.y, 60.0f);
  // Only the horizontal distance counts here, as the height has its own range above; the extra
  // 0.01 allows for rounding.
  EXPECT_LE(glm::length(Vec3(start.x, 0, start.z)), 100.01f);
  EXPECT_NEAR(heli.transform().eulerAngles().x, 0.0f, 1e-3f) << "level flight";
  StepSeconds(2.0);
  EXPECT_NEAR(glm::length(heli.transform().position() - start), 50.0f, 1.0f) << "25 m/s";
  // With the 2 s above this makes 60.5 s, and up to half a second had passed before the poll
  // noticed the start, so the 60 s flight is over either way.
  StepSeconds(58.5);
  EXPECT_FALSE(heli.activeSelf()) << "a flight lasts 60 s";
}

TEST_F(FxManagerTest, TheSunTurnsAndSpinnersSpin) {
  auto& sun = GameObject::Create("Sun");
  fx->light = RefTo(&sun.transform());
  auto& fan = GameObject::Create("Fan");
  // One turn axis and a speed in degrees per second: after 1 s at 90 the fan stands a quarter turn
  // about z.
  fx->spinners.push_back({RefTo(&fan.transform()), Vec3(0, 0, 1), 90.0f});
  Started();
  const float yaw0 = sun.transform().eulerAngles().y;
  StepSeconds(1.0);
  float turned = sun.transform().eulerAngles().y - yaw0;
  EXPECT_NEAR(turned, 10.0f, 0.5f);
  EXPECT_NEAR(std::abs(fan.transform().eulerAngles().z), 90.0f, 2.0f);
}

TEST_F(FxManagerTest, SensitivityIsCapturedAfterTheLookAppliedTheSetting) {
  // The FxManager was created before the Look's first frame; the Look
  // (order -50) applies the player's setting before the FxManager (50)
  // captures it.
  auto& boot = GameObject::Create("Boot");
  auto& progress = boot.AddComponent<game::world::ProgressManager>();
  progress.sensitivity = 20.0f;
  Started();
  EXPECT_FLOAT_EQ(look->sensitivity, 20.0f);
  EXPECT_FLOAT_EQ(fx->startSensitivityNow(), 20.0f);
  // On and off again: the way back must lead to the captured 20, not to the 8 the eye was made
  // with.
  fx->SloMoButton();
  fx->SloMoButton();
  EXPECT_FLOAT_EQ(look->sensitivity, 20.0f);
}

// Adds a bool parameter to the same fixture, so the test below runs once with shadows on and once
// with them off.
class HouseLight : public FxManagerTest, public testing::WithParamInterface<bool> {};

TEST_P(HouseLight, IsOnExactlyWhenShadowsAre) {
  const bool shadows = GetParam();
  auto& lamp = GameObject::Create("HouseLight");
  fx->houseLight = RefTo(&lamp);
  // The shadow setting is in place before the first frame, and the lamp is checked right after
  // that frame.
  GameObject::Create("Boot").AddComponent<game::world::ProgressManager>().shadowStatus = shadows;
  Started();
  EXPECT_EQ(lamp.activeSelf(), shadows);
}

INSTANTIATE_TEST_SUITE_P(Shadows, HouseLight, testing::Bool());

TEST_F(FxManagerTest, BillboardsWithinFiftyMetresTurnToThePlayer) {
  auto& boards = GameObject::Create("Boards").AddComponent<game::world::BillboardManager>();
  auto& near = GameObject::Create("Near");
  // The player stands at (0, 1, 0), so this board is 49 m away at the same height, just inside the
  // limit.
  near.transform().SetPosition(Vec3(49, 1, 0));
  // The tilt is there to be removed: turning to the player must leave pitch and roll at zero.
  near.transform().SetEulerAngles(Vec3(10, 0, 5));
  auto& far = GameObject::Create("Far");
  far.transform().SetPosition(Vec3(0, 1, 50));
  boards.billboards = {RefTo(&near), RefTo(&far)};
  Started();
  boards.UpdateBillBoard();
  Vec3 e = near.transform().eulerAngles();
  EXPECT_NEAR(e.x, 0.0f, 1e-3f);
  EXPECT_NEAR(e.z, 0.0f, 1e-3f);
  EXPECT_NEAR(glm::dot(near.transform().forward(), Vec3(-1, 0, 0)), 1.0f, 1e-4f) << "faces the player";
  // Facing the player from here would need a yaw of 180 degrees, so angles of zero show that the
  // board was left alone. The limit itself, 50 m, is already outside.
  EXPECT_NEAR(glm::length(far.transform().eulerAngles()), 0.0f, 1e-4f) << "50 m is too far";
}

TEST_F(FxManagerTest, RearWheelsGetTheSkidSmokeFrontWheelsKeepTheirs) {
  engine().AddTemplate("TestSmoke", []() -> GameObject& {
    auto& smoke = GameObject::Create("Smoke");
    smoke.AddComponent<render::ParticleSystem>();
    return smoke;
  });
  fx->skidPs = engine().FindTemplate("TestSmoke");
  auto& car = GameObject::Create("Car");
  auto& dust = GameObject::Create("Dust").AddComponent<render::ParticleSystem>();
  // Builds a wheel under its own suspension object. The offset from the car sits on the suspension
  // and the wheel's local position stays zero, so front or rear and left or right can only be told
  // from the suspension.
  auto wheel = [&](const char* name, Vec3 suspensionAt) -> vehicle::TireMarks& {
    auto& suspension = GameObject::Create(std::string(name) + "Suspension", &car.transform());
    suspension.transform().SetLocalPosition(suspensionAt);
    auto& w = GameObject::Create(name, &suspension.transform());
    auto& marks = w.AddComponent<vehicle::TireMarks>();
    marks.debrisParticles = {RefTo(&dust)};
    return marks;
  };
  auto& rearRight = wheel("RearRight", Vec3(0.8f, 0, -1.4f));
  auto& rearLeft = wheel("RearLeft", Vec3(-0.8f, 0, -1.4f));
  auto& front = wheel("Front", Vec3(0.8f, 0, 1.4f));
  Started();
  // The hook is a static member of TireMarks, called here by hand for each wheel in place of a
  // real skid.
  for (auto* marks : {&rearRight, &rearLeft, &front}) vehicle::TireMarks::onSkidSmoke(*marks);

  // Still one entry: the smoke takes the place of the dust and is not added beside it.
  ASSERT_EQ(rearRight.debrisParticles.size(), 1u);
  render::ParticleSystem* smoke = rearRight.debrisParticles[0].get();
  ASSERT_NE(smoke, nullptr);
  EXPECT_NE(smoke, &dust);
  EXPECT_EQ(smoke->transform().parent(), &rearRight.transform());
  EXPECT_NEAR(glm::length(smoke->transform().localPosition() - Vec3(0, -0.5f, 0)), 0.0f, 1e-5f);
  EXPECT_NEAR(smoke->transform().localEulerAngles().y, 90.0f, 1e-3f);
  ASSERT_EQ(rearLeft.debrisParticles.size(), 1u);
  // Compared as a direction, because -90 degrees may be read back as 270. Turning +z by -90
  // degrees about y gives -x.
  const Vec3 leftFacing = rearLeft.debrisParticles[0]->transform().localRotation() * Vec3(0, 0, 1);
  EXPECT_NEAR(leftFacing.x, -1.0f, 1e-5f) << "-90 degrees about the vertical";
  ASSERT_EQ(front.debrisParticles.size(), 1u);
  EXPECT_EQ(front.debrisParticles[0].get(), &dust) << "front wheels keep what they were given";
}

}  // namespace
}  // namespace world_test
