// Animator, second part: posing bones and driving curve methods from the
// playing states.
#include "platform/animation/Animator.h"

#include "platform/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace platform::animation {

// Gathers one blended value per method name over the layers first and calls the components
// afterwards, so a method gets one final value per pass. Returns false when a called method has
// destroyed or disabled this animator.
bool Animator::ApplyCurves() {
  std::map<std::string, float, std::less<>> values;
  auto sample = [](const AnimatorState& s, double time, const AnimationCurve& curve) {
    double length = s.clip->length;
    // Looping time wraps and other time holds at the end: with a length of 2, time 5 samples at 1
    // when looping and at 2 otherwise. The length test keeps fmod from dividing by zero.
    double t = s.clip->loop && length > 0.0 ? std::fmod(time, length) : std::min(time, length);
    return curve.Evaluate(static_cast<float>(t));
  };
  for (size_t li = 0; li < layers_.size(); ++li) {
    const AnimatorLayer& desc = controller_->layers()[li];
    const LayerRun& run = layers_[li];
    if (run.state < 0) continue;
    const AnimatorState& cur = desc.states[static_cast<size_t>(run.state)];
    if (!cur.clip || cur.clip->curves().empty()) continue;
    const AnimatorState* prev = run.previous >= 0 ? &desc.states[static_cast<size_t>(run.previous)] : nullptr;
    // The share of the current state in the crossfade: 0.1 s into a 0.4 s fade gives 0.25. No fade
    // duration means the current state counts fully.
    float w = run.fadeDuration > 0.0f ? Clamp01(run.fadeElapsed / run.fadeDuration) : 1.0f;
    for (const auto& track : cur.clip->curves()) {
      float v = sample(cur, run.time, track.curve);
      // Only a method keyed by both clips is faded; one that the previous clip lacks takes the
      // current value at once.
      if (prev && prev->clip)
        for (const auto& p : prev->clip->curves())
          if (p.method == track.method) v = Lerp(sample(*prev, run.previousTime, p.curve), v, w);
      // The first layer to key a method sets its value whole, without its weight. Later layers
      // pull it towards theirs: 2, then 4 at weight 0.5, gives 3.
      auto [it, added] = values.try_emplace(track.method, v);
      if (!added) it->second = Lerp(it->second, v, desc.weight);
    }
  }
  if (values.empty()) return true;
  auto components = gameObject().components();
  for (const auto& [method, value] : values) {
    bool handled = false;
    for (auto& c : components) {
      // A method called earlier in this loop may have destroyed a component still in the list.
      if (c->IsDestroyed() || !c->HasMethod(method)) continue;
      c->CallMethod(method, value);
      handled = true;
      // The call may have ended this animator, so no further member is touched.
      if (IsDestroyed() || !isActiveAndEnabled()) return false;
    }
    if (!handled)
      Warn("curve:" + method, "Animator on " + gameObject().name() + ": no component has the curve method " + method);
  }
  return true;
}

Animator::Bone* Animator::BindBone(const std::string& path) {
  // Looks up by the address of the path string first and by its text second. The text is compared
  // even on an address hit, since the address may now hold another path.
  auto known = boneByTrack_.find(&path);
  auto it = known != boneByTrack_.end() && known->second->first == path ? known->second : bones_.find(path);
  if (it == bones_.end()) {
    Bone bone;
    core::Transform* t = path.empty() ? &transform() : transform().Find(path);
    if (t) {
      bone.transform = core::RefTo(t);
      // The rest pose is read once, at first binding and before Pose writes to the bone; later
      // poses are relative to it.
      bone.restPosition = t->localPosition();
      bone.restRotation = t->localRotation();
    } else {
      // The failed entry is stored too, so the hierarchy is not searched again for this path.
      bone.missing = true;
      Warn("bone:" + path, "Animator on " + gameObject().name() + ": no bone at " + path);
    }
    it = bones_.emplace(path, bone).first;
  }
  if (known == boneByTrack_.end())
    boneByTrack_.emplace(&path, it);
  else
    known->second = it;
  if (it->second.missing) return nullptr;
  if (!it->second.transform) return nullptr;
  return &it->second;
}

