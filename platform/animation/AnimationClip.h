#pragma once
// A clip: a length, looping, an optional forward root-motion speed, timed
// events that call methods by name on the components of the animated object,
// and keyed bone tracks that pose the object's transform hierarchy. Clips are
// built in code by content and shared between animators (read-only once
// playing).
#include "platform/animation/AnimationCurve.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Math.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::animation {

// A call by name at `time` seconds into the clip.
struct AnimationEvent {
  float time = 0.0f;
  std::string method;
  core::MethodArg arg;
};

enum class KeyInterpolation { Linear, Smooth };

// One key of a bone: local rotation in Euler degrees (applied on top of the
// bone's rest rotation) and a local offset (added to its rest position).
struct BoneKey {
  float time = 0.0f;
  Vec3 rotation{0.0f};
  Vec3 offset{0.0f};
};

// Keys of one bone, addressed by a path of child names relative to the
// animated object ("Hips/Spine/ArmL"; empty is the object itself).
struct BoneTrack {
  std::string bonePath;
  KeyInterpolation interpolation = KeyInterpolation::Smooth;
  bool animatesOffset = false;  // false: only the rotation is posed
  std::vector<BoneKey> keys;    // sorted by time
};

// A float curve handed each pass to the method `method` (taking a float) of
// every component of the animated object that has it: how clips animate
// interface properties such as a panel's alpha or offset.
struct CurveTrack {
  std::string method;
  AnimationCurve curve;
};

// A sampled bone pose (rotation relative to rest, offset from rest).
struct BonePose {
  Quat rotation{1, 0, 0, 0};
  Vec3 offset{0.0f};
};

class AnimationClip {
 public:
  explicit AnimationClip(std::string name, float length = 1.0f, bool loop = true);

  std::string name;
  float length;
  bool loop;
  // Forward metres per second the clip carries its object (0: none); when
  // `rootMotionParameter` names a float parameter, the speed is multiplied
  // by its current value.
  float rootMotionSpeed = 0.0f;
  std::string rootMotionParameter;

  // Builders (return *this so content can chain them).
  AnimationClip& AddEvent(float time, std::string method, core::MethodArg arg = {});
  // Adds a key to the track of `bonePath`, creating the track on first use.
  AnimationClip& AddKey(const std::string& bonePath, float time, const Vec3& rotationDegrees,
                        KeyInterpolation interpolation = KeyInterpolation::Smooth);
  AnimationClip& AddKey(const std::string& bonePath, float time, const Vec3& rotationDegrees, const Vec3& offset,
                        KeyInterpolation interpolation = KeyInterpolation::Smooth);
  AnimationClip& SetRootMotion(float speed, std::string weightParameter = {});
  // Adds a key to the curve track of `method`, creating it on first use.
  AnimationClip& AddCurveKey(const std::string& method, float time, float value,
                             CurveInterpolation interpolation = CurveInterpolation::Smooth);

  // Events sorted by time (stable for equal times: insertion order).
  const std::vector<AnimationEvent>& events() const { return events_; }
  const std::vector<BoneTrack>& tracks() const { return tracks_; }
  const std::vector<CurveTrack>& curves() const { return curves_; }
  BonePose Sample(const BoneTrack& track, float time) const;

 private:
  BoneTrack& Track(const std::string& bonePath, KeyInterpolation interpolation);
  static void InsertKey(BoneTrack& track, const BoneKey& key);
  std::vector<AnimationEvent> events_;
  std::vector<BoneTrack> tracks_;
  std::vector<CurveTrack> curves_;
};

using ClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace platform::animation
