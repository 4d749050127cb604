/*
 * Paints the city's pictures pixel by pixel. Each painter allocates an Image, loops over its
 * pixels, works out a colour from the pixel's position and stores it with Put; where shapes
 * overlap, the later test overwrites the earlier one, so the order of the ifs is the layering.
 * Grain comes from Hash, a pure function of coordinates and a seed, so the painters share no
 * generator state and can run in any order. CityTextures::Get runs them all on its first call and
 * returns the same set afterwards.
 */
#include "content/city/CityTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace content::city {
namespace {

using platform::core::Image;
using platform::core::ImagePtr;

struct Rgb {
  float r, g, b;
};

// Relies on unsigned arithmetic wrapping on overflow, which is well defined; signed integers here
// would not be.
uint32_t Hash(uint32_t x, uint32_t y, uint32_t s) {
  uint32_t h = x * 374761393u + y * 668265263u + s * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}
// Keeps the low 16 bits, so the result runs from 0 to 1 with both ends possible.
float Noise(int x, int y, uint32_t s) {
  return static_cast<float>(Hash(x, y, s) & 0xFFFF) / 65535.0f;
}
// Smooth value noise on a repeating lattice of `cell` pixels.
float Smooth(int x, int y, int cell, int size, uint32_t s) {
  // Lattice points per side. Indices wrap modulo n, so the last cell blends back into the first
  // and the tile has no seam: with size 256 and cell 16, x = 250 lies between points 15 and 16 %
  // 16 = 0. This needs size to be a multiple of cell.
  int n = size / cell;
  float fx = static_cast<float>(x) / cell, fy = static_cast<float>(y) / cell;
  int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
  float tx = fx - x0, ty = fy - y0;
  // Eases the blend weight so its slope is zero at both lattice points, which hides creases
  // between cells.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  auto v = [&](int a, int b) { return Noise(a % n, b % n, s); };
  float a = v(x0, y0) + (v(x0 + 1, y0) - v(x0, y0)) * tx;
  float b = v(x0, y0 + 1) + (v(x0 + 1, y0 + 1) - v(x0, y0 + 1)) * tx;
  return a + (b - a) * ty;
}

void Put(Image& img, int x, int y, Rgb c) {
  uint8_t* p = img.pixel(x, y);
  // Clamping comes before the cast because a float outside the byte's range has no defined
  // conversion.
  p[0] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255.0f);
  p[1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255.0f);
  p[2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255.0f);
  p[3] = 255;
}
Rgb Scale(Rgb c, float k) {
  return {c.r * k, c.g * k, c.b * k};
}
Rgb Mixc(Rgb a, Rgb b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

ImagePtr Make(const char* name, int size) {
  ImagePtr img = Image::Make(name, size, size);
  img->repeat = true;
  return img;
}

Rgb AsphaltAt(int x, int y, int size, uint32_t seed) {
  // Broad patches plus per-pixel grain; the weights sum to 1, so n stays in 0..1 and the grey k in
  // 0.26..0.34.
  float n = 0.7f * Smooth(x, y, 16, size, seed) + 0.3f * Noise(x, y, seed + 1);
  float k = 0.26f + 0.08f * n;
  return {k, k, k * 1.04f};
}

ImagePtr Asphalt() {
  const int s = 256;
  ImagePtr img = Make("CityAsphalt", s);
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) Put(*img, x, y, AsphaltAt(x, y, s, 11));
  return img;
}

// Across (x): 10 m of carriageway; along (y): 10 m. Edge lines at 1.5 m
// from each kerb, a dashed centre line.
ImagePtr Road() {
  const int s = 256;
  ImagePtr img = Make("CityRoad", s);
  const float ppm = s / 10.0f;
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) {
      Rgb c = AsphaltAt(x, y, s, 12);
      // Sampling at the pixel's middle keeps the markings symmetric: at 25.6 pixels per metre the
      // centre line covers x = 126 to 129.
      float m = (x + 0.5f) / ppm - 5.0f;  // metres from the centre
      float along = (y + 0.5f) / ppm;
      // The 5 m dash period fits twice into the 10 m tile, so the dashes continue evenly across
      // repeats.
      bool centre = std::fabs(m) < 0.08f && std::fmod(along, 5.0f) < 2.6f;
      bool edge = std::fabs(std::fabs(m) - 3.45f) < 0.07f;
      if (centre) c = {0.92f, 0.80f, 0.30f};
      if (edge) c = {0.85f, 0.85f, 0.82f};
      Put(*img, x, y, c);
    }
  return img;
}

