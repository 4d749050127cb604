/*
 * Advances layered state machines over a shared controller and turns elapsed clip time into
 * events, poses, curve values and root motion. The setters write into one parameter map; Update
 * lets each layer pick a transition from it, moves the layer's clock, fires the events in the
 * crossed interval and tests transitions again. Pose, curves and root motion follow once all
 * layers have run. Event callbacks may re-enter this object, so state changes are counted in
 * stateGeneration_ and a pass stops when that count moves.
 */
#include "platform/animation/Animator.h"

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/RootMotionReceiver.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>

namespace platform::animation {

namespace {
constexpr int kMaxPassesPerFrame = 256;  // a tiny looping clip in a huge frame
const std::string kNoState;
}  // namespace

void Animator::Describe(core::TypeBuilder<Animator>& t) {
  t.Name("Animator");
}

// ---- lifecycle ----

void Animator::OnCreate() {
  // A controller set before creation may already have filled the layers and started a state, which
  // a reset would lose.
  if (layers_.empty()) ResetLayers();
}

void Animator::OnEnable() {
  if (!registered_) {
    core::Engine::Current().System<AnimationSystem>().Register(*this);
    registered_ = true;
  }
}

void Animator::OnDisable() {
  if (registered_) {
    if (auto* sys = core::Engine::Current().FindSystem<AnimationSystem>()) sys->Unregister(*this);
    registered_ = false;
  }
}

void Animator::SetController(ControllerPtr controller) {
  controller_ = std::move(controller);
  // The track map holds iterators into bones_ and is keyed by path addresses inside the old
  // controller's clips, so neither map can outlive the swap.
  boneByTrack_.clear();
  bones_.clear();
  ResetParameters();
  ResetLayers();
}

void Animator::ResetParameters() {
  // The cached plans point into params_; forgetting which controller they were made for forces
  // Plans to rebuild them before those pointers are read again.
  plannedFor_ = nullptr;
  params_.clear();
  if (!controller_) return;
  for (const auto& p : controller_->parameters()) params_[p.name] = Param{p.kind, p.defaultValue, 0.0f};
}

void Animator::ResetLayers() {
  layers_.clear();
  if (!controller_) return;
  layers_.resize(controller_->layers().size());
  // With no fade, the default state starts at time 0 and its events at 0 are still due.
  for (size_t i = 0; i < layers_.size(); ++i) Enter(i, controller_->layers()[i].DefaultStateIndex(), 0.0f, 0.0f);
}

void Animator::Warn(const std::string& key, const std::string& line) const {
  // Each key is logged once per animator, so a problem met every frame does not flood the log.
  if (warned_.insert(key).second) core::Log::Line(line);
}

// ---- parameters ----

Animator::Param* Animator::Find(std::string_view name, ParameterKind kind, bool forWrite) {
  auto it = params_.find(name);
  if (it == params_.end()) {
    // Reads must not create parameters; only the setters do.
    if (!forWrite) return nullptr;
    if (controller_)
      Warn("param:" + std::string(name), "Animator on " + gameObject().name() + ": parameter " + std::string(name) +
                                             " is not defined by " + controller_->name);
    // A write to an undefined name still takes effect: the parameter is created with the kind
    // asked for. The larger map also makes Plans rebuild, so conditions that found nothing under
    // this name can now see it.
    it = params_.emplace(std::string(name), Param{kind, 0.0f, 0.0f}).first;
  }
  // Bool and Trigger can be written through each other's setters. The stored kind stays as it was,
  // and that kind decides whether a transition consumes the value.
  bool compatible = it->second.kind == kind ||
                    (kind == ParameterKind::Bool && it->second.kind == ParameterKind::Trigger) ||
                    (kind == ParameterKind::Trigger && it->second.kind == ParameterKind::Bool);
  if (!compatible) {
    Warn("kind:" + std::string(name),
         "Animator on " + gameObject().name() + ": parameter " + std::string(name) + " has another kind");
    return nullptr;
  }
  return &it->second;
}

const Animator::Param* Animator::Find(std::string_view name) const {
  auto it = params_.find(name);
  return it == params_.end() ? nullptr : &it->second;
}

void Animator::SetTrigger(std::string_view name) {
  if (Param* p = Find(name, ParameterKind::Trigger, true)) p->value = 1.0f;
}
void Animator::ResetTrigger(std::string_view name) {
  if (Param* p = Find(name, ParameterKind::Trigger, true)) p->value = 0.0f;
}
bool Animator::GetTrigger(std::string_view name) const {
  const Param* p = Find(name);
  return p && p->value != 0.0f;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (Param* p = Find(name, ParameterKind::Bool, true)) p->value = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(std::string_view name) const {
  const Param* p = Find(name);
  return p && p->value != 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
  // Parameters of all kinds share one float, which holds integers exactly up to a magnitude of
  // 16777216.
  if (Param* p = Find(name, ParameterKind::Int, true)) p->value = static_cast<float>(value);
}
int Animator::GetInteger(std::string_view name) const {
  const Param* p = Find(name);
  return p ? static_cast<int>(std::lround(p->value)) : 0;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (Param* p = Find(name, ParameterKind::Float, true)) {
    p->value = value;
    // A direct set cancels the spring's momentum, so a later damped call starts from rest.
    p->velocity = 0.0f;
  }
}
float Animator::GetFloat(std::string_view name) const {
  const Param* p = Find(name);
  return p ? p->value : 0.0f;
}

void Animator::SetFloat(std::string_view name, float target, float dampTime, float deltaTime) {
  Param* p = Find(name, ParameterKind::Float, true);
  if (!p) return;
  if (dampTime <= 0.0f) {
    p->value = target;
    p->velocity = 0.0f;
    return;
  }
  // No time has passed: value and velocity stay as they are, ready for the next call.
  if (deltaTime <= 0.0f) return;
  // Critically damped spring with angular frequency 2 / dampTime, integrated
  // with the usual rational approximation of exp(-omega * dt).
  float omega = 2.0f / dampTime;
  // Worked step: value 0, target 1, velocity 0, dampTime 0.2 and deltaTime 0.1 give omega 10, x 1
  // and decay 1 / 2.715 = 0.368. Then change is -1, temp is -1, next is 1 - 2 * 0.368 = 0.263 and
  // the velocity becomes 3.68.
  float x = omega * deltaTime;
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = p->value - target;
  float temp = (p->velocity + omega * change) * deltaTime;
  float next = target + (change + temp) * decay;
  // The velocity is kept in the parameter between calls, which keeps the motion smooth when the
  // target changes midway.
  p->velocity = (p->velocity - omega * temp) * decay;
  // Never overshoot the target.
  if ((target - p->value > 0.0f) == (next > target)) {
    next = target;
    p->velocity = 0.0f;
  }
  p->value = next;
}

// ---- states ----

void Animator::Enter(size_t layer, int state, float fade, float normalizedTime) {
  // Single entry point for state changes: Play, CrossFade, transitions and resets end here. It
  // needs a controller and a valid layer index; an invalid state index leaves the layer as it was.
  LayerRun& run = layers_[layer];
  const auto& states = controller_->layers()[layer].states;
  if (state < 0 || state >= static_cast<int>(states.size())) return;
  // A fade needs a state to leave. Starting one during another fade replaces it: the current state
  // becomes the outgoing one, and the state that was already fading out is dropped.
  if (fade > 0.0f && run.state >= 0) {
    run.previous = run.state;
    run.previousTime = run.time;
    run.fadeElapsed = 0.0f;
    run.fadeDuration = fade;
  } else {
    run.previous = -1;
    run.fadeDuration = 0.0f;
  }
  run.state = state;
  const ClipPtr& clip = states[static_cast<size_t>(state)].clip;
  // Normalized time is scaled to seconds: 0.5 of a 2 second clip starts at 1.0. A state without a
  // clip starts at 0.
  run.time = clip ? static_cast<double>(normalizedTime) * clip->length : 0.0;
  run.fresh = true;
  // Counts re-entering the same state too, so FireEvents notices a restart that leaves the state
  // index unchanged.
  ++stateGeneration_;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  if (!controller_ || layer < 0 || layer >= static_cast<int>(layers_.size())) return;
  int index = controller_->layers()[static_cast<size_t>(layer)].FindState(state);
  if (index < 0) {
    Warn("state:" + std::string(state), "Animator on " + gameObject().name() + ": no state " + std::string(state));
    return;
  }
  Enter(static_cast<size_t>(layer), index, 0.0f, normalizedTime);
}

void Animator::CrossFade(std::string_view state, float duration, int layer) {
  if (!controller_ || layer < 0 || layer >= static_cast<int>(layers_.size())) return;
  int index = controller_->layers()[static_cast<size_t>(layer)].FindState(state);
  if (index < 0) {
    Warn("state:" + std::string(state), "Animator on " + gameObject().name() + ": no state " + std::string(state));
    return;
  }
  Enter(static_cast<size_t>(layer), index, duration, 0.0f);
}

const std::string& Animator::currentStateName(int layer) const {
  if (!controller_ || layer < 0 || layer >= static_cast<int>(layers_.size())) return kNoState;
  int s = layers_[static_cast<size_t>(layer)].state;
  // Returning the shared empty string keeps the reference valid for the caller.
  if (s < 0) return kNoState;
  return controller_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(s)].name;
}

float Animator::stateTime(int layer) const {
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) return 0.0f;
  return static_cast<float>(layers_[static_cast<size_t>(layer)].time);
}

