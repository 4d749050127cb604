// NavAgent on the shared crowd: routes round the building, area masks,
// remaining distance, stop and resume, disable and enable, mixed sizes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "platform/core/GameObject.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavMeshSystem.h"
#include "tests/platform/navigation/NavTown.h"
#include "tests/support/TestWorld.h"

using platform::Vec3;
using platform::navigation::NavAgent;
using platform::navigation::NavArea;
using platform::navigation::NavMeshSystem;

namespace {

class NavAgentTest : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    // The scene must be registered before it can be loaded by name. Every test relies on the mesh
    // being there afterwards, hence the assertion.
    nav_test::RegisterTown(engine());
    engine().LoadScene(nav_test::kTownScene);
    ASSERT_TRUE(nav().hasMesh());
  }
  NavMeshSystem& nav() { return engine().System<NavMeshSystem>(); }

  // Steps frames until `done` holds (checked after each frame) or `seconds`
  // pass; `each` sees every frame. Returns whether `done` was reached.
  bool RunUntil(const std::function<bool()>& done, double seconds, const std::function<void()>& each = {}) {
    // Counts 60 frames to the second, so a limit of 40 s is 2400 steps. The limit is in game time
    // and does not depend on how fast the test runs.
    const int frames = static_cast<int>(seconds * 60.0);
    for (int i = 0; i < frames; ++i) {
      Step();
      // Runs before the check for the end, so the frame of arrival is inspected too.
      if (each) each();
      if (done()) return true;
    }
    return false;
  }
  bool Arrived(const NavAgent& a, const Vec3& target, float within = 0.5f) {
    return nav_test::FlatDistance(a.transform().position(), target) < within;
  }
};

// One walk with its rules. The mask the agent plans with and the mask it is judged by are separate
// fields, and `forbidden` returns true where the walker must not be.
struct RouteCase {
  const char* name;
  Vec3 start;
  Vec3 target;
  int areaMask;
  int allowedAreas;                            // mask of areas the walker may stand on
  int mustVisit;                               // an area the route has to cross (-1: none)
  std::function<bool(const Vec3&)> forbidden;  // a place the route must avoid
};

TEST_F(NavAgentTest, RoutesKeepToTheirAreaMasks) {
  const int sidewalk = NavArea::Mask(NavArea::kSidewalk);
  const int crossing = NavArea::Mask(NavArea::kCrossing);
  // The cases come in pairs with the same ends and different masks, so only the mask can explain
  // the different route. The first pair bars z above 10 and then z below -10.05, forcing opposite
  // sides of the building. In the second, the walker may be on the road between z 14.3 and 23.7
  // only within 2.3 of x = 0, and then must stay within 1.5 of x = 8.
  const RouteCase cases[] = {
      // Road allowed: the short way, south of the building over the road.
      {"round the building by the road", Vec3(-12, 0, -5), Vec3(12, 0, -5), NavArea::kAllAreas, NavArea::kAllAreas,
       NavArea::kRoad, [](const Vec3& p) { return p.z > 10.0f; }},
      // Sidewalk only: the long way round the north side.
      {"round the building on the sidewalk", Vec3(-12, 0, -5), Vec3(12, 0, -5), sidewalk, sidewalk, NavArea::kSidewalk,
       [](const Vec3& p) { return p.z < -10.05f; }},
      // Sidewalk and crossing: over the road only on the crossing.
      {"over the road on the crossing", Vec3(8, 0, 12), Vec3(8, 0, 26), sidewalk | crossing, sidewalk | crossing,
       NavArea::kCrossing, [](const Vec3& p) { return p.z > 14.3f && p.z < 23.7f && std::fabs(p.x) > 2.3f; }},
      // Everything allowed: straight over the road.
      {"straight over the road", Vec3(8, 0, 12), Vec3(8, 0, 26), NavArea::kAllAreas, NavArea::kAllAreas, NavArea::kRoad,
       [](const Vec3& p) { return std::fabs(p.x - 8.0f) > 1.5f; }},
  };
  for (const RouteCase& c : cases) {
    SCOPED_TRACE(c.name);
    NavAgent& a = nav_test::MakeWalker(c.name, c.start, c.areaMask);
    ASSERT_TRUE(a.isOnNavMesh());
    ASSERT_TRUE(a.SetDestination(c.target));
    std::set<int> seen;
    // Both flags latch: one bad frame anywhere on the walk fails the case, even if the walker
    // comes back and arrives.
    bool strayed = false, intoBuilding = false;
    bool arrived = RunUntil([&] { return Arrived(a, c.target); }, 40.0,
                            [&] {
                              const Vec3 p = a.transform().position();
                              seen.insert(a.currentArea());
                              strayed = strayed || c.forbidden(p);
                              intoBuilding = intoBuilding || nav_test::InsideBuilding(p);
                            });
    EXPECT_TRUE(arrived) << "ended at x " << a.transform().position().x << " z " << a.transform().position().z;
    EXPECT_FALSE(strayed);
    EXPECT_FALSE(intoBuilding);
    EXPECT_TRUE(seen.count(c.mustVisit));
    // The area's bit must be in the allowed mask for every area seen, the starting one included.
    for (int area : seen) EXPECT_NE(NavArea::Mask(area) & c.allowedAreas, 0) << "stood on area " << area;
    // Removed before the next case, whose walker may start at the same spot and would otherwise
    // have to avoid this one.
    engine().DestroyImmediate(a.gameObject());
  }
}