ImagePtr Crossing() {
  const int s = 128;
  ImagePtr img = Make("CityCrossing", s);
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) {
      Rgb c = AsphaltAt(x, y, s, 13);
      // Bars and gaps are 16 pixels each, so 128 pixels hold four whole pairs and the pattern
      // repeats along x. The rows left bare at top and bottom end the bars short of the picture's
      // edge.
      bool bar = (x % 32) < 16 && y > 6 && y < s - 6;
      if (bar) c = Scale({0.92f, 0.92f, 0.90f}, 0.92f + 0.08f * Noise(x, y, 14));
      Put(*img, x, y, c);
    }
  return img;
}

ImagePtr Paving() {
  const int s = 128;
  ImagePtr img = Make("CityPaving", s);
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) {
      int tx = x / 32, ty = y / 32;
      // Only the first row and column of a slab are joint, so joints stay one pixel wide even
      // where two tiles meet.
      bool joint = x % 32 == 0 || y % 32 == 0;
      // Noise on the slab's indices gives one shade per slab; noise on the pixel adds grain within
      // it.
      float tile = 0.66f + 0.06f * Noise(tx, ty, 21) + 0.04f * Noise(x, y, 22);
      Rgb c{tile, tile * 0.98f, tile * 0.94f};
      if (joint) c = Scale(c, 0.72f);
      Put(*img, x, y, c);
    }
  return img;
}

ImagePtr Grass() {
  const int s = 256;
  ImagePtr img = Make("CityGrass", s);
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) {
      float n = 0.6f * Smooth(x, y, 32, s, 31) + 0.4f * Noise(x, y, 32);
      Put(*img, x, y, Mixc({0.22f, 0.42f, 0.16f}, {0.38f, 0.58f, 0.22f}, n));
    }
  return img;
}

ImagePtr Lot() {
  const int s = 256;
  ImagePtr img = Make("CityLot", s);
  const float ppm = s / 10.0f;
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) {
      Rgb c = AsphaltAt(x, y, s, 41);
      float mx = (x + 0.5f) / ppm, my = (y + 0.5f) / ppm;
      // Bay lines start at each multiple of 2.5 m and are two pixels wide; the line closing the
      // last bay comes from the next repeat. The second test draws the cross line at the bays'
      // end.
      bool line = (std::fabs(std::fmod(mx, 2.5f)) < 0.08f && my < 4.8f) || std::fabs(my - 5.0f) < 0.06f;
      if (line) c = {0.86f, 0.86f, 0.84f};
      Put(*img, x, y, c);
    }
  return img;
}

