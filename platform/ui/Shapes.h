#pragma once
// Pictures drawn from primitives at run time: white with antialiased alpha,
// so an Image's colour tints them. Rounded rectangles for panels and
// buttons (RoundedPanel is small and meant for nine-slicing with a border
// equal to its radius), circles, rings, and any distance field.
#include "platform/core/Image.h"
#include "platform/core/Math.h"

#include <functional>
#include <string>

namespace platform::ui {

class Shapes {
 public:
  // `distance(p)`: signed distance in pixels at pixel centre p (origin top
  // left, y down); alpha is the coverage of a one-pixel soft edge.
  static core::ImagePtr FromDistance(std::string name, int width, int height,
                                     const std::function<float(Vec2)>& distance);
  // Same, in a square picture with coordinates -1..1 (y up) and distances
  // in those units.
  static core::ImagePtr FromUnitDistance(std::string name, int size, const std::function<float(Vec2)>& distance);

  static core::ImagePtr RoundedRect(int width, int height, float radius);
  // (2 * radius + 4) square; slice it with a border of radius + 2 pixels.
  static core::ImagePtr RoundedPanel(int radius);
  static float RoundedPanelBorder(int radius) { return static_cast<float>(radius + 2); }
  static core::ImagePtr Circle(int size);
  static core::ImagePtr Ring(int size, float thicknessFraction);
  // Fraction of pixels whose alpha is at least half (tests, thumbnails).
  static float Coverage(const core::Image& image);
};

}  // namespace platform::ui