TEST_F(NavAgentTest, RemainingDistanceFollowsThePathAndFallsBelowOneAtArrival) {
  NavAgent& a = nav_test::MakeWalker("walker", Vec3(-12, 0, -5));
  // No path also reads as 0, so a caller that treats a small distance as arrival has to know that
  // a destination was set.
  EXPECT_FLOAT_EQ(a.remainingDistance(), 0.0f);
  EXPECT_FALSE(a.hasPath());
  const Vec3 target(12, 0, -5);
  ASSERT_TRUE(a.SetDestination(target));
  // Before the crowd has planned: the straight line, never 0.
  EXPECT_TRUE(a.pathPending());
  // From x -12 to x 12 is 24, straight through the building. The real route is longer, so the
  // value rises once planning is done.
  EXPECT_NEAR(a.remainingDistance(), 24.0f, 0.5f);
  // Gives the crowd two frames to plan.
  Step(2);
  ASSERT_TRUE(a.hasPath());
  EXPECT_FALSE(a.pathPending());
  // Round the building's south corners: about 5.3 + 20.6 + 5.3.
  const float first = a.remainingDistance();
  // The legs add up to about 31.2. The lower bound of 29 rules out the straight line of 24.
  EXPECT_GT(first, 29.0f);
  EXPECT_LT(first, 34.0f);
  float last = first;
  bool grew = false;
  bool arrived = RunUntil([&] { return a.remainingDistance() < 1.0f; }, 30.0,
                          [&] {
                            float now = a.remainingDistance();
                            // Compares with the frame before and allows 0.05 for small corrections
                            // in steering. A larger rise would mean the distance does not follow
                            // the path.
                            grew = grew || now > last + 0.05f;
                            last = now;
                          });
  EXPECT_TRUE(arrived);
  EXPECT_FALSE(grew);
  // Checks the position as well, so a distance that fell too early could not pass for arrival.
  EXPECT_LT(nav_test::FlatDistance(a.transform().position(), target), 1.0f);
  // Time to settle: the loop above stops as soon as the distance falls below 1, with the agent
  // still walking.
  StepSeconds(3.0);
  EXPECT_LT(a.remainingDistance(), 0.2f);
  EXPECT_LT(glm::length(a.velocity()), 0.1f);
  a.ResetPath();
  EXPECT_FALSE(a.hasPath());
  EXPECT_FLOAT_EQ(a.remainingDistance(), 0.0f);
}

