/*
 * Pins down the order in which the engine calls component hooks, by having components write a line
 * into a shared journal and comparing the whole list. Each test builds objects, often clears the
 * journal to drop the creation lines, then advances the engine by a chosen number of frames.
 * Several tests use 1 ms frames so that no physics step falls due and the expected lists stay free
 * of physics lines. Because the lists are compared exactly, an added, missing or reordered hook
 * call fails the test.
 */
#include <gtest/gtest.h>

#include "tests/platform/core/Recorder.h"
#include "tests/support/TestWorld.h"

using namespace platform;
using namespace platform::core;
using testing_support::HookJournal;
using testing_support::Recorder;

namespace {

class EngineHooks : public testing_support::TestWorld {
 protected:
  HookJournal j;
};

// Journals a scheduled call in between OnFrame and OnAfterFrame.
class Scheduler : public Component {
 public:
  explicit Scheduler(HookJournal& j) : j_(&j) {}
  // Invoke looks the method up by this string, so it must match the name used in OnFirstFrame.
  static void Describe(TypeBuilder<Scheduler>& t) { t.Method("Due", &Scheduler::Due); }
  // A zero delay still falls due within the same frame, after OnFrame has run.
  void OnFirstFrame() override { Invoke("Due", 0.0f); }
  void Due() { j_->Add("s", "scheduled"); }

