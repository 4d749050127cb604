// ManAI in combat: the first-wound reaction drawn from the seeded generator,
// grenade deaths, the police count and the wanted level, the pursuit
// switching at 30 m round the player's car, hitting in reach and its end
// when the player gets into a car, and deaths under cars.
#include "game/vehicles/MobileInputGet.h"
#include "game/world/FxManager.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/vehicle/AutoDriver.h"
#include "tests/game/population/PeopleFixture.h"

#include <glm/geometric.hpp>

#include <string>

namespace {

using namespace people_test;
using platform::core::Random;
using platform::core::RandomGenerator;

class ManAICombatTest : public PeopleWorld {
 protected:
  void SetUp() override {
    PeopleWorld::SetUp();
    withCombatParts = true;
    cashTemplate = &engine().AddTemplate("Test Cash", []() -> GameObject& {
      GameObject& o = GameObject::Create("Cash");
      o.SetTag("Money");
      return o;
    });
    gm->cash = cashTemplate;
  }

  // A seed after which the first draw of 0..99 is anything (the re-targeting
  // chance) and the second is `reaction`.
  static uint64_t SeedForReaction(int reaction) {
    for (uint64_t seed = 1; seed < 100000; ++seed) {
      RandomGenerator g(seed);
      g.Range(0, 100);
      if (g.Range(0, 100) == reaction) return seed;
    }
    return 0;
  }

  int CashDropped() { return static_cast<int>(engine().FindObjectsWithTag("Money").size()); }

  static bool Running(ManAI& m) { return m.animator()->GetTrigger("Run1") || m.animator()->GetTrigger("Run2"); }

  const platform::core::Template* cashTemplate = nullptr;
};

TEST_F(ManAICombatTest, FirstWoundDrawPicksTheReaction) {
  enum Reaction { kDuck, kFlee, kFight };
  const struct {
    int draw;
    Reaction reaction;
  } cases[] = {{0, kDuck}, {14, kDuck}, {15, kFlee}, {59, kFlee}, {60, kFight}, {99, kFight}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.draw);
    ManAI& person = Spawn(Vec3(0, 0, 0));
    Step();
    const uint64_t seed = SeedForReaction(c.draw);
    ASSERT_NE(seed, 0u);
    Random::Seed(seed);
    person.TakeDamage(10, Vec3(0), false);
    auto* anim = person.animator();
    EXPECT_EQ(anim->GetTrigger("Duck"), c.reaction == kDuck);
    EXPECT_EQ(Running(person), c.reaction == kFlee);
    EXPECT_EQ(anim->GetTrigger("Fight"), c.reaction == kFight);
    EXPECT_FLOAT_EQ(person.navAgent()->speed, c.reaction == kDuck ? 0.0f : person.runSpeed);
    EXPECT_EQ(person.IsChasingPlayer(), c.reaction == kFight);
    EXPECT_EQ(person.hitTrigger.get()->activeSelf(), c.reaction == kFight);
    EXPECT_EQ(person.IsInvoking("SetPoliceTarget"), c.reaction == kFight);
    EXPECT_EQ(person.health, 90);
    EXPECT_FALSE(person.CanGreet());

    // A second wound draws only the re-targeting chance and reacts no more.
    for (const char* t : {"Duck", "Run1", "Run2", "Fight"}) anim->ResetTrigger(t);
    RandomGenerator expected = Random::Generator();
    expected.Range(0, 100);
    person.TakeDamage(10, Vec3(0), false);
    EXPECT_EQ(Random::Generator().NextU32(), expected.NextU32());
    EXPECT_FALSE(anim->GetTrigger("Duck") || Running(person) || anim->GetTrigger("Fight"));
    EXPECT_EQ(person.health, 80);
    platform::core::Destroy(&person.gameObject());
    Step();
  }

  // Police draw only the re-targeting chance; their pursuit goes on.
  ManAI& officer = Spawn(Vec3(0, 0, 0), true);
  Step();
  RandomGenerator expected = Random::Generator();
  expected.Range(0, 100);
  officer.TakeDamage(30, Vec3(0), false);
  EXPECT_EQ(Random::Generator().NextU32(), expected.NextU32());
  EXPECT_TRUE(officer.IsChasingPlayer());
  EXPECT_EQ(officer.health, 70);
}