// The quick test of the remaining distance against a threshold answers as the
// distance itself does, with no path, while planning and along a bent path.
TEST_F(NavAgentTest, RemainingDistanceBelowAgreesWithTheDistance) {
  NavAgent& a = nav_test::MakeWalker("walker", Vec3(-12, 0, -5));
  const float thresholds[] = {0.5f, 1.0f, 2.0f, 5.0f, 10.0f, 20.0f, 30.0f, 40.0f};
  int frames = 0, below = 0;
  auto check = [&] {
    SCOPED_TRACE(frames);
    bool answers[std::size(thresholds)];
    // All quick answers are collected before the full distance is asked for, so nothing that call
    // works out can help them.
    for (size_t i = 0; i < std::size(thresholds); ++i) answers[i] = a.RemainingDistanceBelow(thresholds[i]);
    const float remaining = a.remainingDistance();
    for (size_t i = 0; i < std::size(thresholds); ++i) {
      EXPECT_EQ(answers[i], remaining < thresholds[i]) << remaining << " against " << thresholds[i];
      below += answers[i] ? 1 : 0;
    }
    ++frames;
  };
  // This call covers the state without a path and the next one the state while planning. RunUntil
  // then repeats the check on every frame of the walk.
  check();
  ASSERT_TRUE(a.SetDestination(Vec3(12, 0, -5)));
  check();
  RunUntil([&] { return a.remainingDistance() < 0.2f; }, 30.0, check);
  // Guards against an empty test: there must be many frames, and the answers must include both
  // true and false. Each frame adds eight answers to the possible total.
  EXPECT_GT(frames, 100);
  EXPECT_GT(below, 0);
  EXPECT_LT(below, frames * static_cast<int>(std::size(thresholds)));
}

TEST_F(NavAgentTest, MovesItsObjectAndFacesItsMotion) {
  NavAgent& a = nav_test::MakeWalker("walker", Vec3(-12, 0, 0));
  a.speed = 2.0f;
  ASSERT_TRUE(a.SetDestination(Vec3(-12, 0, 12)));  // straight along +z
  StepSeconds(2.0);
  const Vec3 p = a.transform().position();
  // At speed 2 the agent could cover 4 units in 2 s. Asking for more than 2 leaves room for
  // speeding up.
  EXPECT_GT(p.z, 2.0f);
  EXPECT_NEAR(p.y, 0.0f, 0.15f);
  EXPECT_LE(glm::length(a.velocity()), 2.0f + 1e-3f);
  // A dot product above 0.95 means facing within about 18 degrees of +z.
  EXPECT_GT(glm::dot(a.transform().forward(), Vec3(0, 0, 1)), 0.95f);
}

TEST_F(NavAgentTest, AgentsCountScaledTime) {
  NavAgent& a = nav_test::MakeWalker("walker", Vec3(-12, 0, -8));
  a.speed = 2.0f;
  // Reaches speed 2 in 0.02 s, little more than a frame, so the distance measured later is hardly
  // affected by speeding up.
  a.acceleration = 100.0f;
  ASSERT_TRUE(a.SetDestination(Vec3(-12, 0, 8)));
  Step(6);
  engine().time().timeScale = 0.0f;
  const Vec3 frozen = a.transform().position();
  Step(60);
  // Exact equality, since at scale 0 no time passes and even a tiny drift over 60 frames would be
  // wrong.
  EXPECT_EQ(a.transform().position(), frozen);
  engine().time().timeScale = 0.5f;
  Step(60);  // one unscaled second at half speed: about one metre
  // Speed 2 times scale 0.5 over one second is 1 unit. An agent that ignored the scale would cover
  // 2.
  EXPECT_NEAR(a.transform().position().z - frozen.z, 1.0f, 0.15f);
}

TEST_F(NavAgentTest, StopHoldsThePathAndResumeFinishesIt) {
  NavAgent& a = nav_test::MakeWalker("walker", Vec3(-12, 0, -5));
  const Vec3 target(12, 0, -5);
  ASSERT_TRUE(a.SetDestination(target));
  StepSeconds(2.0);
  a.isStopped = true;
  StepSeconds(1.0);  // braking
  // Measured only after the braking second, because the agent still slides a little when first
  // stopped.
  const Vec3 held = a.transform().position();
  const float remaining = a.remainingDistance();
  StepSeconds(2.0);
  EXPECT_LT(nav_test::FlatDistance(a.transform().position(), held), 0.02f);
  EXPECT_LT(glm::length(a.velocity()), 0.01f);
  EXPECT_TRUE(a.hasPath());
  EXPECT_NEAR(a.remainingDistance(), remaining, 0.05f);
  // Shows that the stop came well before the target, so resuming has a real part of the route left
  // to walk.
  EXPECT_GT(remaining, 10.0f);
  a.isStopped = false;
  EXPECT_TRUE(RunUntil([&] { return Arrived(a, target); }, 30.0));
}

