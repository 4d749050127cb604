#pragma once
// A float over time given by keys, read linearly or smoothly between them and
// held flat before the first and after the last key. Clips use curves to
// drive interface properties by name (alpha, fill, slide); components that
// rise or fade along a designer's profile evaluate one directly.
#include <vector>

namespace platform::animation {

enum class CurveInterpolation { Linear, Smooth, Step };

struct CurveKey {
  float time = 0.0f;
  float value = 0.0f;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  AnimationCurve(std::vector<CurveKey> keys, CurveInterpolation interpolation = CurveInterpolation::Smooth);
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

  AnimationCurve& AddKey(float time, float value);
  float Evaluate(float time) const;
  // Time of the last key (0 without keys).
  float length() const { return keys_.empty() ? 0.0f : keys_.back().time; }
  const std::vector<CurveKey>& keys() const { return keys_; }
  CurveInterpolation interpolation = CurveInterpolation::Smooth;

 private:
  std::vector<CurveKey> keys_;  // sorted by time
};

}  // namespace platform::animation
