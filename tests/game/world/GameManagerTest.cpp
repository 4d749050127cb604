// The world director: wanted level and police, cash drops, scaring people
// and the run music's cool-down, the car follow, the car views.
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "tests/game/world/WorldFixture.h"

#include <algorithm>

namespace world_test {
namespace {

using game::population::AIManager;
using game::population::ManAI;

// Drives the world director in a small world and checks what it does to the objects around it.
// SetUp places a player at (0, 1, 0), creates the managers and runs one frame, so a test starts
// with a director that already knows its player. A test then calls the director directly and reads
// the outcome elsewhere: the officer count, the wanted label, rigidbodies, audio sources and
// cameras. Timed behaviour is reached by stepping the simulation, so the order of calls and steps
// within a test matters.
class GameManagerTest : public WorldFixture {
 protected:
  void SetUp() override {
    MakePlayer(Vec3(0, 1, 0));
    MakeManagers();
    Step();
  }
  std::string wantedLabel() { return game::ui::UIManager::Instance()->wantedText->text(); }
  // Counts officers from the scene itself, so the result can be held against the separate
  // AlivePolice counter. Dead officers are left out even while their objects still exist.
  std::vector<ManAI*> Police() {
    std::vector<ManAI*> out;
    for (auto* m : engine().FindObjectsOfType<ManAI>())
      if (m->IsPolice && m->IsAlive()) out.push_back(m);
    return out;
  }
};

TEST_F(GameManagerTest, FindsThePlayerOnCreation) {
  ASSERT_TRUE(gm().player);
  EXPECT_EQ(gm().player->gameObject().name(), "Player");
  // Height counts: from (0, 1, 0) to (3, 5, 0) is a 3-4-5 triangle, hence 5. A purely horizontal
  // distance would give 3.
  EXPECT_FLOAT_EQ(gm().DistanceFromPlayer(Vec3(3, 5, 0)), 5.0f);
}

struct WantedCase {
  int deaths;
  int level;
  int police;
};

class WantedLevelTable : public GameManagerTest, public testing::WithParamInterface<WantedCase> {};

TEST_P(WantedLevelTable, EachStepSendsTwoOfficersUpToFive) {
  const WantedCase c = GetParam();
  // Each call raises the level by one and adds two officers until the level reaches 5. Three calls
  // give level 3 and 6 officers; six calls still give 5 and 10.
  for (int i = 0; i < c.deaths; ++i) gm().WantedLevelUp();
  Step();
  EXPECT_EQ(gm().wantedLevelNow(), c.level);
  EXPECT_EQ(AIManager::Instance()->AlivePolice, c.police);
  EXPECT_EQ(static_cast<int>(Police().size()), c.police);
  if (c.deaths > 0) {
    EXPECT_EQ(wantedLabel(), std::to_string(c.level) + "/5");
  }
}

// The row with 5 is the cap itself; 6 and 9 go past it and must neither raise the level nor send
// more officers.
INSTANTIATE_TEST_SUITE_P(Deaths, WantedLevelTable,
                         testing::Values(WantedCase{1, 1, 2}, WantedCase{3, 3, 6}, WantedCase{5, 5, 10},
                                         WantedCase{6, 5, 10}, WantedCase{9, 5, 10}),
                         [](const testing::TestParamInfo<WantedCase>& i) {
                           return std::to_string(i.param.deaths) + "Deaths";
                         });

TEST_F(GameManagerTest, EverySecondPoliceDeathLowersTheLevel) {
  gm().WantedLevelUp();
  gm().WantedLevelUp();
  Step();
  // The list is taken before anyone is hurt, because Police() skips the dead and a later call
  // would return fewer entries.
  auto officers = Police();
  ASSERT_EQ(officers.size(), 4u);
  // Starting from level 2 with four officers, the first death leaves 2, the second lowers it to 1,
  // the third leaves 1 and the fourth brings it to 0.
  const int expected[] = {2, 1, 1, 0};
  for (size_t i = 0; i < officers.size(); ++i) {
    // No step follows the damage, so the level has to change within the TakeDamage call itself.
    officers[i]->TakeDamage(100, Vec3(0), false);
    EXPECT_EQ(gm().wantedLevelNow(), expected[i]) << "after police death " << i + 1;
  }
  EXPECT_EQ(AIManager::Instance()->AlivePolice, 0);
  EXPECT_EQ(wantedLabel(), "0/5");
}

TEST_F(GameManagerTest, AtFiveACivilianDeathChangesNothing) {
  for (int i = 0; i < 5; ++i) gm().WantedLevelUp();
  // Lets the ten officers of level 5 be in place before the bystander is added and killed.
  Step();
  auto& bystander = MakePerson(Vec3(30, 1, 0));
  bystander.TakeDamage(100, Vec3(0), false);
  Step();
  EXPECT_FALSE(bystander.IsAlive());
  EXPECT_EQ(gm().wantedLevelNow(), 5);
  EXPECT_EQ(AIManager::Instance()->AlivePolice, 10);
  EXPECT_EQ(wantedLabel(), "5/5");
}

// Returns null both when nothing carries the tag and when the tagged object has no rigidbody, so
// null can stand for expired cash.
physics::Rigidbody* FindCash(Engine& e) {
  GameObject* cash = e.FindWithTag("Money");
  return cash ? cash->GetComponent<physics::Rigidbody>() : nullptr;
}

TEST_F(GameManagerTest, CashLaunchesWithTheDrawnVectorAndExpiresAfterFortySeconds) {
  // A copy of the engine's generator, so drawing from it leaves the engine's own sequence
  // untouched. The three draws must match SpawnCash in order, type and range, and nothing else may
  // draw in between.
  RandomGenerator replay = engine().random();
  const float x = replay.Range(-1.1f, 1.1f);
  // The integer range leaves out its upper end, so y is 2 or 3.
  const int y = replay.Range(2, 4);
  const float z = replay.Range(-1.1f, 1.1f);
  gm().SpawnCash(Vec3(5, 1, 5));
  physics::Rigidbody* body = FindCash(engine());
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->transform().position(), Vec3(5, 1, 5));
  EXPECT_TRUE(y == 2 || y == 3);
  const Vec3 launch(x, static_cast<float>(y), z);
  // The launch speed is twice the drawn vector: y = 3 means 6 upwards. It is read before any step,
  // while gravity has not yet changed it.
  EXPECT_NEAR(glm::length(body->velocity() - launch * 2.0f), 0.0f, 1e-4f);
  Step();  // the torque acts over the next physics step
  EXPECT_GT(glm::length(body->angularVelocity()), 0.1f);

