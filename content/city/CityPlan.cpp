#include "content/city/CityPlan.h"

#include "content/city/CityRandom.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace content::city {
namespace {

// Ground profile along x (west is low, the east side climbs to a raised
// district) with a gentle rise in the north-west.
constexpr float kHeightAlongX[kLines] = {0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 3.0f, 6.0f, 8.0f, 8.0f};

BlockKind KindOf(int i, int j) {
  if (i == 2 && j == 4) return BlockKind::Park;
  if (i == 4 && j == 2) return BlockKind::StuntLot;
  if (i == 6 && j == 5) return BlockKind::ParkingLot;
  if (i == 1 && j == 6) return BlockKind::ParkingLot;
  return BlockKind::Buildings;
}

// Cuts a span [a, b] into pieces between minPiece and maxPiece long.
std::vector<float> Cuts(CityRandom& rng, float a, float b, float minPiece, float maxPiece) {
  std::vector<float> cuts{a};
  float at = a;
  while (b - at > maxPiece) {
    float piece = rng.Range(minPiece, maxPiece);
    if (b - (at + piece) < minPiece) piece = 0.5f * (b - at);
    at += piece;
    cuts.push_back(at);
  }
  cuts.push_back(b);
  return cuts;
}

// Keeps the part of `r` left or right (in x) of `hole`, whichever is wider.
bool ClipAround(Rect& r, const Rect& hole) {
  if (!r.Overlaps(hole)) return true;
  Rect left = r, right = r;
  left.x1 = std::min(r.x1, hole.x0);
  right.x0 = std::max(r.x0, hole.x1);
  Rect best = left.width() >= right.width() ? left : right;
  if (best.width() < 8.0f) return false;
  r = best;
  return true;
}

void Mix(uint64_t& h, const void* data, size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t k = 0; k < n; ++k) {
    h ^= p[k];
    h *= 1099511628211ull;
  }
}
void MixRect(uint64_t& h, const Rect& r) {
  float v[4] = {r.x0, r.z0, r.x1, r.z1};
  Mix(h, v, sizeof v);
}

}  // namespace

float CityPlan::Height(float x, float z) const {
  float fx = std::clamp((x + kHalfSize) / kPitch, 0.0f, static_cast<float>(kLines - 1));
  float fz = std::clamp((z + kHalfSize) / kPitch, 0.0f, static_cast<float>(kLines - 1));
  int i = std::min(static_cast<int>(fx), kLines - 2);
  int j = std::min(static_cast<int>(fz), kLines - 2);
  float tx = fx - static_cast<float>(i), tz = fz - static_cast<float>(j);
  float a = nodeHeight[i][j] + (nodeHeight[i + 1][j] - nodeHeight[i][j]) * tx;
  float b = nodeHeight[i][j + 1] + (nodeHeight[i + 1][j + 1] - nodeHeight[i][j + 1]) * tx;
  return a + (b - a) * tz;
}

