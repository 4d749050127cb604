// The people in the real city scene (city, world managers, player rig):
// pedestrians appear at the sidewalk target points, walk off along the
// sidewalks, idle extras hold their poses, and a walker facing the player
// greets.
#include "content/people/People.h"
#include "content/scenes/CityParts.h"
#include "game/population/AIManager.h"
#include "game/population/Culler.h"
#include "game/population/ManAI.h"
#include "game/population/PoliceTrigger.h"
#include "game/world/FxManager.h"
#include "game/world/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavArea.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/TestWorld.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <vector>

#include <glm/gtc/quaternion.hpp>

namespace {

using game::population::AIManager;
using game::population::ManAI;
using platform::Vec3;
using platform::navigation::NavArea;

// Runs the people inside the fully built city instead of the small fixture scene. Each test calls
// LoadCity first, because the AIManager instance, the tagged player and the people exist only once
// the scene is loaded. A test then usually raises a distance limit on AIManager so that people far
// from the player stay switched on, lets time pass, and inspects people taken from the manager's
// lists or found by the "PPL" tag.
class PeopleCityTest : public testing_support::TestWorld {
 protected:
  // The order in the scene builder matters: the layout comes first because the other three
  // builders take it, and the population also needs the managers object.
  void LoadCity() {
    engine().RegisterScene(3, "City", [] {
      const content::CityLayout& city = content::BuildCity();
      auto& managers = content::BuildWorldManagers(city);
      content::BuildPlayerRig(city);
      content::BuildPopulation(managers, city);
    });
    engine().LoadScene(3);
    Step(2);
  }
};

// Checks that the crowd moves, keeps off the road and plays a walk. The assertions at the top stop
// the test on an empty city, where the loops below would have nothing to check.
TEST_F(PeopleCityTest, PedestriansWalkTheSidewalks) {
  LoadCity();
  const content::CityLayout& city = content::CurrentCityLayout();
  AIManager* ai = AIManager::Instance();
  ASSERT_NE(ai, nullptr);
  ASSERT_FALSE(city.manTargets.empty());
  ASSERT_GT(ai->manCount, 0);
  // alivePeople holds just the pedestrians; idle extras and shopkeepers have lists of their own,
  // with one person for each spot in the layout.
  ASSERT_EQ(static_cast<int>(ai->alivePeople.size()), ai->manCount);
  EXPECT_EQ(ai->idlePeople.size(), city.idleSpots.size());
  EXPECT_EQ(ai->shopPeople.size(), city.shopkeeperSpots.size());

  // Keep every pedestrian switched on for the check.
  ai->aiPeopleDist = 100000;
  // Matched to alivePeople by index, so the comparison relies on the list keeping its order during
  // the 12 s.
  std::vector<Vec3> start;
  for (auto& p : ai->alivePeople) start.push_back(p.get()->position());
  StepSeconds(12.0);
  int moved = 0, onFoot = 0, checked = 0;
  for (size_t i = 0; i < ai->alivePeople.size(); ++i) {
    auto* t = ai->alivePeople[i].get();
    ASSERT_NE(t, nullptr);
    auto* man = t->gameObject().GetComponent<ManAI>();
    ASSERT_NE(man, nullptr);
    // Straight-line distance, not path length: 12 s at 2 m/s is about 24 m of walking, so 5 m
    // leaves room for corners and turning back.
    if (glm::distance(t->position(), start[i]) > 5.0f) ++moved;
    auto* agent = man->navAgent();
    // An agent off the mesh has no area to judge, so it is left out of both counts.
    if (agent->isOnNavMesh()) {
      ++checked;
      if (agent->currentArea() != NavArea::kRoad) ++onFoot;
    }
    // The walk is playing.
    EXPECT_TRUE(man->animator()->currentStateName().rfind("Walk", 0) == 0 ||
                man->animator()->currentStateName() == "Idle")
        << man->animator()->currentStateName();
  }
  // Integer arithmetic that rounds down: with 10 pedestrians, 30 / 4 asks for 7 that moved. The
  // rest may have been waiting or have come back near their start.
  EXPECT_GE(moved, ai->manCount * 3 / 4);
  // Keeps the next comparison from passing as 0 == 0.
  EXPECT_GT(checked, 0);
  EXPECT_EQ(onFoot, checked);
}

TEST_F(PeopleCityTest, IdleExtrasHoldTheirPoses) {
  LoadCity();
  AIManager* ai = AIManager::Instance();
  // Keeps extras far from the player switched on, as aiPeopleDist does for the pedestrians in the
  // other tests.
  ai->idleDist = 100000;
  StepSeconds(2.0);
  // The list can end at Dance4 because a danceId above 4 is turned into a random dance from 1 to
  // 4.
  const char* poses[] = {"UseMobile", "SitNAim", "Angry", "Dance1", "Dance2", "Dance3", "Dance4"};
  for (auto& ref : ai->idlePeople) {
    auto* man = ref.get()->gameObject().GetComponent<ManAI>();
    ASSERT_NE(man, nullptr);
    EXPECT_TRUE(man->IsIdle);
    const std::string& state = man->animator()->currentStateName();
    bool posing = false;
    for (const char* p : poses) posing |= state == p;
    // An extra with no pose flag and no dance has no pose to hold, so only IsIdle is checked for
    // it.
    if (man->UseMobile || man->SitNAim || man->Angry || man->danceId >= 1) {
      EXPECT_TRUE(posing) << state;
      EXPECT_FLOAT_EQ(man->navAgent()->speed, 0.0f);
    }
  }
}

TEST_F(PeopleCityTest, WalkersSwingTheirLegsAndGreetThePlayerInFront) {
  LoadCity();
  AIManager* ai = AIManager::Instance();
  ai->aiPeopleDist = 100000;
  platform::core::GameObject* player = engine().FindWithTag("Player");
  ASSERT_NE(player, nullptr);
  ASSERT_FALSE(ai->alivePeople.empty());
  ManAI* walker = ai->alivePeople[0].get()->gameObject().GetComponent<ManAI>();
  platform::core::GameObject& eye = platform::core::GameObject::Create("Test Eye");
  eye.AddComponent<platform::render::Camera>();
  platform::core::Transform* leg = walker->transform().Find("Rig/Hips/LegL");
  ASSERT_NE(leg, nullptr);
  bool greeted = false;
  float legSwing = 0.0f;
  platform::Quat first = leg->localRotation();
  // Eight seconds of frames leave room for the first look for the player, which comes 5 s after a
  // person starts. The loop ends early once the greeting plays.
  for (int frame = 0; frame < 60 * 8 && !greeted; ++frame) {
    // The player keeps 6 m ahead of the walker, in its line of sight (the
    // player's origin is the middle of its body, 0.95 m above the feet); a
    // camera there looks back at it, so the walker is seen and animates.
    const Vec3 ahead = walker->transform().position() + walker->transform().forward() * 6.0f + Vec3(0, 0.95f, 0);
    player->transform().SetPosition(ahead);
    // The eye sits 0.95 + 0.6 = 1.55 m above the walker's root height and looks along the reverse
    // of its forward direction.
    eye.transform().SetPositionAndRotation(ahead + Vec3(0, 0.6f, 0), platform::LookRotation(-walker->transform().forward()));
    Step();
    // The current rotation times the inverse of the first gives the turn since the first frame.
    // The largest value is kept, because the leg may be back near its starting angle when the loop
    // ends.
    legSwing = std::max(legSwing, glm::degrees(glm::angle(leg->localRotation() * glm::inverse(first))));
    // Reads layer 1, not the base layer that plays the walk, so the wave can run while the legs
    // keep moving.
    greeted = walker->animator()->currentStateName(1) == "Hi";
  }
  EXPECT_GT(legSwing, 20.0f);
  EXPECT_TRUE(greeted);
}

TEST_F(PeopleCityTest, ADeadPersonFallsAsARagdollAndStaysInOnePiece) {
  LoadCity();
  AIManager* ai = AIManager::Instance();
  ai->aiPeopleDist = 100000;
  StepSeconds(1.0);
  ManAI* man = ai->alivePeople[0].get()->gameObject().GetComponent<ManAI>();
  platform::core::Transform* hips = man->transform().Find("Rig/Hips");
  platform::core::Transform* head = man->transform().Find("Rig/Hips/Spine/Head");
  ASSERT_NE(hips, nullptr);
  ASSERT_NE(head, nullptr);
  // The city's people carry a full set of ragdoll bodies, unlike the single hip body of the
  // fixture's person.
  ASSERT_GE(man->bodies.size(), 11u);
  // Taken before Die, so the fall is measured from a fixed point and not from anything that moves
  // with the body.
  const Vec3 feet = man->transform().position();
  // The head's height above the feet while upright. If it were 1.6 m, the head would have to end
  // up below 0.8 m.
  const float standingHead = head->position().y - feet.y;
  man->Die(man->transform().forward() * 40.0f, false, false);
  StepSeconds(4.0);
  EXPECT_FALSE(man->IsAlive());
  EXPECT_LT(head->position().y - feet.y, standingHead - 0.8f);  // down on the ground
  EXPECT_GT(head->position().y - feet.y, -0.5f);                // not through it
  EXPECT_LT(glm::distance(head->position(), hips->position()), 1.2f);  // joints hold
  // The push may slide the body along, but must not fling it away.
  EXPECT_LT(glm::distance(hips->position(), feet), 6.0f);
}

TEST_F(PeopleCityTest, PeopleAreDressedAndCarryTheirReach) {
  LoadCity();
  AIManager* ai = AIManager::Instance();
  auto* fx = game::world::FxManager::Instance();
  ASSERT_NE(fx, nullptr);
  ASSERT_FALSE(fx->clotheTextures.empty());
  ASSERT_FALSE(ai->alivePeople.empty());
  ManAI* walker = ai->alivePeople[0].get()->gameObject().GetComponent<ManAI>();
  auto* culler = walker->transform().Find("Clothes")->gameObject().GetComponent<game::population::Culler>();
  ASSERT_NE(culler, nullptr);
  ASSERT_FALSE(culler->materials().empty());
  // Kept for two comparisons: the texture must be one of FxManager's clothes, and the sleeve must
  // use the same one.
  const auto outfit = culler->materials()[0]->mainTexture();
  EXPECT_NE(std::find(fx->clotheTextures.begin(), fx->clotheTextures.end(), outfit), fx->clotheTextures.end());
  // The sleeves wear the same outfit.
  auto* sleeve = walker->transform().Find("Rig/Hips/Spine/ArmL")->gameObject().GetComponent<platform::render::MeshRenderer>();
  EXPECT_EQ(sleeve->sharedMaterial()->mainTexture(), outfit);
  // A fighter's hit volume waits, switched off, with its PoliceTrigger.
  ASSERT_TRUE(walker->hitTrigger);
  EXPECT_FALSE(walker->hitTrigger.get()->activeSelf());
  EXPECT_NE(walker->hitTrigger.get()->GetComponent<game::population::PoliceTrigger>(), nullptr);

  // One wanted level brings two officers by the next frame, each with the bat out and the pistol
  // and muzzle off.
  game::world::GameManager::Instance()->WantedLevelUp();
  Step();
  int officers = 0;
  for (platform::core::GameObject* o : engine().FindObjectsWithTag("PPL")) {
    auto* m = o->GetComponent<ManAI>();
    // Pedestrians carry the "PPL" tag too, so officers are told apart by IsPolice.
    if (!m || !m->IsPolice) continue;
    ++officers;
    ASSERT_NE(m->policeTrigger(), nullptr);
    // The link must hold both ways: the officer knows its trigger, and the trigger knows its
    // officer.
    EXPECT_EQ(m->policeTrigger()->person(), m);
    EXPECT_TRUE(m->bat.get()->activeSelf());
    EXPECT_FALSE(m->pistol.get()->activeSelf());
    EXPECT_FALSE(m->muzzle.get()->activeSelf());
  }
  EXPECT_EQ(officers, 2);

  // The real player walks into an officer's reach: the officer stops to hit.
  platform::core::GameObject* player = engine().FindWithTag("Player");
  // The loop has no break, so this ends up as the last officer found; either would do.
  ManAI* officer = nullptr;
  for (platform::core::GameObject* o : engine().FindObjectsWithTag("PPL"))
    if (auto* m = o->GetComponent<ManAI>(); m && m->IsPolice) officer = m;
  ASSERT_NE(officer, nullptr);
  bool hitting = false;
  for (int frame = 0; frame < 20 && !hitting; ++frame) {
    const platform::core::Transform& t = officer->transform();
    // Set again on every frame because the officer may move or turn. The 0.95 m lifts the player's
    // origin, which is mid-body, to its height above the officer's feet.
    player->transform().SetPosition(t.position() + t.forward() * 1.1f + Vec3(0, 0.95f, 0));
    Step();
    hitting = officer->CanHit();
  }
  EXPECT_TRUE(hitting);
}

TEST_F(PeopleCityTest, ABystandersDeathSendsPoliceWhoChaseOnFoot) {
  LoadCity();
  AIManager* ai = AIManager::Instance();
  auto* gm = game::world::GameManager::Instance();
  ai->aiPeopleDist = 100000;
  StepSeconds(1.0);
  ManAI* victim = ai->alivePeople[0].get()->gameObject().GetComponent<ManAI>();
  // Here the second argument is true, and the wanted level and the police count must both have
  // changed by the time Die returns. The ragdoll test passes false.
  victim->Die(victim->transform().forward() * 30.0f, true, false);
  EXPECT_EQ(gm->wantedLevelNow(), 1);
  EXPECT_EQ(ai->AlivePolice, 2);
  Step();
  platform::core::GameObject* player = engine().FindWithTag("Player");
  // Each officer is paired with its distance to the player at the start, so progress is judged for
  // each one separately.
  std::vector<std::pair<ManAI*, float>> officers;
  for (platform::core::GameObject* o : engine().FindObjectsWithTag("PPL"))
    if (auto* m = o->GetComponent<ManAI>(); m && m->IsPolice)
      officers.emplace_back(m, glm::distance(o->transform().position(), player->transform().position()));
  ASSERT_EQ(officers.size(), 2u);
  StepSeconds(8.0);
  for (auto& [officer, start] : officers) {
    // An officer starting 40 m away must end up closer than 30 m. One that starts too near to gain
    // 10 m passes by being able to hit.
    const float now = glm::distance(officer->transform().position(), player->transform().position());
    // Closing in on foot (or already there, hitting).
    EXPECT_TRUE(now < start - 10.0f || officer->CanHit()) << start << " -> " << now;
    EXPECT_FALSE(officer->animator()->GetBool("Stand"));
  }
}

}  // namespace