float Animator::normalizedTime(int layer) const {
  if (!controller_ || layer < 0 || layer >= static_cast<int>(layers_.size())) return 0.0f;
  const LayerRun& run = layers_[static_cast<size_t>(layer)];
  if (run.state < 0) return 0.0f;
  const ClipPtr& clip = controller_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(run.state)].clip;
  // A state without a playable length counts as finished, in line with the exit time test in
  // EvaluateTransitions.
  if (!clip || clip->length <= 0.0f) return 1.0f;
  return static_cast<float>(run.time / clip->length);
}

bool Animator::IsInTransition(int layer) const {
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) return false;
  return layers_[static_cast<size_t>(layer)].previous >= 0;
}

const std::vector<Animator::TransitionPlan>& Animator::Plans(size_t layer) {
  // Resolves names to indices and parameter pointers once rather than on each evaluation. The
  // pointers stay valid while parameters are added, because map nodes do not move; clearing the
  // map is covered by ResetParameters. The returned reference lasts until the next rebuild.
  const auto& layers = controller_->layers();
  // Setters can only add parameters, so comparing the count is enough to notice a new one.
  bool stale = plannedFor_ != controller_.get() || plannedParams_ != params_.size() || plans_.size() != layers.size();
  for (size_t li = 0; !stale && li < layers.size(); ++li) stale = plans_[li].size() != layers[li].transitions.size();
  if (stale) {
    plans_.assign(layers.size(), {});
    for (size_t li = 0; li < layers.size(); ++li) {
      for (const auto& t : layers[li].transitions) {
        TransitionPlan plan;
        plan.from = t.from.empty() ? -1 : layers[li].FindState(t.from);
        // A source name that matches no state must not become -1, or the transition would apply
        // from any state; -2 matches no running state.
        if (plan.from < 0 && !t.from.empty()) plan.from = -2;
        plan.to = layers[li].FindState(t.to);
        for (const auto& c : t.conditions) plan.params.push_back(Find(c.parameter));
        plans_[li].push_back(std::move(plan));
      }
    }
    plannedFor_ = controller_.get();
    plannedParams_ = params_.size();
  }
  return plans_[layer];
}

