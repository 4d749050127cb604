/*
 * Builds an animation state machine in memory: declared parameters, then layers of states joined
 * by transitions. The transition methods edit their object and return it, so calls chain. AddState
 * and AddTransition hand back references into vectors, good only until that vector grows, so
 * finish one chain before adding the next item. The names a transition refers to are stored as
 * given, so a state may be added after the transitions that use it.
 */
#include "platform/animation/AnimatorController.h"

#include "platform/core/Log.h"

namespace platform::animation {

// ---- transitions ----

AnimatorTransition& AnimatorTransition::IfTrigger(std::string parameter) {
  // Triggers share the If mode with bools; the zero threshold only fills the field.
  conditions.push_back({ConditionMode::If, std::move(parameter), 0.0f});
  return *this;
}
AnimatorTransition& AnimatorTransition::IfBool(std::string parameter, bool value) {
  conditions.push_back({value ? ConditionMode::If : ConditionMode::IfNot, std::move(parameter), 0.0f});
  return *this;
}
AnimatorTransition& AnimatorTransition::IfInt(std::string parameter, int value) {
  // Whole numbers up to 16,777,216 survive the cast to float exactly, so equality tests are
  // reliable within that range.
  conditions.push_back({ConditionMode::Equals, std::move(parameter), static_cast<float>(value)});
  return *this;
}
AnimatorTransition& AnimatorTransition::IfIntNot(std::string parameter, int value) {
  conditions.push_back({ConditionMode::NotEqual, std::move(parameter), static_cast<float>(value)});
  return *this;
}
AnimatorTransition& AnimatorTransition::IfGreater(std::string parameter, float threshold) {
  conditions.push_back({ConditionMode::Greater, std::move(parameter), threshold});
  return *this;
}
AnimatorTransition& AnimatorTransition::IfLess(std::string parameter, float threshold) {
  conditions.push_back({ConditionMode::Less, std::move(parameter), threshold});
  return *this;
}
AnimatorTransition& AnimatorTransition::OnClipEnd(float normalizedExitTime) {
  hasExitTime = true;
  exitTime = normalizedExitTime;
  return *this;
}
AnimatorTransition& AnimatorTransition::Duration(float seconds) {
  // Negative input and NaN both fail the comparison and become 0, which the pose code treats as an
  // instant cut.
  duration = seconds > 0.0f ? seconds : 0.0f;
  return *this;
}
AnimatorTransition& AnimatorTransition::ToSelf(bool allowed) {
  canTransitionToSelf = allowed;
  return *this;
}

// ---- layers ----

AnimatorState& AnimatorLayer::AddState(std::string stateName, ClipPtr clip, float speed) {
  // Replacing in place keeps the state's index, so the first state stays the first. The whole
  // entry is overwritten, including any speedParameter set on the earlier one.
  if (int i = FindState(stateName); i >= 0) {
    core::Log::Line("Animator layer " + name + ": state " + stateName + " defined twice, keeping the last");
    states[static_cast<size_t>(i)] = AnimatorState{std::move(stateName), std::move(clip), speed, {}};
    return states[static_cast<size_t>(i)];
  }
  states.push_back(AnimatorState{std::move(stateName), std::move(clip), speed, {}});
  return states.back();
}

AnimatorTransition& AnimatorLayer::AddTransition(std::string from, std::string to) {
  AnimatorTransition t;
  t.from = std::move(from);
  t.to = std::move(to);
  transitions.push_back(std::move(t));
  return transitions.back();
}

AnimatorTransition& AnimatorLayer::AddAnyStateTransition(std::string to) {
  return AddTransition({}, std::move(to));
}

int AnimatorLayer::FindState(std::string_view stateName) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

int AnimatorLayer::DefaultStateIndex() const {
  if (states.empty()) return -1;
  // An unset name picks the first state, and so does a name that matches none: with states Idle
  // and Fire, a defaultState of Run gives 0. Only a layer without states gives -1.
  int i = defaultState.empty() ? 0 : FindState(defaultState);
  return i < 0 ? 0 : i;
}

// ---- controller ----

AnimatorController::AnimatorController(std::string name_) : name(std::move(name_)) {
  // The shorthands index layers_[0] without a check, so this layer must exist from construction
  // on.
  layers_.push_back(AnimatorLayer{"Base", 1.0f, {}, {}, {}});
}

AnimatorController& AnimatorController::Declare(std::string parameter, ParameterKind kind, float defaultValue) {
  // Declaring a name again overwrites kind and default in its old slot, so names stay unique and
  // FindParameter has one possible match.
  for (auto& p : parameters_) {
    if (p.name == parameter) {
      p.kind = kind;
      p.defaultValue = defaultValue;
      return *this;
    }
  }
  parameters_.push_back(AnimatorParameter{std::move(parameter), kind, defaultValue});
  return *this;
}

AnimatorController& AnimatorController::AddTrigger(std::string parameter) {
  return Declare(std::move(parameter), ParameterKind::Trigger, 0.0f);
}
AnimatorController& AnimatorController::AddBool(std::string parameter, bool defaultValue) {
  return Declare(std::move(parameter), ParameterKind::Bool, defaultValue ? 1.0f : 0.0f);
}
AnimatorController& AnimatorController::AddInt(std::string parameter, int defaultValue) {
  return Declare(std::move(parameter), ParameterKind::Int, static_cast<float>(defaultValue));
}
AnimatorController& AnimatorController::AddFloat(std::string parameter, float defaultValue) {
  return Declare(std::move(parameter), ParameterKind::Float, defaultValue);
}

const AnimatorParameter* AnimatorController::FindParameter(std::string_view parameter) const {
  for (auto& p : parameters_)
    if (p.name == parameter) return &p;
  return nullptr;
}

AnimatorLayer& AnimatorController::AddLayer(std::string layerName, float weight) {
  // Growing the vector may move the layers, so references from an earlier AddLayer or layer() must
  // not be used after this.
  layers_.push_back(AnimatorLayer{std::move(layerName), weight, {}, {}, {}});
  return layers_.back();
}

AnimatorState& AnimatorController::AddState(std::string stateName, ClipPtr clip, float speed) {
  return layers_[0].AddState(std::move(stateName), std::move(clip), speed);
}
AnimatorTransition& AnimatorController::AddTransition(std::string from, std::string to) {
  return layers_[0].AddTransition(std::move(from), std::move(to));
}
AnimatorTransition& AnimatorController::AddAnyStateTransition(std::string to) {
  return layers_[0].AddAnyStateTransition(std::move(to));
}

}  // namespace platform::animation
