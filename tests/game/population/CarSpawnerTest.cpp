// CarSpawner: the chance draw (a car for draws below spawnChance, none at or
// above), the uniform template pick, registration of target-following cars
// only, the marker's removal, and a spawned car really following its target.
#include "game/population/CarSpawner.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/vehicle/AutoDriver.h"
#include "platform/vehicle/testlot/TestCar.h"
#include "tests/game/population/TrafficFixture.h"

#include <glm/geometric.hpp>

namespace {

using game::population::CarSpawner;
using game::population::TrafficLinks;
using platform::Vec3;
using platform::core::GameObject;
using platform::core::Ref;
using platform::core::RefTo;
using platform::core::Template;

// The fixture registers three templates and keeps their pointers in order, so a replayed pick can
// be checked as an index into that list.
class CarSpawnerTest : public traffic_test::TrafficWorld {
 protected:
  void SetUp() override {
    TrafficWorld::SetUp();
    // Light stand-ins: the spawner only needs an AutoDriver on the root.
    for (const char* name : {"Traffic A", "Traffic B", "Traffic C"}) {
      // The lambda captures the pointer by value, and it points at a string literal, so the
      // builder stays valid after the loop variable is gone.
      templates.push_back(&engine().AddTemplate(name, [name]() -> GameObject& {
        auto& root = GameObject::Create(name);
        root.AddComponent<platform::vehicle::AutoDriver>();
        return root;
      }));
    }
  }
  std::vector<const Template*> templates;
};

struct ChanceCase {
  int spawnChance;
  bool withTarget;
};

TEST_F(CarSpawnerTest, DrawBelowTheChanceMakesACarAndTheMarkerAlwaysGoes) {
  // Draws run from 0 to 99, so 0 can never make a car, even with a target, and 100 makes one for
  // every marker. Only 70 splits the draws.
  const ChanceCase cases[] = {{70, true}, {70, false}, {0, true}, {100, false}};
  for (const ChanceCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "chance " << c.spawnChance << (c.withTarget ? " with" : " without")
                                    << " target");
    // The list is shared between cases, and the size check at the end counts this case's cars
    // alone.
    TrafficLinks::AiCars()->clear();
    GameObject& target = GameObject::Create("Follow Me");
    // Replay the generator: enough markers that both sides of the 70 line
    // (draws 69 and 70) come up.
    platform::core::RandomGenerator shadow = platform::core::Random::Generator();
    // One entry per marker, in creation order; pick stays -1 when the draw makes no car.
    struct Expect {
      int draw;
      int pick;
    };
    std::vector<Expect> expect;
    bool saw69 = false, saw70 = false;
    // At least 60 entries, then on until both 69 and 70 have come up, with a cap of 400. If both
    // appear by entry 45 the loop stops at 60; if the second first appears at entry 130 it stops
    // at 130.
    while (expect.size() < 400 && (expect.size() < 60 || !(saw69 && saw70))) {
      Expect e{shadow.Range(0, 100), -1};
      // The template pick is drawn only after a successful chance draw. At chance 70 a draw of 69
      // uses up two numbers and a draw of 70 just one, so an unconditional pick here would put all
      // later entries out of step with the spawners.
      if (e.draw < c.spawnChance) e.pick = shadow.Range(0, static_cast<int>(templates.size()));
      saw69 |= e.draw == 69;
      saw70 |= e.draw == 70;
      expect.push_back(e);
    }
    if (c.spawnChance == 70) {
      // Fails the case if the cap was reached before both boundary draws were seen.
      ASSERT_TRUE(saw69 && saw70);
    }

    std::vector<Ref<CarSpawner>> markers;
    std::vector<Ref<GameObject>> markerObjects;
    for (size_t i = 0; i < expect.size(); ++i) {
      GameObject& m = GameObject::Create("CarSpawner " + std::to_string(i));
      // The 3 m spacing gives each marker its own spot, which is how a car is traced back to its
      // draw: marker 2 stands at x = 6.
      m.transform().SetPosition(Vec3(3.0f * static_cast<float>(i), 0.6f, 0));
      // A yaw other than the default 0 shows that the car takes over the marker's rotation.
      m.transform().SetEulerAngles(Vec3(0, 90, 0));
      auto& s = m.AddComponent<CarSpawner>();
      s.cars = templates;
      s.spawnChance = c.spawnChance;
      if (c.withTarget) s.aiTarget = RefTo(&target.transform());
      markers.push_back(RefTo(&s));
      markerObjects.push_back(RefTo(&m));
    }
    // Keep the made cars reachable after the markers are gone.
    std::vector<GameObject*> made(expect.size(), nullptr);
    Step();
    size_t cars = 0;
    for (size_t i = 0; i < expect.size(); ++i) {
      // The marker was destroyed at the end of its first frame.
      EXPECT_FALSE(markerObjects[i]) << i;
    }
    const auto roots = engine().FindObjectsOfType<platform::vehicle::AutoDriver>(true);
    for (size_t i = 0; i < expect.size(); ++i) {
      const Vec3 at(3.0f * static_cast<float>(i), 0.6f, 0);
      GameObject* found = nullptr;
      for (auto* d : roots)
        if (glm::distance(d->transform().position(), at) < 0.01f) found = &d->gameObject();
      made[i] = found;
      if (expect[i].draw < c.spawnChance) {
        ASSERT_NE(found, nullptr) << "draw " << expect[i].draw;
        EXPECT_EQ(found->sourceTemplate(), templates[static_cast<size_t>(expect[i].pick)]);
        EXPECT_NEAR(found->transform().eulerAngles().y, 90.0f, 0.01f);
        auto* driver = found->GetComponent<platform::vehicle::AutoDriver>();
        EXPECT_EQ(driver->target.get(), c.withTarget ? &target.transform() : nullptr);
        ++cars;
      } else {
        EXPECT_EQ(found, nullptr) << "draw " << expect[i].draw;
      }
    }
    // Without a target the cars still exist but none may be registered, so the list must stay
    // empty however many were counted.
    EXPECT_EQ(TrafficLinks::AiCars()->size(), c.withTarget ? cars : 0u);
    // The next case puts its markers on the same spots, so a leftover car would be matched to the
    // wrong draw.
    for (GameObject* o : made)
      if (o) platform::core::Destroy(o);
    platform::core::Destroy(&target);
    Step();
  }
}

