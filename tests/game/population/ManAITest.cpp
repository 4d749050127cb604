// ManAI: the idle poses and their precedence, being scared and the run
// music count, greeting along the forward ray, the visibility switch, the
// animation-event entry points and a walker wandering between targets.
#include "game/world/AudioManager.h"
#include "platform/audio/AudioClip.h"
#include "tests/game/population/PeopleFixture.h"

#include <glm/geometric.hpp>

#include <set>
#include <vector>

namespace {

using namespace people_test;
using platform::navigation::NavAgent;

// Builds people from the fixture's template, drives them through ManAI's public calls and the
// frame clock, then reads back the animator, agent and audio source. The template applies `setup`
// to each person it builds, so a test assigns it before Spawn, and it stays in force for later
// spawns until it is replaced. Some effects show as soon as Spawn returns, while others, such as
// the agent's speed, need a Step first. The test controller has one state and no transitions, so a
// fired trigger stays readable until something resets it.
class ManAITest : public PeopleWorld {};

// One row of the pose table: the flags and danceId given to a person, then what must be seen right
// after Spawn and in the first quarter of a second.
struct PoseCase {
  const char* name;
  bool useMobile, sitNAim, angry;
  int danceId;
  // Null expects all three triggers to be unset; the check tests for null before it builds a
  // string from the pointer.
  const char* trigger;     // the pose trigger fired, or null
  int danceMin, danceMax;  // "Dance" range (0, 0: not set)
  // True for the poses whose agent must be off straight after Spawn and back on within 0.25 s.
  bool agentOffOnEnable;
  // True expects a walkSpeed of 2 and a "Walk" style from 1 to 3; false expects a walkSpeed of 0.
  bool walks;
};

// The upper rows also set lower-ranked flags, so a wrong order shows as a wrong trigger. With all
// flags and danceId 3, only "UseMobile" may fire and "Dance" must stay 0.
TEST_F(ManAITest, IdlePoseFollowsItsPrecedence) {
  const PoseCase cases[] = {
      {"all flags", true, true, true, 3, "UseMobile", 0, 0, false, false},
      {"sit over angry", false, true, true, 3, "SitNAim", 0, 0, true, false},
      {"angry over dance", false, false, true, 2, "Angry", 0, 0, true, false},
      {"dance 3", false, false, false, 3, nullptr, 3, 3, false, false},
      {"dance 7 is random", false, false, false, 7, nullptr, 1, 4, false, false},
      {"dance 0 walks", false, false, false, 0, nullptr, 0, 0, false, true},
      {"negative dance walks", false, false, false, -2, nullptr, 0, 0, false, true},
  };
  for (const PoseCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Replaced for each row before Spawn, because the pose is chosen while the person is being
    // enabled; setting the flags on the returned person would come too late.
    setup = [&](ManAI& m) {
      m.UseMobile = c.useMobile;
      m.SitNAim = c.sitNAim;
      m.Angry = c.angry;
      m.danceId = c.danceId;
    };
    ManAI& person = Spawn(Vec3(0, 0, 0));
    auto* anim = person.animator();
    auto* agent = person.navAgent();
    // On enable, before the first frame.
    for (const char* t : {"UseMobile", "SitNAim", "Angry"})
      EXPECT_EQ(anim->GetTrigger(t), c.trigger && std::string(c.trigger) == t) << t;
    // A danceId of 3 must come out as exactly 3, while 7 may come out as any value from 1 to 4.
    if (c.danceMax > 0) {
      EXPECT_GE(anim->GetInteger("Dance"), c.danceMin);
      EXPECT_LE(anim->GetInteger("Dance"), c.danceMax);
    } else {
      EXPECT_EQ(anim->GetInteger("Dance"), 0);
    }
    EXPECT_EQ(agent->enabled(), !c.agentOffOnEnable);
    EXPECT_EQ(person.walkSpeed, c.walks ? 2.0f : 0.0f);
    if (c.walks) {
      EXPECT_GE(anim->GetInteger("Walk"), 1);
      EXPECT_LE(anim->GetInteger("Walk"), 3);
    }
    Step();  // first frame: the agent takes walkSpeed
    EXPECT_FLOAT_EQ(agent->speed, c.walks ? 2.0f : 0.0f);
    StepSeconds(0.25);  // "EnableAgent" after 0.2 s
    EXPECT_TRUE(agent->enabled());
    // Clears the origin before the next row spawns its person there.
    platform::core::Destroy(&person.gameObject());
    Step();
  }
}

// With an even draw, one given dance stays unseen in 60 activations with a chance of 0.75^60,
// about 3 in 100 million, so the exact set comparison is stable.
TEST_F(ManAITest, ARandomDanceCoversAllFourAndIsDrawnAgainOnEachActivation) {
  setup = [](ManAI& m) { m.danceId = 9; };
  ManAI& person = Spawn(Vec3(0, 0, 0));
  Step();
  std::set<int> seen;
  for (int i = 0; i < 60; ++i) {
    // Switching the object off and on makes the person draw again at once, so the new "Dance"
    // value is read without a frame in between.
    person.gameObject().SetActive(false);
    person.gameObject().SetActive(true);
    seen.insert(person.animator()->GetInteger("Dance"));
  }
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4}));
  EXPECT_FLOAT_EQ(person.navAgent()->speed, 0.0f);  // walkSpeed is 0 from now on
}

