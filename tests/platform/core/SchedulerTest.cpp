#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/platform/core/Recorder.h"
#include "tests/support/TestWorld.h"

using namespace platform;
using namespace platform::core;
using testing_support::HookJournal;
using testing_support::Recorder;

namespace {

class Scheduling : public testing_support::TestWorld {
 protected:
  Recorder& MakeRecorder(const char* name = "r") { return GameObject::Create(name).AddComponent<Recorder>(j, name); }
  // Unscaled seconds until the first "r.ping", stepping 10 ms frames.
  double SecondsUntilPing(double limit) {
    double start = Time::unscaledTime();
    while (Time::unscaledTime() - start < limit) {
      Step(1, 0.01f);
      if (j.Count("r.ping") > 0) return Time::unscaledTime() - start;
    }
    return -1;
  }
  // The journal's calls, in order (without the frame hooks).
  std::vector<std::string> Pings() const {
    std::vector<std::string> out;
    for (const auto& line : j.lines)
      if (line.ends_with(".ping")) out.push_back(line);
    return out;
  }
  HookJournal j;
};

TEST_F(Scheduling, DelaysCountGameTime) {
  struct Case {
    float scale;
    double expected;  // real seconds until a 1 s call, or -1 for never
  };
  for (Case c : {Case{1.0f, 1.0}, Case{0.25f, 4.0}, Case{0.0f, -1}}) {
    j.lines.clear();
    Time::SetTimeScale(c.scale);
    auto& r = MakeRecorder();
    r.Invoke("Ping", 1.0f);
    double took = SecondsUntilPing(6.0);
    if (c.expected < 0)
      EXPECT_LT(took, 0) << "scale " << c.scale;
    else
      EXPECT_NEAR(took, c.expected, 0.011) << "scale " << c.scale;
    engine().DestroyImmediate(r.gameObject());
  }
}

TEST_F(Scheduling, RepeatingCallsKeepTheirPeriodAndStopWhenCancelled) {
  auto& r = MakeRecorder();
  r.InvokeRepeating("Ping", 0.5f, 0.25f);
  EXPECT_TRUE(r.IsInvoking("Ping"));
  StepSeconds(1.505, 0.01f);  // 0.5, 0.75, 1.0, 1.25, 1.5
  EXPECT_EQ(j.Count("r.ping"), 5);
  r.CancelInvoke("Ping");
  EXPECT_FALSE(r.IsInvoking("Ping"));
  StepSeconds(1.0, 0.01f);
  EXPECT_EQ(j.Count("r.ping"), 5);
}

TEST_F(Scheduling, LongFrameCatchesUpRepeatingCalls) {
  auto& r = MakeRecorder();
  r.InvokeRepeating("Ping", 0.1f, 0.1f);
  Step(1, 0.3f);
  EXPECT_EQ(j.Count("r.ping"), 3);
}

// Sixty objects made in one frame with the same 0.1 s repeating call: plain
// calls all fall in the same frame; spread ones share the six frames of a
// period, each object still called once a period.
TEST_F(Scheduling, SpreadRepeatingCallsShareTheFramesOfTheirPeriod) {
  struct Case {
    bool spread;
    size_t mostLow, mostHigh;  // the range of the most calls a frame has
    size_t leastInAFrame;      // at least, in every frame after the first period
  };
  for (Case c : {Case{false, 60, 60, 0}, Case{true, 10, 16, 5}}) {
    SCOPED_TRACE(c.spread ? "spread" : "plain");
    j.lines.clear();
    std::vector<Recorder*> recorders;
    for (int i = 0; i < 60; ++i) {
      auto& r = MakeRecorder("r");
      if (c.spread) {
        EXPECT_GE(r.SpreadPhase(0.1f), 0.0f);
        EXPECT_LT(r.SpreadPhase(0.1f), 0.1f);
        r.InvokeRepeatingSpread("Ping", 0.0f, 0.1f);
      } else {
        r.InvokeRepeating("Ping", 0.0f, 0.1f);
      }
      recorders.push_back(&r);
    }
    size_t most = 0, least = 1000;
    for (int frame = 0; frame < 60; ++frame) {
      const auto before = static_cast<size_t>(j.Count("r.ping"));
      Step(1, 1.0f / 60.0f);
      const size_t calls = static_cast<size_t>(j.Count("r.ping")) - before;
      most = std::max(most, calls);
      if (frame >= 6) least = std::min(least, calls);
    }
    EXPECT_GE(most, c.mostLow);
    EXPECT_LE(most, c.mostHigh);
    EXPECT_GE(least, c.leastInAFrame);
    EXPECT_NEAR(j.Count("r.ping"), 600, 60);  // ten calls each in the second
    for (Recorder* r : recorders) engine().DestroyImmediate(r->gameObject());
  }
}

TEST_F(Scheduling, CancelAllAndUnknownNames) {
  auto& r = MakeRecorder();
  r.Invoke("Ping", 0.1f);
  r.InvokeRepeating("Ping", 0.2f, 1.0f);
  EXPECT_TRUE(r.IsInvoking());
  r.CancelInvoke();
  EXPECT_FALSE(r.IsInvoking());
  r.Invoke("NoSuchMethod", 0.1f);
  EXPECT_TRUE(log.Contains("Recorder has no method named NoSuchMethod"));
  EXPECT_FALSE(r.IsInvoking());
  StepSeconds(1.0);
  EXPECT_EQ(j.Count("r.ping"), 0);
}

TEST_F(Scheduling, CallsRunWhileInactiveAndDieWithTheirComponent) {
  auto& a = MakeRecorder("a");
  a.Invoke("Ping", 0.1f);
  a.gameObject().SetActive(false);
  auto& b = MakeRecorder("b");
  b.Invoke("Ping", 0.1f);
  engine().Destroy(b);
  StepSeconds(0.5);
  EXPECT_EQ(j.Count("a.ping"), 1);
  EXPECT_EQ(j.Count("b.ping"), 0);
}

TEST_F(Scheduling, ACallMadeDuringThePassWaitsForTheNextFrame) {
  struct Chain : Component {
    int calls = 0;
    static void Describe(TypeBuilder<Chain>& t) { t.Method("Again", &Chain::Again); }
    void Again() {
      ++calls;
      Invoke("Again", 0.0f);
    }
  };
  auto& c = GameObject::Create("c").AddComponent<Chain>();
  c.Invoke("Again", 0.0f);
  Step(3);
  EXPECT_EQ(c.calls, 3);
}

// Calls that ran or were cancelled give their places to new ones; calls due
// together still run in the order they were made, and a cancelled call never
// runs the call that took its place.
TEST_F(Scheduling, ReusedPlacesKeepTheOrderOfSchedulingAndDropCancelledCalls) {
  std::vector<Recorder*> r;
  for (const char* name : {"a", "b", "c", "d"}) r.push_back(&MakeRecorder(name));
  struct Round {
    std::vector<int> order;  // recorders scheduled, in this order, all due together
    std::vector<std::string> expected;
  };
  for (const Round& round :
       {Round{{0, 1, 2}, {"a.ping", "b.ping", "c.ping"}}, Round{{2, 0, 3, 1}, {"c.ping", "a.ping", "d.ping", "b.ping"}},
        Round{{3, 2, 1, 0}, {"d.ping", "c.ping", "b.ping", "a.ping"}}}) {
    j.lines.clear();
    for (int i : round.order) r[static_cast<size_t>(i)]->Invoke("Ping", 0.1f);
    StepSeconds(0.2, 0.01f);
    EXPECT_EQ(Pings(), round.expected);
  }
  j.lines.clear();
  r[0]->Invoke("Ping", 0.1f);
  r[0]->CancelInvoke("Ping");
  r[1]->Invoke("Ping", 0.1f);  // takes the cancelled call's place, due at the same time
  r[2]->InvokeRepeating("Ping", 0.1f, 0.1f);
  r[2]->CancelInvoke();
  r[3]->Invoke("Ping", 0.1f);
  StepSeconds(0.35, 0.01f);
  EXPECT_EQ(Pings(), (std::vector<std::string>{"b.ping", "d.ping"}));
  EXPECT_FALSE(r[1]->IsInvoking());
}

TEST_F(Scheduling, SendMessageReachesEveryComponentWithTheMethod) {
  auto& o = GameObject::Create("Target");
  o.AddComponent<Recorder>(j, "one");
  o.AddComponent<Recorder>(j, "two");
  EXPECT_TRUE(SendMessage("Target", "Ping", "x"));
  EXPECT_EQ(j.Count("one.ping") + j.Count("two.ping"), 2);
  EXPECT_FALSE(SendMessage("Nobody", "Ping", ""));
  EXPECT_FALSE(SendMessage("Target", "Pong", ""));
}

}  // namespace
