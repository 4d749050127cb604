#pragma once
// The description of an animation state machine, built in code by content
// and shared by every animator of a template: declared parameters with their
// kinds and defaults, and one or more layers of states (a clip and a speed)
// joined by transitions. Read-only once animators use it.
//
//   auto c = std::make_shared<AnimatorController>();
//   c->AddTrigger("Shoot");
//   c->AddState("Idle", idleClip);            // the first state is the default
//   c->AddState("Fire", fireClip);
//   c->AddTransition("Idle", "Fire").IfTrigger("Shoot").Duration(0.05f);
//   c->AddTransition("Fire", "Idle").OnClipEnd();
//   c->AddAnyStateTransition("Dead").IfTrigger("Die");
#include "platform/animation/AnimationClip.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::animation {

enum class ParameterKind { Trigger, Bool, Int, Float };

struct AnimatorParameter {
  std::string name;
  ParameterKind kind = ParameterKind::Float;
  float defaultValue = 0.0f;  // bools and ints as 0/1 and whole numbers
};

enum class ConditionMode { If, IfNot, Equals, NotEqual, Greater, Less };

// One test on a parameter; a transition fires when all of its conditions hold.
// If / IfNot read triggers and bools; Equals / NotEqual read ints; Greater /
// Less compare ints or floats with `threshold`.
struct AnimatorCondition {
  ConditionMode mode = ConditionMode::If;
  std::string parameter;
  float threshold = 0.0f;
};

struct AnimatorTransition {
  std::string from;  // empty: any state
  std::string to;
  std::vector<AnimatorCondition> conditions;
  // With an exit time the transition also waits until the state's normalised
  // time reaches `exitTime` (1 = the end of the clip; for a looping clip the
  // end of its first pass, and any time after). Without conditions that alone
  // fires it.
  bool hasExitTime = false;
  float exitTime = 1.0f;
  float duration = 0.0f;             // crossfade seconds
  bool canTransitionToSelf = false;  // any-state transitions only

  AnimatorTransition& IfTrigger(std::string parameter);
  AnimatorTransition& IfBool(std::string parameter, bool value = true);
  AnimatorTransition& IfInt(std::string parameter, int value);
  AnimatorTransition& IfIntNot(std::string parameter, int value);
  AnimatorTransition& IfGreater(std::string parameter, float threshold);
  AnimatorTransition& IfLess(std::string parameter, float threshold);
  AnimatorTransition& OnClipEnd(float normalizedExitTime = 1.0f);
  AnimatorTransition& Duration(float seconds);
  AnimatorTransition& ToSelf(bool allowed = true);
};

struct AnimatorState {
  std::string name;
  ClipPtr clip;  // may be empty: a state that only waits
  float speed = 1.0f;
  // Optional float parameter multiplying `speed` (e.g. a walk scaled by pace).
  std::string speedParameter;
};

struct AnimatorLayer {
  std::string name;
  float weight = 1.0f;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;  // in priority order
  std::string defaultState;                     // empty: the first state

  AnimatorState& AddState(std::string stateName, ClipPtr clip = {}, float speed = 1.0f);
  AnimatorTransition& AddTransition(std::string from, std::string to);
  AnimatorTransition& AddAnyStateTransition(std::string to);
  int FindState(std::string_view stateName) const;
  int DefaultStateIndex() const;
};

class AnimatorController {
 public:
  explicit AnimatorController(std::string name = "Controller");

  std::string name;

  AnimatorController& AddTrigger(std::string parameter);
  AnimatorController& AddBool(std::string parameter, bool defaultValue = false);
  AnimatorController& AddInt(std::string parameter, int defaultValue = 0);
  AnimatorController& AddFloat(std::string parameter, float defaultValue = 0.0f);
  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
  const AnimatorParameter* FindParameter(std::string_view parameter) const;

  // Layer 0 exists from the start; later layers override the bones they key.
  AnimatorLayer& AddLayer(std::string layerName, float weight = 1.0f);
  AnimatorLayer& layer(int index) { return layers_.at(static_cast<size_t>(index)); }
  const std::vector<AnimatorLayer>& layers() const { return layers_; }

  // Shorthands on layer 0.
  AnimatorState& AddState(std::string stateName, ClipPtr clip = {}, float speed = 1.0f);
  AnimatorTransition& AddTransition(std::string from, std::string to);
  AnimatorTransition& AddAnyStateTransition(std::string to);

 private:
  AnimatorController& Declare(std::string parameter, ParameterKind kind, float defaultValue);
  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimatorLayer> layers_;
};

using ControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace platform::animation