// GetScared returns true just for someone already running. False covers two cases: a walker who
// now starts to run, and a wounded person whose speed and triggers stay as they were.
TEST_F(ManAITest, GetScaredResults) {
  ManAI& walker = Spawn(Vec3(0, 0, 0));
  ManAI& wounded = Spawn(Vec3(2, 0, 0));
  Step();
  wounded.TakeDamage(10, Vec3(0), false);
  // Read after the wound, so the later comparison shows what GetScared does and not what the
  // damage did.
  const float woundedSpeed = wounded.navAgent()->speed;

  EXPECT_FALSE(walker.GetScared());  // it was walking: counts for the run music
  EXPECT_FLOAT_EQ(walker.navAgent()->speed, walker.runSpeed);
  EXPECT_TRUE(walker.animator()->GetTrigger("Run1") || walker.animator()->GetTrigger("Run2"));
  EXPECT_TRUE(walker.GetScared());  // already running

  EXPECT_FALSE(wounded.GetScared());
  EXPECT_FLOAT_EQ(wounded.navAgent()->speed, woundedSpeed);
  EXPECT_FALSE(wounded.animator()->GetTrigger("Run1") || wounded.animator()->GetTrigger("Run2"));
}

TEST_F(ManAITest, RunMusicCountsEveryoneNotAlreadyRunning) {
  // A false result counts: a walker who starts running, and also a wounded
  // person (who reports false and does nothing).
  struct Case {
    const char* name;
    // The state of the second person. `wounded` is tested first, so the row with both set gets a
    // wounded person; with neither set, the person is already running.
    bool walker, wounded;
    bool runMusic;
    bool expectMusic;
  };
  const Case cases[] = {
      {"a new runner starts the music", true, false, true, true},
      {"a wounded person counts too", false, true, true, true},
      {"no run music asked for", true, true, false, false},
      {"only people already running", false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ManAI& runner = Spawn(Vec3(0, 0, 0));
    ManAI& other = Spawn(Vec3(1, 0, 1));
    Step();
    // The first person runs in every row and so adds nothing to the count; the outcome hangs on
    // the second person and the runMusic flag.
    runner.RunForLife();
    if (c.wounded)
      other.TakeDamage(5, Vec3(0), false);
    else if (!c.walker)
      other.RunForLife();
    const float otherSpeed = other.navAgent()->speed;
    gm->ScarePeople(Vec3(0, 1, 0), c.runMusic);
    // ScarePeople shows that it started the music by making canPlayRunMusicNow false.
    EXPECT_EQ(!gm->canPlayRunMusicNow(), c.expectMusic);
    EXPECT_FLOAT_EQ(other.navAgent()->speed, c.wounded ? otherSpeed : other.runSpeed);
    platform::core::Destroy(&runner.gameObject());
    platform::core::Destroy(&other.gameObject());
    // Without this wait the third row, which expects no music, would still find the cool-down
    // begun by the second row.
    StepSeconds(6.0);  // the run music cool-down
  }
}

TEST_F(ManAITest, TheCheerfulSongKeepsAScreamOff) {
  using platform::audio::AudioClip;
  managers->AddComponent<platform::audio::AudioSource>();
  auto& audio = managers->AddComponent<game::world::AudioManager>();
  // 88200 mono samples at 44100 Hz make a two-second clip, long enough to be still playing when
  // the checks run.
  auto tone = [](const char* name) { return AudioClip::FromSamples(name, std::vector<float>(44100 * 2, 0.1f), 1, 44100); };
  audio.happySong = tone("Happy");
  // With a single scream in the list, the clip picked can only be index 0.
  audio.manScream = {tone("Scream")};
  ManAI& singer = Spawn(Vec3(0, 0, 0));
  ManAI& quiet = Spawn(Vec3(2, 0, 0));
  Step();
  auto* singerVoice = singer.GetComponent<platform::audio::AudioSource>();
  auto* quietVoice = quiet.GetComponent<platform::audio::AudioSource>();
  // Silences whatever this person's own random walk may have started, so that its scream below
  // doesn't depend on the style it drew.
  quietVoice->Stop();
  // The first frame gives every walker walkSpeed, whatever its style.
  EXPECT_FLOAT_EQ(singer.navAgent()->speed, singer.walkSpeed);
  // Walking style 2 is the cheerful walk: draw until it comes up.
  int draws = 0;
  // Draws at least once and at most 50 times, so bad luck ends in the assertion below instead of
  // an endless loop. With three even styles, missing style 2 every time has a chance of about 2 in
  // a billion.
  do singer.RandomWalk();
  while (++draws < 50 && singer.animator()->GetInteger("Walk") != 2);
  ASSERT_EQ(singer.animator()->GetInteger("Walk"), 2);
  EXPECT_FLOAT_EQ(singer.navAgent()->speed, ManAI::kStyleSpeed);
  // The song must really be playing here, or the check that no scream replaces it would prove
  // nothing.
  ASSERT_TRUE(singerVoice->isPlaying());
  ASSERT_EQ(singerVoice->clip, audio.happySong);
  EXPECT_FALSE(singer.GetScared());
  EXPECT_EQ(singerVoice->clip, audio.happySong);  // no scream over the song
  EXPECT_FALSE(quiet.GetScared());
  EXPECT_EQ(quietVoice->clip, audio.manScream[0]);
  EXPECT_TRUE(quietVoice->isPlaying());
}

TEST_F(ManAITest, AppearanceSwitchesOnOneOfEachSetAndSkipsEmptySets) {
  // The fixture switches Randomise off, but `setup` runs last in BuildPerson and so can switch it
  // on again. Every item starts inactive, so any active one was chosen by the person.
  setup = [](ManAI& m) {
    m.Randomise = true;
    for (int i = 0; i < 3; ++i) {
      GameObject& hat = GameObject::Create("Hat " + std::to_string(i), &m.transform());
      hat.SetActive(false);
      m.Headwear.push_back(platform::core::RefTo(&hat));
    }
    GameObject& glasses = GameObject::Create("Glasses", &m.transform());
    glasses.SetActive(false);
    m.Eyewear.push_back(platform::core::RefTo(&glasses));
    // Moustaches and Beards stay empty.
  };
  ManAI& person = Spawn(Vec3(0, 0, 0));
  Step();
  int hats = 0;
  for (auto& h : person.Headwear) hats += h.get()->activeSelf() ? 1 : 0;
  EXPECT_EQ(hats, 1);
  EXPECT_TRUE(person.Eyewear[0].get()->activeSelf());
  EXPECT_TRUE(person.IsAlive());
}

// The person faces +z. A player 8 m ahead is greeted and one 16 m ahead is not, so the reach lies
// between the two.
TEST_F(ManAITest, GreetsThePlayerStraightAheadOnly) {
  struct Case {
    const char* name;
    Vec3 player;
    bool greets;
  };
  const Case cases[] = {
      {"in front", Vec3(0, 0, 8), true},
      {"behind", Vec3(0, 0, -8), false},
      {"in front but too far", Vec3(0, 0, 16), false},
      {"beside", Vec3(6, 0, 0), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    player->transform().SetPosition(c.player);
    ManAI& person = Spawn(Vec3(0, 0, 0));
    // 4.9 s and then 0.2 s more put one check on each side of the first look at 5 s.
    StepSeconds(4.9);
    EXPECT_FALSE(person.animator()->GetTrigger("Hi"));  // the first look is at 5 s
    StepSeconds(0.2);
    EXPECT_EQ(person.animator()->GetTrigger("Hi"), c.greets);
    platform::core::Destroy(&person.gameObject());
    Step();
  }
}

TEST_F(ManAITest, TheFirstWoundEndsGreetingAndPosersNeverGreet) {
  player->transform().SetPosition(Vec3(0, 0, 6));
  ManAI& greeter = Spawn(Vec3(0, 0, 0));
  // Assigned after the greeter has spawned, so only the second person is an idle extra.
  setup = [](ManAI& m) { m.IsIdle = true; };
  ManAI& extra = Spawn(Vec3(1, 0, 0));
  StepSeconds(5.1);
  ASSERT_TRUE(greeter.animator()->GetTrigger("Hi"));
  EXPECT_FALSE(extra.animator()->GetTrigger("Hi"));
  // CanGreet gives the answer directly, whatever a ray from this person would meet.
  EXPECT_FALSE(extra.CanGreet());
  // Nothing in the test controller consumes the trigger, so it must be cleared by hand before a
  // later greeting could be noticed.
  greeter.animator()->ResetTrigger("Hi");
  greeter.TakeDamage(10, Vec3(0), false);
  StepSeconds(3.0);
  EXPECT_FALSE(greeter.animator()->GetTrigger("Hi"));
  EXPECT_FALSE(greeter.CanGreet());
}

TEST_F(ManAITest, FearReactions) {
  ManAI& person = Spawn(Vec3(0, 0, 0));
  Step();
  person.Duck();
  EXPECT_TRUE(person.animator()->GetTrigger("Duck"));
  EXPECT_FLOAT_EQ(person.navAgent()->speed, 0.0f);
  // Comes straight after Duck to show that the chase overrides the stop: speed goes from 0 to
  // runSpeed, every nav area opens up, and the SetPoliceTarget invocation takes the place of
  // SetRandomTarget.
  person.GoAfterPlayer();
  EXPECT_TRUE(person.IsChasingPlayer());
  EXPECT_TRUE(person.animator()->GetTrigger("Fight"));
  EXPECT_FLOAT_EQ(person.navAgent()->speed, person.runSpeed);
  EXPECT_EQ(person.navAgent()->areaMask, platform::navigation::NavArea::kAllAreas);
  EXPECT_TRUE(person.IsInvoking("SetPoliceTarget"));
  EXPECT_FALSE(person.IsInvoking("SetRandomTarget"));
}

TEST_F(ManAITest, VisibilitySwitchSparesPoliceAnimationAndTheDead) {
  ManAI& walker = Spawn(Vec3(0, 0, 0));
  ManAI& officer = Spawn(Vec3(3, 0, 0), true);
  Step();
  walker.Optimize(false);
  officer.Optimize(false);
  EXPECT_FALSE(walker.rig.get()->activeSelf());
  EXPECT_FALSE(walker.animator()->enabled());
  EXPECT_FALSE(officer.rig.get()->activeSelf());
  EXPECT_TRUE(officer.animator()->enabled());
  // The walker has to be visible again before it dies, or the last check could not tell a body
  // left alone from one already hidden.
  walker.Optimize(true);
  EXPECT_TRUE(walker.rig.get()->activeSelf());
  EXPECT_TRUE(walker.animator()->enabled());
  walker.Die(Vec3(0), false, false);
  walker.Optimize(false);
  EXPECT_TRUE(walker.rig.get()->activeSelf());
}

TEST_F(ManAITest, RagdollIsInertWhileAliveAndLiveAtDeath) {
  ManAI& person = Spawn(Vec3(0, 0, 0));
  Step();
  // The fixture puts one Rigidbody on the hips and never fills `bodies` itself, so this also
  // checks that the person collected it.
  ASSERT_EQ(person.bodies.size(), 1u);
  EXPECT_TRUE(person.bodies[0].get()->isKinematic());
  EXPECT_FALSE(person.bodies[0].get()->detectCollisions());
  // No Step follows, so the body must change from kinematic to colliding within the call itself.
  person.Die(Vec3(0, 0, 5), false, false);
  EXPECT_FALSE(person.bodies[0].get()->isKinematic());
  EXPECT_TRUE(person.bodies[0].get()->detectCollisions());
}

TEST_F(ManAITest, StopAgentAnimLogsItsWord) {
  ManAI& person = Spawn(Vec3(0, 0, 0));
  Step();
  person.StopAgentAnim(1);
  EXPECT_TRUE(person.navAgent()->isStopped);
  person.StopAgentAnim(2);
  EXPECT_FALSE(person.navAgent()->isStopped);
  EXPECT_TRUE(log.Contains("stop"));
  EXPECT_TRUE(log.Contains("start"));
  EXPECT_TRUE(log.Contains("2"));
  // Calls the method by its name with an integer argument. The agent was running again after
  // StopAgentAnim(2), so isStopped can only come from this call.
  EXPECT_TRUE(person.CallMethod("StopAgent", platform::core::MethodArg(1)));
  EXPECT_TRUE(person.navAgent()->isStopped);
}

TEST_F(ManAITest, AWalkerWandersBetweenTargetPoints) {
  BakeFloor();
  const Vec3 points[] = {{-15, 0, -15}, {15, 0, -15}, {15, 0, 15}, {-15, 0, 15}};
  for (const Vec3& p : points) AddTarget(p);
  ManAI& walker = Spawn(points[0]);
  std::set<int> reached;
  int frames = 0;
  // Gives up after 60 s of frames. The spawn point counts as reached on the first frame, so a set
  // of three means two further targets.
  for (; frames < 60 * 60 && reached.size() < 3; ++frames) {
    Step();
    for (int k = 0; k < 4; ++k)
      if (glm::distance(walker.transform().position() * Vec3(1, 0, 1), points[k]) < 1.2f) reached.insert(k);
  }
  // It leaves its spawn point and reaches at least two other targets.
  EXPECT_GE(reached.size(), 3u);
  // Two legs of at least 30 m at 2 m/s: walking, not jumping.
  EXPECT_GT(frames, 60 * 28);
}

// The floor is baked and a target exists, so a walker would have somewhere to go; the missing path
// is down to IsShopkeeper.
TEST_F(ManAITest, AShopkeeperNeverReceivesADestination) {
  BakeFloor();
  AddTarget(Vec3(10, 0, 10));
  setup = [](ManAI& m) { m.IsShopkeeper = true; };
  ManAI& keeper = Spawn(Vec3(0, 0, 0));
  StepSeconds(2.0);
  EXPECT_FALSE(keeper.navAgent()->hasPath());
  EXPECT_LT(glm::length(keeper.transform().position()), 0.5f);
}

}  // namespace
