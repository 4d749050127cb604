/*
 * Rasterises signed distance functions into white images whose alpha holds the shape. The named
 * shapes build on FromDistance, directly or through FromUnitDistance, and stay one pixel inside
 * the picture so that the soft edge isn't cut off.
 */
#include "platform/ui/Shapes.h"

#include "platform/ui/ShapeSdf.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

core::ImagePtr Shapes::FromDistance(std::string name, int width, int height,
                                    const std::function<float(Vec2)>& distance) {
  width = std::clamp(width, 1, 4096);
  height = std::clamp(height, 1, 4096);
  auto img = core::Image::Make(std::move(name), width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      float d = distance(Vec2(x + 0.5f, y + 0.5f));
      // Alpha falls from 1 to 0 between half a pixel inside and half a pixel outside; on the edge,
      // d = 0 gives 0.5, stored as 128.
      float a = std::clamp(0.5f - d, 0.0f, 1.0f);
      uint8_t* p = img->pixel(x, y);
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<uint8_t>(a * 255.0f + 0.5f);
    }
  return img;
}

core::ImagePtr Shapes::FromUnitDistance(std::string name, int size, const std::function<float(Vec2)>& distance) {
  size = std::clamp(size, 1, 4096);
  float half = size * 0.5f;
  return FromDistance(std::move(name), size, size, [&](Vec2 px) {
    // Flips y to point up, and the result is scaled back to pixels so the edge stays one pixel
    // wide at any size.
    Vec2 p((px.x - half) / half, (half - px.y) / half);
    return distance(p) * half;
  });
}

core::ImagePtr Shapes::RoundedRect(int width, int height, float radius) {
  Vec2 half(width * 0.5f, height * 0.5f);
  float r = std::clamp(radius, 0.0f, std::min(half.x, half.y));
  // The radius shrinks with the one-pixel inset, which keeps the corners concentric.
  return FromDistance("rounded-rect", width, height,
                      [&](Vec2 p) { return sdf::Box(p, half, half - Vec2(1.0f), std::max(r - 1.0f, 0.0f)); });
}

core::ImagePtr Shapes::RoundedPanel(int radius) {
  radius = std::clamp(radius, 1, 512);
  // Radius 8 gives a 20 pixel square: an 18 pixel box with corners of 7, leaving 4 straight pixels
  // per side.
  int size = 2 * radius + 4;
  auto img = RoundedRect(size, size, static_cast<float>(radius));
  img->name = "rounded-panel-" + std::to_string(radius);
  return img;
}

core::ImagePtr Shapes::Circle(int size) {
  // In unit coordinates 2 / size is one pixel: 0.03125 for size 64.
  return FromUnitDistance("circle", size, [size](Vec2 p) { return sdf::Circle(p, {0, 0}, 1.0f - 2.0f / size); });
}

core::ImagePtr Shapes::Ring(int size, float thicknessFraction) {
  // Halved because Shell spreads t to both sides of the centre line, which is moved inward by t to
  // hold the outer edge in place.
  float t = std::clamp(thicknessFraction, 0.01f, 1.0f) * 0.5f;
  return FromUnitDistance("ring", size, [size, t](Vec2 p) {
    return sdf::Shell(sdf::Circle(p, {0, 0}, 1.0f - 2.0f / size - t), t);
  });
}

float Shapes::Coverage(const core::Image& image) {
  if (image.width <= 0 || image.height <= 0) return 0.0f;
  size_t covered = 0;
  for (size_t i = 3; i < image.rgba.size(); i += 4)
    if (image.rgba[i] >= 128) ++covered;
  // Widening before the multiplication avoids int overflow on large images.
  return static_cast<float>(covered) / static_cast<float>(static_cast<size_t>(image.width) * image.height);
}

}  // namespace platform::ui
