#pragma once
// Signed distances of simple 2D shapes (negative inside), the building
// blocks of generated pictures: combine them with Unite / Subtract and
// rasterise the result with Shapes::FromDistance.
#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace platform::ui::sdf {

inline float Circle(Vec2 p, Vec2 centre, float radius) {
  return glm::length(p - centre) - radius;
}

// Box with rounded corners; `half` is half the size.
inline float Box(Vec2 p, Vec2 centre, Vec2 half, float radius = 0.0f) {
  Vec2 q = glm::abs(p - centre) - half + Vec2(radius);
  return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// Line from a to b with round caps, `radius` thick on each side.
inline float Segment(Vec2 p, Vec2 a, Vec2 b, float radius) {
  Vec2 pa = p - a, ba = b - a;
  float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-12f), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - radius;
}

// Any simple polygon (either winding).
inline float Polygon(Vec2 p, const std::vector<Vec2>& v) {
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1.0f;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    Vec2 e = v[j] - v[i], w = p - v[i];
    Vec2 b = w - e * std::clamp(glm::dot(w, e) / std::max(glm::dot(e, e), 1e-12f), 0.0f, 1.0f);
    d = std::min(d, glm::dot(b, b));
    bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

// Outline of a shape, `thickness` on each side of its edge.
inline float Shell(float d, float thickness) {
  return std::fabs(d) - thickness;
}
inline float Unite(float a, float b) {
  return std::min(a, b);
}
inline float Unite(std::initializer_list<float> ds) {
  return std::min(ds);
}
inline float Subtract(float a, float cut) {
  return std::max(a, -cut);
}
inline float Intersect(float a, float b) {
  return std::max(a, b);
}

inline Vec2 Rotate(Vec2 p, float degrees) {
  float r = degrees * kDegToRad, c = std::cos(r), s = std::sin(r);
  return {c * p.x - s * p.y, s * p.x + c * p.y};
}

}  // namespace platform::ui::sdf
