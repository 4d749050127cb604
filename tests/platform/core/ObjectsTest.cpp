/*
 * Covers the lifetime of game objects and components: weak references, destruction, lookup,
 * building from templates and posted work. References are taken before an object is destroyed and
 * tested afterwards, so they must notice the removal by themselves. Destruction is tried from
 * inside a frame, after a delay and directly on a component. Lookups are repeated with an object
 * inactive and active, because the default search skips inactive ones.
 */
#include <gtest/gtest.h>

#include "tests/platform/core/Recorder.h"
#include "tests/support/TestWorld.h"

using namespace platform;
using namespace platform::core;
using testing_support::HookJournal;
using testing_support::Recorder;

namespace {

class Objects : public testing_support::TestWorld {
 protected:
  HookJournal j;
};

// Has no hooks; it serves as a component type to search for, and its value shows that the right
// one was found.
struct Marker : Component {
  int value = 0;
};

TEST_F(Objects, RefsReadEmptyOnceTheTargetIsDestroyed) {
  auto& o = GameObject::Create("o");
  auto& m = o.AddComponent<Marker>();
  Ref<GameObject> obj = RefTo(&o);
  Ref<Marker> comp = RefTo(&m);
  Ref<Transform> tr = RefTo(&o.transform());
  // A reference to a derived component converts to one of the base type and empties together with
  // it.
  Ref<Component> base = comp;
  EXPECT_TRUE(obj && comp && tr && base);
  struct Doomer : Component {
    Ref<GameObject> target;
    void OnFrame() override {
      if (auto* t = target.get()) Engine::Current().Destroy(*t);
    }
  };
  // Destruction is requested during the frame and complete when Step returns.
  GameObject::Create("d").AddComponent<Doomer>().target = obj;
  Step();
  EXPECT_FALSE(obj);
  EXPECT_FALSE(comp);
  EXPECT_FALSE(tr);
  EXPECT_FALSE(base);
  EXPECT_EQ(comp.get(), nullptr);
}

TEST_F(Objects, DelayedDestroyCountsGameTime) {
  auto& o = GameObject::Create("o");
  Ref<GameObject> r = RefTo(&o);
  engine().Destroy(o, 1.0f);
  Time::SetTimeScale(0.5f);
  // At half speed 1.9 s of real time is 0.95 s of game time, short of the 1 s delay. Another 0.2 s
  // brings it to 1.05 s.
  StepSeconds(1.9);
  EXPECT_TRUE(r);
  StepSeconds(0.2);
  EXPECT_FALSE(r);
}

TEST_F(Objects, DestroyingAComponentLeavesItsObject) {
  auto& o = GameObject::Create("o");
  auto& m = o.AddComponent<Marker>();
  Ref<Marker> r = RefTo(&m);
  Destroy(&m);
  // No Step is needed: a component destroyed outside a frame is gone at once.
  EXPECT_FALSE(r);
  EXPECT_EQ(o.GetComponent<Marker>(), nullptr);
  EXPECT_EQ(engine().Find("o"), &o);
}

TEST_F(Objects, FindsByNameTagAndTypeWithAndWithoutInactiveObjects) {
  auto& root = GameObject::Create("Root");
  auto& hidden = GameObject::Create("Hidden", &root.transform());
  hidden.SetTag("Player");
  hidden.AddComponent<Marker>().value = 7;
  hidden.SetActive(false);
  EXPECT_EQ(engine().Find("Hidden"), nullptr);
  EXPECT_EQ(engine().FindWithTag("Player"), nullptr);
  EXPECT_EQ(engine().FindObjectOfType<Marker>(), nullptr);
  // Passing true includes inactive objects in the search.
  ASSERT_NE(engine().FindObjectOfType<Marker>(true), nullptr);
  EXPECT_EQ(root.GetComponentInChildren<Marker>(), nullptr);
  ASSERT_NE(root.GetComponentInChildren<Marker>(true), nullptr);
  EXPECT_EQ(root.GetComponentInChildren<Marker>(true)->value, 7);
  // Unlike the engine's search, looking up a child through its parent's transform finds it even
  // when inactive.
  EXPECT_EQ(root.transform().Find("Hidden"), &hidden.transform());
  hidden.SetActive(true);
  EXPECT_EQ(engine().FindWithTag("Player"), &hidden);
  EXPECT_EQ(engine().FindObjectsWithTag("Player").size(), 1u);
  EXPECT_EQ(hidden.GetComponentInParent<Marker>(), hidden.GetComponent<Marker>());
}

TEST_F(Objects, InstantiateBuildsAFreshCopyAndCreatesItAfterPlacing) {
  struct PoseAtCreate : Component {
    Vec3 seen{0};
    // Records the position at creation time. It would read the origin if the copy were placed only
    // after its create hook.
    void OnCreate() override { seen = transform().position(); }
  };
  const Template& t = engine().AddTemplate("Crate", [&]() -> GameObject& {
    auto& root = GameObject::Create("Crate");
    root.AddComponent<PoseAtCreate>();
    auto& lid = GameObject::Create("Lid", &root.transform());
    lid.transform().SetLocalPosition({0, 1, 0});
    lid.AddComponent<Recorder>(j, "lid");
    return root;
  });
  auto* a = Instantiate(&t, Vec3(5, 0, 0), Quat(1, 0, 0, 0));
  auto* b = Instantiate(engine().FindTemplate("Crate"), Vec3(-5, 0, 0), Quat(1, 0, 0, 0));
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->GetComponent<PoseAtCreate>()->seen, Vec3(5, 0, 0));
  // The lid's local offset (0, 1, 0) is added to the root's position (5, 0, 0).
  EXPECT_EQ(a->transform().Find("Lid")->position(), Vec3(5, 1, 0));
  // One create per copy: registering the template creates no lid of its own.
  EXPECT_EQ(j.Count("lid.create"), 2);
  // A live object can be copied because it remembers its template. The plain object below has
  // none, so copying it gives null.
  auto* copy = engine().Instantiate(*a, Vec3(0, 0, 9), Quat(1, 0, 0, 0));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->sourceTemplate(), &t);
  auto& plain = GameObject::Create("plain");
  EXPECT_EQ(engine().Instantiate(plain, Vec3(0), Quat(1, 0, 0, 0)), nullptr);
  EXPECT_EQ(Instantiate(nullptr), nullptr);
}

TEST_F(Objects, PostedWorkRunsOnTheNextFrame) {
  int runs = 0;
  // The work is only queued here. It captures runs by reference, so it has to execute before this
  // scope ends.
  engine().Post([&] { ++runs; });
  EXPECT_EQ(runs, 0);
  Step();
  EXPECT_EQ(runs, 1);
}

}  // namespace