// A facade tile: 4 window columns by 3 floors. Rows run top to bottom in
// the image and v runs up the wall, so floor f occupies image rows from
// the bottom.
ImagePtr Facade(int kind) {
  const int s = 256;
  // Rounded up to 86 so that y = 0 still gives floor 2; with 85, row 255 from the bottom would
  // become floor 3. The top floor is therefore two pixels shorter than the others.
  const int colW = s / 4, floorH = s / 3 + 1;
  static const char* names[4] = {"FacadeConcrete", "FacadeBrick", "FacadeGlass", "FacadeStucco"};
  ImagePtr img = Make(names[kind], s);
  const Rgb wall[4] = {{0.78f, 0.75f, 0.70f}, {0.62f, 0.33f, 0.25f}, {0.30f, 0.38f, 0.44f}, {0.86f, 0.80f, 0.66f}};
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) {
      int col = x / colW, floor = (s - 1 - y) / floorH;
      int lx = x % colW, ly = (s - 1 - y) % floorH;  // ly from the floor's bottom
      float n = Noise(x, y, 50 + kind);
      Rgb c = Scale(wall[kind], 0.93f + 0.07f * n);
      // Courses are 8 pixels high with upright joints every 16, shifted 6 pixels per course:
      // joints fall at lx = 0, 16, 32 in the first and 10, 26, 42 in the second.
      if (kind == 1 && (ly % 8 == 0 || ((lx + (ly / 8) * 6) % 16 == 0))) c = Scale(c, 0.8f);  // brick courses
      bool window;
      if (kind == 2)
        window = lx > 2 && lx < colW - 2 && ly > 6 && ly < floorH - 3;
      else
        window = lx > 14 && lx < colW - 14 && ly > 22 && ly < floorH - 14;
      bool frame = false;
      // The same rectangle as the window grown by 3 pixels on each side, minus the window itself.
      if (kind != 2) frame = !window && lx > 11 && lx < colW - 11 && ly > 19 && ly < floorH - 11;
      if (frame) c = kind == 1 ? Rgb{0.88f, 0.86f, 0.80f} : Scale(wall[kind], 0.6f);
      if (window) {
        // Hashing column and floor instead of the pixel gives one value for the whole window, so a
        // pane is lit or dark as a unit.
        float lit = Noise(col, floor, 60 + kind);
        float t = static_cast<float>(ly) / floorH;
        Rgb glass = Mixc({0.20f, 0.28f, 0.36f}, {0.55f, 0.68f, 0.80f}, t * 0.8f + 0.2f * Noise(col, floor, 70));
        if (kind == 2) glass = Mixc({0.16f, 0.32f, 0.38f}, {0.50f, 0.70f, 0.76f}, t);
        if (lit > 0.82f) glass = Mixc(glass, {0.95f, 0.85f, 0.55f}, 0.6f);
        // For the framed windows the bars cross at lx = 32 and ly = (22 + 72) / 2 = 47, the middle
        // of the opening; changing the window's bounds means changing these too.
        bool mullion = kind == 2 ? (lx == colW / 2) : (lx == colW / 2 || ly == (22 + floorH - 14) / 2);
        c = mullion ? Scale(wall[kind], 0.5f) : glass;
        if (kind == 3 && (lx < 18 || lx > colW - 19)) c = {0.30f, 0.48f, 0.36f};  // shutters
      }
      Put(*img, x, y, c);
    }
  return img;
}

ImagePtr Roof() {
  const int s = 128;
  ImagePtr img = Make("CityRoof", s);
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) {
      float n = 0.5f * Smooth(x, y, 16, s, 81) + 0.5f * Noise(x, y, 82);
      float k = 0.40f + 0.12f * n;
      Put(*img, x, y, {k, k * 0.98f, k * 0.95f});
    }
  return img;
}

// Ground-floor shop fronts: plinth, two big windows with a door between,
// a sign band and a cornice. Rows run top to bottom, v up the wall.
ImagePtr Storefront() {
  const int w = 256, h = 128;
  // Calls Image::Make directly because the local Make builds square images only.
  ImagePtr img = Image::Make("CityStorefront", w, h);
  img->repeat = true;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float u = (x + 0.5f) / w, v = 1.0f - (y + 0.5f) / h;  // v = 0 at the bottom
      float n = Noise(x, y, 91);
      Rgb c{0.86f, 0.84f, 0.80f};
      if (v < 0.06f) c = {0.35f, 0.34f, 0.33f};  // plinth
      bool pane = v > 0.10f && v < 0.66f && ((u > 0.05f && u < 0.40f) || (u > 0.60f && u < 0.95f));
      bool door = v > 0.06f && v < 0.66f && u > 0.44f && u < 0.56f;
      // The blend weight peaks near 0.56 * 1.4 + 0.15 = 0.93, so the glass brightens upwards
      // without passing its lighter colour.
      if (pane) c = Mixc({0.18f, 0.22f, 0.26f}, {0.50f, 0.58f, 0.64f}, (v - 0.1f) * 1.4f + 0.15f * n);
      if (door) c = {0.30f, 0.22f, 0.16f};
      if (door && v > 0.5f && v < 0.62f) c = {0.55f, 0.62f, 0.68f};
      if (v > 0.70f && v < 0.90f) c = Scale({0.92f, 0.90f, 0.86f}, 0.95f + 0.05f * n);  // sign band
      if (v > 0.74f && v < 0.86f && u > 0.15f && u < 0.85f) c = {0.20f, 0.20f, 0.22f};  // lettering board
      if (v >= 0.90f) c = {0.70f, 0.68f, 0.64f};                                        // cornice
      Put(*img, x, y, c);
    }
  return img;
}