CityPlan CityPlan::Generate(uint64_t seed) {
  CityPlan plan;
  plan.seed = seed;
  CityRandom rng(seed);
  for (int i = 0; i < kLines; ++i)
    for (int j = 0; j < kLines; ++j) {
      float h = kHeightAlongX[i];
      if (i <= 2 && j >= 6) h += 1.0f;
      plan.nodeHeight[i][j] = h;
    }

  // The gun shop faces the street z = 0 from the block north-west of the
  // centre; the garage opens onto the street x = 0 south-east of it.
  plan.shopRect = {-42.0f, LineCoord(4) + kRoadHalf + kWalkWidth, -24.0f,
                   LineCoord(4) + kRoadHalf + kWalkWidth + 14.0f};
  plan.garageRect = {LineCoord(4) + kRoadHalf + kWalkWidth, -45.0f, LineCoord(4) + kRoadHalf + kWalkWidth + 14.0f,
                     -33.0f};
  const Rect reserved[] = {plan.shopRect.Grown(3.0f), plan.garageRect.Grown(3.0f)};

  for (int i = 0; i < kBlocks; ++i)
    for (int j = 0; j < kBlocks; ++j) {
      Block b;
      b.i = i;
      b.j = j;
      b.kind = KindOf(i, j);
      b.outer = {LineCoord(i) + kRoadHalf, LineCoord(j) + kRoadHalf, LineCoord(i + 1) - kRoadHalf,
                 LineCoord(j + 1) - kRoadHalf};
      b.inner = b.outer.Grown(-kWalkWidth);
      plan.blocks.push_back(b);
      if (b.kind != BlockKind::Buildings) continue;

      // Parcels: a grid of cuts; the parcels on the block's edge front the
      // streets, inner ones are courtyards or low annexes.
      std::vector<float> xs = Cuts(rng, b.inner.x0, b.inner.x1, 12.0f, 24.0f);
      std::vector<float> zs = Cuts(rng, b.inner.z0, b.inner.z1, 12.0f, 24.0f);
      // Taller towards the raised district's centre.
      platform::Vec2 c = b.inner.center();
      float downtown = std::clamp(1.0f - glm::length(c - platform::Vec2(60.0f, 0.0f)) / 250.0f, 0.0f, 1.0f);
      for (size_t a = 0; a + 1 < xs.size(); ++a)
        for (size_t d = 0; d + 1 < zs.size(); ++d) {
          bool edge = a == 0 || d == 0 || a + 2 == xs.size() || d + 2 == zs.size();
          float roll = rng.Unit();
          if (!edge && roll < 0.55f) continue;  // courtyard
          Rect r{xs[a], zs[d], xs[a + 1], zs[d + 1]};
          // Alleys between neighbours, flush with the sidewalk on the street side.
          constexpr float kGap = 0.9f;
          if (a > 0) r.x0 += kGap;
          if (a + 2 < xs.size()) r.x1 -= kGap;
          if (d > 0) r.z0 += kGap;
          if (d + 2 < zs.size()) r.z1 -= kGap;
          bool keep = true;
          for (const Rect& hole : reserved) keep = keep && ClipAround(r, hole);
          if (!keep || r.width() < 6.0f || r.depth() < 6.0f) continue;

          const float lowRise = rng.Range(2.0f, 5.5f);
          const float downtownRise = rng.Range(3.0f, 17.0f);
          float floors = std::round(lowRise + std::pow(downtown, 1.5f) * downtownRise);
          if (!edge) floors = std::min(floors, 3.0f);
          if (rng.Chance(0.05f)) floors += 7.0f;  // the odd tower
          Building bld;
          bld.foot = r;
          float lo = std::min(
              {plan.Height(r.x0, r.z0), plan.Height(r.x1, r.z0), plan.Height(r.x0, r.z1), plan.Height(r.x1, r.z1)});
          float hi = std::max(
              {plan.Height(r.x0, r.z0), plan.Height(r.x1, r.z0), plan.Height(r.x0, r.z1), plan.Height(r.x1, r.z1)});
          bld.base = lo + kKerb - 0.6f;
          bld.top = hi + kKerb + 0.5f + 3.0f * floors;
          int facade = rng.Range(0, static_cast<int>(Facade::kCount));
          if (floors >= 10.0f && rng.Chance(0.6f)) facade = static_cast<int>(Facade::Glass);
          if (floors < 9.0f && facade == static_cast<int>(Facade::Glass)) facade = static_cast<int>(Facade::Brick);
          bld.facade = static_cast<Facade>(facade);
          plan.buildings.push_back(bld);
        }
    }
  return plan;
}

uint64_t CityPlan::Hash() const {
  uint64_t h = 1469598103934665603ull;
  Mix(h, &seed, sizeof seed);
  Mix(h, nodeHeight, sizeof nodeHeight);
  for (const Block& b : blocks) {
    int v[3] = {b.i, b.j, static_cast<int>(b.kind)};
    Mix(h, v, sizeof v);
  }
  for (const Building& b : buildings) {
    MixRect(h, b.foot);
    float v[2] = {b.base, b.top};
    Mix(h, v, sizeof v);
    int f = static_cast<int>(b.facade);
    Mix(h, &f, sizeof f);
  }
  MixRect(h, shopRect);
  MixRect(h, garageRect);
  return h;
}

}  // namespace content::city
