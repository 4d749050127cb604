/*
 * Paints a fixed set of 64 by 64 opaque grey images. Make describes each pattern as a small shade
 * function and hands it to Paint, which calls it once per texel and stores the result as a grey.
 * OutfitTextures keeps the finished list and returns the same one on every call.
 */
#include "content/people/PersonOutfits.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace content::people {

using platform::core::Image;
using platform::core::ImagePtr;

namespace {

constexpr int kSize = 64;

// Grey levels 0..1 per texel (u right, v down the image); 1 keeps the tint.
ImagePtr Paint(const std::string& name, const std::function<float(int, int)>& shade) {
  ImagePtr img = Image::Make("Outfit " + name, kSize, kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // The clamp keeps the rounded level within 0 to 255, so the cast to a byte cannot wrap; a
      // shade of 0.62 is stored as 158.
      const float g = std::clamp(shade(x, y), 0.0f, 1.0f);
      const auto level = static_cast<uint8_t>(std::lround(g * 255.0f));
      uint8_t* p = img->pixel(x, y);
      p[0] = p[1] = p[2] = level;
      p[3] = 255;
    }
  return img;
}

std::vector<ImagePtr> Make() {
  std::vector<ImagePtr> out;
  out.push_back(Paint("Stripes", [](int, int y) { return (y / 6) % 2 ? 0.62f : 1.0f; }));
  out.push_back(Paint("Pinstripes", [](int x, int) { return x % 8 < 2 ? 0.7f : 1.0f; }));
  out.push_back(Paint("Checks", [](int x, int y) {
    const bool a = (x / 8) % 2, b = (y / 8) % 2;
    return a && b ? 0.55f : (a || b ? 0.78f : 1.0f);
  }));
  // The zip is tested first, so it runs the full height and through the open collar.
  out.push_back(Paint("Jacket", [](int x, int y) {
    if (std::abs(x - kSize / 2) <= 1) return 0.35f;                // zip
    if (y > 40 && y < 46 && (x < 18 || x > 46)) return 0.6f;       // pocket seams
    return std::abs(x - kSize / 2) < 10 && y < 14 ? 1.0f : 0.72f;  // open collar
  }));
  // The V narrows by one texel a row, from dx below 12 at the top to the centre column alone in
  // row 11; buttons follow at rows 12, 20 and so on to 60.
  out.push_back(Paint("Collar", [](int x, int y) {
    const int dx = std::abs(x - kSize / 2);
    if (y < 12 && dx < 12 - y) return 0.85f;            // the V of the collar
    if (dx < 2 && y >= 12 && y % 8 == 4) return 0.45f;  // buttons
    return 1.0f;
  }));
  out.push_back(Paint("Dots", [](int x, int y) {
    const int cx = (x / 10) * 10 + 5, cy = (y / 10) * 10 + 5;
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= 6 ? 0.6f : 1.0f;
  }));
  out.push_back(Paint("Hoodie", [](int x, int y) {
    if (y > 38 && y < 54 && x > 16 && x < 48) return y == 39 ? 0.55f : 0.8f;  // front pocket
    if (y < 22 && (x == 27 || x == 37)) return 0.5f;                          // strings
    return 0.9f;
  }));
  out.push_back(Paint("Sports", [](int x, int y) {
    if (y > 24 && y < 34) return 0.5f;  // a band across the chest
    if (x < 6 || x > 57) return 0.75f;  // side panels
    return 1.0f;
  }));
  return out;
}

}  // namespace

const std::vector<ImagePtr>& OutfitTextures() {
  static const std::vector<ImagePtr> outfits = Make();
  return outfits;
}

}  // namespace content::people