 private:
  HookJournal* j_;
};

TEST_F(EngineHooks, SceneCreationRunsEveryCreationStepBeforeAnyFirstFrame) {
  engine().RegisterScene(1, "test", [&] {
    auto& a = GameObject::Create("a");
    a.AddComponent<Recorder>(j, "a");
    auto& b = GameObject::Create("b", &a.transform());
    b.AddComponent<Recorder>(j, "b");
    // Fields are set after AddComponent, before any hook runs.
    EXPECT_TRUE(j.lines.empty());
  });
  engine().LoadScene(1);
  EXPECT_EQ(j.lines, (std::vector<std::string>{"a.create", "a.enable", "b.create", "b.enable"}));
  Step();
  ASSERT_GE(j.lines.size(), 8u);
  // Indexes 0 to 3 are the creation lines, so both first-frame hooks come straight after them,
  // parent before child.
  EXPECT_EQ(j.IndexOf("a.first"), 4);
  EXPECT_EQ(j.IndexOf("b.first"), 5);
}

TEST_F(EngineHooks, FrameOrderIsPhysicsThenFrameThenScheduledThenAfterFrame) {
  auto& o = GameObject::Create("o");
  o.AddComponent<Recorder>(j, "r");
  o.AddComponent<Scheduler>(j);
  // Outside a scene builder the creation hooks have already run by now; their lines are not part
  // of the frame order.
  j.lines.clear();
  Step(1, 0.02f);  // exactly one physics step
  EXPECT_EQ(j.lines, (std::vector<std::string>{"r.first", "r.physics", "r.frame", "s.scheduled", "r.after"}));
}

TEST_F(EngineHooks, PhysicsStepsFollowScaledTimeThroughTheAccumulator) {
  GameObject::Create("o").AddComponent<Recorder>(j, "r");
  struct Case {
    float scale;
    float dt;
    int frames;
    int steps;
  };
  // A physics step is 0.02 s of scaled time. Four frames of 0.05 s give 0.2 s and 10 steps; ten
  // frames of 0.02 s at half scale give 0.1 s and 5; scale 0 gives none.
  for (Case c : {Case{1.0f, 0.01f, 10, 5}, Case{1.0f, 0.05f, 4, 10}, Case{0.5f, 0.02f, 10, 5}, Case{0.0f, 0.1f, 5, 0}}) {
    // Time left over from the previous case could otherwise add a step to this one.
    engine().time().accumulator = 0;
    Time::SetTimeScale(c.scale);
    j.lines.clear();
    Step(c.frames, c.dt);
    EXPECT_EQ(j.Count("r.physics"), c.steps) << "scale " << c.scale << " dt " << c.dt;
  }
}

TEST_F(EngineHooks, DeltaTimeIsCappedAndScaled) {
  Time::SetTimeScale(0.5f);
  Step(1, 2.0f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 2.0f);
  // The cap applies before the scale: the 2 s frame is first cut to the maximum, then halved. The
  // unscaled value keeps the full 2 s.
  EXPECT_NEAR(Time::deltaTime(), Time::maximumDeltaTime() * 0.5f, 1e-6);
}

TEST_F(EngineHooks, ActivationSendsEnableAndDisableDownTheHierarchy) {
  auto& parent = GameObject::Create("p");
  auto& child = GameObject::Create("c", &parent.transform());
  child.AddComponent<Recorder>(j, "c");
  Step(1, 0.001f);
  j.lines.clear();
  parent.SetActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  // The child's own flag is untouched, which is why switching the parent back on is enough to
  // revive it.
  EXPECT_TRUE(child.activeSelf());
  Step(1, 0.001f);
  parent.SetActive(true);
  Step(1, 0.001f);
  // The frame stepped while inactive adds nothing, and neither create nor first appears again,
  // since each runs once in a component's life.
  EXPECT_EQ(j.lines, (std::vector<std::string>{"c.disable", "c.enable", "c.frame", "c.after"}));
}

TEST_F(EngineHooks, ObjectCreatedInactiveIsCreatedOnFirstActivation) {
  engine().BeginConstruction();
  auto& o = GameObject::Create("o");
  // Switched off before the recorder is added, so the end of construction finds an inactive object
  // and holds back even its create hook.
  o.SetActive(false);
  o.AddComponent<Recorder>(j, "r");
  engine().EndConstruction();
  Step(1, 0.001f);
  EXPECT_TRUE(j.lines.empty());
  o.SetActive(true);
  Step(1, 0.001f);
  EXPECT_EQ(j.lines, (std::vector<std::string>{"r.create", "r.enable", "r.first", "r.frame", "r.after"}));
}

TEST_F(EngineHooks, DisabledComponentSkipsFrameHooksButKeepsItsFirstFrameForLater) {
  auto& r = GameObject::Create("o").AddComponent<Recorder>(j, "r");
  r.SetEnabled(false);
  Step(2);
  EXPECT_EQ(j.Count("r.frame"), 0);
  // Skipped frames do not use up the first-frame hook; it waits for the first frame in which the
  // component is enabled.
  EXPECT_EQ(j.Count("r.first"), 0);
  r.SetEnabled(true);
  Step();
  EXPECT_EQ(j.Count("r.first"), 1);
  EXPECT_EQ(j.Count("r.frame"), 1);
}

TEST_F(EngineHooks, ExecutionOrderDecidesFirstFrameAndFrameOrder) {
  struct Early : Component {
    HookJournal* j;
    explicit Early(HookJournal& jj) : j(&jj) {}
    // A lower order runs sooner. This component is added second, so without the -10 creation order
    // would not put it first.
    static void Describe(TypeBuilder<Early>& t) { t.ExecutionOrder(-10); }
    void OnFirstFrame() override { j->Add("early", "first"); }
    void OnFrame() override { j->Add("early", "frame"); }
  };
  GameObject::Create("late").AddComponent<Recorder>(j, "late");
  GameObject::Create("early").AddComponent<Early>(j);
  j.lines.clear();
  Step(1, 0.001f);
  EXPECT_EQ(j.lines, (std::vector<std::string>{"early.first", "late.first", "early.frame", "late.frame",
                                               "late.after"}));
}

TEST_F(EngineHooks, DestroyRunsDisableThenDestroyedAtTheEndOfTheFrame) {
  auto& parent = GameObject::Create("p");
  parent.AddComponent<Recorder>(j, "p");
  GameObject::Create("c", &parent.transform()).AddComponent<Recorder>(j, "c");
  Step();
  j.lines.clear();
  struct Killer : Component {
    Ref<GameObject> target;
    void OnFrame() override {
      // Destroy only marks the object during a frame: the after hooks of parent and child still
      // run. At the end the whole subtree is disabled before either is told it is destroyed.
      if (auto* t = target.get()) engine().Destroy(*t);
    }
    Engine& engine() { return Engine::Current(); }
  };
  auto& k = GameObject::Create("k").AddComponent<Killer>();
  // The reference empties once the parent is gone, so later frames would find no target.
  k.target = RefTo(&parent);
  Step(1, 0.001f);
  EXPECT_EQ(j.lines, (std::vector<std::string>{"p.frame", "c.frame", "p.after", "c.after", "p.disable",
                                               "c.disable", "p.destroyed", "c.destroyed"}));
  EXPECT_EQ(engine().Find("p"), nullptr);
  EXPECT_EQ(engine().Find("c"), nullptr);
}

}  // namespace
