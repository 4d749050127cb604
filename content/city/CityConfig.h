#pragma once
// Fixed numbers of the generated city: its seed, grid, street cross-section
// and the object layers it uses (see README.md for the layer table).
#include <cstdint>

namespace content::city {

// The city's own generator seed; the engine's generator is never drawn from.
inline constexpr uint64_t kCitySeed = 0x5EEDC17Eull;

// Street grid: kLines street lines along each axis, kPitch metres apart,
// centred on the world origin (lines at -300, -225, ..., 300).
inline constexpr int kLines = 9;
inline constexpr int kBlocks = kLines - 1;
inline constexpr float kPitch = 75.0f;
inline constexpr float kHalfSize = 0.5f * kPitch * (kLines - 1);  // 300

// Street cross-section from the street's centre line.
inline constexpr float kRoadHalf = 5.0f;                              // carriageway: two lanes and kerbside parking
inline constexpr float kLaneOffset = 1.75f;                           // centre of a driving lane
inline constexpr float kParkOffset = 4.05f;                           // centre of a parked car
inline constexpr float kWalkWidth = 3.5f;                             // sidewalk
inline constexpr float kKerb = 0.15f;                                 // sidewalk height above the road
inline constexpr float kCrossing = 3.5f;                              // zebra band width (the sidewalk corner's width)
inline constexpr float kBorder = kHalfSize + kRoadHalf + kWalkWidth;  // outer edge of the last sidewalk
inline constexpr float kFence = kBorder + 12.0f;                      // the boundary fence

// Ground chunks: the city is drawn and collided in kChunks x kChunks pieces.
inline constexpr int kChunks = 4;

// Object layers (physics and render).
inline constexpr int kLayerGround = 0;     // roads, sidewalks, lots, ramps (Default)
inline constexpr int kLayerBuildings = 3;  // building volumes and walls: the car camera's mask sees them
inline constexpr int kLayerTriggers = 11;  // CarNav, Save, Inter, Garage volumes
inline constexpr int kLayerSmallProps = 14;
inline constexpr int kLayerMediumProps = 15;
inline constexpr int kLayerLargeProps = 16;

inline constexpr float LineCoord(int i) {
  return -kHalfSize + kPitch * static_cast<float>(i);
}

}  // namespace content::city
