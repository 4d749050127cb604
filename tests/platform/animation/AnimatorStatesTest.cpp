/*
 * Checks how an Animator chooses its state and what that state does to the object: transitions,
 * fades, bone poses, layers, root motion and a change of controller. The state tests set a
 * parameter, advance by a frame and read the current state name, since a parameter takes effect
 * only in the next update. The pose tests build objects whose names match the bone paths in the
 * clip and compare local rotations with the expected angles. Update is called directly where one
 * exact clip time matters, and Step where the engine should do the driving.
 */
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/animation/RootMotionReceiver.h"
#include "platform/core/GameObject.h"
#include "tests/support/TestWorld.h"

#include <functional>

using namespace platform;
using namespace platform::animation;

namespace {

// These clips have no keys; for choosing states only their length and looping count.
std::shared_ptr<AnimationClip> Clip(const char* name, float length, bool loop) {
  return std::make_shared<AnimationClip>(name, length, loop);
}

// Idle is the default; every other state is reached by one kind of condition.
ControllerPtr PersonController() {
  auto c = std::make_shared<AnimatorController>("Person");
  c->AddTrigger("Hi").AddBool("Stand").AddInt("Dance").AddFloat("speed").AddTrigger("Die");
  c->AddState("Idle", Clip("idle", 1.0f, true));
  // Must not loop: the way back to Idle waits for the end of this clip.
  c->AddState("Wave", Clip("wave", 0.5f, false));
  c->AddState("Stand", Clip("stand", 1.0f, true));
  c->AddState("Dance2", Clip("dance", 1.0f, true));
  c->AddState("Run", Clip("run", 1.0f, true));
  // No transition leads out of this state, so a person stays here unless Play moves it.
  c->AddState("Dead", Clip("dead", 1.0f, false));
  c->AddTransition("Idle", "Wave").IfTrigger("Hi");
  c->AddTransition("Wave", "Idle").OnClipEnd();
  c->AddTransition("Idle", "Stand").IfBool("Stand", true);
  c->AddTransition("Stand", "Idle").IfBool("Stand", false);
  c->AddTransition("Idle", "Dance2").IfInt("Dance", 2);
  // Leaves on every value other than 2, so the test need not return to the default.
  c->AddTransition("Dance2", "Idle").IfIntNot("Dance", 2);
  // Running starts above 0.5 and ends below 0.1. A speed between them, such as 0.3, keeps
  // whichever of the two states is current, so small changes do not make it flicker.
  c->AddTransition("Idle", "Run").IfGreater("speed", 0.5f).Duration(0.25f);
  c->AddTransition("Run", "Idle").IfLess("speed", 0.1f);
  // Holds for Dead too, so it must not enter its own target again; the any-state test watches for
  // that.
  c->AddAnyStateTransition("Dead").IfTrigger("Die");
  return c;
}

class AnimatorStatesTest : public testing_support::TestWorld {
 protected:
  // Builds a new object and a new controller on each call, so parameters and states do not carry
  // over between callers.
  Animator& MakeAnimator() {
    auto& obj = engine().CreateObject("Person");
    auto& a = obj.AddComponent<Animator>();
    a.SetController(PersonController());
    return a;
  }
};

TEST_F(AnimatorStatesTest, EachConditionKindLeadsToItsStateAndBack) {
  struct Case {
    const char* name;
    std::function<void(Animator&)> enter;
    const char* state;
    std::function<void(Animator&)> leave;
  };
  const Case cases[] = {
      {"bool", [](Animator& a) { a.SetBool("Stand", true); }, "Stand", [](Animator& a) { a.SetBool("Stand", false); }},
      {"int", [](Animator& a) { a.SetInteger("Dance", 2); }, "Dance2", [](Animator& a) { a.SetInteger("Dance", 0); }},
      {"float", [](Animator& a) { a.SetFloat("speed", 0.8f); }, "Run", [](Animator& a) { a.SetFloat("speed", 0.0f); }},
  };
  for (const auto& c : cases) {
    Animator& a = MakeAnimator();
    // The first frame settles in Idle, so the change below can come only from the parameter.
    Step();
    EXPECT_EQ(a.currentStateName(), "Idle") << c.name;
    c.enter(a);
    Step();
    // The target's name is reported from the start of a transition: Run shows here although its
    // fade takes 0.25 s.
    EXPECT_EQ(a.currentStateName(), c.state) << c.name;
    // Half a second, long enough for the fade into Run to finish before the way back is tried.
    Step(30);
    EXPECT_EQ(a.currentStateName(), c.state) << c.name << " stays while the condition holds";
    c.leave(a);
    Step();
    EXPECT_EQ(a.currentStateName(), "Idle") << c.name;
  }
}

TEST_F(AnimatorStatesTest, ThresholdsAreStrictAndIntsMustMatch) {
  Animator& a = MakeAnimator();
  a.SetFloat("speed", 0.5f);  // not above 0.5
  // The transition asks for exactly 2, so a larger number does not count.
  a.SetInteger("Dance", 3);
  Step(5);
  EXPECT_EQ(a.currentStateName(), "Idle");
}

TEST_F(AnimatorStatesTest, TriggerIsConsumedAndClipEndReturns) {
  Animator& a = MakeAnimator();
  a.SetTrigger("Hi");
  Step();
  EXPECT_EQ(a.currentStateName(), "Wave");
  EXPECT_FALSE(a.GetTrigger("Hi"));
  Step(20);  // 0.33 s of a 0.5 s clip
  EXPECT_EQ(a.currentStateName(), "Wave");
  // Now 32 frames, about 0.53 s, have passed since the wave began, just over the clip's 0.5 s.
  Step(12);
  EXPECT_EQ(a.currentStateName(), "Idle");
  Step(60);
  EXPECT_EQ(a.currentStateName(), "Idle") << "the consumed trigger does not wave again";
}

TEST_F(AnimatorStatesTest, AnyStateTransitionLeavesEveryStateOnce) {
  Animator& a = MakeAnimator();
  // Starts from Stand, which has no transition of its own to Dead, so only the any-state one can
  // lead there.
  a.SetBool("Stand", true);
  Step();
  ASSERT_EQ(a.currentStateName(), "Stand");
  a.SetTrigger("Die");
  Step();
  EXPECT_EQ(a.currentStateName(), "Dead");
  float t = a.stateTime();
  Step(10);
  EXPECT_EQ(a.currentStateName(), "Dead");
  // Entering Dead again would set the state time back to zero, so a growing time shows that the
  // state was left alone.
  EXPECT_GT(a.stateTime(), t) << "no re-entry into the same state";
}

TEST_F(AnimatorStatesTest, CrossfadeAndPlay) {
  Animator& a = MakeAnimator();
  a.SetFloat("speed", 1.0f);
  Step();
  EXPECT_EQ(a.currentStateName(), "Run");
  // One frame is about 0.017 s, well inside the fade.
  EXPECT_TRUE(a.IsInTransition());
  Step(20);  // past the 0.25 s fade
  EXPECT_FALSE(a.IsInTransition());
  // Play switches at once and without a fade; no update is needed before the name changes.
  a.Play("Dead");
  EXPECT_EQ(a.currentStateName(), "Dead");
  EXPECT_FALSE(a.IsInTransition());
  // An unknown name is logged and leaves the current state as it was.
  a.Play("NoSuchState");
  EXPECT_EQ(a.currentStateName(), "Dead");
  EXPECT_TRUE(log.Contains("no state NoSuchState"));
}

TEST_F(AnimatorStatesTest, BoneTracksPoseTheHierarchy) {
  auto clip = std::make_shared<AnimationClip>("swing", 1.0f, true);
  clip->AddKey("Arm", 0.0f, Vec3(0, 0, 0), KeyInterpolation::Linear);
  clip->AddKey("Arm", 1.0f, Vec3(90, 0, 0), KeyInterpolation::Linear);
  // With two vectors the first is the rotation and the second a position offset. The path starts
  // below the animator's object and names each parent on the way.
  clip->AddKey("Arm/Hand", 0.0f, Vec3(0), Vec3(0, 0, 0), KeyInterpolation::Linear);
  clip->AddKey("Arm/Hand", 1.0f, Vec3(0), Vec3(0, 1, 0), KeyInterpolation::Linear);
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Swing", clip);
  auto& root = engine().CreateObject("Rig");
  auto& arm = engine().CreateObject("Arm", &root.transform());
  auto& hand = engine().CreateObject("Hand", &arm.transform());
  // The rest position has to be in place before the first update, because the keyed offsets are
  // added to it.
  hand.transform().SetLocalPosition(Vec3(0, 0, 0.5f));
  auto& a = root.AddComponent<Animator>();
  a.SetController(c);
  // Half of the clip: the arm turns 45 of its 90 degrees, and the hand's offset is (0, 0.5, 0),
  // which with the rest position gives (0, 0.5, 0.5).
  a.Update(0.5f);
  EXPECT_NEAR(AngleBetween(arm.transform().localRotation(), QuatFromEuler(Vec3(45, 0, 0))), 0.0f, 0.01f);
  Vec3 p = hand.transform().localPosition();
  EXPECT_NEAR(p.y, 0.5f, 1e-4f);
  EXPECT_NEAR(p.z, 0.5f, 1e-4f) << "offsets add to the rest position";
}

TEST_F(AnimatorStatesTest, UpperLayerOverridesTheBonesItKeys) {
  auto walk = std::make_shared<AnimationClip>("walk", 1.0f, true);
  // A single key gives the same pose at any time, so the checks below do not depend on how far the
  // clip has run.
  walk->AddKey("Arm", 0.0f, Vec3(30, 0, 0)).AddKey("Leg", 0.0f, Vec3(-20, 0, 0));
  auto aim = std::make_shared<AnimationClip>("aim", 1.0f, true);
  aim->AddKey("Arm", 0.0f, Vec3(0, 0, 80));
  auto c = std::make_shared<AnimatorController>();
  c->AddBool("Aim");
  c->AddState("Walk", walk);
  AnimatorLayer& arms = c->AddLayer("Arms");
  // Has no clip and so keys no bones, which lets the walk below show through on the arm.
  arms.AddState("Down");
  arms.AddState("Aiming", aim);
  arms.AddTransition("Down", "Aiming").IfBool("Aim");
  auto& root = engine().CreateObject("Rig");
  auto& arm = engine().CreateObject("Arm", &root.transform());
  auto& leg = engine().CreateObject("Leg", &root.transform());
  auto& a = root.AddComponent<Animator>();
  a.SetController(c);
  a.Update(0.1f);
  EXPECT_NEAR(AngleBetween(arm.transform().localRotation(), QuatFromEuler(Vec3(30, 0, 0))), 0.0f, 0.01f);
  a.SetBool("Aim", true);
  // The transition sets no duration, and the arm is expected to be fully in the aiming pose after
  // this one update.
  a.Update(0.1f);
  EXPECT_EQ(a.currentStateName(1), "Aiming");
  EXPECT_NEAR(AngleBetween(arm.transform().localRotation(), QuatFromEuler(Vec3(0, 0, 80))), 0.0f, 0.01f);
  // The aim clip does not key the leg, so the layer above leaves the walk's rotation there.
  EXPECT_NEAR(AngleBetween(leg.transform().localRotation(), QuatFromEuler(Vec3(-20, 0, 0))), 0.0f, 0.01f);
}

// Takes the root motion itself, as the walking body does through its mover.
class Mover : public core::Component, public RootMotionReceiver {
 public:
  // Only adds up what it is given and leaves the transform alone, so the test can tell who moved
  // the body.
  void OnAnimatorMove(const Vec3& delta) override { moved += delta; }
  Vec3 moved{0.0f};
};

TEST_F(AnimatorStatesTest, RootMotionMovesTheBodyWeightedByItsParameter) {
  auto walk = std::make_shared<AnimationClip>("walk", 1.0f, true);
  // Full speed is 2 m/s, scaled by the walkSpeed parameter; that parameter has no declared default
  // here and the first check expects it to be 0.
  walk->SetRootMotion(2.0f, "walkSpeed");
  auto c = std::make_shared<AnimatorController>();
  c->AddFloat("walkSpeed");
  c->AddState("Walk", walk);

  auto& body = engine().CreateObject("Body");
  // The motion follows the body's own forward direction; this turn takes it from z to x, which is
  // why z must stay near 0.
  body.transform().SetEulerAngles(Vec3(0, 90, 0));  // facing +x
  auto& a = body.AddComponent<Animator>();
  a.SetController(c);
  Step(60);
  EXPECT_NEAR(glm::length(body.transform().position()), 0.0f, 1e-5f) << "weight 0 stands still";
  a.SetFloat("walkSpeed", 0.5f);
  Step(60);  // one second at 2 m/s x 0.5
  EXPECT_NEAR(body.transform().position().x, 1.0f, 1e-3f);
  EXPECT_NEAR(body.transform().position().z, 0.0f, 1e-3f);

  auto& other = engine().CreateObject("Receiver");
  auto& mover = other.AddComponent<Mover>();
  auto& b = other.AddComponent<Animator>();
  b.SetController(c);
  b.SetFloat("walkSpeed", 1.0f);
  // Half a second at 2 m/s with weight 1 gives 1 m, along z this time because this body is not
  // turned.
  Step(30);
  EXPECT_NEAR(mover.moved.z, 1.0f, 1e-3f);
  EXPECT_NEAR(glm::length(other.transform().position()), 0.0f, 1e-6f)
      << "the receiver moves the body, not the animator";
}

}  // namespace

