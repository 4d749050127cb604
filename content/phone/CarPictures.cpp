/*
 * Draws side views of the order cars, each when it is first asked for. PictureOf finds the car's
 * slot, and if that is empty Draw takes the boxes and wheels from DesignOf and turns them into two
 * distance-based shapes, body and wheels, with the paint colour beside them. Both shapes use the
 * same pixel space, so they line up when laid over each other.
 */
#include "content/phone/CarPictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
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

// Signed distance to the box's edge, negative inside: the centre of a box 224 by 30 with r = 12
// gives -15. Where r exceeds half the height, half.y turns negative; top and bottom stay in place,
// but the ends become pointed and fall slightly short of x0 and x1.
float BoxDistance(const Box& b, Vec2 p) {
  const Vec2 c(0.5f * (b.x0 + b.x1), 0.5f * (b.y0 + b.y1));
  const Vec2 half(0.5f * (b.x1 - b.x0) - b.r, 0.5f * (b.y1 - b.y0) - b.r);
  const Vec2 q = glm::abs(p - c) - half;
  return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - b.r;
}

struct Design {
  std::vector<Box> body;
  std::vector<Wheel> wheels;
};

// Ground line at y = 108; wheels stand on it.
Design DesignOf(cars::OrderCar car) {
  auto onGround = [](float x, float r) { return Wheel{x, 108.0f - r, r}; };
  switch (car) {
    case cars::OrderCar::Drift:
      return {{{16, 64, 240, 94, 12}, {78, 40, 178, 70, 16}, {222, 56, 246, 66, 3}},
              {onGround(64, 18), onGround(194, 18)}};
    case cars::OrderCar::Sports:
      return {{{12, 68, 244, 94, 10}, {92, 50, 196, 74, 20}},
              {onGround(62, 17), onGround(198, 17)}};
    case cars::OrderCar::RampTruck:
      return {{{12, 58, 244, 92, 6}, {172, 24, 238, 64, 8}, {12, 46, 160, 58, 3}},
              {onGround(58, 20), onGround(120, 20), onGround(204, 20)}};
    case cars::OrderCar::Hyper:
      return {{{14, 62, 242, 94, 20}, {82, 42, 180, 70, 22}},
              {onGround(64, 18), onGround(192, 18)}};
    case cars::OrderCar::Kart:
      return {{{36, 82, 220, 94, 5}, {96, 60, 140, 88, 8}, {104, 40, 128, 60, 12}, {150, 70, 176, 86, 4}},
              {onGround(62, 14), onGround(194, 14)}};
    case cars::OrderCar::Quad:
      return {{{72, 60, 188, 84, 12}, {170, 40, 180, 64, 3}, {160, 36, 196, 44, 3}, {100, 50, 150, 62, 6}},
              {onGround(68, 24), onGround(188, 24)}};
    case cars::OrderCar::Skateboard:
      return {{{30, 86, 226, 94, 4}, {24, 82, 44, 90, 4}, {212, 82, 232, 90, 4}},
              {onGround(70, 9), onGround(186, 9)}};
    case cars::OrderCar::TimeCoupe:
      return {{{12, 62, 244, 92, 5}, {86, 38, 178, 66, 5}, {178, 56, 240, 66, 3}},
              {onGround(62, 18), onGround(196, 18)}};
    case cars::OrderCar::Muscle:
      break;  // not on the phone
  }
  // An empty design leaves the distance at 1e9 everywhere, so neither shape covers a pixel.
  return {};
}

CarPicture Draw(cars::OrderCar car) {
  const Design d = DesignOf(car);
  const std::string name = "CarPicture" + std::to_string(static_cast<int>(car));
  CarPicture out;
  out.color = cars::OrderCarPaint(car);
  out.body = platform::ui::Shapes::FromDistance(name, kWidth, kHeight, [&d](Vec2 p) {
    float dist = 1e9f;
    for (const Box& b : d.body) dist = std::min(dist, BoxDistance(b, p));
    // The wheel arches are cut out of the body.
    for (const Wheel& w : d.wheels) dist = std::max(dist, -(glm::length(p - Vec2(w.x, w.y)) - (w.r + 3.0f)));
    // Taking the maximum with the negated circle subtracts it: at the centre of a wheel of radius
    // 18 the result is at least 21, well outside the body.
    return dist;
  });
  out.wheels = platform::ui::Shapes::FromDistance(name + "Wheels", kWidth, kHeight, [&d](Vec2 p) {
    float dist = 1e9f;
    for (const Wheel& w : d.wheels) {
      const float r = glm::length(p - Vec2(w.x, w.y));
      // A tyre with a hub: the ring between 40 % and 100 % of the radius, and the hub.
      const float tyre = std::max(r - w.r, 0.4f * w.r - r);
      // For a radius of 18 the tyre covers 7.2 to 18 and the hub 0 to 3.6, with a gap between
      // them.
      const float hub = r - 0.2f * w.r;
      dist = std::min({dist, tyre, hub});
    }
    return dist;
  });
  return out;
}

}  // namespace

const CarPicture& PictureOf(cars::OrderCar car) {
  static std::array<std::optional<CarPicture>, cars::kOrderCarCount + 1> pictures;  // by the car's number
  // The extra slot lets the car's number serve as the index without an offset; at() throws for a
  // number beyond the array. A filled slot is not replaced, so returned references stay valid.
  std::optional<CarPicture>& picture = pictures.at(static_cast<size_t>(car));
  if (!picture) picture = Draw(car);
  return *picture;
}

}  // namespace content::phone