// Bold abstract posters: a coloured field with stripes and a big disc.
ImagePtr Poster(int k) {
  const int w = 256;
  ImagePtr img = Make("Poster", w);
  // Make takes a fixed name, so the index is added here to tell the posters apart.
  img->name = "Poster" + std::to_string(k);
  img->repeat = false;
  const Rgb bg[4] = {{0.95f, 0.55f, 0.10f}, {0.15f, 0.55f, 0.85f}, {0.85f, 0.15f, 0.35f}, {0.20f, 0.70f, 0.35f}};
  const Rgb fg[4] = {{0.98f, 0.95f, 0.85f}, {0.98f, 0.85f, 0.20f}, {0.98f, 0.95f, 0.95f}, {0.10f, 0.15f, 0.20f}};
  for (int y = 0; y < w; ++y)
    for (int x = 0; x < w; ++x) {
      float u = x / float(w), v = y / float(w);
      Rgb c = Mixc(bg[k], Scale(bg[k], 0.6f), v);
      // The disc sits at u = 0.3 for even k and 0.7 for odd k, with a radius of about 0.22 (0.05
      // is its square). Here v grows downwards, so the stripes lie below it.
      float dx = u - 0.3f - 0.4f * (k % 2), dy = v - 0.45f;
      if (dx * dx + dy * dy < 0.05f) c = fg[k];
      if (std::fabs(v - 0.8f) < 0.05f && u > 0.1f && u < 0.9f) c = fg[k];
      if (std::fabs(v - 0.9f) < 0.02f && u > 0.2f && u < 0.7f) c = Scale(fg[k], 0.85f);
      if (x < 6 || y < 6 || x >= w - 6 || y >= w - 6) c = {0.1f, 0.1f, 0.1f};
      Put(*img, x, y, c);
    }
  return img;
}

// The gun shop's sign: a red board with a white pistol silhouette.
ImagePtr ShopSign() {
  const int w = 256;
  ImagePtr img = Make("ShopSign", w);
  img->repeat = false;
  for (int y = 0; y < w; ++y)
    for (int x = 0; x < w; ++x) {
      float u = x / float(w), v = 1.0f - y / float(w);
      Rgb c{0.70f, 0.08f, 0.06f};
      bool barrel = u > 0.25f && u < 0.8f && v > 0.55f && v < 0.68f;
      bool grip = u > 0.28f && u < 0.42f && v > 0.25f && v < 0.6f;
      // The cut-out is open at the top; the barrel, which starts at v = 0.55, closes the loop.
      bool guard = u > 0.42f && u < 0.52f && v > 0.42f && v < 0.55f && !(u > 0.44f && u < 0.50f && v > 0.45f);
      if (barrel || grip || guard) c = {0.97f, 0.95f, 0.90f};
      if (x < 8 || y < 8 || x >= w - 8 || y >= w - 8) c = {0.95f, 0.80f, 0.20f};
      Put(*img, x, y, c);
    }
  return img;
}

}  // namespace

const CityTextures& CityTextures::Get() {
  // A function-local static is initialised once even if several threads arrive together; the first
  // caller waits for all the painting.
  static const CityTextures textures = [] {
    CityTextures t;
    t.asphalt = Asphalt();
    t.road = Road();
    t.crossing = Crossing();
    t.paving = Paving();
    t.grass = Grass();
    t.lot = Lot();
    // k is both the slot and the style, so facades[1] is the brick one; Facade's tables hold four
    // entries and k must stay in 0..3.
    for (int k = 0; k < 4; ++k) t.facades[k] = Facade(k);
    t.roof = Roof();
    t.storefront = Storefront();
    for (int k = 0; k < 4; ++k) t.posters[k] = Poster(k);
    t.shopSign = ShopSign();
    return t;
  }();
  return textures;
}

}  // namespace content::city
