/*
 * Turns a small set of keys into a float for a given time. AddKey keeps the keys sorted by time,
 * and Evaluate relies on that order for its binary search and its flat ends; the constructor and
 * both factories go through AddKey.
 */
#include "platform/animation/AnimationCurve.h"

#include <algorithm>

namespace platform::animation {

AnimationCurve::AnimationCurve(std::vector<CurveKey> keys, CurveInterpolation interp) : interpolation(interp) {
  for (const auto& k : keys) AddKey(k.time, k.value);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0}, {t1, v1}}, CurveInterpolation::Linear);
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0}, {t1, v1}}, CurveInterpolation::Smooth);
}

AnimationCurve& AnimationCurve::AddKey(float time, float value) {
  // Inserting after equal times keeps duplicates in insertion order; Evaluate at that exact time,
  // between the end keys, starts from the later one.
  auto at = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const CurveKey& k) { return t < k.time; });
  keys_.insert(at, CurveKey{time, value});
  return *this;
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const CurveKey& k) { return t < k.time; });
  const CurveKey& b = *next;
  const CurveKey& a = *(next - 1);
  if (interpolation == CurveInterpolation::Step) return a.value;
  float span = b.time - a.time;
  float u = span > 0.0f ? (time - a.time) / span : 1.0f;
  // Smoothstep eases both ends of the segment: u = 0.25 becomes 0.0625 * 2.5 = 0.15625.
  if (interpolation == CurveInterpolation::Smooth) u = u * u * (3.0f - 2.0f * u);
  return a.value + (b.value - a.value) * u;
}

}  // namespace platform::animation
