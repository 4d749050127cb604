/*
 * Drives coroutines on components through simulated frames and tells from the marks they leave how
 * far each one got. StartRoutine runs a routine up to its first co_await, and later steps resume
 * it once its wait is over. Deactivating or destroying the object, or passing the returned id to
 * StopRoutine, ends it.
 */
#include <gtest/gtest.h>

#include "tests/support/TestWorld.h"

using namespace platform;
using namespace platform::core;

namespace {

class Routines : public testing_support::TestWorld {};

struct Walker : Component {
  std::vector<std::string> marks;
  Routine Walk() {
    marks.push_back("start");
    co_await NextFrame();
    marks.push_back("next");
    co_await WaitSeconds(1.0);
    marks.push_back("waited");
    co_await WaitRealSeconds(1.0);
    marks.push_back("real");
  }
};

TEST_F(Routines, RunToTheFirstWaitAtOnceThenFollowTheirWaits) {
  auto& w = GameObject::Create("w").AddComponent<Walker>();
  w.StartRoutine(w.Walk());
  EXPECT_EQ(w.marks, (std::vector<std::string>{"start"}));
  Step();
  EXPECT_EQ(w.marks.size(), 2u);
  Time::SetTimeScale(0.0f);
  StepSeconds(5.0);
  EXPECT_EQ(w.marks.size(), 2u) << "game-time waits stand still at time scale 0";
  Time::SetTimeScale(1.0f);
  // Slightly more than the 1.0 second wait; the five seconds stepped at scale 0 counted for
  // nothing.
  StepSeconds(1.02);
  ASSERT_EQ(w.marks.size(), 3u);
  Time::SetTimeScale(0.0f);
  StepSeconds(1.02);
  EXPECT_EQ(w.marks.back(), "real") << "real-time waits run on at time scale 0";
}

TEST_F(Routines, StopWhenTheirObjectIsDeactivatedOrDestroyed) {
  auto& a = GameObject::Create("a").AddComponent<Walker>();
  auto& b = GameObject::Create("b").AddComponent<Walker>();
  a.StartRoutine(a.Walk());
  b.StartRoutine(b.Walk());
  a.gameObject().SetActive(false);
  engine().Destroy(b.gameObject());
  StepSeconds(3.0);
  EXPECT_EQ(a.marks.size(), 1u);
  a.gameObject().SetActive(true);
  StepSeconds(3.0);
  EXPECT_EQ(a.marks.size(), 1u) << "a stopped routine does not come back";
}

TEST_F(Routines, CannotStartOnAnInactiveObjectAndCanBeStoppedById) {
  auto& a = GameObject::Create("a").AddComponent<Walker>();
  a.gameObject().SetActive(false);
  // Id 0 means the routine was refused.
  EXPECT_EQ(a.StartRoutine(a.Walk()), 0u);
  EXPECT_TRUE(log.Contains("cannot start"));
  a.gameObject().SetActive(true);
  RoutineId id = a.StartRoutine(a.Walk());
  a.StopRoutine(id);
  StepSeconds(3.0);
  // A single "start" shows two things: the refused routine never entered its body, and the stopped
  // one got no further than its first wait.
  EXPECT_EQ(a.marks, (std::vector<std::string>{"start"}));
}

TEST_F(Routines, ARoutineMayDeactivateItsOwnObject) {
  struct Self : Component {
    int after = 0;
    Routine Run() {
      co_await NextFrame();
      // The routine is stopped from inside its own body, so it must still be able to reach the
      // next co_await, but is never resumed to raise `after`.
      gameObject().SetActive(false);
      co_await NextFrame();
      ++after;
    }
  };
  auto& s = GameObject::Create("s").AddComponent<Self>();
  s.StartRoutine(s.Run());
  Step(4);
  EXPECT_EQ(s.after, 0);
}

}  // namespace
