/*
 * Computes the scale between reference units and pixels and converts points both ways with it.
 * Nothing is cached: each call reads the device's screen size again, so a resize takes effect at
 * once.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/Engine.h"
#include "platform/ui/UiSystem.h"

#include <cmath>

namespace platform::ui {

void Canvas::OnEnable() {
  core::Engine::Current().System<UiSystem>().Register(*this);
}

float Canvas::ScaleFor(const Vec2& screen, const Vec2& reference, float match) {
  if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
  float logW = std::log2(screen.x / reference.x);
  float logH = std::log2(screen.y / reference.y);
  float t = Clamp01(match);
  // In log space opposite ratios cancel: width ratio 2 and height ratio 0.5 at match 0.5 give 2^0
  // = 1, where a plain average would give 1.25.
  return std::exp2(logW + (logH - logW) * t);
}

Vec2 Canvas::screenSize() const {
  const auto& d = core::CurrentDevice();
  return {static_cast<float>(std::max(d.screenWidth, 1)), static_cast<float>(std::max(d.screenHeight, 1))};
}

float Canvas::scaleFactor() const {
  return ScaleFor(screenSize(), referenceResolution, matchWidthOrHeight);
}

Vec2 Canvas::size() const {
  return screenSize() / scaleFactor();
}

Vec2 Canvas::CanvasToScreen(const Vec2& p) const {
  float s = scaleFactor();
  Vec2 screen = screenSize();
  return {screen.x * 0.5f + p.x * s, screen.y * 0.5f - p.y * s};
}

Vec2 Canvas::ScreenToCanvas(const Vec2& p) const {
  float s = scaleFactor();
  Vec2 screen = screenSize();
  return {(p.x - screen.x * 0.5f) / s, (screen.y * 0.5f - p.y) / s};
}

}  // namespace platform::ui
