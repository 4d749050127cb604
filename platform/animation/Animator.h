#pragma once
// The animation controller component: named trigger / bool / int / float
// parameters, a state machine described by a shared AnimatorController, clip
// playback with crossfades, timed events and bone posing of the object's
// transform hierarchy, and forward root motion.
//
// Hooks: registers with the AnimationSystem on enable and leaves it on
// disable; the system calls Update(deltaTime) once per frame after every
// OnFrame, with scaled time. A disabled animator (or one on an inactive
// object) neither advances nor fires events.
//
// Events call methods by name on every component of this object that
// registered the method; they fire once per pass in time order, also when a
// long frame jumps over several of them, and again on every loop of a
// looping clip. An event that disables the animator, destroys the object or
// changes the state stops the remaining events of that pass.
//
// Curve tracks hand their value each pass to a float method by name.
//
// Root motion: if the object has a RootMotionReceiver component it gets the
// displacement; otherwise, with `applyRootMotion`, the transform moves.
#include "platform/animation/AnimatorController.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::animation {

// Normal: scaled game time (slow motion slows it, a time scale of 0 stops
// it). UnscaledTime: real frame time, for interface panels that animate
// while the game is paused.
enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public core::Component {
 public:
  static void Describe(core::TypeBuilder<Animator>& t);

  bool applyRootMotion = true;
  float speed = 1.0f;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

  // Sets the state machine; parameters go back to their defaults and every
  // layer to its default state.
  void SetController(ControllerPtr controller);
  const ControllerPtr& controller() const { return controller_; }

  // ---- parameters ----
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool GetTrigger(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  // Moves the parameter toward `value` as a critically damped spring that
  // settles in about `dampTime` seconds, advanced by `deltaTime` (callers may
  // pass a constant step rather than the frame time). dampTime <= 0 sets it.
  void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
  float GetFloat(std::string_view name) const;
  bool HasParameter(std::string_view name) const { return params_.count(std::string(name)) != 0; }

  // ---- states ----
  // Jumps to `state` at once (no crossfade), at `normalizedTime` of its clip.
  void Play(std::string_view state, int layer = 0, float normalizedTime = 0.0f);
  void CrossFade(std::string_view state, float duration, int layer = 0);
  const std::string& currentStateName(int layer = 0) const;
  bool IsInState(std::string_view state, int layer = 0) const { return currentStateName(layer) == state; }
  // Seconds played in the current state, and that over the clip length
  // (1.5: halfway through the second pass of a looping clip).
  float stateTime(int layer = 0) const;
  float normalizedTime(int layer = 0) const;
  bool IsInTransition(int layer = 0) const;
  // World displacement the clips carried in the last pass.
  Vec3 deltaPosition() const { return deltaPosition_; }

  // One pass; the AnimationSystem calls it (tests may call it directly).
  void Update(float deltaTime);

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Param {
    ParameterKind kind = ParameterKind::Float;
    float value = 0.0f;
    float velocity = 0.0f;  // of the damped setter
  };
  struct LayerRun {
    int state = -1;
    double time = 0.0;  // seconds in the state, unwrapped
    bool fresh = true;  // nothing played yet: events at 0 still due
    int previous = -1;  // crossfading from
    double previousTime = 0.0;
    float fadeElapsed = 0.0f;
    float fadeDuration = 0.0f;
  };
  struct Bone {
    core::Ref<core::Transform> transform;
    Vec3 restPosition{0.0f};
    Quat restRotation{1, 0, 0, 0};
    bool missing = false;
    bool offsetPosed = false;
    bool atRest = true;
    uint64_t posedPass = 0;
  };
  struct PoseTarget {
    const std::string* path;  // owned by a clip of the controller
    BonePose pose;
    bool offset;
  };
  static PoseTarget* FindTarget(std::vector<PoseTarget>& list, const std::string& path);
  // A transition with its names resolved for this animator: the state
  // indices of the layer and the parameter each condition reads.
  struct TransitionPlan {
    int from = -1;                     // -1: any state; -2: names no state of the layer
    int to = -1;                       // -1: names no state of the layer
    std::vector<const Param*> params;  // per condition; null: not defined
  };

  Param* Find(std::string_view name, ParameterKind kind, bool forWrite);
  const Param* Find(std::string_view name) const;
  void ResetParameters();
  void ResetLayers();
  void Enter(size_t layer, int state, float fade, float normalizedTime);
  bool EvaluateTransitions(size_t layer);
  bool ConditionsHold(const AnimatorTransition& t, const TransitionPlan& plan) const;
  // The plans of every layer, made again when the controller or the set of
  // parameters changed since they were made.
  const std::vector<TransitionPlan>& Plans(size_t layer);
  void ConsumeTriggers(const AnimatorTransition& t);
  float StateSpeed(const AnimatorState& s) const;
  bool FireEvents(const AnimationClip& clip, double from, double to, bool inclusiveFrom);
  float RootMotionOf(const AnimatorState& s, double from, double to) const;
  void Pose();
  bool ApplyCurves();
  Bone* BindBone(const std::string& path);
  void Warn(const std::string& key, const std::string& line) const;

  ControllerPtr controller_;
  std::map<std::string, Param, std::less<>> params_;
  std::vector<LayerRun> layers_;
  std::map<std::string, Bone, std::less<>> bones_;
  // Bones by the address of a clip track's path (owned by the controller's
  // clips); each hit is checked against the bone's own path.
  std::unordered_map<const std::string*, std::map<std::string, Bone, std::less<>>::iterator> boneByTrack_;
  std::vector<std::vector<TransitionPlan>> plans_;
  const AnimatorController* plannedFor_ = nullptr;
  size_t plannedParams_ = 0;
  mutable std::set<std::string, std::less<>> warned_;
  std::vector<PoseTarget> posed_, layerPose_, fromPose_;  // scratch, reused each pass
  uint64_t posePass_ = 0;
  Vec3 deltaPosition_{0.0f};
  uint64_t stateGeneration_ = 0;  // grows on every state change
  bool registered_ = false;
};

}  // namespace platform::animation
