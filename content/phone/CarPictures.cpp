#include "content/phone/CarPictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/Shapes.h"

namespace content::phone {

using platform::Vec2;
using platform::Vec4;

namespace {

constexpr int kWidth = 256;
constexpr int kHeight = 128;

// A rounded box from (x0, y0) to (x1, y1) in picture pixels (y down).
struct Box {
  float x0, y0, x1, y1, r;
};
struct Wheel {
  float x, y, r;
};

float BoxDistance(const Box& b, Vec2 p) {
  const Vec2 c(0.5f * (b.x0 + b.x1), 0.5f * (b.y0 + b.y1));
  const Vec2 half(0.5f * (b.x1 - b.x0) - b.r, 0.5f * (b.y1 - b.y0) - b.r);
  const Vec2 q = glm::abs(p - c) - half;
  return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - b.r;
}

struct Design {
  std::vector<Box> body;
  std::vector<Wheel> wheels;
  Vec4 color;
};

// Ground line at y = 108; wheels stand on it.
Design DesignOf(CarKind kind) {
  auto onGround = [](float x, float r) { return Wheel{x, 108.0f - r, r}; };
  switch (kind) {
    case CarKind::Drifty:
      return {{{16, 64, 240, 94, 12}, {78, 40, 178, 70, 16}, {222, 56, 246, 66, 3}},
              {onGround(64, 18), onGround(194, 18)},
              {0.95f, 0.45f, 0.1f, 1}};
    case CarKind::Lambo:
      return {{{12, 68, 244, 94, 10}, {92, 50, 196, 74, 20}},
              {onGround(62, 17), onGround(198, 17)},
              {0.95f, 0.82f, 0.1f, 1}};
    case CarKind::Rampy:
      return {{{12, 58, 244, 92, 6}, {172, 24, 238, 64, 8}, {12, 46, 160, 58, 3}},
              {onGround(58, 20), onGround(120, 20), onGround(204, 20)},
              {0.25f, 0.55f, 0.9f, 1}};
    case CarKind::Buggati:
      return {{{14, 62, 242, 94, 20}, {82, 42, 180, 70, 22}},
              {onGround(64, 18), onGround(192, 18)},
              {0.15f, 0.2f, 0.55f, 1}};
    case CarKind::Kart:
      return {{{36, 82, 220, 94, 5}, {96, 60, 140, 88, 8}, {104, 40, 128, 60, 12}, {150, 70, 176, 86, 4}},
              {onGround(62, 14), onGround(194, 14)},
              {0.2f, 0.75f, 0.3f, 1}};
    case CarKind::Quad:
      return {{{72, 60, 188, 84, 12}, {170, 40, 180, 64, 3}, {160, 36, 196, 44, 3}, {100, 50, 150, 62, 6}},
              {onGround(68, 24), onGround(188, 24)},
              {0.85f, 0.2f, 0.2f, 1}};
    case CarKind::Skate:
      return {{{30, 86, 226, 94, 4}, {24, 82, 44, 90, 4}, {212, 82, 232, 90, 4}},
              {onGround(70, 9), onGround(186, 9)},
              {0.6f, 0.3f, 0.8f, 1}};
    case CarKind::Delorean:
      return {{{12, 62, 244, 92, 5}, {86, 38, 178, 66, 5}, {178, 56, 240, 66, 3}},
              {onGround(62, 18), onGround(196, 18)},
              {0.72f, 0.74f, 0.78f, 1}};
  }
  return {};
}

CarPicture Draw(CarKind kind) {
  const Design d = DesignOf(kind);
  const std::string name = "CarPicture" + std::to_string(static_cast<int>(kind));
  CarPicture out;
  out.color = d.color;
  out.body = platform::ui::Shapes::FromDistance(name, kWidth, kHeight, [&d](Vec2 p) {
    float dist = 1e9f;
    for (const Box& b : d.body) dist = std::min(dist, BoxDistance(b, p));
    // The wheel arches are cut out of the body.
    for (const Wheel& w : d.wheels) dist = std::max(dist, -(glm::length(p - Vec2(w.x, w.y)) - (w.r + 3.0f)));
    return dist;
  });
  out.wheels = platform::ui::Shapes::FromDistance(name + "Wheels", kWidth, kHeight, [&d](Vec2 p) {
    float dist = 1e9f;
    for (const Wheel& w : d.wheels) {
      const float r = glm::length(p - Vec2(w.x, w.y));
      // A tyre with a hub: the ring between 40 % and 100 % of the radius, and the hub.
      const float tyre = std::max(r - w.r, 0.4f * w.r - r);
      const float hub = r - 0.2f * w.r;
      dist = std::min({dist, tyre, hub});
    }
    return dist;
  });
  return out;
}

}  // namespace

const CarPicture& PictureOf(CarKind kind) {
  static const std::array<CarPicture, kCarKindCount> pictures = [] {
    std::array<CarPicture, kCarKindCount> all;
    for (int i = 0; i < kCarKindCount; ++i) all[static_cast<size_t>(i)] = Draw(static_cast<CarKind>(i));
    return all;
  }();
  return pictures[static_cast<size_t>(kind)];
}

}  // namespace content::phone