TEST_F(CarSpawnerTest, NoTemplatesOrAMissingTemplateSpawnNothing) {
  const std::vector<std::vector<const Template*>> lists = {{}, {nullptr}};
  for (const auto& list : lists) {
    GameObject& m = GameObject::Create("CarSpawner Empty");
    auto& s = m.AddComponent<CarSpawner>();
    s.cars = list;
    // At 100 the chance draw always succeeds, so the template list alone decides the outcome.
    s.spawnChance = 100;
    Ref<GameObject> marker = RefTo(&m);
    const size_t before = engine().objects().size();
    Step();
    EXPECT_FALSE(marker);
    // The count was taken with the marker present, so exactly one fewer means the marker went and
    // nothing was added.
    EXPECT_EQ(engine().objects().size(), before - 1);
  }
  EXPECT_TRUE(log.Contains("no car templates"));
  EXPECT_TRUE(log.Contains("missing car template"));
}

// A real car from a spawner drives to the target it was handed.
TEST_F(CarSpawnerTest, SpawnedCarFollowsItsTarget) {
  GameObject& ground = GameObject::Create("Ground");
  ground.SetTag("Ground");
  ground.AddComponent<platform::physics::PlaneCollider>();
  const Template& real = engine().AddTemplate("Real Traffic", []() -> GameObject& {
    platform::vehicle::TestCarOptions o;
    o.name = "Real Traffic";
    o.autoDriver = true;
    o.visuals = false;
    return platform::vehicle::BuildTestCar(o);
  });
  GameObject& target = GameObject::Create("Follow Me");
  target.transform().SetPosition(Vec3(0, 0, 40));
  GameObject& m = GameObject::Create("CarSpawner Real");
  m.transform().SetPosition(Vec3(0, 0.8f, 0));
  auto& s = m.AddComponent<CarSpawner>();
  s.cars = {&real};
  s.spawnChance = 100;
  s.aiTarget = RefTo(&target.transform());
  Step();
  ASSERT_EQ(TrafficLinks::AiCars()->size(), 1u);
  auto* car = (*TrafficLinks::AiCars())[0].get();
  ASSERT_NE(car, nullptr);
  // The car starts about 40 m from the target, so it has to close some 32 m in these 12 seconds.
  StepSeconds(12.0);
  EXPECT_LT(glm::distance(car->position(), target.transform().position()), 8.0f);
}

}  // namespace