// An animator resolves its transitions' state and parameter names once; a
// parameter first made by a setter, or another controller, must be seen.
TEST_F(AnimatorStatesTest, TransitionsSeeParametersMadeLaterAndANewController) {
  auto first = std::make_shared<AnimatorController>("First");
  first->AddState("Idle", Clip("idle", 1.0f, true));
  first->AddState("Wave", Clip("wave", 1.0f, true));
  first->AddTransition("Idle", "Wave").IfTrigger("Late");  // "Late" is not declared
  auto& a = engine().CreateObject("Person").AddComponent<Animator>();
  a.SetController(first);
  // Makes the animator resolve its transitions while the trigger does not exist yet, so the later
  // update has something outdated to correct.
  a.Update(0.1f);
  ASSERT_EQ(a.currentStateName(), "Idle");
  a.SetTrigger("Late");  // made now (and logged)
  a.Update(0.1f);
  EXPECT_EQ(a.currentStateName(), "Wave");

  // The same names in another order: the indices of the first controller no longer hold.
  auto second = std::make_shared<AnimatorController>("Second");
  // The first controller had Idle, Wave; this one has Wave, Rest, Idle. An index 1 kept for Wave
  // would now mean Rest, and a kept Idle to Wave transition would lead from Wave to Rest.
  second->AddTrigger("Go");
  second->AddState("Wave", Clip("wave", 1.0f, true));
  second->AddState("Rest", Clip("rest", 1.0f, true));
  second->AddState("Idle", Clip("idle", 1.0f, true));
  second->AddTransition("Wave", "Idle").IfTrigger("Go");
  second->AddTransition("Idle", "Rest").IfTrigger("Go");
  a.SetController(second);
  a.Update(0.1f);
  // The new controller begins in its own first state, whatever the old one was playing.
  EXPECT_EQ(a.currentStateName(), "Wave");
  a.SetTrigger("Go");
  a.Update(0.1f);
  EXPECT_EQ(a.currentStateName(), "Idle");
  // The trigger was used up by the step into Idle and has to be set again; one setting does not
  // run through both transitions.
  a.SetTrigger("Go");
  a.Update(0.1f);
  EXPECT_EQ(a.currentStateName(), "Rest");
}

