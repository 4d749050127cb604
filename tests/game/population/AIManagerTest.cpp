// AIManager: pedestrians and police spawned at target points, the police
// count and the wanted level, the distance switching passes and their
// ranges (interior zone, lowest quality).
#include "game/world/ProgressManager.h"
#include "tests/game/population/PeopleFixture.h"

#include <glm/geometric.hpp>

#include <vector>

namespace {

using namespace people_test;

class AIManagerTest : public PeopleWorld {
 protected:
  bool AtATarget(const Vec3& p) {
    // People are placed exactly on a point, so a centimetre only allows for rounding.
    for (auto& t : ai->manTargets)
      if (glm::distance(t.get()->position(), p) < 0.01f) return true;
    return false;
  }
  // Replaces the manager by a fresh one (its first frame still to come).
  void FreshManager() {
    // The destruction takes effect with the step, so the old managers are gone before the new ones
    // are created. The pointers are then moved to the new pair, and references taken earlier to
    // the old ones must not be used.
    platform::core::Destroy(managers);
    Step();
    managers = &GameObject::Create("Managers 2");
    gm = &managers->AddComponent<game::world::GameManager>();
    ai = &managers->AddComponent<AIManager>();
  }
  // A plain object at `p` added to `list`.
  GameObject& Entry(AIManager::TransformList& list, const Vec3& p) {
    GameObject& o = GameObject::Create("Entry");
    o.transform().SetPosition(p);
    // The list holds a reference and not the object, so an entry can dangle once its object is
    // destroyed.
    list.push_back(platform::core::RefTo(&o.transform()));
    return o;
  }
};

TEST_F(AIManagerTest, SpawnsManCountPedestriansAtTargetPoints) {
  for (int count : {0, 1, 6}) {
    SCOPED_TRACE(count);
    // The population is made in the manager's first frame, so each count needs a manager whose
    // first frame has not run; template, count and targets are set before the step.
    FreshManager();
    ai->man = man;
    ai->manCount = count;
    AddTarget(Vec3(5, 0, 5));
    AddTarget(Vec3(-5, 0, 9));
    AddTarget(Vec3(12, 0, -3));
    Step();
    // Six people on three points means that points are shared: the number of targets does not
    // limit the crowd.
    ASSERT_EQ(static_cast<int>(ai->alivePeople.size()), count);
    for (auto& p : ai->alivePeople) {
      ASSERT_TRUE(p.get());
      EXPECT_TRUE(AtATarget(p.get()->position()));
      EXPECT_NE(p.get()->gameObject().GetComponent<ManAI>(), nullptr);
    }
    ai->SpawnAIMan();  // a later replacement adds one
    EXPECT_EQ(static_cast<int>(ai->alivePeople.size()), count + 1);
  }
}

TEST_F(AIManagerTest, MissingTemplateOrTargetsSpawnNobody) {
  ai->manCount = 3;
  AddTarget(Vec3(1, 0, 1));
  Step();
  EXPECT_TRUE(ai->alivePeople.empty());
  EXPECT_TRUE(log.Contains("no pedestrian template"));
  ai->man = man;
  // Now the other half is missing: templates are there but no points. The police count must stay
  // at 0 too, or officers who never came would be waited for.
  ai->manTargets.clear();
  ai->SpawnAIMan();
  ai->popo = popo;
  ai->SpawnPoPos(2);
  EXPECT_TRUE(ai->alivePeople.empty());
  EXPECT_EQ(ai->AlivePolice, 0);
}

TEST_F(AIManagerTest, PoliceComeInPairsAndEverySecondDeathLowersTheLevel) {
  ai->popo = popo;
  AddTarget(Vec3(5, 0, 5));
  AddTarget(Vec3(-5, 0, 9));
  Step();
  gm->WantedLevelUp();
  gm->WantedLevelUp();
  // Each rise of the level sends two officers, so two rises make four.
  ASSERT_EQ(ai->AlivePolice, 4);
  Step();
  int officers = 0;
  for (GameObject* o : engine().FindObjectsWithTag("PPL")) {
    auto* m = o->GetComponent<ManAI>();
    // The tag alone does not tell officers from pedestrians.
    if (!m || !m->IsPolice) continue;
    officers += 1;
    EXPECT_TRUE(AtATarget(o->transform().position()));
    EXPECT_TRUE(m->IsChasingPlayer());
  }
  EXPECT_EQ(officers, 4);
  // AlivePolice after each death, and the wanted level then. Deaths of
  // officers the manager never sent (more deaths than officers counted)
  // leave the count at 0 and the level alone.
  const int expectedAlive[] = {3, 2, 1, 0, 0, 0};
  // The level falls when the count reaches an even number: 4 to 3 keeps level 2, 3 to 2 gives
  // level 1, and 1 to 0 ends the chase.
  const int expectedLevel[] = {2, 1, 1, 0, 0, 0};
  for (int i = 0; i < 6; ++i) {
    ai->SubtractPolice();
    EXPECT_EQ(ai->AlivePolice, expectedAlive[i]) << i;
    EXPECT_EQ(gm->wantedLevelNow(), expectedLevel[i]) << i;
  }
}

TEST_F(AIManagerTest, PeoplePassSwitchesByRangeTenTimesASecond) {
  ai->aiPeopleDist = 150;
  GameObject& near = Entry(ai->alivePeople, Vec3(20, 0, 0));
  GameObject& edge = Entry(ai->alivePeople, Vec3(0, 0, 150));
  GameObject& far = Entry(ai->alivePeople, Vec3(0, 0, -150.5f));
  // The extra people have a range of their own: 100.5 is too far for them, though well within the
  // 150 set above.
  GameObject& idleFar = Entry(ai->idlePeople, Vec3(100.5f, 0, 0));
  GameObject& shopNear = Entry(ai->shopPeople, Vec3(0, 0, 40));
  ai->alivePeople.push_back({});  // a dangling entry is skipped
  Step();
  EXPECT_TRUE(far.activeSelf());  // the first pass comes after 0.1 s
  StepSeconds(0.1);
  EXPECT_TRUE(near.activeSelf());
  EXPECT_TRUE(edge.activeSelf());  // exactly at the range stays on
  EXPECT_FALSE(far.activeSelf());
  EXPECT_FALSE(idleFar.activeSelf());
  EXPECT_TRUE(shopNear.activeSelf());
  // The distances now change sides: far is 50.5 away and comes back, while edge at 250 and
  // shopNear at 140 go off.
  player->transform().SetPosition(Vec3(0, 0, -100));
  StepSeconds(0.1);
  EXPECT_TRUE(far.activeSelf());
  EXPECT_FALSE(edge.activeSelf());
  EXPECT_FALSE(shopNear.activeSelf());
}

TEST_F(AIManagerTest, CarsPassRunsAtOnceThenFourTimesASecond) {
  // One unit beyond the default car range of 100.
  GameObject& car = Entry(ai->aiCars, Vec3(0, 0, 101));
  Step();
  EXPECT_FALSE(car.activeSelf());  // the first pass is due at once
  // The car is now 91 away and in range, but it stays off until the next pass: nothing has changed
  // after 0.2 s, and 0.3 s is past the quarter second.
  player->transform().SetPosition(Vec3(0, 0, 10));
  StepSeconds(0.2);
  EXPECT_FALSE(car.activeSelf());
  StepSeconds(0.1);
  EXPECT_TRUE(car.activeSelf());
}

TEST_F(AIManagerTest, InteriorZoneShrinksPeopleAndTrafficRangesOnly) {
  // Walker and car stand just outside the shrunken ranges of 10 and 5 and well inside the normal
  // ones, so only the zone can switch them off.
  GameObject& walker = Entry(ai->alivePeople, Vec3(11, 0, 0));
  GameObject& car = Entry(ai->aiCars, Vec3(0, 0, 6));
  GameObject& extra = Entry(ai->idlePeople, Vec3(50, 0, 0));
  GameObject& keeper = Entry(ai->shopPeople, Vec3(0, 0, 30));
  Step();
  ai->MinimizeDist();
  EXPECT_EQ(ai->aiPeopleDist, 10);
  EXPECT_EQ(ai->drivablesDist, 5);
  EXPECT_EQ(ai->aiCarDist, 5);
  // Long enough for both passes, the people's tenth and the cars' quarter of a second.
  StepSeconds(0.3);
  EXPECT_FALSE(walker.activeSelf());
  EXPECT_FALSE(car.activeSelf());
  // At 50 and 30 these two are also beyond the small range, so staying on shows that their lists
  // keep their own.
  EXPECT_TRUE(extra.activeSelf());
  EXPECT_TRUE(keeper.activeSelf());
  ai->ResetDist();
  EXPECT_EQ(ai->aiPeopleDist, 150);
  EXPECT_EQ(ai->drivablesDist, 100);
  EXPECT_EQ(ai->aiCarDist, 100);
  StepSeconds(0.3);
  EXPECT_TRUE(walker.activeSelf());
  EXPECT_TRUE(car.activeSelf());
}

TEST_F(AIManagerTest, LowestQualityRangesLastUntilTheFirstRestoration) {
  struct Case {
    int quality;
    int car, people;
  };
  const Case cases[] = {{1, 120, 50}, {2, 100, 150}, {3, 100, 150}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quality);
    GameObject& holder = GameObject::Create("Progress");
    // The manager takes the quality in its first frame, so the holder has to exist before that
    // step.
    holder.AddComponent<game::world::ProgressManager>().qualityLevel = c.quality;
    FreshManager();
    Step();
    EXPECT_EQ(ai->aiCarDist, c.car);
    EXPECT_EQ(ai->aiPeopleDist, c.people);
    // The initial values keep the normal ranges even at the lowest quality, and ResetDist returns
    // to them: 120 and 50 become 100 and 150 and do not come back.
    EXPECT_EQ(ai->iniAiCarDist(), 100);
    EXPECT_EQ(ai->iniAiPeopleDist(), 150);
    ai->ResetDist();
    EXPECT_EQ(ai->aiCarDist, 100);
    EXPECT_EQ(ai->aiPeopleDist, 150);
    platform::core::Destroy(&holder);
    // Completes the destruction, so that the next case meets only its own quality level.
    Step();
  }
}

TEST_F(AIManagerTest, NextCarTargetIsTheChainEntryOrNothing) {
  GameObject& a = GameObject::Create("CarNav 0");
  ai->carTargets.push_back(platform::core::RefTo(&a.transform()));
  EXPECT_EQ(ai->GetNextCarTarget(0), &a.transform());
  // The index is not wrapped: one past the end gives nothing, as does a negative one, so a caller
  // has to start the chain again itself.
  EXPECT_EQ(ai->GetNextCarTarget(1), nullptr);
  EXPECT_EQ(ai->GetNextCarTarget(-1), nullptr);
}

}  // namespace