bool Animator::ConditionsHold(const AnimatorTransition& t, const TransitionPlan& plan) const {
  for (size_t i = 0; i < t.conditions.size(); ++i) {
    const AnimatorCondition& c = t.conditions[i];
    const Param* p = plan.params[i];
    // An undefined parameter reads as 0, so IfNot holds and If fails.
    float v = p ? p->value : 0.0f;
    bool ok = false;
    switch (c.mode) {
      case ConditionMode::If:
        ok = v != 0.0f;
        break;
      case ConditionMode::IfNot:
        ok = v == 0.0f;
        break;
      case ConditionMode::Equals:
        // Both sides are rounded to whole numbers first, so 2.4 equals a threshold of 2.
        ok = std::lround(v) == std::lround(c.threshold);
        break;
      case ConditionMode::NotEqual:
        ok = std::lround(v) != std::lround(c.threshold);
        break;
      case ConditionMode::Greater:
        ok = v > c.threshold;
        break;
      case ConditionMode::Less:
        ok = v < c.threshold;
        break;
    }
    // Conditions are combined with AND; an empty list holds, which lets a transition depend on its
    // exit time alone.
    if (!ok) return false;
  }
  return true;
}

void Animator::ConsumeTriggers(const AnimatorTransition& t) {
  // Runs only for a transition that is taken, so a trigger stays set while another condition still
  // blocks it. Parameters are shared by the layers: once one layer consumes a trigger, the layers
  // evaluated after it no longer see it.
  for (const auto& c : t.conditions) {
    auto it = params_.find(c.parameter);
    if (it != params_.end() && it->second.kind == ParameterKind::Trigger) it->second.value = 0.0f;
  }
}