// Bones are bound once per clip track; a new controller keys its own bones.
TEST_F(AnimatorStatesTest, ANewControllerPosesItsOwnBones) {
  auto& root = engine().CreateObject("Rig");
  auto& arm = engine().CreateObject("Arm", &root.transform());
  auto& leg = engine().CreateObject("Leg", &root.transform());
  // Clip and state have the same names for both bones, so a binding remembered by name alone would
  // go on posing the old bone.
  auto swing = [](const char* bone) {
    auto clip = std::make_shared<AnimationClip>("swing", 1.0f, true);
    clip->AddKey(bone, 0.0f, Vec3(0, 0, 0), KeyInterpolation::Linear);
    clip->AddKey(bone, 1.0f, Vec3(90, 0, 0), KeyInterpolation::Linear);
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Swing", clip);
    return c;
  };
  auto& a = root.AddComponent<Animator>();
  a.SetController(swing("Arm"));
  a.Update(0.5f);
  // Applies the pose a second time without moving the clock, now with the bones already bound; the
  // arm must still be at 45 degrees.
  a.Update(0.0f);
  EXPECT_NEAR(AngleBetween(arm.transform().localRotation(), QuatFromEuler(Vec3(45, 0, 0))), 0.0f, 0.01f);
  EXPECT_NEAR(AngleBetween(leg.transform().localRotation(), Quat(1, 0, 0, 0)), 0.0f, 1e-4f);
  a.SetController(swing("Leg"));
  // The new controller starts at time zero: a quarter of 90 is 22.5 degrees. Carrying on from the
  // old 0.5 s would give 67.5.
  a.Update(0.25f);
  EXPECT_NEAR(AngleBetween(leg.transform().localRotation(), QuatFromEuler(Vec3(22.5f, 0, 0))), 0.0f, 0.01f);
}