TEST_F(ManAICombatTest, AGrenadeKillsAnUnhurtPersonAfterItsFirstReaction) {
  // 100 damage kills at once, but the reaction is drawn first: a person who
  // turns on the player in that step is a fighter, and a fighter's death
  // raises no wanted level. Cash drops either way.
  // No target points: re-targeting draws nothing, so the seed fixes the reaction.
  gm->grenade = &engine().AddTemplate("Test Grenade", []() -> GameObject& { return GameObject::Create("Grenade"); });
  const struct {
    const char* name;
    int draw;
    bool fighter;
    int wantedLevel;
  } cases[] = {{"turns fighter", 70, true, 0}, {"flees", 30, false, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ManAI& person = Spawn(Vec3(0, 0, 0));
    StepSeconds(0.5);
    GameObject& fake = GameObject::Create("Fake Nade");
    fake.transform().SetPosition(Vec3(1.5f, 0.5f, 0));
    gm->SpawnGrenade(fake.transform(), Vec3(0), 100.0f);
    Step();
    const int wantedBefore = gm->wantedLevelNow();
    const int cashBefore = CashDropped();
    const uint64_t seed = SeedForReaction(c.draw);
    ASSERT_NE(seed, 0u);
    Random::Seed(seed);
    gm->ExplodeOldestGrenade();
    EXPECT_FALSE(person.IsAlive());
    EXPECT_EQ(person.IsChasingPlayer(), c.fighter);
    EXPECT_EQ(gm->wantedLevelNow() - wantedBefore, c.wantedLevel);
    EXPECT_EQ(CashDropped() - cashBefore, 1);
    EXPECT_FALSE(person.bodies[0].get()->isKinematic());  // the ragdoll takes the blast
    platform::core::Destroy(&person.gameObject());
    platform::core::Destroy(&fake);
    Step();
  }
}

TEST_F(ManAICombatTest, EverySecondPoliceDeathLowersTheLevelAndStrayOfficersChangeNothing) {
  ai->popo = popo;
  AddTarget(Vec3(8, 0, 8));
  AddTarget(Vec3(-8, 0, 8));
  Step();
  gm->WantedLevelUp();
  Step();
  std::vector<ManAI*> officers;
  for (GameObject* o : engine().FindObjectsWithTag("PPL"))
    if (auto* m = o->GetComponent<ManAI>(); m && m->IsPolice) officers.push_back(m);
  ASSERT_EQ(officers.size(), 2u);
  ASSERT_EQ(ai->AlivePolice, 2);

  const int levelAfter[] = {1, 0};
  for (int i = 0; i < 2; ++i) {
    officers[i]->TakeDamage(100, Vec3(0), false);
    EXPECT_FALSE(officers[i]->IsAlive());
    EXPECT_FALSE(officers[i]->policeTrigger()->gameObject().activeSelf());
    EXPECT_EQ(ai->AlivePolice, 1 - i);
    EXPECT_EQ(gm->wantedLevelNow(), levelAfter[i]) << i;
  }
  // An officer the manager never sent: the count stays at 0, the level too.
  ManAI& stray = Spawn(Vec3(0, 0, 4), true);
  Step();
  stray.TakeDamage(100, Vec3(0), false);
  EXPECT_FALSE(stray.IsAlive());
  EXPECT_EQ(ai->AlivePolice, 0);
  EXPECT_EQ(gm->wantedLevelNow(), 0);
  EXPECT_EQ(CashDropped(), 3);  // police drop cash too
  // Dead bodies are marked for removal 10 s later.
  StepSeconds(9.9);
  EXPECT_FALSE(stray.DestroyItself);
  StepSeconds(0.2);
  EXPECT_TRUE(stray.DestroyItself);
}

TEST_F(ManAICombatTest, PursuitStandsToShootAtACarCloserThanThirtyMetres) {
  BakeFloor(90.0f);
  const struct {
    const char* name;
    bool police;
    bool inCar;
    float distance;
    bool stands;
  } cases[] = {
      {"officer, car at 29.5 m", true, true, 29.5f, true},
      {"officer, car at 30 m", true, true, 30.0f, false},
      {"officer, player on foot at 5 m", true, false, 5.0f, false},
      {"fighter, car at 10 m", false, true, 10.0f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gm->InTheCar = c.inCar;
    player->transform().SetPosition(Vec3(c.distance, 0, 0));
    ManAI& person = Spawn(Vec3(0, 0, 0), c.police);
    Step();
    if (!c.police) {
      person.GoAfterPlayer();
      Step();
    }
    auto* agent = person.navAgent();
    EXPECT_EQ(agent->isStopped, c.stands);
    EXPECT_EQ(person.animator()->GetBool("Stand"), c.stands);
    if (c.police) {
      EXPECT_EQ(person.bat.get()->activeSelf(), !c.stands);
      EXPECT_EQ(person.pistol.get()->activeSelf(), c.stands);
    }
    if (c.stands) {
      // The officer turns to face the car while it stands.
      StepSeconds(1.5);
      EXPECT_GT(glm::dot(person.transform().forward(), Vec3(1, 0, 0)), 0.98f);
      EXPECT_LT(glm::length(person.transform().position()), 0.5f);
      // The player gets out: back on foot, bat in hand, running again.
      gm->InTheCar = false;
      StepSeconds(1.0);
      EXPECT_FALSE(agent->isStopped);
      EXPECT_FALSE(person.animator()->GetBool("Stand"));
      EXPECT_TRUE(person.bat.get()->activeSelf());
      EXPECT_FALSE(person.pistol.get()->activeSelf());
      StepSeconds(2.0);
      EXPECT_GT(person.transform().position().x, 2.0f);
    }
    platform::core::Destroy(&person.gameObject());
    Step();
  }
  gm->InTheCar = false;
}

TEST_F(ManAICombatTest, ThePlayerInReachIsHitByChasersAndTripsWalkers) {
  const struct {
    const char* name;
    bool police;
    bool fighter;
    float reach;  // where the player stands in front of the person
  } cases[] = {
      {"officer", true, false, 1.2f},
      {"fighter", false, true, 1.2f},
      {"walker", false, false, 0.8f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gm->InTheCar = false;
    player->transform().SetPosition(Vec3(0, 0, 12));
    ManAI& person = Spawn(Vec3(0, 0, 0), c.police);
    StepSeconds(0.3);
    if (c.fighter) {
      person.GoAfterPlayer();
      Step();
    }
    auto* agent = person.navAgent();
    auto* anim = person.animator();
    player->transform().SetPosition(Vec3(0, 0, c.reach));
    Step(3);
    const bool hits = c.police || c.fighter;
    EXPECT_EQ(person.CanHit(), hits);
    EXPECT_EQ(anim->GetBool("HitPlayer"), hits);
    EXPECT_EQ(agent->isStopped, hits);
    EXPECT_EQ(anim->GetTrigger("Tumble"), !hits);
    if (!hits) {
      platform::core::Destroy(&person.gameObject());
      Step();
      continue;
    }
    // Out of reach and back.
    player->transform().SetPosition(Vec3(0, 0, 6));
    Step(3);
    EXPECT_FALSE(person.CanHit());
    EXPECT_FALSE(agent->isStopped);
    player->transform().SetPosition(Vec3(0, 0, c.reach));
    Step(3);
    ASSERT_TRUE(person.CanHit());
    // The player gets into a car in reach: the next pursuit step ends the
    // hitting; an officer then stands to shoot, a fighter keeps its place.
    gm->InTheCar = true;
    StepSeconds(1.0);
    EXPECT_FALSE(person.CanHit());
    EXPECT_FALSE(anim->GetBool("HitPlayer"));
    EXPECT_EQ(agent->isStopped, c.police);
    EXPECT_EQ(anim->GetBool("Stand"), c.police);
    platform::core::Destroy(&person.gameObject());
    Step();
  }
  gm->InTheCar = false;
}

TEST_F(ManAICombatTest, CarsRunPeopleOverAndOnlyThePlayersCarCallsThePolice) {
  managers->AddComponent<game::world::FxManager>();
  enum Driver { kTrafficDriver, kPlayerTookOver, kPlayersOwnCar, kNobody };
  const struct {
    const char* name;
    Driver driver;
    float speed;
    bool dies;
    int wantedLevel;
  } cases[] = {
      {"traffic car under its driver", kTrafficDriver, 10.0f, true, 0},
      {"traffic car the player took over", kPlayerTookOver, 10.0f, true, 1},
      {"the car the player drives", kPlayersOwnCar, 10.0f, true, 1},
      {"a car nobody drives", kNobody, 10.0f, true, 0},
      {"a standing car only touches", kNobody, 0.0f, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ManAI& person = Spawn(Vec3(0, 0, 0));
    StepSeconds(0.3);
    const int wantedBefore = gm->wantedLevelNow();
    const int cashBefore = CashDropped();

    // A car coming along +z: a body tagged "Car" under a moving root.
    GameObject& car = GameObject::Create("Car Root");
    car.transform().SetPosition(Vec3(0, 0.8f, c.speed > 0.0f ? -8.0f : -2.5f));
    auto& body = car.AddComponent<platform::physics::Rigidbody>();
    body.SetMass(1200.0f);
    body.SetUseGravity(false);
    GameObject& shell = GameObject::Create("Body", &car.transform());
    shell.SetTag("Car");
    shell.AddComponent<platform::physics::BoxCollider>().SetSize(Vec3(1.8f, 1.2f, 4.0f));
    if (c.driver == kTrafficDriver || c.driver == kPlayerTookOver)
      car.AddComponent<platform::vehicle::AutoDriver>().SetEnabled(c.driver == kTrafficDriver);
    if (c.driver == kPlayersOwnCar) {
      auto& input = car.AddComponent<game::vehicles::MobileInputGet>();
      gm->carToDrive = platform::core::RefTo(&input);
    }
    body.SetVelocity(Vec3(0, 0, c.speed));
    for (int frame = 0; frame < 75 && person.IsAlive(); ++frame) Step();
    EXPECT_EQ(!person.IsAlive(), c.dies);
    // Only a death the player caused brings the short slow motion.
    EXPECT_EQ(platform::core::Time::timeScale() < 1.0f, c.wantedLevel > 0);
    StepSeconds(2.0);
    EXPECT_EQ(gm->wantedLevelNow() - wantedBefore, c.wantedLevel);
    EXPECT_EQ(CashDropped() - cashBefore, c.dies ? 1 : 0);
    gm->carToDrive = {};
    platform::core::Destroy(&car);
    platform::core::Destroy(&person.gameObject());
    Step();
  }
}

}  // namespace
