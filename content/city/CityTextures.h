#pragma once
// Procedural pictures of the city, drawn once per process into Images
// (repeating, mip-mapped by the renderer): asphalt with and without lane
// markings, zebra crossings, paving, grass, four window facades, roofs,
// billboard posters and a shop sign. Every picture is deterministic.
#include "platform/core/Image.h"

#include <array>

namespace content::city {

struct CityTextures {
  platform::core::ImagePtr asphalt;                 // plain, 8 m tile
  platform::core::ImagePtr road;                    // one carriageway across (u) and 10 m along (v): lane lines
  platform::core::ImagePtr crossing;                // zebra bars along v, repeated along u
  platform::core::ImagePtr paving;                  // 2 m tile
  platform::core::ImagePtr grass;                   // 6 m tile
  platform::core::ImagePtr lot;                     // parking bays, 10 m across
  std::array<platform::core::ImagePtr, 4> facades;  // 4 window columns x 3 floors
  platform::core::ImagePtr roof;
  platform::core::ImagePtr storefront;  // 6 m along a wall, 3.4 m up: shop windows under a sign band
  std::array<platform::core::ImagePtr, 4> posters;
  platform::core::ImagePtr shopSign;

  // Built on first use, then shared.
  static const CityTextures& Get();
};

}  // namespace content::city
