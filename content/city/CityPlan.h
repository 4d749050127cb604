#pragma once
// The generated plan of the city: ground heights on the street grid, the
// blocks with their kinds, the building footprints and heights, and the
// places reserved for the shop and the garage. Pure data: no engine object
// is made here, so the plan can be generated, hashed and compared in tests.
// Same seed, same plan.
#include "content/city/CityConfig.h"
#include "platform/core/Math.h"

#include <cstdint>
#include <vector>

namespace content::city {

// An axis-aligned rectangle on the ground (x, z).
struct Rect {
  float x0 = 0, z0 = 0, x1 = 0, z1 = 0;
  float width() const { return x1 - x0; }
  float depth() const { return z1 - z0; }
  platform::Vec2 center() const { return {0.5f * (x0 + x1), 0.5f * (z0 + z1)}; }
  bool Contains(float x, float z) const { return x >= x0 && x <= x1 && z >= z0 && z <= z1; }
  bool Overlaps(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && z0 < o.z1 && o.z0 < z1; }
  Rect Grown(float d) const { return {x0 - d, z0 - d, x1 + d, z1 + d}; }
};

enum class BlockKind { Buildings, Park, StuntLot, ParkingLot };

struct Block {
  int i = 0, j = 0;  // grid cell: between street lines i and i+1 (x), j and j+1 (z)
  BlockKind kind = BlockKind::Buildings;
  Rect outer;  // kerb line (sidewalk included)
  Rect inner;  // inside the sidewalk
};

enum class Facade { Concrete = 0, Brick = 1, Glass = 2, Stucco = 3, kCount = 4 };

struct Building {
  Rect foot;
  float base = 0;  // bottom (a little below the lowest ground corner)
  float top = 0;   // roof
  Facade facade = Facade::Concrete;
};

class CityPlan {
 public:
  static CityPlan Generate(uint64_t seed);

  uint64_t seed = 0;
  float nodeHeight[kLines][kLines] = {};  // [i][j]: height of the road at street crossing (i, j)
  std::vector<Block> blocks;              // kBlocks * kBlocks, i major
  std::vector<Building> buildings;
  Rect shopRect;    // the gun shop's footprint (door in its -z wall)
  Rect garageRect;  // the garage's footprint (door in its -x wall)

  // Road height at (x, z): bilinear between the street crossings, flat
  // beyond the outermost streets. Sidewalks and lots are kKerb higher.
  float Height(float x, float z) const;
  const Block& BlockAt(int i, int j) const { return blocks[static_cast<size_t>(i * kBlocks + j)]; }
  uint64_t Hash() const;
};

}  // namespace content::city
