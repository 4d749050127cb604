/*
 * Turns a picture's settings into triangles for the rectangle it is given. BuildGeometry picks a
 * builder by type; aspect fitting happens on the way to the simple and filled builders, not the
 * sliced one. Positions grow upwards while picture coordinates grow downwards, so v is turned
 * over.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::ui {

namespace {

constexpr float kPi = 3.14159265358979f;

// Places a point by its share of the rectangle: in one 100 high, a point 75 up gets v = 0.25. A
// side without length counts as share 0.
Vec2 UvAt(const Rect& r, const Vec2& p) {
  float u = r.width > 0 ? (p.x - r.x) / r.width : 0.0f;
  float v = r.height > 0 ? (p.y - r.y) / r.height : 0.0f;
  return {u, 1.0f - v};
}

float Wrap(float a) {
  a = std::fmod(a, 2.0f * kPi);
  return a < 0 ? a + 2.0f * kPi : a;
}

}  // namespace

void Image::SetSliced(core::ImagePtr picture, float borderPixels, float scale) {
  sprite = std::move(picture);
  type = Type::Sliced;
  border = Vec4(borderPixels);
  borderScale = scale;
}

Rect Image::FittedRect(const Rect& rect) const {
  if (!preserveAspect || !sprite || sprite->width <= 0 || sprite->height <= 0 || rect.width <= 0 || rect.height <= 0)
    return rect;
  float aspect = static_cast<float>(sprite->width) / static_cast<float>(sprite->height);
  float w = rect.width, h = rect.height;
  if (w / h > aspect)
    w = h * aspect;
  else
    h = w / aspect;
  return {rect.x + (rect.width - w) * 0.5f, rect.y + (rect.height - h) * 0.5f, w, h};
}

void Image::BuildGeometry(const Rect& rect, float pixelsPerUnit, UiGeometry& out) {
  if (rect.width <= 0 || rect.height <= 0) return;
  out.Use(sprite);
  switch (type) {
    case Type::Simple:
      BuildSimple(FittedRect(rect), out);
      break;
    case Type::Sliced:
      if (sprite)
        BuildSliced(rect, out);
      else
        BuildSimple(rect, out);
      break;
    case Type::Filled:
      BuildFilled(FittedRect(rect), out);
      break;
  }
}

void Image::BuildSimple(const Rect& r, UiGeometry& out) const {
  out.AddRect(r.min(), r.max(), {0, 0}, {1, 1}, color);
}

void Image::BuildSliced(const Rect& r, UiGeometry& out) const {
  float sw = static_cast<float>(std::max(sprite->width, 1));
  float sh = static_cast<float>(std::max(sprite->height, 1));
  // Borders in local units, shrunk to fit.
  float l = border.x * borderScale, b = border.y * borderScale, rr = border.z * borderScale, t = border.w * borderScale;
  // Both borders shrink by one factor: 30 and 30 in a width of 40 become 20 each, and the middle
  // column has no width left.
  if (l + rr > r.width && l + rr > 0) {
    float k = r.width / (l + rr);
    l *= k;
    rr *= k;
  }
  if (b + t > r.height && b + t > 0) {
    float k = r.height / (b + t);
    b *= k;
    t *= k;
  }
  float xs[4] = {r.x, r.x + l, r.xMax() - rr, r.xMax()};
  float ys[4] = {r.y, r.y + b, r.yMax() - t, r.yMax()};
  // These use the unscaled border, so borderScale and shrinking change a border's drawn size but
  // not which part of the picture it shows.
  float us[4] = {0, border.x / sw, 1 - border.z / sw, 1};
  float vs[4] = {1, 1 - border.y / sh, border.w / sh, 0};  // bottom to top
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      out.AddRect({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j + 1]}, {us[i + 1], vs[j]}, color);
    }
  }
}

void Image::BuildFilled(const Rect& r, UiGeometry& out) const {
  // A fill amount that is not finite, infinity included, counts as 0 and draws nothing.
  float amount = std::isfinite(fillAmount) ? Clamp01(fillAmount) : 0.0f;
  if (amount <= 0.0f) return;
  switch (fillMethod) {
    case FillMethod::Horizontal: {
      float w = r.width * amount;
      Rect part = fillOrigin == 1 ? Rect{r.xMax() - w, r.y, w, r.height} : Rect{r.x, r.y, w, r.height};
      // The strip takes its coordinates from the whole rectangle, so the picture is cropped, not
      // squeezed: a quarter from the right shows u from 0.75 to 1.
      out.AddRect(part.min(), part.max(), UvAt(r, {part.x, part.yMax()}), UvAt(r, {part.xMax(), part.y}), color);
      break;
    }
    case FillMethod::Vertical: {
      float h = r.height * amount;
      Rect part = fillOrigin == 1 ? Rect{r.x, r.yMax() - h, r.width, h} : Rect{r.x, r.y, r.width, h};
      out.AddRect(part.min(), part.max(), UvAt(r, {part.x, part.yMax()}), UvAt(r, {part.xMax(), part.y}), color);
      break;
    }
    case FillMethod::Radial360:
      BuildRadial(r, amount, out);
      break;
  }
}

void Image::BuildRadial(const Rect& r, float amount, UiGeometry& out) const {
  Vec2 c = r.center();
  float hw = r.width * 0.5f, hh = r.height * 0.5f;
  const float origins[4] = {-kPi / 2, 0.0f, kPi / 2, kPi};
  float start = origins[std::clamp(fillOrigin, 0, 3)];
  float sweep = amount * 2.0f * kPi;
  float dir = fillClockwise ? -1.0f : 1.0f;
  // Holds angles travelled from the start, not absolute ones, so sorting gives the order of the
  // fan in either direction.
  std::vector<float> steps{0.0f};
  const float corners[4] = {std::atan2(hh, hw), std::atan2(hh, -hw), std::atan2(-hh, -hw), std::atan2(-hh, hw)};
  for (float phi : corners) {
    float s = fillClockwise ? Wrap(start - phi) : Wrap(phi - start);
    // Corners strictly inside the sweep add a vertex, so the fan reaches into them. On a square
    // filled a quarter clockwise from the bottom, the lower left corner lies at pi/4 and gives two
    // triangles; the others lie beyond pi/2.
    if (s > 1e-6f && s < sweep - 1e-6f) steps.push_back(s);
  }
  steps.push_back(sweep);
  std::sort(steps.begin(), steps.end());
  auto boundary = [&](float s) {
    float theta = start + dir * s;
    Vec2 d(std::cos(theta), std::sin(theta));
    // The ray ends at whichever side it reaches first. A direction parallel to a side gets a huge
    // distance there, so the other side wins.
    float tx = std::fabs(d.x) > 1e-7f ? hw / std::fabs(d.x) : 1e30f;
    float ty = std::fabs(d.y) > 1e-7f ? hh / std::fabs(d.y) : 1e30f;
    return c + d * std::min(tx, ty);
  };
  uint32_t centre = out.AddVertex(c, UvAt(r, c), color);
  Vec2 prev = boundary(steps[0]);
  uint32_t prevIndex = out.AddVertex(prev, UvAt(r, prev), color);
  for (size_t k = 1; k < steps.size(); ++k) {
    Vec2 p = boundary(steps[k]);
    uint32_t index = out.AddVertex(p, UvAt(r, p), color);
    out.AddTriangle(centre, prevIndex, index);
    prevIndex = index;
  }
}

}  // namespace platform::ui
