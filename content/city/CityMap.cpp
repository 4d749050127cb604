// The map picture of the city, drawn from the plan: streets with centre
// lines, sidewalks, blocks, park, lots, building roofs shaded by height, and
// the places (shop red, garage blue, save point green). North (+z) is up.
#include "content/city/CityBuild.h"
#include "platform/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace content::city {

using platform::Vec2;
using platform::Vec3;

namespace {

// Maps world x and z onto pixels. The bounds must not be empty, as both conversions divide by
// their extent.
struct Painter {
  platform::core::Image& img;
  Vec2 min, max;
  int ToPx(float x) const { return static_cast<int>((x - min.x) / (max.x - min.x) * img.width); }
  // Image rows count downwards while z grows northwards, so z is measured from max.y: the northern
  // edge becomes row 0.
  int ToPy(float z) const { return static_cast<int>((max.y - z) / (max.y - min.y) * img.height); }
  void Fill(const Rect& r, Vec3 c) {
    // Clipping to the image matters because Put doesn't check its coordinates; a rectangle wholly
    // outside leaves an empty loop. The end pixel is included, so even a strip thinner than a
    // pixel still shows.
    int x0 = std::max(0, ToPx(r.x0)), x1 = std::min(img.width - 1, ToPx(r.x1));
    int y0 = std::max(0, ToPy(r.z1)), y1 = std::min(img.height - 1, ToPy(r.z0));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) Put(x, y, c);
  }
  void Put(int x, int y, Vec3 c) {
    uint8_t* p = img.pixel(x, y);
    // Clamped before the cast, since tints may push a channel out of range and converting such a
    // float to uint8_t is undefined.
    p[0] = static_cast<uint8_t>(std::clamp(c.x, 0.0f, 1.0f) * 255);
    p[1] = static_cast<uint8_t>(std::clamp(c.y, 0.0f, 1.0f) * 255);
    p[2] = static_cast<uint8_t>(std::clamp(c.z, 0.0f, 1.0f) * 255);
    p[3] = 255;
  }
};

}  // namespace

// Later fills cover earlier ones, so the order runs from the ground up. The layout's world bounds
// must be set beforehand, and the save point too if it is to appear.
platform::core::ImagePtr DrawCityMap(const CityPlan& plan, const CityLayout& layout) {
  const int size = 1024;
  auto img = platform::core::Image::Make("CityMap", size, size);
  Painter p{*img, layout.worldMin, layout.worldMax};
  const Vec3 grass(0.42f, 0.58f, 0.32f), road(0.30f, 0.31f, 0.34f), walk(0.72f, 0.71f, 0.68f);
  const Vec3 yard(0.60f, 0.59f, 0.56f), line(0.95f, 0.85f, 0.35f);
  p.Fill({layout.worldMin.x, layout.worldMin.y, layout.worldMax.x, layout.worldMax.y}, Vec3(0.36f, 0.48f, 0.28f));
  p.Fill(Rect{-kFence, -kFence, kFence, kFence}, grass);
  p.Fill(Rect{-kBorder, -kBorder, kBorder, kBorder}, walk);
  // The whole inner square is painted as road; the blocks drawn over it leave the streets showing.
  p.Fill(Rect{-kBorder, -kBorder, kBorder, kBorder}.Grown(-kWalkWidth), road);
  for (const Block& b : plan.blocks) {
    p.Fill(b.outer, walk);
    Vec3 inner = yard;
    if (b.kind == BlockKind::Park) inner = Vec3(0.35f, 0.62f, 0.30f);
    if (b.kind == BlockKind::StuntLot || b.kind == BlockKind::ParkingLot) inner = Vec3(0.40f, 0.41f, 0.44f);
    // Higher ground is drawn a little warmer.
    float h = plan.Height(b.inner.center().x, b.inner.center().y) / 8.0f;
    // At 4 m height h is 0.5, which adds 0.025 red and 0.015 green and takes away 0.01 blue.
    p.Fill(b.inner, inner + Vec3(0.05f, 0.03f, -0.02f) * h);
  }
  // Dashed centre lines.
  for (int i = 0; i < kLines; ++i) {
    float L = LineCoord(i);
    // Dashes of 5 m alternate with gaps of 5 m, along both axes.
    for (float t = -kHalfSize; t < kHalfSize; t += 10.0f) {
      p.Fill({L - 0.4f, t, L + 0.4f, t + 5.0f}, line);
      p.Fill({t, L - 0.4f, t + 5.0f, L + 0.4f}, line);
    }
  }
  for (const Building& b : plan.buildings) {
    float k = std::clamp((b.top - b.base) / 60.0f, 0.0f, 1.0f);
    static const Vec3 kFacadeTint[4] = {
        {0.80f, 0.78f, 0.74f}, {0.78f, 0.58f, 0.52f}, {0.62f, 0.72f, 0.80f}, {0.86f, 0.80f, 0.64f}};
    // Taller buildings get darker roofs: 30 m gives k = 0.5 and takes 0.14 off each channel, and
    // from 60 m up the shade stays the same. The tint table is indexed by Facade, so a new facade
    // needs a row there.
    Vec3 roof = kFacadeTint[static_cast<int>(b.facade)] - Vec3(0.28f) * k;
    // The darker fill remains visible as a 1.2 m outline once the smaller roof is painted over it.
    p.Fill(b.foot, roof * 0.75f);
    p.Fill(b.foot.Grown(-1.2f), roof);
  }
  p.Fill(plan.shopRect, Vec3(0.85f, 0.15f, 0.12f));
  p.Fill(plan.garageRect, Vec3(0.15f, 0.35f, 0.85f));
  // Without a save point object the marker is simply left out.
  if (auto* save = layout.savePoint.get()) {
    Vec3 s = save->transform().position();
    p.Fill(Rect{s.x - 3, s.z - 3, s.x + 3, s.z + 3}, Vec3(0.2f, 0.95f, 0.4f));
  }
  return img;
}

}  // namespace content::city
