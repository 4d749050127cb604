/*
 * Checks which clip events and curve values an Animator delivers to the components on its object
 * as time passes. Apart from the curve evaluation at the end, the tests put one clip into a
 * single-state controller, advance it and read what EventLog stored. Direct Update calls give one
 * long frame of a chosen length, while Step goes through the engine and so brings in enabling,
 * object activity and the time scale. Clips name their targets as strings, which have to match the
 * names given in Describe.
 */
#include "platform/animation/AnimationCurve.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "tests/support/TestWorld.h"

#include <string>
#include <vector>

using namespace platform;
using namespace platform::animation;

namespace {

// Records the events it receives, in order.
class EventLog : public core::Component {
 public:
  static void Describe(core::TypeBuilder<EventLog>& t) {
    t.Name("EventLog");
    t.Method("Note", &EventLog::Note);
    t.Method("Count", &EventLog::Count);
    t.Method("StopAnimator", &EventLog::StopAnimator);
    t.Method("SetAlpha", &EventLog::SetAlpha);
  }
  void SetAlpha(float a) { alpha = a; }
  // Starts outside the 0 to 1 range of the fade curve, so reading 0 proves that the curve was
  // applied.
  float alpha = -1.0f;
  void Note(const std::string& s) { calls.push_back(s); }
  void Count(int n) { calls.push_back(std::to_string(n)); }
  void StopAnimator() {
    calls.push_back("stop");
    // Disables the animator from within its own event call, while later events of the same frame
    // may still be waiting.
    GetComponent<Animator>()->SetEnabled(false);
  }
  std::vector<std::string> calls;
};

class AnimationEventsTest : public testing_support::TestWorld {
 protected:
  // The lone state is also the one the animator starts in. The log comes back through the events
  // pointer and belongs to the created object.
  Animator& Make(std::shared_ptr<AnimationClip> clip, EventLog*& events) {
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Only", std::move(clip));
    auto& obj = engine().CreateObject("Animated");
    events = &obj.AddComponent<EventLog>();
    auto& a = obj.AddComponent<Animator>();
    a.SetController(c);
    return a;
  }
  static std::shared_ptr<AnimationClip> AbcClip(bool loop) {
    auto clip = std::make_shared<AnimationClip>("abc", 1.0f, loop);
    clip->AddEvent(0.9f, "Note", std::string("C"));  // added out of order on purpose
    clip->AddEvent(0.2f, "Note", std::string("A"));
    clip->AddEvent(0.5f, "Note", std::string("B"));
    return clip;
  }
};

TEST_F(AnimationEventsTest, LongFrameFiresEveryPassedEventInOrderAcrossLoops) {
  EventLog* events = nullptr;
  Animator& a = Make(AbcClip(true), events);
  // One frame passes 0.2, 0.5, 0.9, 1.2, 1.5, 1.9, 2.2 and 2.5. The last B lies exactly on the end
  // of the frame, so the end counts as passed; the next frame must not fire it again.
  a.Update(2.5f);
  EXPECT_EQ(events->calls, (std::vector<std::string>{"A", "B", "C", "A", "B", "C", "A", "B"}));
  a.Update(0.3f);  // 2.8: nothing new
  a.Update(0.1f);  // 2.9: C once
  EXPECT_EQ(events->calls.size(), 9u);
  EXPECT_EQ(events->calls.back(), "C");
}

TEST_F(AnimationEventsTest, FramesThroughTheEngineFireEachEventOncePerPass) {
  EventLog* events = nullptr;
  Make(AbcClip(true), events);
  // The nearest events to the end are at 1.9 and 2.2, so rounding in the summed frame times cannot
  // change the count.
  Step(120, 1.0f / 60.0f);  // two seconds
  EXPECT_EQ(events->calls, (std::vector<std::string>{"A", "B", "C", "A", "B", "C"}));
}

TEST_F(AnimationEventsTest, OneShotClipFiresOnceAndEventsAtZeroFireOnEntry) {
  auto clip = AbcClip(false);
  // Carries an int, which Count logs as "7"; this covers the other argument type as well as time
  // zero.
  clip->AddEvent(0.0f, "Count", 7);
  // Lies exactly on the clip's length and must still fire, although the clip does not wrap.
  clip->AddEvent(1.0f, "Note", std::string("end"));
  EventLog* events = nullptr;
  Animator& a = Make(clip, events);
  a.Update(0.1f);
  EXPECT_EQ(events->calls, (std::vector<std::string>{"7"}));
  a.Update(5.0f);
  EXPECT_EQ(events->calls, (std::vector<std::string>{"7", "A", "B", "C", "end"}));
  // The clip has already ended, so the count stays at the five calls made so far.
  a.Update(5.0f);
  EXPECT_EQ(events->calls.size(), 5u);
}

TEST_F(AnimationEventsTest, DisabledAnimatorNeitherAdvancesNorFires) {
  EventLog* events = nullptr;
  Animator& a = Make(AbcClip(true), events);
  Step(6);  // 0.1 s
  a.SetEnabled(false);
  float t = a.stateTime();
  Step(120);
  EXPECT_TRUE(events->calls.empty());
  EXPECT_FLOAT_EQ(a.stateTime(), t);
  a.Update(1.0f);  // a direct call on a disabled animator does nothing either
  EXPECT_TRUE(events->calls.empty());

  // Time spent disabled is not made up: the animator goes on from 0.1 s rather than jumping ahead
  // two seconds.
  a.SetEnabled(true);
  Step(6);  // 0.2 s: A is due
  EXPECT_EQ(events->calls, (std::vector<std::string>{"A"}));

  // The same holds for an inactive object.
  a.gameObject().SetActive(false);
  Step(120);
  EXPECT_EQ(events->calls.size(), 1u);
}

TEST_F(AnimationEventsTest, EventThatDisablesTheAnimatorStopsTheRestOfThePass) {
  auto clip = std::make_shared<AnimationClip>("stop", 1.0f, true);
  clip->AddEvent(0.1f, "Note", std::string("before"));
  clip->AddEvent(0.2f, "StopAnimator");
  clip->AddEvent(0.3f, "Note", std::string("after"));
  EventLog* events = nullptr;
  Animator& a = Make(clip, events);
  // All three events fall into this one update, so the enabled state has to be looked at again
  // between events, not just at the start.
  a.Update(1.0f);
  EXPECT_EQ(events->calls, (std::vector<std::string>{"before", "stop"}));
}

TEST_F(AnimationEventsTest, EventWithoutReceiverIsLoggedOnce) {
  auto clip = std::make_shared<AnimationClip>("lost", 0.5f, true);
  clip->AddEvent(0.1f, "NobodyHasThis");
  EventLog* events = nullptr;
  Animator& a = Make(clip, events);
  // Passes the event six times, at 0.1, 0.6, 1.1, 1.6, 2.1 and 2.6 s, yet only one line is logged.
  a.Update(3.0f);
  EXPECT_EQ(log.Count("no component has the event method NobodyHasThis"), 1);
}

TEST_F(AnimationEventsTest, CurveTracksDriveFloatMethodsAlsoWhilePausedInUnscaledMode) {
  auto fade = std::make_shared<AnimationClip>("fade", 1.0f, false);
  fade->AddCurveKey("SetAlpha", 0.0f, 0.0f, CurveInterpolation::Linear);
  fade->AddCurveKey("SetAlpha", 1.0f, 1.0f, CurveInterpolation::Linear);
  EventLog* events = nullptr;
  Animator& a = Make(fade, events);
  core::Time::SetTimeScale(0.0f);  // the game is paused
  Step(15, 1.0f / 60.0f);
  // Zero instead of the initial -1 shows that the curve is still evaluated at time 0 during the
  // pause.
  EXPECT_FLOAT_EQ(events->alpha, 0.0f) << "scaled time stands still";
  a.updateMode = AnimatorUpdateMode::UnscaledTime;
  Step(30, 1.0f / 60.0f);
  EXPECT_NEAR(events->alpha, 0.5f, 1e-4f);
  // Reaches 1.5 s in all, past the end of the clip, where the last key's value holds.
  Step(60, 1.0f / 60.0f);
  EXPECT_FLOAT_EQ(events->alpha, 1.0f);
}

TEST_F(AnimationEventsTest, CurvesEvaluateBetweenAndBeyondTheirKeys) {
  struct Case {
    CurveInterpolation mode;
    float at;
    float value;
  };
  // Times before the first or after the last key take that key's value. Linear at 0.5 lies halfway
  // from 2 to 6, giving 4. Smooth at 0.25 uses 3t² - 2t³ = 0.1875 - 0.03125 = 0.15625 of the way,
  // giving 2.625. Step holds 2 until the key at 1.0 is reached, then gives 6.
  const Case cases[] = {
      {CurveInterpolation::Linear, -1.0f, 2.0f}, {CurveInterpolation::Linear, 0.5f, 4.0f},
      {CurveInterpolation::Linear, 5.0f, 2.0f},  {CurveInterpolation::Smooth, 0.25f, 2.0f + 4.0f * 0.15625f},
      {CurveInterpolation::Step, 0.9f, 2.0f},    {CurveInterpolation::Step, 1.0f, 6.0f},
  };
  for (const auto& c : cases) {
    AnimationCurve curve({{0.0f, 2.0f}, {2.0f, 2.0f}, {1.0f, 6.0f}}, c.mode);  // keys sorted on insertion
    EXPECT_NEAR(curve.Evaluate(c.at), c.value, 1e-5f) << int(c.mode) << " at " << c.at;
    // The length is the latest key time, not the time of the key given last, which is 1.
    EXPECT_FLOAT_EQ(curve.length(), 2.0f);
  }
  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(1.0f), 0.0f);
}

}  // namespace
