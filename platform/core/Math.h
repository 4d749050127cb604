#pragma once
// Vector maths shared by the engine and the game: GLM types under short names
// plus the few helpers the game's rules are written in (clamped lerp,
// move-toward that never overshoots). Axes: +x right, +y up, +z forward.
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr float kDegToRad = 0.017453292519943295f;
inline constexpr float kRadToDeg = 57.29577951308232f;

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }

// Moves `current` toward `target` by at most `maxDelta`; never overshoots.
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
inline Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
  Vec3 d = target - current;
  float len = glm::length(d);
  if (len <= maxDelta || len == 0.0f) return target;
  return current + d / len * maxDelta;
}

// Rotation from Euler angles in degrees, applied z first, then x, then y.
Quat QuatFromEuler(const Vec3& degrees);
// Euler angles in degrees (each in [0, 360)) of a rotation, same order.
Vec3 EulerFromQuat(const Quat& q);
// Rotation whose forward (+z) is `forward` and whose up is as near `up` as possible.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
// Angle in degrees between two rotations.
float AngleBetween(const Quat& a, const Quat& b);

}  // namespace platform