  // These two waits bracket the lifetime: about 39.8 s after the spawn the cash is there, about
  // 40.1 s after it is gone.
  StepSeconds(39.8);
  EXPECT_NE(FindCash(engine()), nullptr) << "still there just before 40 s";
  StepSeconds(0.3);
  EXPECT_EQ(FindCash(engine()), nullptr) << "gone after 40 s";
}

TEST_F(GameManagerTest, CashWithoutATemplateIsALogLineNotACrash) {
  gm().cash = nullptr;
  gm().SpawnCash(Vec3(0));
  EXPECT_TRUE(log.Contains("no cash template"));
}

TEST_F(GameManagerTest, RunMusicPlaysOncePerCoolDown) {
  auto* source = game::world::AudioManager::Instance()->source();
  ASSERT_NE(source, nullptr);
  std::vector<ManAI*> first, second, third;
  // The three groups stand 20 m apart along z, so a scare at one group does not reach the next and
  // each group starts silent.
  for (int i = 0; i < 5; ++i) first.push_back(&MakePerson(Vec3(i, 1, 20), false, true));
  for (int i = 0; i < 3; ++i) second.push_back(&MakePerson(Vec3(i, 1, 40), false, true));
  for (int i = 0; i < 3; ++i) third.push_back(&MakePerson(Vec3(i, 1, 60), false, true));
  Step();
  auto screaming = [](const std::vector<ManAI*>& people) {
    return static_cast<int>(std::count_if(people.begin(), people.end(),
                                          [](ManAI* m) { return m->GetComponent<audio::AudioSource>()->isPlaying(); }));
  };

  gm().ScarePeople(Vec3(2, 1, 20), true);
  EXPECT_EQ(screaming(first), 5);
  EXPECT_EQ(source->activeOneShots(), 1);
  EXPECT_FALSE(gm().canPlayRunMusicNow());

  // At 3 s the cool-down is still running. The next wait brings the total to 5.1 s, by which time
  // it has to be over.
  StepSeconds(3.0);
  gm().ScarePeople(Vec3(1, 1, 40), true);
  EXPECT_EQ(screaming(second), 3) << "scared within the cool-down";
  EXPECT_EQ(source->activeOneShots(), 1) << "but no second run music";

  StepSeconds(2.1);
  EXPECT_TRUE(gm().canPlayRunMusicNow());
  gm().ScarePeople(Vec3(1, 1, 60), true);
  // The count of 2 includes the first one-shot, which is therefore still sounding 5.1 s after it
  // began.
  EXPECT_EQ(source->activeOneShots(), 2) << "after the cool-down it plays again";
}

TEST_F(GameManagerTest, OtherShotsScareButNeverPlayTheRunMusic) {
  auto& person = MakePerson(Vec3(0, 1, 20), false, true);
  auto& farAway = MakePerson(Vec3(0, 1, 31), false, true);
  Step();
  gm().ScarePeople(Vec3(0, 1, 20), false);
  EXPECT_TRUE(person.GetComponent<audio::AudioSource>()->isPlaying());
  EXPECT_FALSE(farAway.GetComponent<audio::AudioSource>()->isPlaying()) << "11 m away";
  EXPECT_EQ(game::world::AudioManager::Instance()->source()->activeOneShots(), 0);
  EXPECT_TRUE(gm().canPlayRunMusicNow());
}

TEST_F(GameManagerTest, AWoundedPersonIsNotScaredAgain) {
  auto& person = MakePerson(Vec3(0, 1, 20), false, true);
  Step();
  person.TakeDamage(10, Vec3(0), false);
  // Silences whatever the wound itself may have started, so that a sound heard after GetScared()
  // could only come from the scare.
  person.GetComponent<audio::AudioSource>()->Stop();
  EXPECT_FALSE(person.GetScared());
  EXPECT_FALSE(person.GetComponent<audio::AudioSource>()->isPlaying());
}

TEST_F(GameManagerTest, WhileDrivingThePlayerIsKeptAtTheCar) {
  auto& car = MakeCar(Vec3(20, 0.5f, 7));
  car.transform().SetEulerAngles(Vec3(0, 90, 0));
  gm().carToDrive = RefTo(car.GetComponent<game::vehicles::MobileInputGet>());
  // The player object is inactive while driving, yet its transform must still be moved to the
  // car's place and heading.
  gm().player->gameObject().SetActive(false);
  gm().InTheCar = true;
  Step();
  const Transform& body = gm().player->transform();
  EXPECT_NEAR(glm::length(body.position() - car.transform().position()), 0.0f, 1e-4f);
  EXPECT_NEAR(body.eulerAngles().y, 90.0f, 1e-3f);
  gm().InTheCar = false;
  // Moves the car away after the player has left it; the player staying at x = 20 shows that the
  // following has ended.
  car.transform().SetPosition(Vec3(50, 0, 0));
  Step();
  EXPECT_NEAR(body.position().x, 20.0f, 1e-4f) << "on foot nothing follows";
}

TEST_F(GameManagerTest, LookbackSwitchesTheCarViews) {
  auto& front = GameObject::Create("FrontCam");
  auto& back = GameObject::Create("BackCam");
  gm().carFrontCam = RefTo(&front);
  gm().carBackCam = RefTo(&back);
  gm().Lookback(true);
  EXPECT_FALSE(front.activeSelf());
  EXPECT_TRUE(back.activeSelf());
  gm().Lookback(false);
  EXPECT_TRUE(front.activeSelf());
  EXPECT_FALSE(back.activeSelf());
}

// Gives the object an animator whose controller has the single flag ShowFx, which the pause test
// reads back.
animation::Animator& WithBlur(GameObject& object) {
  auto controller = std::make_shared<animation::AnimatorController>("View");
  controller->AddBool("ShowFx");
  auto& anim = object.AddComponent<animation::Animator>();
  anim.SetController(controller);
  return anim;
}

TEST_F(GameManagerTest, PauseBlursTheViewInUse) {
  auto& onFoot = WithBlur(gm().player->gameObject());
  // The on-foot animator is reached through the player's anim reference, so it has to be set
  // before the first BlurCams call.
  gm().player->anim = RefTo(&onFoot);
  auto& carCamera = GameObject::Create("CarCamera");
  carCamera.SetTag("MainCamera");
  auto& view = carCamera.AddComponent<render::Camera>();
  auto& inCar = WithBlur(carCamera);

  gm().BlurCams(true);
  EXPECT_TRUE(onFoot.GetBool("ShowFx"));
  // On foot only the player's animator gets the flag, while the blur value still goes to the
  // camera tagged MainCamera.
  EXPECT_FALSE(inCar.GetBool("ShowFx"));
  EXPECT_FLOAT_EQ(view.blur, 1.0f) << "the renderer dims and blurs the paused view";
  gm().BlurCams(false);
  EXPECT_FALSE(onFoot.GetBool("ShowFx"));
  EXPECT_FLOAT_EQ(view.blur, 0.0f);
  // A camera blurred by the pause and switched off meanwhile is sharp again too.
  gm().BlurCams(true);
  carCamera.SetActive(false);
  gm().BlurCams(false);
  EXPECT_FLOAT_EQ(view.blur, 0.0f);
  // The camera comes back on before the driving half, which reads the animator on this same
  // object.
  carCamera.SetActive(true);

  gm().InTheCar = true;
  gm().BlurCams(true);
  EXPECT_TRUE(inCar.GetBool("ShowFx"));
  // The on-foot flag was cleared by the last BlurCams(false) and must stay so, since the flag now
  // goes to the car's view.
  EXPECT_FALSE(onFoot.GetBool("ShowFx"));
}

}  // namespace
}  // namespace world_test