TEST_F(NavAgentTest, StoppingDistanceEndsTheWalkShortOfTheTarget) {
  NavAgent& a = nav_test::MakeWalker("walker", Vec3(-12, 0, -8));
  a.stoppingDistance = 2.0f;
  ASSERT_TRUE(a.SetDestination(Vec3(-12, 0, 8)));
  StepSeconds(12.0);
  const float left = nav_test::FlatDistance(a.transform().position(), Vec3(-12, 0, 8));
  // Of the 16 units the agent walks a little over 14. It must end inside the stopping distance,
  // but not run on to within 1 unit of the target.
  EXPECT_LE(left, 2.0f);
  EXPECT_GT(left, 1.0f);
  EXPECT_LT(glm::length(a.velocity()), 0.05f);
}

TEST_F(NavAgentTest, SurvivesDisableAndEnable) {
  // The component and its object can each be switched off, and both ways must take the agent out
  // of the crowd and bring it back alike.
  struct Case {
    const char* name;
    std::function<void(NavAgent&, bool)> setOn;
  };
  const Case cases[] = {
      {"component", [](NavAgent& a, bool on) { a.SetEnabled(on); }},
      {"object", [](NavAgent& a, bool on) { a.gameObject().SetActive(on); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavAgent& a = nav_test::MakeWalker(c.name, Vec3(-12, 0, -5));
    ASSERT_TRUE(a.SetDestination(Vec3(12, 0, -5)));
    StepSeconds(1.0);
    const int before = nav().crowdAgentCount();
    c.setOn(a, false);
    // No frame is stepped in between, so the agent must leave the crowd during the call itself.
    // The same goes for its return below.
    EXPECT_EQ(nav().crowdAgentCount(), before - 1);
    const Vec3 left = a.transform().position();
    // The world runs on for a second while the agent is off, to show that nothing still moves it.
    StepSeconds(1.0);
    EXPECT_EQ(a.transform().position(), left);
    // Moved by code while off: it comes back where the object now stands,
    // without its old path.
    const Vec3 moved(12, 0, 12);
    a.transform().SetPosition(moved);
    c.setOn(a, true);
    EXPECT_EQ(nav().crowdAgentCount(), before);
    EXPECT_TRUE(a.isOnNavMesh());
    EXPECT_LT(nav_test::FlatDistance(a.transform().position(), moved), 0.05f);
    EXPECT_FALSE(a.hasPath());
    EXPECT_FLOAT_EQ(a.remainingDistance(), 0.0f);
    const Vec3 target(-12, 0, 12);
    ASSERT_TRUE(a.SetDestination(target));
    EXPECT_TRUE(RunUntil([&] { return Arrived(a, target); }, 20.0));
    engine().DestroyImmediate(a.gameObject());
  }
  // Destroying the walkers must free their places in the crowd too.
  EXPECT_EQ(nav().crowdAgentCount(), 0);
}

TEST_F(NavAgentTest, MovingTheObjectByCodeWarpsTheAgent) {
  NavAgent& a = nav_test::MakeWalker("walker", Vec3(-12, 0, -5));
  const Vec3 target(12, 0, -5);
  ASSERT_TRUE(a.SetDestination(target));
  StepSeconds(1.0);
  // The agent stays enabled here, so it has to notice that its object was moved. Unlike after
  // disabling, the destination is kept and the walk goes on from the new place.
  a.transform().SetPosition(Vec3(12, 0, 12));  // a teleport, east of the building
  Step();
  EXPECT_LT(nav_test::FlatDistance(a.transform().position(), Vec3(12, 0, 12)), 0.2f);
  // One frame after the jump a new plan may still be under way, so either state is accepted.
  EXPECT_TRUE(a.hasPath() || a.pathPending());
  EXPECT_TRUE(RunUntil([&] { return Arrived(a, target); }, 20.0));
}

TEST_F(NavAgentTest, PeopleAndCarsShareOneCrowd) {
  // A car-sized agent and a person on crossing routes along the west road.
  NavAgent& car = nav_test::MakeWalker("car", Vec3(-19, 0, -20), NavArea::Mask(NavArea::kRoad), 1.0f);
  car.speed = 6.0f;
  NavAgent& person = nav_test::MakeWalker("person", Vec3(-19, 0, 20), NavArea::kAllAreas, 0.3f);
  const Vec3 carTarget(-19, 0, 20), personTarget(-19, 0, -20);
  ASSERT_TRUE(car.SetDestination(carTarget));
  ASSERT_TRUE(person.SetDestination(personTarget));
  // Starts far above any real distance, so the first frame replaces it.
  float closest = 1e9f;
  bool both = RunUntil(
      [&] { return Arrived(car, carTarget, 1.0f) && Arrived(person, personTarget, 1.0f); }, 40.0,
      [&] {
        closest = std::min(closest, nav_test::FlatDistance(car.transform().position(), person.transform().position()));
      });
  EXPECT_TRUE(both);
  EXPECT_EQ(nav().crowdAgentCount(), 2);
  // They avoided each other: never much closer than the sum of their radii.
  EXPECT_GT(closest, 1.0f);
}

TEST_F(NavAgentTest, CrowdGrowsWhenFull) {
  const int start = nav().crowdCapacity();
  std::vector<NavAgent*> agents;
  // Places the walkers in rows of 40, spaced 0.9 apart: number 41 stands at x -21.1, z -21.1.
  // Three more than the capacity force the crowd to grow during the loop.
  for (int i = 0; i < start + 3; ++i)
    agents.push_back(&nav_test::MakeWalker("w" + std::to_string(i), Vec3(-22.0f + 0.9f * static_cast<float>(i % 40), 0,
                                                                         -22.0f + 0.9f * static_cast<float>(i / 40))));
  EXPECT_EQ(nav().crowdAgentCount(), start + 3);
  EXPECT_GE(nav().crowdCapacity(), start + 3);
  EXPECT_TRUE(log.Contains("crowd grown"));
  // The last agent was added beyond the starting capacity, so it shows that places gained by
  // growing can plan like the others.
  ASSERT_TRUE(agents.back()->SetDestination(Vec3(20, 0, -20)));
  Step(10);
  EXPECT_TRUE(agents.back()->hasPath());
}

TEST_F(NavAgentTest, AgentWithoutAMeshWaitsForTheBake) {
  // Leaves the scene in place and drops only the mesh, so there is something to bake from later.
  nav().Clear();
  NavAgent& a = nav_test::MakeWalker("walker", Vec3(-12, 0, -5));
  EXPECT_FALSE(a.isOnNavMesh());
  // Refused outright without a mesh. The destination is given again after the bake, so callers
  // must check the result and ask again.
  EXPECT_FALSE(a.SetDestination(Vec3(12, 0, -5)));
  EXPECT_FLOAT_EQ(a.remainingDistance(), 0.0f);
  Step(5);
  ASSERT_TRUE(nav().Bake());
  // No step since the bake: Bake itself must put waiting agents on the mesh.
  EXPECT_TRUE(a.isOnNavMesh());
  EXPECT_TRUE(a.SetDestination(Vec3(12, 0, -5)));
}

TEST_F(NavAgentTest, InstantiatedWalkersStartWhereTheyArePut) {
  // The function sets speed and area mask on the component, and each instance must carry them. The
  // spots below all lie on the sidewalk, as the mask requires.
  const auto& walker = engine().AddTemplate("Walker", []() -> platform::core::GameObject& {
    auto& o = platform::core::GameObject::Create("Walker");
    auto& a = o.AddComponent<NavAgent>();
    a.speed = 2.0f;
    a.areaMask = NavArea::Mask(NavArea::kSidewalk);
    return o;
  });
  const Vec3 spots[] = {Vec3(-12, 0, 5), Vec3(12, 0, -5), Vec3(0, 0, 12)};
  for (const Vec3& spot : spots) {
    auto* o = engine().Instantiate(walker, spot, platform::Quat(1, 0, 0, 0));
    ASSERT_NE(o, nullptr);
    auto* a = o->GetComponent<NavAgent>();
    EXPECT_TRUE(a->isOnNavMesh());
    // Checked before any step, so the agent must be placed at the given spot at once and not at
    // the origin or where the template stood.
    EXPECT_LT(nav_test::FlatDistance(o->transform().position(), spot), 0.05f);
    EXPECT_EQ(a->currentArea(), NavArea::kSidewalk);
    EXPECT_TRUE(a->SetDestination(Vec3(-12, 0, -8)));
  }
  // Three instances and nothing more: the template must not take a place in the crowd.
  EXPECT_EQ(nav().crowdAgentCount(), 3);
  Step(30);
  // After half a second each agent must be moving. A template found here would stand still and
  // fail the check.
  for (auto* a : engine().FindObjectsOfType<NavAgent>()) EXPECT_GT(glm::length(a->velocity()), 0.5f);
}

}  // namespace