bool Animator::EvaluateTransitions(size_t layer) {
  const AnimatorLayer& desc = controller_->layers()[layer];
  LayerRun& run = layers_[layer];
  // Takes at most one transition per call and returns whether it did. Update calls it twice for a
  // layer, so a layer can change state twice in one pass.
  if (run.state < 0) return false;
  const AnimatorState& current = desc.states[static_cast<size_t>(run.state)];
  const std::vector<TransitionPlan>& plans = Plans(layer);
  // Any-state transitions first, then the current state's, each in the order
  // they were added.
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t ti = 0; ti < desc.transitions.size(); ++ti) {
      const AnimatorTransition& t = desc.transitions[ti];
      const TransitionPlan& plan = plans[ti];
      bool any = plan.from == -1;
      if ((pass == 0) != any) continue;
      if (!any && plan.from != run.state) continue;
      int target = plan.to;
      if (target < 0) {
        Warn("to:" + t.to, "Animator " + controller_->name + ": transition to unknown state " + t.to);
        continue;
      }
      // Without this, an any-state transition whose condition stays true would restart its own
      // target again and again.
      if (any && target == run.state && !t.canTransitionToSelf) continue;
      if (t.hasExitTime) {
        float length = current.clip ? current.clip->length : 0.0f;
        // Time is not wrapped at loops: with a 2 second clip, exit time 0.9 is reached at 1.8
        // seconds and 1.5 at 3 seconds, in the second loop, and it stays reached afterwards. A
        // state with no clip length counts as 1, so exit times up to 1 pass at once.
        double normalized = length > 0.0f ? run.time / length : 1.0;
        // The small tolerance absorbs rounding when the clock lands just short of the exit time.
        if (normalized + 1e-6 < t.exitTime) continue;
      }
      if (t.conditions.empty() && !t.hasExitTime) continue;  // would fire every frame
      if (!ConditionsHold(t, plan)) continue;
      ConsumeTriggers(t);
      Enter(layer, target, t.duration, 0.0f);
      return true;
    }
  }
  return false;
}

float Animator::StateSpeed(const AnimatorState& s) const {
  float v = s.speed * speed;
  // A speed parameter that is not defined reads as 0 and holds the state still.
  if (!s.speedParameter.empty()) v *= GetFloat(s.speedParameter);
  return v;
}

bool Animator::FireEvents(const AnimationClip& clip, double from, double to, bool inclusiveFrom) {
  const auto& events = clip.events();
  // Fires the events in the interval after `from` up to and including `to`, so back-to-back passes
  // neither repeat nor miss one on the border. `inclusiveFrom` also admits events exactly at
  // `from`, for a state that has just been entered. A false result means a callback ended the pass
  // and the caller must stop.
  if (events.empty() || to < from) return true;
  double length = clip.length;
  uint64_t generation = stateGeneration_;
  auto fire = [&](const AnimationEvent& e) {
    auto components = gameObject().components();  // an event may add or remove components
    bool handled = false;
    for (auto& c : components) {
      // The component list was copied, so a component destroyed by an earlier call can still be in
      // it.
      if (c->IsDestroyed() || !c->HasMethod(e.method)) continue;
      c->CallMethod(e.method, e.arg);
      handled = true;
      // Checked after each call, since the next component must not receive an event from a state
      // that has already been left.
      if (IsDestroyed() || !isActiveAndEnabled() || generation != stateGeneration_) return false;
    }
    if (!handled)
      Warn("event:" + e.method,
           "Animator on " + gameObject().name() + ": no component has the event method " + e.method);
    return true;
  };
  auto due = [&](double at) { return (at > from || (inclusiveFrom && at >= from)) && at <= to; };
  if (!clip.loop || length <= 0.0) {
    // A clip that does not loop plays its timeline once, so the interval is cut at the clip's end.
    double lo = std::min(from, length), hi = std::min(to, length);
    // The end was already passed earlier; without this return, nothing new could be due anyway.
    if (from >= length && !inclusiveFrom) return true;
    for (const auto& e : events)
      if ((e.time > lo || (inclusiveFrom && e.time >= lo)) && e.time <= hi)
        if (!fire(e)) return false;
    return true;
  }
  // Walks each loop the interval touches. For length 2, an event at 0.5 and an interval from 1.8
  // to 4.6, loops 0 to 2 put the event at 0.5, 2.5 and 4.5, and the last two fire.
  long first = static_cast<long>(std::floor(from / length));
  long last = static_cast<long>(std::floor(to / length));
  // Bounds the work when the interval spans a huge number of loops; events in loops beyond the
  // limit are skipped.
  last = std::min(last, first + kMaxPassesPerFrame);
  for (long k = first; k <= last; ++k)
    for (const auto& e : events)
      if (due(static_cast<double>(k) * length + e.time))
        if (!fire(e)) return false;
  return true;
}