Animator::PoseTarget* Animator::FindTarget(std::vector<PoseTarget>& list, const std::string& path) {
  for (auto& t : list)
    if (t.path == &path || *t.path == path) return &t;
  return nullptr;
}

void Animator::Pose() {
  auto sample = [](const AnimatorState& s, double time, const BoneTrack& track) {
    double length = s.clip->length;
    double t = s.clip->loop && length > 0.0 ? std::fmod(time, length) : std::min(time, length);
    return s.clip->Sample(track, static_cast<float>(t));
  };
  // Each layer is sampled and crossfaded in layerPose_, then merged into posed_; bones are written
  // only after the last layer, so they never show a partial mix.
  posed_.clear();
  for (size_t li = 0; li < layers_.size(); ++li) {
    const AnimatorLayer& desc = controller_->layers()[li];
    const LayerRun& run = layers_[li];
    if (run.state < 0) continue;
    layerPose_.clear();
    const AnimatorState& cur = desc.states[static_cast<size_t>(run.state)];
    if (cur.clip)
      for (const auto& track : cur.clip->tracks())
        layerPose_.push_back(PoseTarget{&track.bonePath, sample(cur, run.time, track), track.animatesOffset});
    if (run.previous >= 0) {
      float w = run.fadeDuration > 0.0f ? Clamp01(run.fadeElapsed / run.fadeDuration) : 1.0f;
      const AnimatorState& prev = desc.states[static_cast<size_t>(run.previous)];
      fromPose_.clear();
      if (prev.clip)
        for (const auto& track : prev.clip->tracks())
          fromPose_.push_back(PoseTarget{&track.bonePath, sample(prev, run.previousTime, track), track.animatesOffset});
      // Bones keyed only by the previous clip join with a default pose, so they fade out over the
      // crossfade rather than jump.
      for (auto& f : fromPose_)
        if (!FindTarget(layerPose_, *f.path)) layerPose_.push_back(PoseTarget{f.path, BonePose{}, f.offset});
      for (auto& target : layerPose_) {
        PoseTarget* f = FindTarget(fromPose_, *target.path);
        BonePose a = f ? f->pose : BonePose{};
        target.pose.rotation = glm::slerp(a.rotation, target.pose.rotation, w);
        // Offsets blend linearly: from 0 to 2 at w 0.25 gives 0.5.
        target.pose.offset = a.offset + (target.pose.offset - a.offset) * w;
      }
    }
    for (auto& target : layerPose_) {
      if (PoseTarget* p = FindTarget(posed_, *target.path)) {
        p->pose.rotation = glm::slerp(p->pose.rotation, target.pose.rotation, desc.weight);
        p->pose.offset += (target.pose.offset - p->pose.offset) * desc.weight;
        p->offset = p->offset || target.offset;
      } else {
        // The first layer to key a bone enters at full strength; its weight is not used here.
        posed_.push_back(target);
      }
    }
  }
  // The new number marks bones written in this pass, so the last loop can tell which ones no clip
  // keys any more.
  ++posePass_;
  for (auto& target : posed_) {
    Bone* bone = BindBone(*target.path);
    if (!bone) continue;
    bone->transform->SetLocalRotation(bone->restRotation * target.pose.rotation);
    // Position is left alone unless a track animates it, so a rotation-only clip does not
    // overwrite it.
    if (target.offset) bone->transform->SetLocalPosition(bone->restPosition + target.pose.offset);
    bone->offsetPosed = bone->offsetPosed || target.offset;
    bone->atRest = false;
    bone->posedPass = posePass_;
  }
  // Bones keyed earlier but by no clip now go back to rest.
  for (auto& [path, bone] : bones_) {
    if (bone.missing || bone.atRest || bone.posedPass == posePass_ || !bone.transform) continue;
    bone.transform->SetLocalRotation(bone.restRotation);
    if (bone.offsetPosed) bone.transform->SetLocalPosition(bone.restPosition);
    // Rest is written once; after that the bone is skipped until a clip keys it again.
    bone.atRest = true;
  }
}

}  // namespace platform::animation
