/*
 * Converts between quaternions and Euler degrees, and builds and compares rotations. QuatFromEuler
 * and EulerFromQuat share the order Ry * Rx * Rz, so a change to one needs the same change in the
 * other.
 */
#include "platform/core/Math.h"

namespace platform {

Quat QuatFromEuler(const Vec3& degrees) {
  Vec3 r = degrees * kDegToRad;
  Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
  Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
  Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
  return qy * qx * qz;
}

static float Wrap360(float deg) {
  float w = std::fmod(deg, 360.0f);
  if (w < 0) w += 360.0f;
  // Adding 360 to a tiny negative such as -1e-6 rounds to exactly 360 in float; this brings it
  // back to 0.
  if (w >= 360.0f) w -= 360.0f;
  return w;
}

Vec3 EulerFromQuat(const Quat& q) {
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // m[col][row]; for R = Ry * Rx * Rz: m(1,2) = -sin x.
  float m12 = m[2][1];
  float x = std::asin(std::clamp(-m12, -1.0f, 1.0f));
  float y, z;
  if (std::fabs(m12) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Near x = 90 or -90 degrees, y and z turn about the same axis, so z is set to 0 and y takes
    // the whole turn.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return Vec3(Wrap360(x * kRadToDeg), Wrap360(y * kRadToDeg), Wrap360(z * kRadToDeg));
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  float len = glm::length(forward);
  if (len < 1e-6f) return Quat(1, 0, 0, 0);
  Vec3 f = forward / len;
  Vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) {
    // Looking straight along `up`: pick any right axis.
    r = glm::cross(std::fabs(f.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 0, 1), f);
  }
  r = glm::normalize(r);
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}

float AngleBetween(const Quat& a, const Quat& b) {
  // q and -q are the same rotation, hence fabs; the min below keeps rounding above 1 from turning
  // acos into NaN.
  float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
  return 2.0f * std::acos(std::min(d, 1.0f)) * kRadToDeg;
}

}  // namespace platform