float Animator::RootMotionOf(const AnimatorState& s, double from, double to) const {
  if (!s.clip || s.clip->rootMotionSpeed == 0.0f) return 0.0f;
  double advanced = to - from;
  // Past its end a one-shot clip carries nothing: with length 1, going from 0.9 to 1.3 counts as
  // 0.1 seconds. A looping clip counts the whole interval.
  if (!s.clip->loop) advanced = std::min(to, double(s.clip->length)) - std::min(from, double(s.clip->length));
  float weight = s.clip->rootMotionParameter.empty() ? 1.0f : GetFloat(s.clip->rootMotionParameter);
  return static_cast<float>(advanced) * s.clip->rootMotionSpeed * weight;
}

// ---- the pass ----

void Animator::Update(float deltaTime) {
  // Cleared before any early return, so a pass that moves nothing reports zero displacement.
  deltaPosition_ = Vec3(0.0f);
  if (!controller_ || !isActiveAndEnabled() || deltaTime < 0.0f) return;
  ControllerPtr keep = controller_;  // an event may swap the controller mid-pass
  if (layers_.size() != controller_->layers().size()) ResetLayers();
  float forward = 0.0f;
  for (size_t li = 0; li < layers_.size(); ++li) {
    const AnimatorLayer& desc = controller_->layers()[li];
    if (desc.states.empty()) continue;
    // Reacts to parameters set since the last pass before the clock moves, so a new state already
    // plays for this frame's time.
    EvaluateTransitions(li);
    LayerRun& run = layers_[li];
    if (run.state < 0) continue;
    const AnimatorState& state = desc.states[static_cast<size_t>(run.state)];
    double from = run.time;
    double to = from + static_cast<double>(deltaTime) * StateSpeed(state);
    if (to < from) to = from;  // clips do not play backwards
    bool inclusive = run.fresh;
    // The clock and the fresh flag are stored before events fire. Callbacks then read the new
    // time, and if one enters a state, its start time and fresh flag are not overwritten here.
    run.time = to;
    run.fresh = false;
    float motion = RootMotionOf(state, from, to);
    if (run.previous >= 0) {
      const AnimatorState& prev = desc.states[static_cast<size_t>(run.previous)];
      double pFrom = run.previousTime;
      // The outgoing state keeps playing at its own speed for root motion, but its events no
      // longer fire.
      run.previousTime += std::max(0.0, static_cast<double>(deltaTime) * StateSpeed(prev));
      // The weight is taken before the fade advances, so the first pass of a fade is all outgoing
      // motion. At 0.05 of a 0.2 second fade, w is 0.25: steps of 0.4 in and 0.8 out blend to 0.1
      // + 0.6 = 0.7.
      float w = run.fadeDuration > 0.0f ? Clamp01(run.fadeElapsed / run.fadeDuration) : 1.0f;
      motion = motion * w + RootMotionOf(prev, pFrom, run.previousTime) * (1.0f - w);
      run.fadeElapsed += deltaTime;
      if (run.fadeElapsed >= run.fadeDuration) run.previous = -1;
    }
    if (li == 0) forward = motion;  // root motion comes from the base layer
    // Stopping here also skips the remaining layers, the pose, the curves and the root motion of
    // this pass.
    if (state.clip && !FireEvents(*state.clip, from, to, inclusive)) return;
    if (!isActiveAndEnabled()) return;
    EvaluateTransitions(li);  // clip ends reached in this pass
  }
  Pose();
  // Curve values go to component methods as well, so this step can also end the pass before the
  // object is moved.
  if (!ApplyCurves()) return;
  if (forward != 0.0f) {
    // Turns the signed distance into a world vector along the facing the object has after events,
    // pose and curves have run.
    deltaPosition_ = transform().forward() * forward;
    if (auto* receiver = gameObject().GetComponent<RootMotionReceiver>())
      receiver->OnAnimatorMove(deltaPosition_);
    else if (applyRootMotion)
      transform().Translate(deltaPosition_, core::Space::World);
  }
}

}  // namespace platform::animation
