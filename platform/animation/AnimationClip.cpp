/*
 * Builds a clip from events, bone keys and curve keys, and works out a bone's pose at a given
 * time. Event and key times are clamped to the clip's length, and events and bone keys are
 * inserted in time order, which the binary search in Sample depends on. Tracks and curves are
 * created when first named, and most builders return the clip so calls can be chained.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>

namespace platform::animation {

// A negative length becomes 0, which keeps the range used by the later clamps valid.
AnimationClip::AnimationClip(std::string name_, float length_, bool loop_)
    : name(std::move(name_)), length(std::max(length_, 0.0f)), loop(loop_) {}

AnimationClip& AnimationClip::AddEvent(float time, std::string method, core::MethodArg arg) {
  AnimationEvent e{std::clamp(time, 0.0f, length), std::move(method), std::move(arg)};
  // upper_bound puts an event behind those with an equal time, so simultaneous events keep the
  // order in which they were added.
  auto at = std::upper_bound(events_.begin(), events_.end(), e.time,
                             [](float t, const AnimationEvent& other) { return t < other.time; });
  events_.insert(at, std::move(e));
  return *this;
}

// The interpolation counts only when the track is created; for a path already known, the argument
// is ignored and the first choice stays.
BoneTrack& AnimationClip::Track(const std::string& bonePath, KeyInterpolation interpolation) {
  for (auto& t : tracks_)
    if (t.bonePath == bonePath) return t;
  tracks_.push_back(BoneTrack{bonePath, interpolation, false, {}});
  return tracks_.back();
}

AnimationClip& AnimationClip::AddKey(const std::string& bonePath, float time, const Vec3& rotationDegrees,
                                     KeyInterpolation interpolation) {
  // Leaves animatesOffset as it was. On a track that already animates its offset, this key
  // therefore stands for an offset of zero.
  InsertKey(Track(bonePath, interpolation), BoneKey{std::clamp(time, 0.0f, length), rotationDegrees, Vec3(0.0f)});
  return *this;
}

AnimationClip& AnimationClip::AddKey(const std::string& bonePath, float time, const Vec3& rotationDegrees,
                                     const Vec3& offset, KeyInterpolation interpolation) {
  BoneTrack& track = Track(bonePath, interpolation);
  track.animatesOffset = true;
  InsertKey(track, BoneKey{std::clamp(time, 0.0f, length), rotationDegrees, offset});
  return *this;
}

void AnimationClip::InsertKey(BoneTrack& track, const BoneKey& key) {
  // Keys with equal times stay in the order added, which allows a jump: with A and then B both at
  // 1, the pose eases into A before 1 and starts from B at 1.
  auto at = std::upper_bound(track.keys.begin(), track.keys.end(), key.time,
                             [](float t, const BoneKey& other) { return t < other.time; });
  track.keys.insert(at, key);
}

AnimationClip& AnimationClip::SetRootMotion(float speed, std::string weightParameter) {
  rootMotionSpeed = speed;
  rootMotionParameter = std::move(weightParameter);
  return *this;
}

AnimationClip& AnimationClip::AddCurveKey(const std::string& method, float time, float value,
                                          CurveInterpolation interpolation) {
  for (auto& c : curves_) {
    if (c.method == method) {
      c.curve.AddKey(std::clamp(time, 0.0f, length), value);
      return *this;
    }
  }
  curves_.push_back(CurveTrack{method, AnimationCurve({}, interpolation)});
  curves_.back().curve.AddKey(std::clamp(time, 0.0f, length), value);
  return *this;
}

BonePose AnimationClip::Sample(const BoneTrack& track, float time) const {
  BonePose pose;
  if (track.keys.empty()) return pose;
  const auto& keys = track.keys;
  // Times before the first key hold its pose. Together with the check on the last key, this
  // ensures that the search below finds a key on both sides.
  if (time <= keys.front().time || keys.size() == 1) {
    pose.rotation = QuatFromEuler(keys.front().rotation);
    pose.offset = keys.front().offset;
    return pose;
  }
  if (time >= keys.back().time) {
    pose.rotation = QuatFromEuler(keys.back().rotation);
    pose.offset = keys.back().offset;
    return pose;
  }
  auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const BoneKey& k) { return t < k.time; });
  const BoneKey& b = *next;
  const BoneKey& a = *(next - 1);
  float span = b.time - a.time;
  // With keys at 1 and 3 and time 1.5, u is 0.25; smoothing turns it into 0.15625, a slower start
  // that is matched by a slower end.
  float u = span > 0.0f ? (time - a.time) / span : 1.0f;
  if (track.interpolation == KeyInterpolation::Smooth) u = u * u * (3.0f - 2.0f * u);
  // Euler values are interpolated as angles so that keys such as 0 -> 90 -> 0
  // swing the way the animator wrote them, then turned into a rotation.
  pose.rotation = QuatFromEuler(a.rotation + (b.rotation - a.rotation) * u);
  pose.offset = a.offset + (b.offset - a.offset) * u;
  return pose;
}

}  // namespace platform::animation
